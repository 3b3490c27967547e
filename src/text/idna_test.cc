#include "text/idna.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PunycodeTest, AsRfc3492WritesIt) {
  struct {
    const char* label;
    const char* code;  // nullptr: refused
  } cases[] = {
      {"\xF0\x9F\x92\xA9", "ls8h"},                  // U+1F4A9
      {"i\xE2\x9D\xA4", "i-7iq"},                    // a letter and U+2764
      {"b\xC3\xBC" "cher", "bcher-kva"},
      {"m\xC3\xBCnchen-ost", "mnchen-ost-9db"},
      {"\xD1\x80\xD0\xB5\xD1\x88\xD0\xB5\xD0\xBD\xD0\xBE", "e1aayeg3c"},
      {"\xFF", nullptr},                             // not UTF-8
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(c.code != nullptr, text::Punycode(c.label, &out)) << c.label;
    if (c.code) {
      EXPECT_EQ(c.code, out) << c.label;
    }
  }
  // A label past 63 characters written out is none.
  std::string long_label;
  for (int i = 0; i < 60; ++i) long_label += "\xC3\xBC";
  std::string out;
  EXPECT_FALSE(text::Punycode(long_label, &out));
}

}  // namespace
