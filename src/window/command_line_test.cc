#include "window/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "dezivoz");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

TEST(CommandLineTest, Table) {
  using A = CommandLine::Action;
  const std::string kTry = "Try 'dezivoz --help'.\n";
  struct Case {
    std::vector<std::string> words;
    A action;
    bool no_window;
    std::string error;
  } cases[] = {
      {{}, A::kRun, false, ""},
      {{"--no-window"}, A::kRun, true, ""},
      {{"--help"}, A::kHelp, false, ""},
      {{"-h"}, A::kHelp, false, ""},
      {{"--version"}, A::kVersion, false, ""},
      {{"-V", "--help"}, A::kVersion, false, ""},  // the first one asked
      {{"--no-window", "-h"}, A::kHelp, true, ""},
      {{"--he"}, A::kHelp, false, ""},  // an unambiguous start of a name
      {{"--bogus"}, A::kError, false, "dezivoz: unknown option '--bogus'\n" + kTry},
      {{"--help=x"}, A::kError, false, "dezivoz: unknown option '--help'\n" + kTry},
      {{"-x"}, A::kError, false, "dezivoz: unknown option '-x'\n" + kTry},
      {{"/some/folder"}, A::kError, false,
       "dezivoz: unexpected argument '/some/folder'\n" + kTry},
      {{"--", "--help"}, A::kError, false,
       "dezivoz: unexpected argument '--help'\n" + kTry},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    CommandLine line = Parse(c.words);
    EXPECT_EQ(c.action, line.action) << shown;
    EXPECT_EQ(c.no_window, line.no_window) << shown;
    EXPECT_EQ(c.error, line.error) << shown;
  }
}

TEST(CommandLineTest, VersionFromTheOnePlaceItIsDefined) {
  // "dezivoz MAJOR.MINOR.REVISION" and a line end.
  const std::string v = VersionText();
  ASSERT_EQ(0u, v.find("dezivoz ")) << v;
  ASSERT_EQ('\n', v.back()) << v;
  int dots = 0;
  bool digits = true;
  for (char c : v.substr(8, v.size() - 9)) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') digits = false;
  }
  EXPECT_TRUE(digits && dots == 2) << v;
  EXPECT_EQ(0u, UsageText().find("Usage: dezivoz"));
}

}  // namespace
