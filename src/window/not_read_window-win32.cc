/*
 * Shows a list as read-only text in a window of its own, with buttons to copy and close it. The
 * first Show has Create build the window and its controls; closing only hides it, so later calls
 * fill and show the same window again. Layout places the controls from the client size, on
 * creation and on each WM_SIZE. The member focus_ links Show, Create and the activation handling:
 * it holds the control that gets the focus when the window becomes active.
 */
#include "window/not_read_window-win32.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/platform-win32.h"
#include "window/control_table.h"
#include "window/resource.h"
#include "window/texts.h"

const wchar_t NotReadWindow::kClassName[] = L"Dezivoz.NotRead";

namespace {

// A frame that sizes, with a maximize box and no minimize box: a dialog's
// that its owner's place in the taskbar stands for.
constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;

// The list's own keys, but for those that move between a dialog's parts
// or end it: Tab, Shift+Tab, Return and Escape go to the dialog.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                          UINT_PTR, DWORD_PTR) {
  // The dialog code asks this before it handles a key, and a multi-line edit would claim them all.
  // Clearing the bits for these keys alone leaves arrows and the rest with the list. With no
  // message in lparam, the answer stays as it is.
  if (msg == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(hwnd, msg, wparam, lparam);
    const MSG* key = reinterpret_cast<const MSG*>(lparam);
    if (key && key->message == WM_KEYDOWN &&
        (key->wParam == VK_TAB || key->wParam == VK_RETURN ||
         key->wParam == VK_ESCAPE))
      code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    return code;
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

}  // namespace

// DestroyWindow works only on the thread that created the window, so the object must end there
// too.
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
  // The client area wanted. AdjustWindowRectEx grows it outwards by the frame, which can make left
  // and top negative, so sizes are taken as differences.
  RECT r = {0, 0, px(640), px(360)};
  AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  // Half the opening size, frame included. This and dpi_ are set before the window is made,
  // because the message handling reads them and messages can arrive during creation.
  min_size_ = {(r.right - r.left) / 2, (r.bottom - r.top) / 2};
  dpi_ = dpi;
  // The last argument hands this object to the window procedure. hwnd_ is not assigned here: it
  // has to be set by the time the call returns, as the check below relies on it.
  CreateWindowExW(0, kClassName, Widen(texts::kNotReadTitle).c_str(), kStyle,
                  CW_USEDEFAULT, CW_USEDEFAULT,
                  r.right - r.left, r.bottom - r.top, owner, nullptr, instance,
                  this);
  if (!hwnd_) return false;
  // The program's icon, as the main window's (on its title and its
  // button in the taskbar).
  for (const WPARAM which : {WPARAM{ICON_BIG}, WPARAM{ICON_SMALL}}) {
    // LR_SHARED leaves the icons to the system, so nothing here destroys them.
    const int side =
        GetSystemMetrics(which == ICON_BIG ? SM_CXICON : SM_CXSMICON);
    SendMessageW(hwnd_, WM_SETICON, which,
                 reinterpret_cast<LPARAM>(LoadImageW(
                     GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_DEZIVOZ),
                     IMAGE_ICON, side, side, LR_SHARED)));
  }
  // Controls start with no size; Layout places them by their ids.
  auto control = [&](DWORD ex_style, const wchar_t* kind, const char* text,
                     DWORD style, int id) {
    return CreateWindowExW(
        ex_style, kind, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0,
        0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        instance, nullptr);
  };
  HWND edit = control(WS_EX_CLIENTEDGE, L"EDIT", "",
                      WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                          ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_TABSTOP,
                      IDC_NOT_READ_TEXT);
  SetWindowSubclass(edit, ListProc, 0, 0);
  HWND copy = control(0, L"BUTTON", texts::kCopy, WS_TABSTOP | BS_PUSHBUTTON,
                      IDC_NOT_READ_COPY);
  HWND close = control(0, L"BUTTON", texts::kClose,
                       WS_TABSTOP | BS_DEFPUSHBUTTON, IDC_NOT_READ_CLOSE);
  for (HWND c : {edit, copy, close})
    SendMessageW(c, WM_SETFONT,
                 reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  RECT client;
  GetClientRect(hwnd_, &client);
  // Needed here, since a WM_SIZE sent during creation came before the controls existed.
  Layout(client.right, client.bottom);
  // Centred on the owner, within the screen's work area.
  RECT main, list, area;
  GetWindowRect(owner, &main);
  GetWindowRect(hwnd_, &list);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const int width = list.right - list.left, height = list.bottom - list.top;
  // With an owner from 0 to 800 and a width of 660, left is 70. The outer max wins when the window
  // is larger than the work area, so its top left corner stays on the screen.
  const int left = std::max<int>(
      area.left,
      std::min<int>(area.right - width, (main.left + main.right - width) / 2));
  const int top = std::max<int>(
      area.top, std::min<int>(area.bottom - height,
                              (main.top + main.bottom - height) / 2));
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  focus_ = close;
  return true;
}

