/*
 * Checks two helpers on plain strings, with no platform or folder needed: the cut at the first
 * NUL, and the name filter, which judges the whole text it is given.
 */
#include "favorites/busqueda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "favorites/link_list_testing.h"
#include "platform/fake_platform.h"

namespace {

TEST(SacoCharTest, CutsAtTheFirstNul) {
  // The length is given because a bare literal would already end at its first NUL.
  EXPECT_EQ("abc", sacoChar(std::string("abc\0def\0", 8)));
  EXPECT_EQ("abc", sacoChar("abc"));
  EXPECT_EQ("", sacoChar(std::string("\0abc", 4)));
  EXPECT_EQ("", sacoChar(""));
}

TEST(NombreExcluidoTest, Cases) {
  struct {
    const char* path;
    bool excluded;
  } cases[] = {
      {"C:\\Fav\\a.url", false},
      {"C:\\Fav\\desktop.ini", true},
      {"C:\\Fav\\Desktop.INI", true},
      {"C:\\Fav\\old-desktop.ini", true},
      {"C:\\Fav\\INDEX.DAT", true},
      {"C:\\Fav\\myindex.dat", true},
      {"C:\\Fav\\index.dat.url", false},
      {"C:\\Fav\\readme", true},
      {"C:\\Fav.old\\readme", false},  // the dot may stand in a folder
      {"ini", true},
  };
  for (auto& c : cases) EXPECT_EQ(c.excluded, NombreExcluido(c.path)) << c.path;
}

}  // namespace
