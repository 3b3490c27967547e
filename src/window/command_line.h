// The Linux program's command line, read before anything else.

#ifndef DEZIVOZ_WINDOW_COMMAND_LINE_H_
#define DEZIVOZ_WINDOW_COMMAND_LINE_H_

#include <string>

struct CommandLine {
  enum class Action {
    kRun,      ///< walk and write the page
    kHelp,     ///< print the usage and end
    kVersion,  ///< print the version and end
    kError,    ///< print `error` on standard error and end with status 2
  };
  Action action = Action::kRun;
  bool no_window = false;  ///< headless even where a display is
  std::string error;       ///< kError: what to tell, whole lines
};

/// Reads `argv` by getopt_long's conventions ("--" ends the options).
CommandLine ParseCommandLine(int argc, char** argv);

/// The short usage that --help prints.
std::string UsageText();

/// The line --version prints.
std::string VersionText();

/// Acts on a command line that ends the program before any run: prints
/// the usage, the version or the error. Returns the exit status, or -1
/// when the program is to run.
int AnswerCommandLine(const CommandLine& line);

#endif  // DEZIVOZ_WINDOW_COMMAND_LINE_H_
