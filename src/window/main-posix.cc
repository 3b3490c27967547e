// The Linux program without a window toolkit: always headless.

#include "window/command_line.h"
#include "window/headless.h"

#ifdef DEZIVOZ_PLAIN_CALLS
#include "platform/platform-posix.h"
#endif

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  const int answered = AnswerCommandLine(line);
  if (answered >= 0) return answered;
#ifdef DEZIVOZ_PLAIN_CALLS
  // The tests' and the benchmark's copy: reads files as where io_uring is
  // refused.
  PosixFolderReader::UsePlainCalls(true);
#endif
  return RunHeadless(line.options);
}
