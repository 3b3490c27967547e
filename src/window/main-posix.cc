// The Linux program without a window toolkit: always headless.

#include "window/command_line.h"
#include "window/headless.h"
#include "window/start-posix.h"

int main(int argc, char** argv) {
  CommandLine line;
  int status = 0;
  if (!StartPosix(argc, argv, &line, &status)) return status;
#ifdef DEZIVOZ_PLAIN_CALLS
  // The tests' and the benchmark's copy: reads files as where io_uring is
  // refused.
  return RunHeadless(line.options, true);
#else
  return RunHeadless(line.options);
#endif
}
