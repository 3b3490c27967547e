#include "window/start-posix.h"

#include "platform/process-posix.h"
#include "window/shell-posix.h"

bool StartPosix(int argc, char **argv, CommandLine *line, int *status) {
  const unsigned closed = OpenStandardDescriptors();
  *line = ParseCommandLine(argc, argv);
  // A page written into a descriptor only into one the caller gave.
  const int descriptor = OutputDescriptor(line->options.output);
  RefuseOutputNotGiven(line, descriptor, GivenAtStart(descriptor, closed));
  line->options.output_descriptor = descriptor;
  *status = AnswerCommandLine(*line);
  if (*status >= 0)
    return false;
  line->options.own_files = PosixOwnFiles();
  return true;
}
