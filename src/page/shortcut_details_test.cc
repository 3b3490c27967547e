#include "page/shortcut_details.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShortcutDetailsTest, IconsAsDataAddresses) {
  // Told by their bytes, whatever a name says; anything else is no icon.
  const struct {
    std::string bytes;
    const char* address;
  } cases[] = {
      {std::string("\0\0\1\0", 4), "data:image/x-icon;base64,AAABAA=="},
      {"\x89PNG\r\n\x1A\n", "data:image/png;base64,iVBORw0KGgo="},
      {"\x89PNG\r\n\x1A\na", "data:image/png;base64,iVBORw0KGgph"},
      {"GIF87a", "data:image/gif;base64,R0lGODdh"},
      {"GIF89a", "data:image/gif;base64,R0lGODlh"},
      {"\xFF\xD8\xFF\xE0", "data:image/jpeg;base64,/9j/4A=="},
      {"BM" + std::string(13, 'A'), "data:image/bmp;base64,Qk1BQUFBQUFBQUFBQUFB"},
      {"BM", ""},  // too short for a bitmap's header
      {"GIF88a", ""},
      {"\x89PNG\r\n", ""},
      {std::string("\0\0\2\0", 4), ""},  // a cursor
      {"<svg>", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.address, IconDataAddress(c.bytes)) << c.bytes;
}

}  // namespace
