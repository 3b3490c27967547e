#include "window/window-win32.h"

#include "platform/platform-win32.h"
#include "window/form1.h"
#include "window/resource.h"
#include "window/texts.h"

namespace {

const wchar_t kClassName[] = L"Dezivoz.MainWindow";
const COLORREF kCyan =
    RGB(controls::kCyanRed, controls::kCyanGreen, controls::kCyanBlue);
const DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
const DWORD kExStyle = WS_EX_DLGMODALFRAME;

// A font of `tenths_of_points` / 100 points at `dpi`.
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

bool MainWindow::Create(HINSTANCE instance) {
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
  // List1 is never visible: the link list lives in Form1.
  label2_ = CreateLabel(IDC_LABEL2, controls::kLabel2, "", arial_, false);
  label1_ = CreateLabel(IDC_LABEL1, controls::kLabel1, "", sans_bold_, false);
  mailto_ = CreateLabel(IDC_MAILTO, controls::kMailto, texts::kMakerEmail,
                        sans_bold_, true);
  www_ = CreateLabel(IDC_WWW, controls::kWWW, texts::kMakerWeb, sans_bold_,
                     true);
  return label1_ && label2_ && mailto_ && www_;
}

HWND MainWindow::CreateLabel(int id, const controls::Rect& at,
                             const char* text, HFONT font, bool link) {
  // SS_NOPREFIX: an "&" in a path is a character, not a mnemonic.
  DWORD style = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX;
  if (link) style |= SS_NOTIFY;
  HWND label = CreateWindowExW(
      WS_EX_TRANSPARENT, L"STATIC", Widen(text).c_str(), style, Px(at.left), Px(at.top),
      Px(at.width), Px(at.height), hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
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
  SetWindowTextW(control, Widen(text).c_str());
  // A transparent label is repainted with the background under it.
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
  InvalidateRect(hwnd_, &r, TRUE);
}

void MainWindow::SetCursorKind(MouseCursor cursor) {
  cursor_ = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(
                                     cursor == MouseCursor::kHourglass
                                         ? IDC_WAIT
                                         : IDC_ARROW));
  POINT p;
  GetCursorPos(&p);
  if (WindowFromPoint(p) == hwnd_) ::SetCursor(cursor_);
}

void MainWindow::Show() {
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

LRESULT MainWindow::OnSetCursor(HWND under) {
  if (under == mailto_ || under == www_)
    ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
  else
    ::SetCursor(cursor_);
  return TRUE;
}
