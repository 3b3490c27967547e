#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldedLessTest, Cases) {
  const std::string prefix = "/home/someone/Favorites/Links/";  // > 8 bytes
  struct {
    std::string a, b;
    bool less;
  } cases[] = {
      {"a", "B", true},        // folded: a < b
      {"B", "a", false},
      {"B", "b", true},        // a tie when folded: plain bytes decide
      {"b", "B", false},
      {"Z", "_", false},       // folded Z is z (0x7A), after _ (0x5F)
      {"_", "a", true},
      {"ab", "abc", true},     // a prefix comes first
      {"abc", "ab", false},
      {"", "a", true},
      {"a", "a", false},
      {"\x7f", "\x80", true},  // bytes compare unsigned
      {"\xe9", "f", false},
      {prefix + "Abcdefghij.url", prefix + "abcdefghiK.url", true},
      {prefix + "abcdefghiK.url", prefix + "Abcdefghij.url", false},
      {prefix + "abcdefghij.url", prefix + "ABCDEFGHIK.url", true},
      {prefix + "SAME.url", prefix + "same.url", true},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.less, FoldedLess(c.a, c.b)) << c.a << " < " << c.b;
  }
}

}  // namespace
