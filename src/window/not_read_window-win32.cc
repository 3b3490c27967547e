#include "window/not_read_window-win32.h"

#include <algorithm>

#include "platform/platform-win32.h"
#include "window/control_table.h"
#include "window/resource.h"
#include "window/texts.h"

const wchar_t NotReadWindow::kClassName[] = L"Dezivoz.NotRead";

NotReadWindow::~NotReadWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

bool NotReadWindow::Create(HWND owner, int dpi) {
  HINSTANCE instance =
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_DEZIVOZ));
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);  // kept from an earlier time, when there was one
  auto px = [dpi](int pixels) { return controls::ScaledPx(pixels, dpi); };
  RECT r = {0, 0, px(640), px(360)};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  CreateWindowExW(0, kClassName, Widen(texts::kNotReadTitle).c_str(),
                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                  r.right - r.left, r.bottom - r.top, owner, nullptr, instance,
                  this);
  if (!hwnd_) return false;
  // The program's icon, as the main window's (on its title and its
  // button in the taskbar).
  for (const WPARAM which : {WPARAM{ICON_BIG}, WPARAM{ICON_SMALL}}) {
    const int side =
        GetSystemMetrics(which == ICON_BIG ? SM_CXICON : SM_CXSMICON);
    SendMessageW(hwnd_, WM_SETICON, which,
                 reinterpret_cast<LPARAM>(LoadImageW(
                     GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_DEZIVOZ),
                     IMAGE_ICON, side, side, LR_SHARED)));
  }
  const int pad = px(8), bw = px(75), bh = px(23);
  auto control = [&](DWORD ex_style, const wchar_t* kind, const char* text,
                     DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExW(
        ex_style, kind, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, x,
        y, w, h, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        instance, nullptr);
  };
  HWND edit = control(WS_EX_CLIENTEDGE, L"EDIT", "",
                      WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                          ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_TABSTOP,
                      pad, pad, px(640) - 2 * pad, px(360) - 3 * pad - bh,
                      IDC_NOT_READ_TEXT);
  HWND copy = control(0, L"BUTTON", texts::kCopy, WS_TABSTOP | BS_PUSHBUTTON,
                      px(640) - 2 * (pad + bw), px(360) - pad - bh, bw, bh,
                      IDC_NOT_READ_COPY);
  HWND close =
      control(0, L"BUTTON", texts::kClose, WS_TABSTOP | BS_DEFPUSHBUTTON,
              px(640) - pad - bw, px(360) - pad - bh, bw, bh,
              IDC_NOT_READ_CLOSE);
  for (HWND c : {edit, copy, close})
    SendMessageW(c, WM_SETFONT,
                 reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  // Centred on the owner, within the screen's work area.
  RECT main, list, area;
  GetWindowRect(owner, &main);
  GetWindowRect(hwnd_, &list);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const int width = list.right - list.left, height = list.bottom - list.top;
  const int left = std::max<int>(
      area.left,
      std::min<int>(area.right - width, (main.left + main.right - width) / 2));
  const int top = std::max<int>(
      area.top, std::min<int>(area.bottom - height,
                              (main.top + main.bottom - height) / 2));
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(close);
  return true;
}

void NotReadWindow::Show(HWND owner, int dpi, const std::string& title,
                         const std::string& list) {
  if (!hwnd_ && !Create(owner, dpi)) return;
  // Line ends as an edit control wants them.
  std::wstring text;
  for (wchar_t c : Widen(list)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  SetWindowTextW(hwnd_, Widen(title).c_str());
  SetDlgItemTextW(hwnd_, IDC_NOT_READ_TEXT, text.c_str());
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
}

void NotReadWindow::Copy() {
  HWND edit = GetDlgItem(hwnd_, IDC_NOT_READ_TEXT);
  const int length = GetWindowTextLengthW(edit);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(wchar_t));
  if (!memory) return;
  GetWindowTextW(edit, static_cast<wchar_t*>(GlobalLock(memory)), length + 1);
  GlobalUnlock(memory);
  if (OpenClipboard(hwnd_)) {
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory)) memory = nullptr;
    CloseClipboard();
  }
  if (memory) GlobalFree(memory);
}

LRESULT NotReadWindow::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      // Close, Return where no other button has the focus, or Escape.
      if (LOWORD(wparam) == IDC_NOT_READ_CLOSE || LOWORD(wparam) == IDOK ||
          LOWORD(wparam) == IDCANCEL) {
        ShowWindow(hwnd_, SW_HIDE);
        return 0;
      }
      if (LOWORD(wparam) == IDC_NOT_READ_COPY) {
        Copy();
        return 0;
      }
      break;
    case WM_CLOSE:
      ShowWindow(hwnd_, SW_HIDE);
      return 0;
  }
  return DefWindowProcW(hwnd_, msg, wparam, lparam);
}
