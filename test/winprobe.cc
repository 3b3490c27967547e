// Test helper for the Windows program: finds its window by caption, reads
// the texts of its controls, and drives its menu and close box, as a screen
// reader or UI automation would.
//
//   winprobe wait CAPTION SECONDS   wait for a visible window; exit 1 if none
//   winprobe texts CAPTION          print caption, labels and window facts:
//                                   each label's rectangle against the
//                                   control table, and whether its text
//                                   reaches the column inside its edges
//   winprobe about CAPTION          open About, print its title and text,
//                                   press OK
//   winprobe exit CAPTION           choose File > Exit
//   winprobe close CAPTION          press the close box (WM_CLOSE)
//   winprobe count CAPTION          print how many windows have the caption
//   winprobe foreground CAPTION     print 1 when that window is the
//                                   foreground window, else 0
//   winprobe park -                 move the pointer to the screen's corner
//   winprobe icons EXE              print how many icons EXE's resources hold
//   winprobe click CAPTION LABEL    click the label (label1, label2, mailto)
//   winprobe keys CAPTION KEY...    bring the window to the front and type
//                                   the keys (tab, return, space, escape)
//   winprobe onscreen CAPTION       print 1 when the window lies inside its
//                                   screen's work area, else its rectangle
//   winprobe save CAPTION PATH [tags]  choose File > Save Bookmarks...
//                                   (with Tags...), print the name the
//                                   dialog proposes, type PATH, press Save
//   winprobe notread CAPTION        choose File > Not Read..., print how many
//                                   lines its window shows, press Copy and
//                                   print how many lines the clipboard got

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/control_table.h"
#include "window/resource.h"
#include "window/window_state.h"

namespace {

// The id of the menu's item for `command`.
WPARAM MenuItemId(Command command) {
  return IDM_FIRST + static_cast<int>(command);
}

// A window's text in UTF-8, every character as the window holds it.
std::string Text(HWND hwnd) {
  wchar_t buffer[4096] = {};
  GetWindowTextW(hwnd, buffer, 4096);
  char utf8[4 * 4096] = {};
  WideCharToMultiByte(CP_UTF8, 0, buffer, -1, utf8, sizeof utf8, nullptr,
                      nullptr);
  return utf8;
}

// A pixel of the labels' text: anything but the black background.
bool Ink(COLORREF c) {
  return c != CLR_INVALID && (GetGValue(c) > 32 || GetBValue(c) > 32);
}

HWND Find(const char* caption, int seconds) {
  for (int i = 0; i <= seconds * 10; ++i) {
    HWND hwnd = FindWindowA(nullptr, caption);
    if (hwnd && IsWindowVisible(hwnd)) return hwnd;
    Sleep(100);
  }
  return nullptr;
}

struct Count {
  const char* caption;
  int n;
};

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM data) {
  auto* c = reinterpret_cast<Count*>(data);
  if (Text(hwnd) == c->caption) ++c->n;
  return TRUE;
}