void NotReadWindow::Layout(int width, int height) {
  auto px = [this](int pixels) { return controls::ScaledPx(pixels, dpi_); };
  const int pad = px(8), bw = px(75), bh = px(23);
  // The three moves are applied together. Each DeferWindowPos may return a new handle, which must
  // replace the old one; after a null the remaining moves and the end call are skipped.
  HDWP moves = BeginDeferWindowPos(3);
  const auto place = [&moves, this](int id, int x, int y, int w, int h) {
    if (moves)
      moves = DeferWindowPos(moves, GetDlgItem(hwnd_, id), nullptr, x, y,
                             std::max(0, w), std::max(0, h),
                             SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(IDC_NOT_READ_TEXT, pad, pad, width - 2 * pad, height - 3 * pad - bh);
  // Two button widths and two gaps from the right. Unscaled, in a width of 640, Copy starts at 474
  // and ends at 549, 8 before Close at 557.
  place(IDC_NOT_READ_COPY, width - 2 * (pad + bw), height - pad - bh, bw, bh);
  place(IDC_NOT_READ_CLOSE, width - pad - bw, height - pad - bh, bw, bh);
  if (moves) EndDeferWindowPos(moves);
}

void NotReadWindow::Show(HWND owner, int dpi, const std::string& title,
                         const std::string& list) {
  // The dpi counts only when the window is created; later calls keep the first one. If creation
  // fails, nothing is shown, and the next call tries again.
  if (!hwnd_ && !Create(owner, dpi)) return;
  // Line ends as an edit control wants them.
  std::wstring text;
  // Expects bare \n in the list; a \r already there would be doubled.
  for (wchar_t c : Widen(list)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  SetWindowTextW(hwnd_, Widen(title).c_str());
  SetDlgItemTextW(hwnd_, IDC_NOT_READ_TEXT, text.c_str());
  // Each time it opens, Close has the focus.
  focus_ = GetDlgItem(hwnd_, IDC_NOT_READ_CLOSE);
  // SW_SHOWNORMAL would restore a window that the user had maximized before closing it.
  ShowWindow(hwnd_, IsZoomed(hwnd_) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  SetFocus(focus_);
}

void NotReadWindow::Copy() {
  HWND edit = GetDlgItem(hwnd_, IDC_NOT_READ_TEXT);
  const int length = GetWindowTextLengthW(edit);
  // One more character for the ending null. The clipboard requires movable memory.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(wchar_t));
  if (!memory) return;
  GetWindowTextW(edit, static_cast<wchar_t*>(GlobalLock(memory)), length + 1);
  GlobalUnlock(memory);
  if (OpenClipboard(hwnd_)) {
    EmptyClipboard();
    // On success the system owns the memory, so it must not be freed here. If the clipboard cannot
    // be opened or refuses the data, the last line frees it.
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
      // The default handling would destroy the window.
      ShowWindow(hwnd_, SW_HIDE);
      return 0;
    case WM_SIZE:
      Layout(LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = min_size_;
      return 0;
    case WM_ACTIVATE:
      // The part that had the focus keeps it, as in a dialog.
      if (LOWORD(wparam) == WA_INACTIVE) {
        // Only a control of this window is remembered; otherwise focus_ keeps its earlier value.
        const HWND had = GetFocus();
        if (had && IsChild(hwnd_, had)) focus_ = had;
      } else if (focus_) {
        SetFocus(focus_);
        // Returns here because the default handling would give the focus to the frame itself.
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, msg, wparam, lparam);
}
