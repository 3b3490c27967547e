/*
 * Feeds tables of words to ParseCommandLine and tables of paths to AbsolutePath, and checks the
 * version and usage texts by their shape. Messages are compared word for word, so rewording one in
 * the parser means changing its row here. Expected paths are built on the working folder that
 * AbsolutePath itself reports; the rows that add "/Fav" and the like need a working folder other
 * than the root, where the path would begin with two slashes. One test changes the working folder,
 * which the whole process shares, and has to go back before others run.
 */
#include "window/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the words by value because argv points into these strings, which must outlive the parse.
// The program's name goes in first, as getopt_long starts at index 1, and the pointers are taken
// only after that insertion, which moves the strings. The closing null is not counted in argc.
CommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "dezivoz");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

TEST(CommandLineTest, Table) {
  using A = CommandLine::Action;
  using F = RunOptions::Format;
  const std::string kTry = "Try 'dezivoz --help'.\n";
  // The "." is dropped, leaving the working folder without a trailing slash, ready for "/Fav" to
  // be added.
  const std::string here = AbsolutePath(".");
  // Rows that are refused expect the defaults in every other field, even after a good option,
  // because a refused line carries nothing of what was read.
  struct Case {
    std::vector<std::string> words;
    A action;
    bool no_window;
    std::string folder, output;
    F format;
    std::string error;
  } cases[] = {
      {{}, A::kRun, false, "", "", F::kPage, ""},
      {{"--no-window"}, A::kRun, true, "", "", F::kPage, ""},
      {{"--help"}, A::kHelp, false, "", "", F::kPage, ""},
      {{"-h"}, A::kHelp, false, "", "", F::kPage, ""},
      {{"--version"}, A::kVersion, false, "", "", F::kPage, ""},
      {{"-V", "--help"}, A::kVersion, false, "", "", F::kPage, ""},
      {{"--no-window", "-h"}, A::kHelp, true, "", "", F::kPage, ""},
      {{"--he"}, A::kHelp, false, "", "", F::kPage, ""},  // a name's start
      {{"/mnt/w/Fav/"}, A::kRun, false, "/mnt/w/Fav", "", F::kPage, ""},
      {{"-o", "a.html", "Fav", "--format=netscape"}, A::kRun, false,
       here + "/Fav", here + "/a.html", F::kNetscape, ""},
      {{"--output=/x//./y.html", "--format", "page", "--", "-odd"}, A::kRun,
       false, here + "/-odd", "/x/y.html", F::kPage, ""},
      {{"-o/t/a", "-o", "/t/b"}, A::kRun, false, "", "/t/b", F::kPage, ""},
      {{"--bogus"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unknown option '--bogus'\n" + kTry},
      {{"--help=x"}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '--help' takes no value\n" + kTry},
      {{"--follow-links=yes"}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '--follow-links' takes no value\n" + kTry},
      {{"--follow=yes"}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '--follow' takes no value\n" + kTry},
      {{"-x"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unknown option '-x'\n" + kTry},
      {{"--no-window", "-hx"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unknown option '-x'\n" + kTry},
      {{"-o"}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '-o' needs a value\n" + kTry},
      {{"--out"}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '--out' needs a value\n" + kTry},
      {{"-o", ""}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '-o' needs a file name\n" + kTry},
      {{"--output="}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '--output' needs a file name\n" + kTry},
      {{"--out", ""}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '--out' needs a file name\n" + kTry},
      {{"--format"}, A::kError, false, "", "", F::kPage,
       "dezivoz: option '--format' needs a value\n" + kTry},
      {{"--format=xbel"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unknown format 'xbel' (page or netscape)\n" + kTry},
      {{"a", "b"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unexpected argument 'b'\n" + kTry},
      // A word that would write on the terminal is quoted with escapes.
      {{"a", "b\n\x1B[2J"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unexpected argument $'b\\n\\033[2J'\n" + kTry},
      {{"--order=\x1B]0;x\a"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unknown order $'\\033]0;x\\a' (user or name)\n" + kTry},
      {{"--help", "a", "b"}, A::kError, false, "", "", F::kPage,
       "dezivoz: unexpected argument 'b'\n" + kTry},
      {{""}, A::kError, false, "", "", F::kPage,
       "dezivoz: the folder's name is empty\n" + kTry},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Joins the row's words, so that a failed check shows which command line it was.
    for (const std::string& w : c.words) shown += w + " ";
    CommandLine line = Parse(c.words);
    EXPECT_EQ(c.action, line.action) << shown;
    EXPECT_EQ(c.no_window, line.no_window) << shown;
    EXPECT_EQ(c.folder, line.options.folder) << shown;
    EXPECT_EQ(c.output, line.options.output) << shown;
    EXPECT_EQ(c.format, line.options.format) << shown;
    EXPECT_EQ(c.error, line.error) << shown;
  }
}

// The error rows expect kUser and no registry: those are the defaults, not what was typed.
TEST(CommandLineTest, OrderAndRegistry) {
  using O = RunOptions::Order;
  const std::string here = AbsolutePath(".");
  const struct {
    std::vector<std::string> words;
    O order;
    std::string registry, error;
  } cases[] = {
      {{}, O::kUser, "", ""},
      {{"--order=name"}, O::kName, "", ""},
      {{"--order", "user", "--registry", "p/NTUSER.DAT"}, O::kUser,
       here + "/p/NTUSER.DAT", ""},
      {{"--order=menu"}, O::kUser, "",
       "dezivoz: unknown order 'menu' (user or name)\n"},
      {{"--registry="}, O::kUser, "",
       "dezivoz: option '--registry' needs a file name\n"},
  };
  for (const auto& c : cases) {
    const CommandLine line = Parse(c.words);
    EXPECT_EQ(c.order, line.options.order) << c.words.size();
    EXPECT_EQ(c.registry, line.options.registry);
    // Compares the first line only, without the hint. For an accepted line `error` is empty: find
    // gives npos, adding 1 wraps it to 0, and the result is the empty string the row expects.
    EXPECT_EQ(c.error, line.error.substr(0, line.error.find('\n') + 1));
  }
}

// The rule joins two options, so it can be judged only after the scan; the third row gives --tags
// before --format to show that their order does not matter.
TEST(CommandLineTest, TagsOnlyForTheBookmarkFile) {
  using T = RunOptions::Tags;
  const struct {
    std::vector<std::string> words;
    T tags;
    std::string error;
  } cases[] = {
      {{"--format=netscape"}, T::kNone, ""},
      {{"--format=netscape", "--tags=folders"}, T::kFolders, ""},
      {{"--tags", "folders", "--format", "netscape"}, T::kFolders, ""},
      {{"--format=netscape", "--tags=none"}, T::kNone, ""},
      {{"--tags=folders"}, T::kFolders,
       "dezivoz: --tags is for the bookmark file: add --format=netscape\n"},
      {{"--format=netscape", "--tags=paths"}, T::kNone,
       "dezivoz: unknown tags 'paths' (folders or none)\n"},
  };
  for (const auto& c : cases) {
    const CommandLine line = Parse(c.words);
    EXPECT_EQ(c.error, line.error.substr(0, line.error.find('\n') + 1))
        << c.words.back();
    // Only accepted rows compare the tags: "--tags=folders" alone lists kFolders, as typed, but
    // its refused line holds the default.
    if (c.error.empty()) {
      EXPECT_EQ(c.tags, line.options.tags) << c.words.back();
    }
  }
}

TEST(CommandLineTest, AbsolutePaths) {
  // An empty path gives the working folder itself, so the row for "x" can be worked out from it,
  // with the root as a case of its own.
  const std::string here = AbsolutePath("");
  ASSERT_EQ('/', here[0]);
  struct Case {
    std::string in, out;
  } cases[] = {
      {"/", "/"},       {"//a///b/", "/a/b"}, {"/a/./b/.", "/a/b"},
      {"/a/../b", "/a/../b"},  // a link decides where ".." leads
      {"x", here == "/" ? "/x" : here + "/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, AbsolutePath(c.in)) << c.in;
}

// Makes AbsolutePath's getcwd loop grow its buffer: 25 levels of 201 bytes with their slashes are
// 5025, and the root's 23 make 5048, too long for the first 4096 but not for the doubled 8192.
TEST(CommandLineTest, AbsolutePathsFromAWorkingFolderPastPathMax) {
  // A working folder deeper than 4096 bytes, made a level at a time.
  char tmpl[] = "/tmp/dezivoz-cwd-XXXXXX";
  // mkdtemp writes the name it chose over the X's, so `tmpl` must be a writable array and is
  // copied only afterwards.
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  const std::string root = tmpl;
  // A descriptor leads back whatever the old folder's path is; it has to be opened before the
  // first chdir.
  const int back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(back, 0);
  ASSERT_EQ(0, chdir(root.c_str()));
  const std::string level(200, 'd');
  std::string deep = root;
  // Each call gets one short relative name, because the system refuses a single path longer than
  // its limit.
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(0, mkdir(level.c_str(), 0700));
    ASSERT_EQ(0, chdir(level.c_str()));
    deep += "/" + level;
  }
  // Checks the premise: with a shorter path the test would pass without the buffer ever growing.
  ASSERT_GT(deep.size(), 4096u);
  // Taken while still at the bottom, but compared after the return, so the rest runs in the old
  // folder.
  const std::string got = AbsolutePath("x.url");
  ASSERT_EQ(0, fchdir(back));
  close(back);
  EXPECT_EQ(deep + "/x.url", got);
  // Only the folder this test made.
  ASSERT_EQ(0u, root.rfind("/tmp/dezivoz-cwd-", 0));
  std::filesystem::remove_all(root);
}

TEST(CommandLineTest, VersionFromTheOnePlaceItIsDefined) {
  // "dezivoz MAJOR.MINOR.REVISION" and a line end.
  const std::string v = VersionText();
  ASSERT_EQ(0u, v.find("dezivoz ")) << v;
  ASSERT_EQ('\n', v.back()) << v;
  int dots = 0;
  bool digits = true;
  // Cuts the 8 characters of "dezivoz " and the line end: "dezivoz 1.2.3\n" has 14, and 14 - 9
  // leaves the 5 of "1.2.3".
  for (char c : v.substr(8, v.size() - 9)) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') digits = false;
  }
  EXPECT_TRUE(digits && dots == 2) << v;
  EXPECT_EQ(0u, UsageText().find("Usage: dezivoz"));
}

TEST(UsageTest, OptionsInOneColumnWithTheFormatsAndDefault) {
  const std::string usage = UsageText();
  // A `column` of 0 means no row seen yet; the first option row sets it and the later ones must
  // agree.
  size_t column = 0, options = 0;
  for (size_t from = 0; from < usage.size();) {
    // The usage must end with a line end: without one `end` would be npos, `from` would wrap to 0
    // and the loop would start over.
    const size_t end = usage.find('\n', from);
    const std::string line = usage.substr(from, end - from);
    from = end + 1;
    // Takes rows with a letter and rows with a long name only; continuation lines start with more
    // blanks and are passed over.
    if (line.compare(0, 3, "  -") != 0 && line.compare(0, 8, "      --") != 0)
      continue;
    // The option, at least two blanks, then its words at the column.
    const size_t option = line.find_first_not_of(' ');
    // The first double blank after the option ends it, so the single blank in "-o, --output=FILE"
    // is not mistaken for the gap.
    const size_t words = line.find_first_not_of(' ', line.find("  ", option));
    if (column == 0) column = words;
    EXPECT_EQ(column, words) << line;
    ++options;
  }
  // One row for each named entry of kOptions; adding an option changes this number.
  EXPECT_EQ(9u, options);
  EXPECT_NE(std::string::npos, usage.find("--format=page|netscape"));
  EXPECT_NE(std::string::npos, usage.find("(the default)"));
}

}  // namespace