void PrintTexts(HWND hwnd) {
  printf("caption: %s\n", Text(hwnd).c_str());
  printf("label2: %s\n", Text(GetDlgItem(hwnd, IDC_LABEL2)).c_str());
  printf("label1: %s\n", Text(GetDlgItem(hwnd, IDC_LABEL1)).c_str());
  printf("mailto: %s\n", Text(GetDlgItem(hwnd, IDC_MAILTO)).c_str());
  printf("www: %s\n", Text(GetDlgItem(hwnd, IDC_WWW)).c_str());
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  printf("sysmenu: %d\n", (style & WS_SYSMENU) != 0);
  printf("minimize: %d\n", (style & WS_MINIMIZEBOX) != 0);
  printf("maximize: %d\n", (style & WS_MAXIMIZEBOX) != 0);
  printf("sizable: %d\n", (style & WS_THICKFRAME) != 0);
  printf("owned: %d\n", GetWindow(hwnd, GW_OWNER) != nullptr);
  printf("menu: %d\n", GetMenu(hwnd) != nullptr);
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  printf("client: %ldx%ld\n", client.right, client.bottom);
  printf("table: %dx%d\n", controls::Px(controls::kClientWidth, dpi),
         controls::Px(controls::kClientHeight, dpi));
  // Each label's rectangle in the client area, against the control table.
  struct {
    const char* name;
    int id;
    controls::Rect want;
    int inset;  // the columns, this far inside the edges, that text that
                // fits never reaches
  } labels[] = {
      // Label2 lays its lines out two pixels inside its edges and may fill
      // them; the static labels' texts leave room at both ends. The outer
      // pixels are the focus frame's.
      {"label2", IDC_LABEL2, controls::kLabel2, 1},
      {"label1", IDC_LABEL1, controls::kLabel1, 1},
      {"mailto", IDC_MAILTO, controls::kMailto, 1},
      {"www", IDC_WWW, controls::kWWW, 1}};
  // The pointer away from the window, so that no tooltip covers a label.
  SetCursorPos(0, 0);
  Sleep(500);
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(200);
  for (const auto& l : labels) {
    RECT r;
    GetWindowRect(GetDlgItem(hwnd, l.id), &r);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    const controls::Rect& t = l.want;
    const bool same = r.left == controls::Px(t.left, dpi) &&
                      r.top == controls::Px(t.top, dpi) &&
                      r.right - r.left == controls::Px(t.width, dpi) &&
                      r.bottom - r.top == controls::Px(t.height, dpi);
    printf("rect %s: %s %ld,%ld %ldx%ld\n", l.name, same ? "as table" : "differs",
           r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Text cut at an edge leaves ink in the columns at the edges.
    int ink = 0, edge = 0;
    HDC window = GetDC(hwnd);
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) {
        const bool frame = x == r.left || x == r.right - 1 || y == r.top ||
                           y == r.bottom - 1;
        if (frame || !Ink(GetPixel(window, x, y))) continue;
        ++ink;
        if (x == r.left + l.inset || x == r.right - 1 - l.inset) ++edge;
      }
    ReleaseDC(hwnd, window);
    printf("ink %s: %s\n", l.name, !ink ? "none" : edge ? "at an edge" : "inside");
  }
}

int About(HWND hwnd) {
  PostMessageA(hwnd, WM_COMMAND, MenuItemId(Command::kAbout), 0);
  HWND box = Find("DEZIVOZ", 10);
  if (!box) return 1;
  char klass[64] = {};
  GetClassNameA(box, klass, sizeof klass);
  printf("class: %s\n", klass);
  printf("title: %s\n", Text(box).c_str());
  // The message text is the box's static control with id 0xFFFF.
  std::string text = Text(GetDlgItem(box, 0xFFFF));
  std::string shown;
  for (char c : text) shown += c == '\r' ? std::string("\\r")
                              : c == '\n' ? std::string("\\n")
                                          : std::string(1, c);
  printf("text: %s\n", shown.c_str());
  // The icon's static control: id 0x14 on Windows, 0x440 under Wine.
  HWND icon = GetDlgItem(box, 0x14);
  if (!icon) icon = GetDlgItem(box, 0x440);
  printf("icon: %d\n", icon && SendMessageA(icon, STM_GETICON, 0, 0) != 0);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  for (int i = 0; i < 50 && IsWindow(box); ++i) Sleep(100);
  return IsWindow(box) ? 1 : 0;
}

// Another process's edit control's text, asked by message as a screen
// reader asks it, in UTF-8.
std::string EditText(HWND edit) {
  wchar_t buffer[1024] = {};
  SendMessageW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer));
  char utf8[4 * 1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, buffer, -1, utf8, sizeof utf8, nullptr,
                      nullptr);
  return utf8;
}

