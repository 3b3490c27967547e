// The Windows program's resources, as the running executable holds them.

#include <windows.h>

#include <gtest/gtest.h>

#include "window/resource.h"

namespace {

TEST(Win32ResourcesTest, MenuFileAboutExit) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU));
  ASSERT_NE(nullptr, menu);
  char text[64] = {};
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("&File", text);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(2, GetMenuItemCount(file));
  GetMenuStringA(file, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("&About", text);
  GetMenuStringA(file, IDM_EXIT, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("E&xit", text);
  DestroyMenu(menu);
}

}  // namespace
