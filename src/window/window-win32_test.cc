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

TEST(Win32ResourcesTest, MenuFileWithItsKeysAndTheIcon) {
  HINSTANCE self = GetModuleHandleA(nullptr);
  HMENU menu = LoadMenuA(self, MAKEINTRESOURCEA(IDR_MENU));
  ASSERT_NE(nullptr, menu);
  char text[64] = {};
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("&File", text);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(6, GetMenuItemCount(file));
  const struct {
    int id;
    const char* text;
    bool grayed;  // until a run has something to show
  } items[] = {{IDM_CHOOSE, "&Choose Folder...\tCtrl+O", false},
               {IDM_OPEN_PAGE, "&Open Page", true},
               {IDM_NOT_READ, "&Not Read...", true},
               {IDM_ABOUT, "&About", false},
               {IDM_EXIT, "E&xit\tCtrl+Q", false}};
  for (const auto& item : items) {
    GetMenuStringA(file, item.id, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(item.text, text);
    EXPECT_EQ(item.grayed,
              (GetMenuState(file, item.id, MF_BYCOMMAND) & MF_GRAYED) != 0)
        << item.text;
  }
  DestroyMenu(menu);
  // Ctrl+O and Ctrl+Q are the keys of the menu's items.
  HACCEL keys = LoadAcceleratorsA(self, MAKEINTRESOURCEA(IDR_ACCEL));
  ASSERT_NE(nullptr, keys);
  ACCEL table[8];
  const int n = CopyAcceleratorTableA(keys, table, 8);
  ASSERT_EQ(2, n);
  EXPECT_EQ(IDM_CHOOSE, table[0].cmd);
  EXPECT_EQ('O', table[0].key);
  EXPECT_EQ(IDM_EXIT, table[1].cmd);
  EXPECT_EQ('Q', table[1].key);
  // The program's icon, at the sizes Explorer and the caption ask for.
  EXPECT_NE(nullptr, LoadImageA(self, MAKEINTRESOURCEA(IDI_DEZIVOZ),
                                IMAGE_ICON, 16, 16, 0));
  EXPECT_NE(nullptr, LoadImageA(self, MAKEINTRESOURCEA(IDI_DEZIVOZ),
                                IMAGE_ICON, 48, 48, 0));
}

}  // namespace