// The first visible edit control below `parent`.
BOOL CALLBACK FirstEdit(HWND child, LPARAM found) {
  char klass[32] = {};
  GetClassNameA(child, klass, sizeof klass);
  if (lstrcmpiA(klass, "Edit") != 0 || !IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

int Save(HWND hwnd, const char* path, bool tags) {
  PostMessageA(hwnd, WM_COMMAND,
               MenuItemId(tags ? Command::kSaveBookmarksTagged
                               : Command::kSaveBookmarks),
               0);
  HWND dialog = Find("Save Bookmarks", 20);
  if (!dialog) return 1;
  // The dialog fills its name in once it is shown.
  HWND edit = nullptr;
  for (int i = 0; i < 50 && (!edit || EditText(edit).empty()); ++i) {
    EnumChildWindows(dialog, FirstEdit, reinterpret_cast<LPARAM>(&edit));
    if (!edit || EditText(edit).empty()) Sleep(100);
  }
  if (!edit) return 1;
  printf("proposed: %s\n", EditText(edit).c_str());
  wchar_t wide[1024] = {};
  MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 1024);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(100);
  return IsWindow(dialog) ? 1 : 0;
}

// How many lines `text` holds, each ended by CR LF.
int Lines(const std::wstring& text) {
  int n = 0;
  for (size_t at = 0; (at = text.find(L"\r\n", at)) != std::wstring::npos;
       at += 2)
    ++n;
  return n;
}

// The window of what was not read, once it shows; null when it does not
// within five seconds.
HWND NotReadWindow() {
  for (int i = 0; i < 50; ++i) {
    HWND list = FindWindowW(L"Dezivoz.NotRead", nullptr);
    if (list && IsWindowVisible(list)) return list;
    Sleep(100);
  }
  return nullptr;
}

// A click of the mouse, as the user makes it, on Label2's first ink: the
// words that count what was not read begin its first line.
// Where the first ink of Label2's text lies, on the screen (the pointer
// parked first, so that no tooltip lies over the label, and the window
// drawn afresh); {-1, -1} when the label shows none.
POINT Label2Start(HWND main) {
  SetCursorPos(0, 0);
  Sleep(500);
  SetForegroundWindow(main);
  RedrawWindow(main, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(300);
  RECT r;
  GetWindowRect(GetDlgItem(main, IDC_LABEL2), &r);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
  HDC window = GetDC(main);
  POINT at = {-1, -1};
  // (Inside the focus frame, which the label's outer pixels may show.)
  for (LONG y = r.top + 1; y < r.bottom - 1 && at.x < 0; ++y)
    for (LONG x = r.left + 1; x < r.right - 1; ++x)
      if (Ink(GetPixel(window, x, y))) {
        at = {x + 2, y + 3};
        break;
      }
  ReleaseDC(main, window);
  if (at.x >= 0) ClientToScreen(main, &at);
  return at;
}

// A real click of the mouse at `at`, on the screen.
void ClickAt(POINT at) {
  SetCursorPos(at.x, at.y);
  Sleep(100);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

// The button's messages, as a click at `at` (on the screen) gives them, put
// in the queue of the control under it, the pointer there: what a click
// does once the window system has delivered it, without the window
// manager's part (which on a loaded machine may take the click to raise
// the window).
void PostClickAt(HWND main, POINT at) {
  SetCursorPos(at.x, at.y);
  Sleep(100);
  HWND label = GetDlgItem(main, IDC_LABEL2);
  POINT in = at;
  ScreenToClient(label, &in);
  PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
  PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
}

// Which of the window of what was not read's parts has the focus: "list",
// "copy", "close", or "none".
const char* FocusIn(HWND list) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(list, nullptr), &info) ||
      !info.hwndFocus)
    return "none";
  switch (GetDlgCtrlID(info.hwndFocus)) {
    case IDC_NOT_READ_TEXT: return "list";
    case IDC_NOT_READ_COPY: return "copy";
    case IDC_NOT_READ_CLOSE: return "close";
  }
  return "none";
}

