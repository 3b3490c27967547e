/*
 * Turns the argument words into a CommandLine and answers the ones that end the program before a
 * run. ParseCommandLine stores values as getopt_long hands them over, then checks what can be
 * judged only once the options are read, and makes the paths absolute last. A fault returns at
 * once through Refuse. The helpers that name a refused option read getopt's globals (optind,
 * optopt, optarg), so they must run before the next getopt_long call. RefuseOutputNotGiven can
 * still turn a good line into an error, so it has to come before AnswerCommandLine.
 */
#include "window/command_line.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "text/text.h"
#include "version.h"

namespace {

const char kTryHelp[] = "Try 'dezivoz --help'.\n";

// Starts from a new CommandLine, so whatever was read before the fault is dropped: no_window and
// the options are back at their defaults. The error is two whole lines, the message and the hint,
// each with its line end.
CommandLine Refuse(const text::Message& line) {
  CommandLine refused;
  refused.action = CommandLine::Action::kError;
  refused.error = "dezivoz: " + line.str() + "\n" + kTryHelp;
  return refused;
}

// Values of the options that have no letter.
enum : int { kFormat = 0x100, kNoWindow, kOrder, kRegistry, kFollowLinks, kTags };

// With a null flag, getopt_long returns the last column. An option that also has a letter gives
// that letter, so both spellings share one case below; the others start at 0x100, above any
// letter. The entry of nulls ends the table for getopt_long and for the loops here that stop at a
// null name.
const option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, kFormat},
    {"no-window", no_argument, nullptr, kNoWindow},
    {"order", required_argument, nullptr, kOrder},
    {"tags", required_argument, nullptr, kTags},
    {"registry", required_argument, nullptr, kRegistry},
    {"follow-links", no_argument, nullptr, kFollowLinks},
    {nullptr, 0, nullptr, 0},
};

// The option getopt_long just refused: a long one by its word (without any
// "=value"), a short one by its letter.
std::string OptionName(int argc, char** argv) {
  // A refused long option is the word before optind, and is unknown
  // (optopt 0) or the start of a known option's name with optopt its
  // value. A refused letter inside a cluster leaves optind on its word.
  const std::string word =
      optind > 0 && optind <= argc ? argv[optind - 1] : "";
  if (word.compare(0, 2, "--") == 0) {
    // Without a '=', find gives npos and substr keeps the whole word.
    const std::string name = word.substr(0, word.find('='));
    if (optopt == 0) return name;
    // The typed name, less its two dashes, must begin the name of the option whose value is
    // optopt. This tells a refused long option from a long word that merely came before: in
    // "--no-window -xh" the x is refused while optind is still on "-xh", so `word` is
    // "--no-window"; no entry has the value 'x', and the result is "-x".
    for (const option* o = kOptions; o->name; ++o)
      if (o->val == optopt &&
          std::string(o->name).compare(0, name.size() - 2, name, 2) == 0)
        return name;
  }
  return std::string("-") + static_cast<char>(optopt);
}

// The word of the option whose value getopt_long just took: "--output" as
// typed (without "=value"), or the letter's "-o".
std::string OptionWord(char** argv) {
  // By now optind is past the value. The test below compares pointers, not text: for "--output=x"
  // optarg points inside the word, and only for a value standing alone is it the word's own start.
  std::string word = argv[optind - 1];
  // The value as a word of its own: the option is the word before it.
  if (optind >= 2 && optarg == argv[optind - 1]) word = argv[optind - 2];
  if (word.compare(0, 2, "--") == 0) return word.substr(0, word.find('='));
  // Of the letters only o takes a value, so any word without two dashes, even a cluster such as
  // "-ho", means "-o".
  return "-o";
}

// True when getopt_long refused a long option known to take no value that
// was given one ("--follow-links=yes").
bool GivenAValue(int argc, char** argv) {
  const std::string word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
  if (word.compare(0, 2, "--") != 0 || word.find('=') == std::string::npos)
    return false;
  // The '=' alone proves nothing, as "--bogus=1" has one too; but an unknown name leaves optopt 0,
  // which no entry before the closing one holds.
  for (const option* o = kOptions; o->name; ++o)
    if (o->has_arg == no_argument && o->val == optopt) return true;
  return false;
}

