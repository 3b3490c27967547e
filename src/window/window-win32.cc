#include "window/window-win32.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/platform-win32.h"
#include "window/form1.h"
#include "window/shell-win32.h"
#include "window/resource.h"
#include "window/text_layout.h"
#include "window/texts.h"

namespace {

const wchar_t kClassName[] = L"Dezivoz.MainWindow";
const COLORREF kCyan =
    RGB(controls::kCyanRed, controls::kCyanGreen, controls::kCyanBlue);
const DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
const DWORD kExStyle = WS_EX_DLGMODALFRAME;

// A font of `hundredths_of_points` / 100 points at `dpi`.
HFONT MakeFont(const wchar_t* face, int hundredths_of_points, int dpi,
               bool bold) {
  return CreateFontW(-MulDiv(hundredths_of_points, dpi, 7200), 0, 0, 0,
                     bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

}  // namespace

MainWindow::~MainWindow() {
  Destroy();
  if (arial_) DeleteObject(arial_);
  if (sans_bold_) DeleteObject(sans_bold_);
}

bool MainWindow::Create(HINSTANCE instance, Form1* form) {
  form_ = form;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  wc.hCursor = nullptr;  // the window sets its own cursor
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = MAKEINTRESOURCEW(IDR_MENU);
  wc.lpszClassName = kClassName;
  if (!RegisterClassExW(&wc)) return false;

  HDC screen = GetDC(nullptr);
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (dpi_ <= 0) dpi_ = 96;
  cursor_ = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));

  // Client area 6570 x 1005 twips; the outer size adds border, caption
  // and menu bar.
  RECT r = {0, 0, Px(controls::kClientWidth), Px(controls::kClientHeight)};
  AdjustWindowRectEx(&r, kStyle, TRUE, kExStyle);
  owner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, instance, nullptr);
  hwnd_ = CreateWindowExW(kExStyle, kClassName, L"", kStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                          owner_, nullptr, instance, this);
  if (!hwnd_) return false;

  arial_ = MakeFont(Widen(controls::kLabel2Face).c_str(),
                    controls::kFontHundredths, dpi_, false);
  sans_bold_ = MakeFont(Widen(controls::kBoldFace).c_str(),
                        controls::kFontHundredths, dpi_, true);
  // List1 is never visible: the link list lives in Form1. Label2 draws
  // itself, to shorten a long path in its middle.
  label2_ = CreateLabel(IDC_LABEL2, controls::kLabel2, "", arial_,
                        SS_OWNERDRAW | SS_NOTIFY);
  // SS_NOPREFIX: an "&" is a character, not a mnemonic.
  label1_ = CreateLabel(IDC_LABEL1, controls::kLabel1, "", sans_bold_,
                        SS_CENTER | SS_NOPREFIX);
  mailto_ = CreateLabel(IDC_MAILTO, controls::kMailto, texts::kMakerEmail,
                        sans_bold_, SS_CENTER | SS_NOPREFIX | SS_NOTIFY);
  www_ = CreateLabel(IDC_WWW, controls::kWWW, texts::kMakerWeb, sans_bold_,
                     SS_CENTER | SS_NOPREFIX | SS_NOTIFY);
  if (!label1_ || !label2_ || !mailto_ || !www_) return false;

  // Label2's whole path, shown when the pointer rests on it.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
  if (tooltip_) {
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(label2_);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Px(controls::kLabel2.width));
  }
  return true;
}

HWND MainWindow::CreateLabel(int id, const controls::Rect& at,
                             const char* text, HFONT font, DWORD kind) {
  const DWORD style = WS_CHILD | WS_VISIBLE | kind;
  HWND label = CreateWindowExW(
      WS_EX_TRANSPARENT, L"STATIC", Widen(text).c_str(), style, Px(at.left),
      Px(at.top), Px(at.width), Px(at.height), hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)),
      nullptr);
  if (label) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  return label;
}

void MainWindow::SetCaption(const std::string& text) {
  SetWindowTextW(hwnd_, Widen(text).c_str());
}

void MainWindow::SetLabel(Label label, const std::string& text) {
  HWND control = label == Label::kLabel1 ? label1_ : label2_;
  // The label keeps the whole text, for screen readers, whatever it shows.
  SetWindowTextW(control, Widen(text).c_str());
  if (label == Label::kLabel2) {
    tip_path_ = PathAfter(text, texts::kCreatedAt);
    UpdateTip();
    InvalidateRect(control, nullptr, TRUE);
  }
  // A transparent label is repainted with the background under it.
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
  InvalidateRect(hwnd_, &r, TRUE);
}

void MainWindow::SetCursor(MouseCursor cursor) {
  cursor_ = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(
                                     cursor == MouseCursor::kHourglass
                                         ? IDC_WAIT
                                         : IDC_ARROW));
  POINT p;
  GetCursorPos(&p);
  if (WindowFromPoint(p) == hwnd_) ::SetCursor(cursor_);
}

