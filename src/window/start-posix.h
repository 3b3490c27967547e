// The start of both Linux programs, shared by their `main`s.

#ifndef DEZIVOZ_WINDOW_START_POSIX_H_
#define DEZIVOZ_WINDOW_START_POSIX_H_

#include "window/command_line.h"

/// The start of both Linux programs, first thing in `main`: the standard
/// descriptors opened where closed, the command line read, the page's
/// descriptor resolved (only one the caller gave), the program's own files
/// named. Returns true with the run's command line in `line`; false with
/// the status to end with when the command line was answered (help,
/// version, an error).
bool StartPosix(int argc, char **argv, CommandLine *line, int *status);

#endif // DEZIVOZ_WINDOW_START_POSIX_H_
