// The Windows program's resources, as the running executable holds them,
// and the system's side of its shell.

#include <windows.h>

#include <gtest/gtest.h>

#include "window/resource.h"
#include "window/shell-win32.h"

namespace {

TEST(Win32ShellTest, VersionFromTheResourceAndOneInstance) {
  int major = -1, minor = -1;
  VersionFromResource(&major, &minor);  // this executable's resource
  EXPECT_EQ(1, major);
  EXPECT_EQ(0, minor);

  EXPECT_FALSE(AnotherInstanceRunning());  // the mutex, held from now on
  HANDLE second = CreateMutexW(nullptr, FALSE, L"Local\\Dezivoz.Instance");
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  CloseHandle(second);
}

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
