// The Windows program's resources, as the running executable holds them,
// the system's side of its shell, and the window drawing the state it is
// given.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/fake_platform.h"
#include "platform/platform-win32.h"
#include "window/form1.h"
#include "window/resource.h"
#include "window/shell-win32.h"
#include "window/window-win32.h"
#include "window/control_table.h"
#include "window/texts.h"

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

TEST(Win32ResourcesTest, TheIcon) {
  // The program's icon, at the sizes Explorer and the caption ask for.
  HINSTANCE self = GetModuleHandleA(nullptr);
  EXPECT_NE(nullptr, LoadImageA(self, MAKEINTRESOURCEA(IDI_DEZIVOZ),
                                IMAGE_ICON, 16, 16, 0));
  EXPECT_NE(nullptr, LoadImageA(self, MAKEINTRESOURCEA(IDI_DEZIVOZ),
                                IMAGE_ICON, 48, 48, 0));
}

TEST(Win32WindowTest, TheMenuFromItsTableFollowsTheState) {
  FakeFileSystem files;
  MainWindow window;
  Form1 form(&files, &window, &files, &files);
  ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr), &form));
  HWND hwnd = FindWindowW(L"Dezivoz.MainWindow", nullptr);
  ASSERT_NE(nullptr, hwnd);
  HMENU menu = GetMenu(hwnd);
  ASSERT_NE(nullptr, menu);
  wchar_t text[64] = {};
  GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(L"&File", text);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(8, GetMenuItemCount(file));  // a line before About
  const struct {
    Command command;
    const wchar_t* text;
  } items[] = {{Command::kChooseFolder, L"&Choose Folder\u2026\tCtrl+O"},
               {Command::kOpenPage, L"&Open Page"},
               {Command::kSaveBookmarks, L"&Save Bookmarks\u2026\tCtrl+S"},
               {Command::kSaveBookmarksTagged, L"Save Bookmarks with &Tags\u2026"},
               {Command::kNotRead, L"&Not Read\u2026\tCtrl+L"},
               {Command::kAbout, L"&About"},
               {Command::kExit, L"E&xit\tCtrl+Q"}};
  const auto grayed = [file](Command command) {
    return (GetMenuState(file, IDM_FIRST + static_cast<UINT>(command),
                         MF_BYCOMMAND) &
            MF_GRAYED) != 0;
  };
  for (const auto& item : items) {
    GetMenuStringW(file, IDM_FIRST + static_cast<UINT>(item.command), text,
                   64, MF_BYCOMMAND);
    EXPECT_STREQ(item.text, text);
  }
  EXPECT_TRUE(grayed(Command::kOpenPage));  // until a run has a page
  EXPECT_TRUE(grayed(Command::kNotRead));
  EXPECT_TRUE(grayed(Command::kSaveBookmarks));  // until a folder was read
  EXPECT_FALSE(grayed(Command::kChooseFolder));
  // The window shows the state it is given: texts and menu.
  WindowState state;
  state.label2.text = "FILE CREATED AT: C:\\p.html";
  state.open_page = true;
  window.ShowState(state);
  EXPECT_FALSE(grayed(Command::kOpenPage));
  EXPECT_TRUE(grayed(Command::kNotRead));
  GetWindowTextW(GetDlgItem(hwnd, IDC_LABEL2), text, 64);
  EXPECT_STREQ(L"FILE CREATED AT: C:\\p.html", text);
  window.Destroy();
}

TEST(Win32WindowTest, OnlyATaggedAbsoluteFolderIsTakenFromAnotherCopy) {
  FakeFileSystem files;
  files.AddFolder("C:\\Fav");
  MainWindow window;
  Form1 form(&files, &window, &files, &files);
  ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr), &form));
  HWND hwnd = FindWindowW(L"Dezivoz.MainWindow", nullptr);
  ASSERT_NE(nullptr, hwnd);
  const auto send = [hwnd](ULONG_PTR tag, const std::wstring& text) {
    COPYDATASTRUCT data = {};
    data.dwData = tag;
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    return SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  const ULONG_PTR kTag = 0x46565A44;  // "DZVF", the handover's mark
  EXPECT_EQ(FALSE, send(0x1234, L"C:\\Fav")) << "another program's data";
  EXPECT_EQ(FALSE, send(kTag, L"Fav")) << "a relative path";
  EXPECT_EQ(FALSE, send(kTag, L"\\Fav")) << "a path from the drive's root";
  EXPECT_EQ(TRUE, send(kTag, L"C:\\Fav"));
  EXPECT_EQ(TRUE, send(kTag, L"\\\\server\\share"));
  window.Destroy();
}

// Label1's texts, the running count up to seven digits among them, on one
// line at the labels' size, at each resolution: measured as the static
// label wraps them, in the face the window makes.
TEST(Win32WindowTest, Label1sTextsFitOnOneLine) {
  const std::string texts[] = {"... 1234567 found", "Found: 99999 Link/s",
                               texts::kWait, texts::kPickFolderHint,
                               texts::kDropOnlyFolders, texts::kCancelled};
  HDC dc = GetDC(nullptr);
  for (int dpi : {96, 120, 144}) {
    HFONT font = CreateFontW(-MulDiv(controls::kFontHundredths, dpi, 7200), 0,
                             0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    for (const std::string& text : texts) {
      RECT r = {0, 0, controls::Px(controls::kLabel1.width, dpi) - 2, 0};
      const std::wstring wide = Widen(text);
      DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
                DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
      EXPECT_EQ(metrics.tmHeight, r.bottom - r.top) << text << " at " << dpi;
    }
    SelectObject(dc, old);
    DeleteObject(font);
  }
  ReleaseDC(nullptr, dc);
}

}  // namespace
