#include "window/text_layout.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// A font where every character, ASCII or not, is one pixel wide.
double OnePixelEach(const std::string& s) {
  double n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

TEST(WrapTextTest, SpacesFirstThenSeparatorsThenAnyCharacter) {
  struct Case {
    const char* text;
    int width;
    Lines want;
  } cases[] = {
      {"Found: 7 Link/s", 20, {"Found: 7 Link/s"}},
      {"aa bb cc", 5, {"aa bb", "cc"}},
      {"FILE CREATED AT: /home/ana/prog/mylinks.html", 20,
       {"FILE CREATED AT:", "/home/ana/prog/", "mylinks.html"}},
      {"C:\\Documents and Settings\\ana\\mylinks.html", 16,
       {"C:\\Documents and", "Settings\\ana\\", "mylinks.html"}},
      // No separator: broken after the last character that fits, never
      // inside a character of several bytes.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 2,
       {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      // A separator at the very end is no place to break.
      {"abcdef/", 3, {"abc", "def", "/"}},
      // Narrower than one character: one character a line, none lost.
      {"ab", 0, {"a", "b"}},
      {"", 10, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapText(c.text, c.width, OnePixelEach), c.want) << c.text;
}

// A font where every byte is one pixel wide: a character of several bytes
// is wider than one of one.
double OnePixelAByte(const std::string& s) { return static_cast<double>(s.size()); }

TEST(WrapTextTest, CutsFallBetweenCharactersAndLinesFit) {
  // Whatever the widths, no line holds part of a character, and none is
  // wider than the label, its separator included.
  const std::string texts[] = {
      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/\xE2\x82\xAC\xE2\x82\xAC/x.url",
      "aaaa/bbbb/cccc", "/home/ana/caf\xC3\xA9s/mylinks.html"};
  for (const std::string& text : texts) {
    for (int width = 3; width <= 12; ++width) {
      std::string joined;
      for (const std::string& line : WrapText(text, width, OnePixelAByte)) {
        EXPECT_LE(OnePixelAByte(line), width) << text << " " << line;
        // Starts and ends on a character's edge.
        EXPECT_NE(0x80, static_cast<unsigned char>(line.front()) & 0xC0) << line;
        const unsigned char last = static_cast<unsigned char>(line.back());
        EXPECT_FALSE(last >= 0xC0) << line;
        joined += line;
      }
      EXPECT_EQ(text, joined) << width;
    }
  }
}

TEST(FitPathTest, APathTooLongKeepsItsStartAndFileName) {
  const std::string prefix = "FILE CREATED AT: ";
  // Fits in two lines: left whole.
  EXPECT_EQ(FitPath(prefix + "/a/mylinks.html", prefix, 20, 2, OnePixelEach),
            (Lines{"FILE CREATED AT:", "/a/mylinks.html"}));

  const std::string folder = "/home/ana/" + std::string(60, 'x') + "/prog";
  for (const char* sep : {"/", "\\"}) {
    std::string path = folder + sep + "mylinks.html";
    if (*sep == '\\')
      for (char& c : path) c = c == '/' ? '\\' : c;
    Lines lines = FitPath(prefix + path, prefix, 30, 2, OnePixelEach);
    ASSERT_EQ(lines.size(), 2u) << path;
    const std::string shown = lines[0] + " " + lines[1];
    EXPECT_EQ(shown.rfind(kEllipsis + std::string(sep) + "mylinks.html"),
              shown.size() - 13 - std::string(kEllipsis).size())
        << shown;
    // As much of the path's start as fits: it ends with the label's last
    // column filled, or one more character would need a third line.
    const size_t kept = shown.find(kEllipsis) - prefix.size();
    EXPECT_EQ(shown.substr(0, prefix.size() + kept),
              prefix + path.substr(0, kept));
    std::string longer = prefix + path.substr(0, kept + 1) + kEllipsis +
                         path.substr(path.rfind(*sep));
    EXPECT_GT(WrapText(longer, 30, OnePixelEach).size(), 2u);
  }
}

TEST(FitPathTest, ANoteBeforeThePrefixIsKeptWhole) {
  const std::string prefix = "FILE CREATED AT: ";
  const std::string text = "3 FILES NOT READ !!! " + prefix + "/home/ana/" +
                           std::string(60, 'x') + "/mylinks.html";
  Lines lines = FitPath(text, prefix, 40, 2, OnePixelEach);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("3 FILES NOT READ !!! FILE CREATED AT:", lines[0]);
  EXPECT_EQ(std::string(kEllipsis) + "/mylinks.html",
            lines[1].substr(lines[1].size() - 13 - strlen(kEllipsis)));
}

TEST(TipTextTest, PathThenTheRunsOwnLines) {
  EXPECT_EQ("/a/p.html", TipText("/a/p.html", "", "\n"));
  EXPECT_EQ("C:\\p.html\r\n\r\nNOT READ:\r\nC:\\x: Access is denied\r\nC:\\y: z",
            TipText("C:\\p.html",
                    "NOT READ:\nC:\\x: Access is denied\nC:\\y: z\n", "\r\n"));
  EXPECT_EQ("Folder read: /f", TipText("", "Folder read: /f\n", "\n"));
}

TEST(FitPathTest, OtherTextsAndHopelessWidthsAreOnlyWrapped) {
  const std::string prefix = "FILE CREATED AT: ";
  EXPECT_EQ(FitPath("ERROR - FILE NOT CREATED !!!", prefix, 10, 1,
                    OnePixelEach),
            (Lines{"ERROR -", "FILE NOT", "CREATED", "!!!"}));
  // Even the file name does not fit: the start of the path goes, the
  // layout still ends.
  Lines lines = FitPath(prefix + "/\xC3\xA9\xC3\xA9/mylinks.html", prefix, 4,
                        2, OnePixelEach);
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "html");
}

}  // namespace
