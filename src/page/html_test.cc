/*
 * Pins the exact text the two escaping functions append: earlier content stays as it was, and
 * single quotes pass unchanged.
 */
#include "page/html.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlTest, MarkupIsEscaped) {
  std::string html = "<p>";
  AppendEscaped(&html, "a & b < c > d \"e\" 'f'");
  EXPECT_EQ("<p>a &amp; b &lt; c &gt; d &quot;e&quot; 'f'", html);
}

// A byte that belongs to no valid sequence becomes a U+FFFD (EF BF BD) of its own, so the cut E2
// 82 gives two.
TEST(HtmlTest, Utf8NamesAreValidUtf8) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
      {"caf\xE9", "caf\xEF\xBF\xBD"},                       // Latin-1
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
      {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // cut short
      {"a<\xFF>", "a&lt;\xEF\xBF\xBD&gt;"},
  };
  for (const Case& c : cases) {
    std::string html;
    AppendUtf8Escaped(&html, c.in);
    EXPECT_EQ(c.out, html) << c.in;
  }
}

}  // namespace
