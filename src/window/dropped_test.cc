/*
 * Runs a table of dropped texts through DroppedPath, where an empty expected path means the drop
 * is refused.
 */
#include "window/dropped.h"

#include <gtest/gtest.h>

TEST(DroppedPathTest, NamesOneAbsolutePath) {
  const struct {
    std::string text, path;
  } cases[] = {
      {"file:///home/ana/Favorites\r\n", "/home/ana/Favorites"},
      {"file:///home/ana/My%20Links/\r\nfile:///tmp\r\n", "/home/ana/My Links"},
      {"file://laptop/home/ana/F%c3%a9", "/home/ana/F\xc3\xa9"},
      {"/home/ana/Favorites/", "/home/ana/Favorites"},
      {"/", "/"},
      {"file:///a%2", "/a%2"},       // an escape cut short stays as it is
      {"file:///a%zz", "/a%zz"},
      {"file:///a%00b", ""},         // a NUL is no path
      {"file://host-only", ""},
      {"https://example.com/x", ""},
      {"Favorites", ""},
      {"", ""},
  };
  // EXPECT_EQ lets the remaining cases run after a mismatch, and the input printed with it tells
  // which case failed.
  for (const auto& c : cases) EXPECT_EQ(c.path, DroppedPath(c.text)) << c.text;
}
