#include "text/text.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlsTest, QuotedForATerminalBlankedForALabel) {
  struct Case {
    std::string name, quoted, blanked;
  } cases[] = {
      {"plain name.url", "'plain name.url'", "plain name.url"},
      {"caf\xC3\xA9 \xE6\x97\xA5.url", "'caf\xC3\xA9 \xE6\x97\xA5.url'",
       "caf\xC3\xA9 \xE6\x97\xA5.url"},
      // A terminal's title and line rewritten, a hidden rest.
      {"\x1B]0;OWNED\a\x1B[2K\rok\x1B[8m.url",
       "$'\\033]0;OWNED\\a\\033[2K\\rok\\033[8m.url'",
       " ]0;OWNED  [2K ok [8m.url"},
      {"two\nlines\t.url", "$'two\\nlines\\t.url'", "two lines .url"},
      {std::string("nul\0del\x7F", 8), "$'nul\\000del\\177'", "nul del "},
      // C1 in UTF-8, the bidirectional overrides and isolates.
      {"a\xC2\x9B" "b", "$'a\\u009Bb'", "a b"},
      {"gpj.\xE2\x80\xAE" "exe", "$'gpj.\\u202Eexe'", "gpj. exe"},
      {"x\xE2\x81\xA6y\xE2\x81\xA9z", "$'x\\u2066y\\u2069z'", "x y z"},
      // Neighbours that stay: U+00A0, U+2029, U+206A.
      {"\xC2\xA0\xE2\x80\xA9\xE2\x81\xAA", "'\xC2\xA0\xE2\x80\xA9\xE2\x81\xAA'",
       "\xC2\xA0\xE2\x80\xA9\xE2\x81\xAA"},
      // Not UTF-8: each such byte escaped; quotes and backslashes too once
      // the name is written as escapes.
      {"caf\xE9 it's\\", "$'caf\\351 it\\'s\\\\'", "caf\xE9 it's\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.quoted, text::QuoteName(c.name)) << c.quoted;
    std::string blanked = "keep\n" + c.name;
    text::BlankControls(&blanked, 5);
    EXPECT_EQ("keep\n" + c.blanked, blanked) << c.quoted;
  }
}

}  // namespace