// Sets `*value` to the value of the one of `words` (two) that `word` is.
// Returns false, leaving it, when it is neither.
template <typename Value>
bool Choose(const char* word, const std::pair<const char*, Value> (&words)[2],
            Value* value) {
  // The whole word must match, in the same case: the start of an option's name is accepted by
  // getopt_long, but "--format=net" is refused here.
  for (const auto& w : words)
    if (std::string(word) == w.first) {
      *value = w.second;
      return true;
    }
  return false;
}

}  // namespace

// By default getopt_long reorders argv while it scans, so that the words that are no options
// gather from optind on; the folder is therefore looked at only after the loop. As the scan's
// state is global, two parses cannot run at the same time.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  std::string output, registry;
  optind = 0;  // a whole new scan, for every call
  opterr = 0;  // the messages are this program's own
  int c;
  // The leading ':' makes a missing value come back as ':' instead of '?', so it can have a
  // message of its own.
  while ((c = getopt_long(argc, argv, ":hVo:", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'h':
        // The first of help and version wins: "-V --help" stays kVersion. The scan goes on, so a
        // wrong option further along still makes the line an error.
        if (line.action == CommandLine::Action::kRun)
          line.action = CommandLine::Action::kHelp;
        break;
      case 'V':
        if (line.action == CommandLine::Action::kRun)
          line.action = CommandLine::Action::kVersion;
        break;
      case kNoWindow:
        line.no_window = true;
        break;
      case kFollowLinks:
        line.options.follow_links = true;
        break;
      case 'o':
        // A later -o replaces an earlier one: "-o/t/a -o /t/b" gives /t/b.
        output = optarg;
        // Refused here because after the loop an empty `output` means that the option was not
        // given.
        if (output.empty())
          return Refuse(text::Message("option ").Name(OptionWord(argv))
                        << " needs a file name");
        break;
      case kFormat:
        if (!Choose(optarg,
                    {{"page", RunOptions::Format::kPage},
                     {"netscape", RunOptions::Format::kNetscape}},
                    &line.options.format))
          return Refuse(text::Message("unknown format ").Name(optarg)
                        << " (page or netscape)");
        break;
      case kOrder:
        if (!Choose(optarg,
                    {{"user", RunOptions::Order::kUser},
                     {"name", RunOptions::Order::kName}},
                    &line.options.order))
          return Refuse(text::Message("unknown order ").Name(optarg)
                        << " (user or name)");
        break;
      case kTags:
        if (!Choose(optarg,
                    {{"folders", RunOptions::Tags::kFolders},
                     {"none", RunOptions::Tags::kNone}},
                    &line.options.tags))
          return Refuse(text::Message("unknown tags ").Name(optarg)
                        << " (folders or none)");
        break;
      case kRegistry:
        registry = optarg;
        if (registry.empty())
          return Refuse(text::Message("option '--registry' needs a file name"));
        break;
      case ':':
        return Refuse(text::Message("option ").Name(OptionName(argc, argv))
                      << " needs a value");
      default:
        // Asked first, since "--help=x" would otherwise be called unknown. A start that fits two
        // names, such as "--f" (format, follow-links), ends as unknown.
        if (GivenAValue(argc, argv))
          return Refuse(text::Message("option ").Name(OptionName(argc, argv))
                        << " takes no value");
        return Refuse(text::Message("unknown option ")
                          .Name(OptionName(argc, argv)));
    }
  }
  // One word may remain, the folder, so the one after it is the word to name. This comes before
  // the return for help, so "--help a b" is an error.
  if (argc - optind > 1)
    return Refuse(text::Message("unexpected argument ")
                      .Name(argv[optind + 1]));
  // Help and version skip the checks below: "--help --tags=folders" prints the usage. Their paths
  // stay unset.
  if (line.action != CommandLine::Action::kRun) return line;
  // Only a bookmark file carries tags: asked of the page, they would be
  // lost unsaid.
  if (line.options.tags != RunOptions::Tags::kNone &&
      line.options.format != RunOptions::Format::kNetscape)
    return Refuse(text::Message(
        "--tags is for the bookmark file: add --format=netscape"));
  if (optind < argc) {
    // On POSIX, AbsolutePath would turn an empty word into the working folder, and the run would
    // read a folder nobody named.
    if (argv[optind][0] == '\0')
      return Refuse(text::Message("the folder's name is empty"));
    line.options.folder = AbsolutePath(argv[optind]);
  }
  if (!registry.empty()) line.options.registry = AbsolutePath(registry);
  // "-" is standard output, no file's name.
  // A name ending with a separator names a folder, and keeps saying so.
  if (!output.empty())
    line.options.output =
        output == "-"            ? output
        : output.back() == '/'   ? AbsolutePath(output) + "/"
                                 : AbsolutePath(output);
  return line;
}

