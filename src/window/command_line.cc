#include "window/command_line.h"

#include <getopt.h>

#include <cstdio>

#include "version.h"

namespace {

const char kTryHelp[] = "Try 'dezivoz --help'.\n";

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"no-window", no_argument, nullptr, 'W'},
      {nullptr, 0, nullptr, 0},
  };
  CommandLine line;
  optind = 0;  // a whole new scan, for every call
  opterr = 0;  // the messages are this program's own
  int c;
  while ((c = getopt_long(argc, argv, "hV", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'h':
        if (line.action == CommandLine::Action::kRun)
          line.action = CommandLine::Action::kHelp;
        break;
      case 'V':
        if (line.action == CommandLine::Action::kRun)
          line.action = CommandLine::Action::kVersion;
        break;
      case 'W':
        line.no_window = true;
        break;
      default: {
        // A long option is named by its word (without any "=value"), a
        // short one by its letter.
        const std::string word =
            optind > 0 && optind <= argc ? argv[optind - 1] : "";
        std::string name = word.compare(0, 2, "--") == 0
                               ? word.substr(0, word.find('='))
                               : std::string("-") + static_cast<char>(optopt);
        line.action = CommandLine::Action::kError;
        line.error = "dezivoz: unknown option '" + name + "'\n" + kTryHelp;
        return line;
      }
    }
  }
  if (optind < argc) {
    line.action = CommandLine::Action::kError;
    line.error = "dezivoz: unexpected argument '" + std::string(argv[optind]) +
                 "'\n" + kTryHelp;
  }
  return line;
}

std::string UsageText() {
  return "Usage: dezivoz [OPTION]...\n"
         "Writes every Internet Shortcut below $HOME/Favorites as one page of\n"
         "links, mylinks.html, next to the program, and shows what it did.\n"
         "\n"
         "  --no-window    run without a window, printing each status text\n"
         "  -h, --help     print this help and end\n"
         "  -V, --version  print the version and end\n"
         "\n"
         "Exit status: 0 when the page is written, 1 when the run ends at an\n"
         "error, 2 for a wrong command line.\n";
}

std::string VersionText() {
  return "dezivoz " + std::to_string(DEZIVOZ_VERSION_MAJOR) + "." +
         std::to_string(DEZIVOZ_VERSION_MINOR) + "." +
         std::to_string(DEZIVOZ_VERSION_REVISION) + "\n";
}

int AnswerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::kHelp:
      fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kError:
      fputs(line.error.c_str(), stderr);
      return 2;
    case CommandLine::Action::kRun:
      break;
  }
  return -1;
}
