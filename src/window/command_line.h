// The command line, read before anything else.

#ifndef DEZIVOZ_WINDOW_COMMAND_LINE_H_
#define DEZIVOZ_WINDOW_COMMAND_LINE_H_

#include <string>

#include "window/form1.h"

struct CommandLine {
  enum class Action {
    kRun,      ///< walk and write the page
    kHelp,     ///< print the usage and end
    kVersion,  ///< print the version and end
    kError,    ///< print `error` on standard error and end with status 2
  };
  Action action = Action::kRun;
  bool no_window = false;  ///< headless even where a display is
  /// kRun: the folder, output and format asked for, paths made absolute.
  RunOptions options;
  std::string error;  ///< kError: what to tell, whole lines
};

/// Reads `argv` by getopt_long's conventions ("--" ends the options,
/// options and the folder in any order); relative paths are taken from the
/// working folder.
CommandLine ParseCommandLine(int argc, char** argv);

/// The short usage that --help prints.
std::string UsageText();

/// The line --version prints.
std::string VersionText();

/// `path` from the working folder when it is relative, without "." parts,
/// repeated separators or a trailing separator; ".." parts are kept, as
/// the links they may follow decide where they lead.
std::string AbsolutePath(const std::string& path);

/// Refuses `line` (kError) when its output names a descriptor that the
/// caller did not give: `descriptor` is the one it names (-1 when it names
/// a file of its own), `given` whether it was open when the program
/// started (a standard descriptor closed then and opened on /dev/null by
/// the program is not given).
void RefuseOutputNotGiven(CommandLine* line, int descriptor, bool given);

/// Acts on a command line that ends the program before any run: prints
/// the usage, the version or the error. Returns the exit status, or -1
/// when the program is to run.
int AnswerCommandLine(const CommandLine& line);

#endif  // DEZIVOZ_WINDOW_COMMAND_LINE_H_
