#include "shortcut/reemplazar.h"

#include <gtest/gtest.h>

using Module1::Reemplazar;

namespace {

struct Case {
  const char* texto;
  const char* buscar;
  const char* reemplazo;
  long inicio, veces, modo;
  const char* want;
};

TEST(ReemplazarTest, Cases) {
  const Case cases[] = {
      // The program's own call: every BASEURL= removed, exact case.
      {"BASEURL=http://a.example/", "BASEURL=", "", 1, -1, 0, "http://a.example/"},
      {"BASEURL=xBASEURL=y", "BASEURL=", "", 1, -1, 0, "xy"},
      {"URL=http://a.example/", "BASEURL=", "", 1, -1, 0, "URL=http://a.example/"},
      {"baseurl=http://a/", "BASEURL=", "", 1, -1, 0, "baseurl=http://a/"},
      // Nothing to do.
      {"abc", "", "x", 1, -1, 0, "abc"},
      {"abc", "b", "b", 1, -1, 0, "abc"},
      {"", "a", "b", 1, -1, 0, ""},
      // Inserted text is never searched again.
      {"aaa", "a", "aa", 1, -1, 0, "aaaaaa"},
      {"abab", "ab", "xab", 1, -1, 0, "xabxab"},
      // Overlapping occurrences after a match are not found.
      {"aaaa", "aa", "b", 1, -1, 0, "bb"},
      {"aaa", "aa", "b", 1, -1, 0, "ba"},
      // The limit, tested only after a replacement.
      {"a-a-a-a", "a", "b", 1, 2, 0, "b-b-a-a"},
      {"a-a-a", "a", "b", 1, 0, 0, "b-a-a"},
      {"a-a-a", "a", "b", 1, -5, 0, "b-a-a"},
      {"a-a-a", "a", "b", 1, 1, 0, "b-a-a"},
      // Text mode folds case; exact mode does not.
      {"xBaSeUrL=y", "BASEURL=", "", 1, -1, 1, "xy"},
      {"xBaSeUrL=y", "BASEURL=", "", 1, -1, 0, "xBaSeUrL=y"},
      // The fold's ends: A and Z fold, their neighbours @ [ ` { do not.
      {"xZzAa", "zZaA", "-", 1, -1, 1, "x-"},
      {"@[`{", "`{@[", "-", 1, -1, 1, "@[`{"},
      // The start position.
      {"a-a-a", "a", "b", 2, -1, 0, "a-b-b"},
      {"a-a-a", "a", "b", 5, -1, 0, "a-a-b"},
      {"a-a-a", "a", "b", 6, -1, 0, "a-a-a"},
      {"a-a-a", "a", "b", 1000, -1, 0, "a-a-a"},
      // A start below 1 is refused: nothing is replaced.
      {"a-a", "a", "b", 0, -1, 0, "a-a"},
      {"a-a", "a", "b", -3, -1, 0, "a-a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, Reemplazar(c.texto, c.buscar, c.reemplazo, c.inicio,
                                 c.veces, c.modo))
        << c.texto << " / " << c.buscar << " -> " << c.reemplazo << " from "
        << c.inicio << " times " << c.veces << " mode " << c.modo;
  }
}

TEST(ReemplazarTest, LongTextsStayLinear) {
  // A long line full of keys is cleaned in one pass.
  std::string line;
  for (int i = 0; i < 200000; ++i) line += "BASEURL=x";
  std::string want(200000, 'x');
  EXPECT_EQ(want, Reemplazar(line, "BASEURL=", "", 1, -1, 0));
}

TEST(ReemplazarTest, NulBytesAreOrdinaryCharacters) {
  std::string text("a\0b\0a", 5);
  EXPECT_EQ(std::string("c\0b\0c", 5), Reemplazar(text, "a", "c", 1, -1, 0));
  EXPECT_EQ(std::string("a\0b\0a", 5),
            Reemplazar(text, std::string("\0", 1), std::string("\0", 1), 1,
                       -1, 0));
}

}  // namespace