void MainWindow::ShowWindow() {
  if (!shown_) {
    RECT w, area;
    GetWindowRect(hwnd_, &w);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    int width = w.right - w.left, height = w.bottom - w.top;
    SetWindowPos(hwnd_, nullptr,
                 area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    shown_ = true;
  }
  ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

int MainWindow::Run() {
  MSG msg = {};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // WM_QUIT carries the status Quit was given.
  return static_cast<int>(msg.wParam);
}

bool MainWindow::PreviousInstance() {
  if (!AnotherInstanceRunning()) return false;
  // Nothing of this copy shows: the running copy's window comes to the
  // front instead.
  // The window of this class that is not this copy's own (made, not shown).
  HWND other = nullptr;
  while ((other = FindWindowExW(nullptr, other, kClassName, nullptr))) {
    DWORD process = 0;
    GetWindowThreadProcessId(other, &process);
    if (process != GetCurrentProcessId()) break;
  }
  if (other) {
    if (IsIconic(other)) ::ShowWindow(other, SW_RESTORE);
    // The system lets the foreground window's thread give the foreground
    // away: this copy joins it for the moment of the call.
    const DWORD self = GetCurrentThreadId();
    const DWORD front =
        GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const bool joined = front && front != self &&
                        AttachThreadInput(self, front, TRUE);
    SetForegroundWindow(other);
    BringWindowToTop(other);
    if (joined) AttachThreadInput(self, front, FALSE);
  }
  return true;
}

void MainWindow::VersionNumbers(int* major, int* minor) {
  VersionFromResource(major, minor);
}

void MainWindow::DoEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The end asked for during the run: left for Run to find.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void MainWindow::MessageBoxInfo(const std::string& text,
                                const std::string& title) {
  ::MessageBoxW(hwnd_, Widen(text).c_str(), Widen(title).c_str(),
                MB_ICONINFORMATION | MB_OK);
}

void MainWindow::ShellOpen(const char* operation, const std::string& file,
                           const char* parameters, const char* folder) {
  OpenWithShell(hwnd_, operation, file, parameters, folder);
}

void MainWindow::ShowDetails(const std::string& lines) {
  details_ = lines;
  UpdateTip();
}

void MainWindow::UpdateTip() {
  tip_ = Widen(TipText(tip_path_, details_, "\r\n"));
}

void MainWindow::Quit(int status) {
  Destroy();
  PostQuitMessage(status);
}

void MainWindow::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (owner_) DestroyWindow(owner_);
  hwnd_ = owner_ = nullptr;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wparam,
                                        LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self =
      reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_COMMAND:
      return self->OnCommand(wparam);
    case WM_CTLCOLORSTATIC:
      return self->OnCtlColorStatic(reinterpret_cast<HDC>(wparam));
    case WM_DRAWITEM:
      if (wparam != IDC_LABEL2) break;
      self->OnDrawLabel2(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_NOTIFY:
      return self->OnNotify(*reinterpret_cast<NMHDR*>(lparam));
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT)
        return self->OnSetCursor(reinterpret_cast<HWND>(wparam));
      break;
    case WM_CLOSE:
      self->form_->Form_Unload();
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT MainWindow::OnCommand(WPARAM wparam) {
  switch (LOWORD(wparam)) {
    case IDM_ABOUT:
      form_->mnuAutor_Click();
      break;
    case IDM_EXIT:
      form_->mnuExit_Click();
      break;
    case IDC_MAILTO:
      if (HIWORD(wparam) == STN_CLICKED) form_->lblMailto_Click();
      break;
    case IDC_WWW:
      if (HIWORD(wparam) == STN_CLICKED) form_->lblWWW_Click();
      break;
  }
  return 0;
}

LRESULT MainWindow::OnCtlColorStatic(HDC dc) {
  SetTextColor(dc, kCyan);
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
}

void MainWindow::OnDrawLabel2(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const int length = GetWindowTextLengthW(item.hwndItem);
  std::wstring wide(length + 1, L'\0');
  wide.resize(GetWindowTextW(item.hwndItem, &wide[0], length + 1));
  if (wide.empty()) return;

  HGDIOBJ old_font = SelectObject(dc, arial_);
  SetTextColor(dc, kCyan);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  const int line_height = std::max(1L, metrics.tmHeight);
  const RECT& r = item.rcItem;
  const size_t room = std::max(1L, (r.bottom - r.top) / line_height);
  // A pixel kept free at either edge, as a static label keeps it.
  auto width = [dc](const std::string& s) {
    std::wstring w = Widen(s);
    SIZE size = {};
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    return static_cast<double>(size.cx);
  };
  const std::vector<std::string> lines =
      FitPath(Narrow(wide), texts::kCreatedAt, r.right - r.left - 2, room,
              width);
  RECT line = {r.left + 1, r.top, r.right - 1, r.top + line_height};
  for (const std::string& text : lines) {
    if (line.top >= r.bottom) break;
    std::wstring w = Widen(text);
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &line,
              DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    OffsetRect(&line, 0, line_height);
  }
  SelectObject(dc, old_font);
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == tooltip_ && header.code == TTN_GETDISPINFOW) {
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(const_cast<NMHDR&>(header));
    info.lpszText = const_cast<wchar_t*>(tip_.c_str());
  }
  return 0;
}

LRESULT MainWindow::OnSetCursor(HWND under) {
  if (under == mailto_ || under == www_)
    ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
  else
    ::SetCursor(cursor_);
  return TRUE;
}
