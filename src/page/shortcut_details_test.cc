#include "page/shortcut_details.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShortcutDetailsTest, IconsAsDataAddresses) {
  EXPECT_EQ("data:image/x-icon;base64,AAABAA==",
            IconDataAddress(std::string("\0\0\1\0", 4)));
  EXPECT_EQ("data:image/png;base64,iVBORw0KGgo=",
            IconDataAddress("\x89PNG\r\n\x1A\n"));
  EXPECT_EQ("data:image/png;base64,iVBORw0KGgph",
            IconDataAddress("\x89PNG\r\n\x1A\na"));
  EXPECT_EQ("", IconDataAddress("GIF89a"));
  EXPECT_EQ("", IconDataAddress(""));
}

}  // namespace
