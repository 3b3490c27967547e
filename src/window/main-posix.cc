// The Linux program without a window toolkit: always headless.

#include "platform/platform-posix.h"
#include "window/command_line.h"
#include "window/headless.h"
#include "window/shell-posix.h"

int main(int argc, char** argv) {
  const unsigned closed = OpenStandardDescriptors();
  CommandLine line = ParseCommandLine(argc, argv);
  // A page written into a descriptor only into one the caller gave.
  const int descriptor = OutputDescriptor(line.options.output);
  RefuseOutputNotGiven(&line, descriptor, GivenAtStart(descriptor, closed));
  line.options.output_descriptor = descriptor;
  const int answered = AnswerCommandLine(line);
  if (answered >= 0) return answered;
  line.options.own_files = PosixOwnFiles();
#ifdef DEZIVOZ_PLAIN_CALLS
  // The tests' and the benchmark's copy: reads files as where io_uring is
  // refused.
  return RunHeadless(line.options, true);
#else
  return RunHeadless(line.options);
#endif
}