void RefuseOutputNotGiven(CommandLine* line, int descriptor, bool given) {
  // A line that already ends the program keeps its own action and message.
  if (line->action != CommandLine::Action::kRun || descriptor < 0 || given)
    return;
  // A reference into `*line`: the message must be complete before the assignment at the end
  // replaces the whole struct.
  const std::string& output = line->options.output;
  text::Message refused("cannot write ");
  if (output == "-")
    refused << "standard output";
  else
    refused.Name(output);
  refused << ": descriptor ";
  // Message's << takes only character arrays, so a number made at run time has to go in through
  // Reason, which leaves digits as they are.
  const std::string number = std::to_string(descriptor);
  refused.Reason(number);
  refused << " was not open when the program started";
  *line = Refuse(refused);
}

// A new option needs a row here as well as in kOptions. Rows start with "  -" or "      --" and
// their words begin at column 32, counted from 0; UsageTest checks the column and the number of
// rows.
std::string UsageText() {
  return "Usage: dezivoz [OPTION]... [FOLDER]\n"
         "Writes every Internet Shortcut below FOLDER (by default\n"
         "$HOME/Favorites) as one page of links and shows what it did.\n"
         "The page is mylinks.html next to the program, or in your home\n"
         "folder when the program's folder is not yours to write.\n"
         "\n"
         "  -o, --output=FILE             write the page to FILE instead; - is\n"
         "                                standard output, and a pipe or a\n"
         "                                device is written into as it is\n"
         "      --format=page|netscape    page: the page of numbered links\n"
         "                                (the default); netscape: a bookmark\n"
         "                                file browsers import\n"
         "                                (bookmarks.html)\n"
         "      --order=user|name         the bookmark file's order: user (the\n"
         "                                default) is the one the Favorites\n"
         "                                menu was given on Windows, as the\n"
         "                                profile's registry keeps it; name\n"
         "                                sorts every folder by name\n"
         "      --tags=folders            the bookmark file's links carry as\n"
         "                                tags the folders they lie in (blanks\n"
         "                                and commas in a name as -), for\n"
         "                                bookmark managers that have no\n"
         "                                folders\n"
         "      --registry=FILE           read that order from the registry\n"
         "                                hive FILE (by default NTUSER.DAT in\n"
         "                                the folder above FOLDER, if any)\n"
         "      --follow-links            follow links (and junctions) that\n"
         "                                lead out of FOLDER too; by default\n"
         "                                each is named as not read\n"
         "      --no-window               run without a window, printing each\n"
         "                                status text\n"
         "  -h, --help                    print this help and end\n"
         "  -V, --version                 print the version and end\n"         "\n"
         "The folder is only read: a FILE inside it is refused. Every folder\n"
         "or file that cannot be read is named on standard error, with why.\n"
         "The system's own file systems (/proc, /sys and their kin) are\n"
         "never read.\n"
         "\n"
         "Exit status:\n"
         "  0  the page is written, with every link\n"
         "  1  nothing was written: an error, or no links were found\n"
         "  2  a wrong command line, or an output that is one of the run's\n"
         "     inputs (the registry hive, the program's own files)\n"
         "  3  the page is written, but some folders or files could not be\n"
         "     read (each named on standard error)\n"
         "  4  another copy is running: nothing was done\n";
}

std::string VersionText() {
  // std::to_string pads nothing: 1, 2 and 3 give "dezivoz 1.2.3".
  return "dezivoz " + std::to_string(DEZIVOZ_VERSION_MAJOR) + "." +
         std::to_string(DEZIVOZ_VERSION_MINOR) + "." +
         std::to_string(DEZIVOZ_VERSION_REVISION) + "\n";
}

// What was asked for goes to standard output, a refusal to standard error, so a redirected --help
// holds the usage alone.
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
      return kExitUsage;
    case CommandLine::Action::kRun:
      break;
  }
  // Cannot be taken for an exit status, as those in the usage run from 0 to 4.
  return -1;
}