// Types `vk` (with Shift when `shift`) into the foreground window.
void Type(WORD vk, bool shift = false) {
  INPUT input[4] = {};
  int n = 0;
  if (shift) input[n].type = INPUT_KEYBOARD, input[n++].ki.wVk = VK_SHIFT;
  input[n].type = INPUT_KEYBOARD, input[n++].ki.wVk = vk;
  input[n].type = INPUT_KEYBOARD, input[n].ki.wVk = vk,
  input[n++].ki.dwFlags = KEYEVENTF_KEYUP;
  if (shift)
    input[n].type = INPUT_KEYBOARD, input[n].ki.wVk = VK_SHIFT,
    input[n++].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(n, input, sizeof(INPUT));
  Sleep(150);
}

int NotRead(HWND main) {
  // Opened by a click on the count's words: a real one (made again when
  // the window manager swallowed it to activate the window), else its
  // button messages at the same point; else from the menu.
  HWND list = nullptr;
  const POINT at = Label2Start(main);
  for (int attempt = 0; attempt < 2 && !list && at.x >= 0; ++attempt) {
    ClickAt(at);
    list = NotReadWindow();
  }
  printf("by a real click: %d\n", list != nullptr);
  if (!list && at.x >= 0) {
    PostClickAt(main, at);
    list = NotReadWindow();
  }
  printf("by a click: %d\n", list != nullptr);
  if (!list) {
    PostMessageA(main, WM_COMMAND, MenuItemId(Command::kNotRead), 0);
    list = NotReadWindow();
  }
  if (!list) {
    printf("window: 0\n");
    return 1;
  }
  // Another process's control: asked by message, as a screen reader does.
  HWND edit = GetDlgItem(list, IDC_NOT_READ_TEXT);
  std::wstring text(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
  text.resize(SendMessageW(edit, WM_GETTEXT, text.size(),
                           reinterpret_cast<LPARAM>(&text[0])));
  printf("window: 1\nlines: %d\n", Lines(text));
  // Centred on the main window.
  RECT a, b;
  GetWindowRect(main, &a);
  GetWindowRect(list, &b);
  printf("centred: %d\n",
         abs((a.left + a.right) - (b.left + b.right)) <= 4 &&
             abs((a.top + a.bottom) - (b.top + b.bottom)) <= 4);
  SendMessageA(list, WM_COMMAND, IDC_NOT_READ_COPY, 0);
  std::wstring copied;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      copied = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  printf("clipboard: %d\n", Lines(copied));
  // A dialog: Close has the focus; Tab and Shift+Tab go round its parts.
  SetForegroundWindow(list);
  Sleep(300);
  printf("focus: %s\n", FocusIn(list));
  std::string round;
  for (bool shift : {false, false, false, true, true, true}) {
    Type(VK_TAB, shift);
    round += std::string(round.empty() ? "" : " ") + FocusIn(list);
  }
  printf("tab: %s\n", round.c_str());
  const LONG style = GetWindowLongW(list, GWL_STYLE);
  printf("minimize: %d\n", (style & WS_MINIMIZEBOX) != 0);
  printf("owner: %d\n", GetWindow(list, GW_OWNER) == main);
  // Maximized, the list fills it.
  ShowWindow(list, SW_MAXIMIZE);
  Sleep(300);
  RECT client, shown;
  GetClientRect(list, &client);
  GetWindowRect(GetDlgItem(list, IDC_NOT_READ_TEXT), &shown);
  printf("fills: %d\n", (shown.right - shown.left) * 10 >= client.right * 9 &&
                             (shown.bottom - shown.top) * 10 >= client.bottom * 7);
  ShowWindow(list, SW_RESTORE);
  Sleep(300);
  // Escape, typed, closes it.
  SetForegroundWindow(list);
  Sleep(300);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = VK_ESCAPE;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
  bool closed = false;
  for (int i = 0; i < 30 && !closed; ++i) {
    closed = !IsWindowVisible(list);
    if (!closed) Sleep(100);
  }
  printf("escape: %d\n", closed);
  if (!closed) SendMessageA(list, WM_COMMAND, IDC_NOT_READ_CLOSE, 0);
  // Opened again, Close has the focus again.
  PostMessageA(main, WM_COMMAND, MenuItemId(Command::kNotRead), 0);
  for (int i = 0; i < 30 && !IsWindowVisible(list); ++i) Sleep(100);
  Sleep(300);
  printf("reopened: %s\n", FocusIn(list));
  SendMessageA(list, WM_COMMAND, IDC_NOT_READ_CLOSE, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string verb = argv[1];
  const char* caption = argv[2];
  if (verb == "park") {  // the pointer to the screen's corner
    SetCursorPos(0, 0);
    return 0;
  }
  if (verb == "icons") {
    std::wstring exe(MultiByteToWideChar(CP_UTF8, 0, caption, -1, nullptr, 0),
                     L'\0');
    MultiByteToWideChar(CP_UTF8, 0, caption, -1, &exe[0],
                        static_cast<int>(exe.size()));
    printf("%u\n", ExtractIconExW(exe.c_str(), -1, nullptr, nullptr, 0));
    return 0;
  }
  if (verb == "count") {
    Count c = {caption, 0};
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&c));
    printf("%d\n", c.n);
    return 0;
  }
  HWND hwnd = Find(caption, verb == "wait" && argc > 3 ? atoi(argv[3]) : 5);
  if (!hwnd) {
    fprintf(stderr, "winprobe: no window \"%s\"\n", caption);
    return 1;
  }
  if (verb == "wait") return 0;
  if (verb == "texts") PrintTexts(hwnd);
  else if (verb == "about") return About(hwnd);
  else if (verb == "notread") return NotRead(hwnd);
  else if (verb == "onscreen") {
    Sleep(500);  // placed once it shows its first folder
    RECT r;
    GetWindowRect(hwnd, &r);
    MONITORINFO screen = {};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &screen);
    const RECT& a = screen.rcWork;
    if (r.left >= a.left && r.top >= a.top && r.right <= a.right &&
        r.bottom <= a.bottom)
      printf("1\n");
    else
      printf("%ld,%ld %ldx%ld in %ld,%ld %ldx%ld\n", r.left, r.top,
             r.right - r.left, r.bottom - r.top, a.left, a.top,
             a.right - a.left, a.bottom - a.top);
  }
  else if (verb == "save" && argc > 3)
    return Save(hwnd, argv[3], argc > 4 && std::string(argv[4]) == "tags");
  else if (verb == "keys") {
    SetForegroundWindow(hwnd);
    Sleep(300);
    for (int i = 3; i < argc; ++i) {
      const std::string key = argv[i];
      const WORD vk = key == "tab"      ? VK_TAB
                      : key == "return" ? VK_RETURN
                      : key == "space"  ? VK_SPACE
                                        : VK_ESCAPE;
      INPUT input[2] = {};
      input[0].type = input[1].type = INPUT_KEYBOARD;
      input[0].ki.wVk = input[1].ki.wVk = vk;
      input[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, input, sizeof(INPUT));
      Sleep(100);
    }
  }
  else if (verb == "click" && argc > 3) {
    const std::string label = argv[3];
    const int id = label == "label1"   ? IDC_LABEL1
                   : label == "label2" ? IDC_LABEL2
                   : label == "mailto" ? IDC_MAILTO
                                       : IDC_WWW;
    // What a click on a notifying static control sends its window.
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
  }
  else if (verb == "exit") PostMessageA(hwnd, WM_COMMAND, MenuItemId(Command::kExit), 0);
  else if (verb == "close") PostMessageA(hwnd, WM_CLOSE, 0, 0);
  else if (verb == "foreground") printf("%d\n", GetForegroundWindow() == hwnd);
  else return 2;
  return 0;
}
