#include "window/window-win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <windowsx.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/platform-win32.h"
#include "window/form1.h"
#include "window/shell-win32.h"
#include "window/resource.h"
#include "window/text_layout.h"
#include "window/texts.h"

namespace {

const wchar_t kClassName[] = L"Dezivoz.MainWindow";
// Messages of the program's own: walk the folder given; take the focus
// (asked by a later copy, which gave this one the right to).
const UINT kRunWaiting = WM_APP + 1;
const UINT kTakeFocus = WM_APP + 2;
// WM_COPYDATA's mark of a folder handed over, "DZVF".
const ULONG_PTR kHandoverTag = 0x46565A44;
// A key on a label of the window `main` that has the focus: Return or
// Space is a click on it, Escape the window's own. Returns true when `msg`
// was one of them.
bool KeyOnLabel(const MSG& msg, HWND main) {
  if (msg.message != WM_KEYDOWN ||
      (msg.wParam != VK_RETURN && msg.wParam != VK_SPACE &&
       msg.wParam != VK_ESCAPE))
    return false;
  HWND focus = GetFocus();
  if (!focus || GetParent(focus) != main) return false;
  if (msg.wParam == VK_ESCAPE) {
    PostMessageW(main, WM_COMMAND, IDCANCEL, 0);
    return true;
  }
  // Sent without the label's handle: a key, not a click at a point.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), STN_CLICKED),
               0);
  return true;
}

// A menu item's id: its command's.
UINT MenuId(Command command) {
  return IDM_FIRST + static_cast<UINT>(command);
}

// The window of this class that is not this copy's own (which is made, not
// shown, when it asks); null when there is none.
HWND OtherCopysWindow() {
  HWND other = nullptr;
  while ((other = FindWindowExW(nullptr, other, kClassName, nullptr))) {
    DWORD process = 0;
    GetWindowThreadProcessId(other, &process);
    if (process != GetCurrentProcessId()) break;
  }
  return other;
}

// The MainWindow a window of ours was made for: kept from its creation
// (WM_NCCREATE's parameter) in its user data; null before.
MainWindow* WindowOwner(HWND hwnd, UINT msg, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}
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

MainWindow::~MainWindow() { Destroy(); }

bool MainWindow::Create(HINSTANCE instance, Form1* form) {
  form_ = form;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_DEZIVOZ));
  wc.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_DEZIVOZ), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                 0));
  wc.hCursor = nullptr;  // the window sets its own cursor
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = nullptr;  // made from the menu's table below
  wc.lpszClassName = kClassName;
  // Kept from a window made before, where there was one.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return false;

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
  HMENU menu = MakeMenu();
  hwnd_ = CreateWindowExW(kExStyle, kClassName, L"", kStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                          owner_, menu, instance, this);
  if (!hwnd_) {
    if (menu) DestroyMenu(menu);
    return false;
  }
  // Folders dropped from Explorer; and from a copy of lower integrity, a
  // folder handed over.
  DragAcceptFiles(hwnd_, TRUE);
  ChangeWindowMessageFilterEx(hwnd_, WM_COPYDATA, MSGFLT_ALLOW, nullptr);

  arial_.reset(MakeFont(Widen(controls::kLabel2Face).c_str(),
                        controls::kFontHundredths, dpi_, false));
  sans_bold_.reset(MakeFont(Widen(controls::kBoldFace).c_str(),
                            controls::kFontHundredths, dpi_, true));
  // List1 is never visible: the link list lives in Form1. Label2 draws
  // itself, to shorten a long path in its middle.
  label2_ = CreateLabel(IDC_LABEL2, controls::kLabel2, "", arial_.get(),
                        SS_OWNERDRAW | SS_NOTIFY | WS_TABSTOP);
  // SS_NOPREFIX: an "&" is a character, not a mnemonic.
  label1_ = CreateLabel(IDC_LABEL1, controls::kLabel1, "", sans_bold_.get(),
                        SS_CENTER | SS_NOPREFIX | SS_NOTIFY | WS_TABSTOP);
  mailto_ = CreateLabel(IDC_MAILTO, controls::kMailto, texts::kMakerEmail,
                        sans_bold_.get(),
                        SS_CENTER | SS_NOPREFIX | SS_NOTIFY | WS_TABSTOP);
  www_ = CreateLabel(IDC_WWW, controls::kWWW, texts::kMakerWeb, sans_bold_.get(),
                     SS_CENTER | SS_NOPREFIX | SS_NOTIFY | WS_TABSTOP);
  if (!label1_ || !label2_ || !mailto_ || !www_) return false;
  // The labels that open something are reached with Tab and show it.
  for (HWND label : {label2_, label1_, mailto_, www_})
    SetWindowSubclass(label, LabelProc, 0, reinterpret_cast<DWORD_PTR>(this));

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
    // Label1's, while it holds the short hint.
    tool.uId = reinterpret_cast<UINT_PTR>(label1_);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Px(controls::kLabel2.width));
  }
  // Before any run: nothing to open yet.
  ShowState(state_);
  return true;
}

HMENU MainWindow::MakeMenu() {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  if (!bar || !file) {
    if (bar) DestroyMenu(bar);
    if (file) DestroyMenu(file);
    return nullptr;
  }
  std::vector<ACCEL> keys;
  for (const MenuItem& item : kFileMenu) {
    std::wstring text = Widen(item.text);
    if (item.ctrl_key) {
      text += L"\tCtrl+";
      text += static_cast<wchar_t>(item.ctrl_key);
      keys.push_back({FVIRTKEY | FCONTROL, static_cast<WORD>(item.ctrl_key),
                      static_cast<WORD>(MenuId(item.command))});
    }
    AppendMenuW(file, MF_STRING, MenuId(item.command), text.c_str());
    if (item.divider_after) AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  }
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  keys_.reset(CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size())));
  return bar;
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

void MainWindow::ShowState(const WindowState& state) {
  // A tooltip's lines end as Windows ends them.
  const auto tip = [](const std::string& text) {
    std::wstring wide;
    for (wchar_t c : Widen(text)) {
      if (c == L'\n') wide += L'\r';
      wide += c;
    }
    return wide;
  };
  label1_tip_ = tip(state.label1.tooltip);
  tip_ = tip(state.label2.tooltip);
  for (const auto& [control, now, was] :
       {std::make_tuple(label1_, &state.label1, &state_.label1),
        std::make_tuple(label2_, &state.label2, &state_.label2)}) {
    if (!control || now->text == was->text) continue;
    // The label keeps the whole text, for screen readers, whatever it
    // shows; a transparent label is repainted with the background under it.
    SetWindowTextW(control, Widen(now->text).c_str());
    InvalidateRect(control, nullptr, TRUE);
    RepaintUnder(control);
  }
  if (HMENU menu = hwnd_ ? GetMenu(hwnd_) : nullptr)
    for (const MenuItem& item : kFileMenu)
      EnableMenuItem(menu, MenuId(item.command),
                     MF_BYCOMMAND | (state.Enabled(item.command) ? MF_ENABLED
                                                                 : MF_GRAYED));
  const bool ended = state.RunEndedAfter(state_);
  state_ = state;
  if (ended && hwnd_)
    SetFocus(state.label2.clickable()   ? label2_
             : state.label1.clickable() ? label1_
                                        : mailto_);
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
  const HWND main = hwnd_;
  MSG msg = {};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // The window of what was not read takes its own keys, as a dialog:
    // Tab, Return or Space on a button, Escape.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd) {
      const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
      wchar_t name[32] = {};
      if (top && GetClassNameW(top, name, 32) &&
          wcscmp(name, NotReadWindow::kClassName) == 0 && IsDialogMessageW(top, &msg))
        continue;
    }
    // Once the window is gone (the end asked for), only WM_QUIT is awaited.
    const bool open = hwnd_ != nullptr;
    if (open && keys_ && TranslateAcceleratorW(main, keys_.get(), &msg))
      continue;
    if (open && KeyOnLabel(msg, main)) continue;
    // Tab and Shift+Tab move between the labels, as in a dialog.
    if (open && msg.message == WM_KEYDOWN && msg.wParam == VK_TAB &&
        IsDialogMessageW(main, &msg))
      continue;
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
  const HWND other = OtherCopysWindow();
  if (other) {
    if (IsIconic(other)) ::ShowWindow(other, SW_RESTORE);
    // This copy was just started by the user, and may give the foreground
    // away: to the running copy, which then takes it itself.
    DWORD process = 0;
    GetWindowThreadProcessId(other, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR ignored;
    SendMessageTimeoutW(other, kTakeFocus, 0, 0, SMTO_ABORTIFHUNG, 2000,
                        &ignored);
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

bool MainWindow::HandFolderOver(const std::string& folder, std::string* why) {
  why->clear();
  const HWND other = OtherCopysWindow();
  if (!other) return false;
  const std::wstring wide = Widen(folder);
  COPYDATASTRUCT data = {};
  data.dwData = kHandoverTag;
  data.cbData = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(wide.c_str());
  DWORD_PTR taken = FALSE;
  if (SendMessageTimeoutW(other, WM_COPYDATA, 0,
                          reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                          5000, &taken) &&
      taken == TRUE)
    return true;
  *why = "its window did not take it";
  return false;
}

namespace {

// Keeps a file dialog inside the work area of its owner's screen, centred
// on its owner as far as that lets it: told when the dialog shows its
// first folder (a large screen's resolution makes it larger than the
// screen). It lives on the stack of the dialog's Show.
class DialogOnScreen : public IFileDialogEvents {
 public:
  explicit DialogOnScreen(HWND owner) : owner_(owner) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IFileDialogEvents) {
      *out = static_cast<IFileDialogEvents*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override {
    if (!placed_) placed_ = Place(dialog);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*,
                                             IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnShareViolation(
      IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*,
                                        FDE_OVERWRITE_RESPONSE*) override {
    return S_OK;
  }

 private:
  // Returns true once the dialog's window was there to place.
  bool Place(IFileDialog* dialog) {
    IOleWindow* window = nullptr;
    HWND hwnd = nullptr;
    if (SUCCEEDED(dialog->QueryInterface(IID_IOleWindow,
                                         reinterpret_cast<void**>(&window)))) {
      window->GetWindow(&hwnd);
      window->Release();
    }
    if (!hwnd) return false;
    MONITORINFO screen = {};
    screen.cbSize = sizeof screen;
    if (!GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST),
                         &screen))
      return true;
    const RECT& area = screen.rcWork;
    RECT r, o;
    GetWindowRect(hwnd, &r);
    GetWindowRect(owner_, &o);
    const int w = std::min<int>(r.right - r.left, area.right - area.left);
    const int h = std::min<int>(r.bottom - r.top, area.bottom - area.top);
    const int x = std::max<int>(area.left, std::min<int>(area.right - w,
                                                         (o.left + o.right - w) / 2));
    const int y = std::max<int>(area.top, std::min<int>(area.bottom - h,
                                                        (o.top + o.bottom - h) / 2));
    SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
  }

  HWND owner_;
  bool placed_ = false;
};

// Shows the shell's file `dialog` (its options set) owned by `owner`,
// titled `title`, opened in `folder` when it names one, kept on the
// owner's screen. Returns true with the chosen item's path in `chosen`.
bool ShowFileDialog(IFileDialog* dialog, HWND owner, const char* title,
                    const std::string& folder, std::string* chosen) {
  DialogOnScreen on_screen(owner);
  DWORD cookie = 0;
  const bool advised = SUCCEEDED(dialog->Advise(&on_screen, &cookie));
  dialog->SetTitle(Widen(title).c_str());
  IShellItem* start = nullptr;
  if (!folder.empty() &&
      SUCCEEDED(SHCreateItemFromParsingName(Widen(folder).c_str(), nullptr,
                                            IID_IShellItem,
                                            reinterpret_cast<void**>(&start)))) {
    dialog->SetFolder(start);
    start->Release();
  }
  bool taken = false;
  IShellItem* item = nullptr;
  if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&item))) {
    wchar_t* path = nullptr;
    if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
      *chosen = Narrow(path);
      taken = !chosen->empty();
      CoTaskMemFree(path);
    }
    item->Release();
  }
  if (advised) dialog->Unadvise(cookie);
  return taken;
}

}  // namespace

bool MainWindow::ChooseFolder(std::string* folder) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED |
                                                  COINIT_DISABLE_OLE1DDE);
  IFileOpenDialog* dialog = nullptr;
  bool chosen = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr,
                                 CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                 reinterpret_cast<void**>(&dialog)))) {
    DWORD options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    chosen = ShowFileDialog(dialog, hwnd_, texts::kChooseTitle, *folder, folder);
    dialog->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

bool MainWindow::ChooseSaveFile(std::string* path) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED |
                                                  COINIT_DISABLE_OLE1DDE);
  IFileSaveDialog* dialog = nullptr;
  bool chosen = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileSaveDialog, nullptr,
                                 CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                 reinterpret_cast<void**>(&dialog)))) {
    DWORD options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM |
                       FOS_NOREADONLYRETURN);
    const COMDLG_FILTERSPEC types[] = {{L"HTML", L"*.html;*.htm"}};
    dialog->SetFileTypes(1, types);
    dialog->SetDefaultExtension(L"html");
    const size_t sep = path->rfind('\\');
    dialog->SetFileName(
        Widen(path->substr(sep == std::string::npos ? 0 : sep + 1)).c_str());
    chosen = ShowFileDialog(dialog, hwnd_, texts::kSaveTitle,
                            sep == std::string::npos ? "" : path->substr(0, sep),
                            path);
    dialog->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

void MainWindow::ShowInFolder(const std::string& path) {
  // "explorer /select,<path>": the folder, the file selected.
  const std::string parameters = "/select,\"" + path + "\"";
  OpenWithShell(hwnd_, "open", "explorer.exe", parameters.c_str(), nullptr);
}

void MainWindow::GiveFolder(const std::wstring& path) {
  form_->FolderGiven(Narrow(path));
  PostMessageW(hwnd_, kRunWaiting, 0, 0);
}

void MainWindow::OnDropFiles(HDROP drop) {
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  path.resize(DragQueryFileW(drop, 0, &path[0], length + 1));
  DragFinish(drop);
  if (!path.empty()) GiveFolder(path);
}

LRESULT MainWindow::OnCopyData(const COPYDATASTRUCT& data) {
  // One path, UTF-16, ended by its NUL, no longer than the longest path.
  const size_t units = data.cbData / sizeof(wchar_t);
  if (data.dwData != kHandoverTag || !data.lpData || data.cbData % 2 != 0 ||
      units < 2 || units > 32768)
    return FALSE;
  const wchar_t* text = static_cast<const wchar_t*>(data.lpData);
  const std::wstring path(text, units);
  if (path.back() != L'\0' || path.find(L'\0') != units - 1) return FALSE;
  std::wstring folder = path.substr(0, units - 1);
  const bool absolute =
      (folder.size() >= 3 && folder[1] == L':' && folder[2] == L'\\') ||
      folder.compare(0, 2, L"\\\\") == 0;
  if (!absolute) return FALSE;
  GiveFolder(folder);
  return TRUE;
}

void MainWindow::ShowNotRead(const std::string& title,
                             const std::string& list) {
  not_read_.Show(hwnd_, dpi_, title, list);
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
  MainWindow* self = WindowOwner(hwnd, msg, lparam);
  if (!self) return DefWindowProcW(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_COMMAND:
      return self->OnCommand(wparam, lparam);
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
    case WM_KEYDOWN:
      // Escape stops a run going on; it never closes the window.
      if (wparam != VK_ESCAPE) break;
      self->form_->CancelRun();
      return 0;
    case WM_DROPFILES:
      self->OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_COPYDATA:
      return self->OnCopyData(*reinterpret_cast<COPYDATASTRUCT*>(lparam));
    case kRunWaiting:
      // Walked now, or by the run going on when it ends.
      self->form_->RunWaiting();
      return 0;
    case kTakeFocus:
      if (IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
      SetForegroundWindow(hwnd);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT MainWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  const UINT id = LOWORD(wparam);
  const bool clicked = HIWORD(wparam) == STN_CLICKED;
  switch (id) {
    case IDCANCEL:  // Escape, as a dialog hears it
      form_->CancelRun();
      return 0;
    case IDC_LABEL1:
      if (clicked) form_->Do(state_.label1.click);
      return 0;
    case IDC_LABEL2: {
      if (!clicked) return 0;
      // A click (not a key) on its lead does the lead's command.
      const LabelState& label = state_.label2;
      if (lparam && label.lead_click != Command::kNone) {
        const DWORD at = GetMessagePos();
        if (OnLabel2Lead({GET_X_LPARAM(at), GET_Y_LPARAM(at)})) {
          form_->Do(label.lead_click);
          return 0;
        }
      }
      form_->Do(label.click);
      return 0;
    }
    case IDC_MAILTO:
      if (clicked) form_->Do(Command::kMail);
      return 0;
    case IDC_WWW:
      if (clicked) form_->Do(Command::kWeb);
      return 0;
  }
  for (const MenuItem& item : kFileMenu)
    if (id == MenuId(item.command)) form_->Do(item.command);
  return 0;
}

LRESULT CALLBACK MainWindow::LabelProc(HWND hwnd, UINT msg, WPARAM wparam,
                                       LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  switch (msg) {
    case WM_SETFOCUS:
      // Only a label that opens something now keeps the focus; another
      // hands it on.
      if (!self->Clickable(hwnd)) {
        HWND next = GetNextDlgTabItem(self->hwnd_, hwnd, FALSE);
        if (next && next != hwnd && self->Clickable(next)) SetFocus(next);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      // The frame lay on the window's black: repainted under the label.
      self->RepaintUnder(hwnd);
      break;
    case WM_PAINT:
      if (hwnd != self->label2_ && GetFocus() == hwnd) {
        const LRESULT painted = DefSubclassProc(hwnd, msg, wparam, lparam);
        self->DrawFocus(hwnd);
        return painted;
      }
      break;
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

bool MainWindow::Clickable(HWND label) const {
  if (label == mailto_ || label == www_) return true;
  if (label == label1_) return state_.label1.clickable();
  if (label == label2_) return state_.label2.clickable();
  return false;
}

void MainWindow::DrawFocus(HWND label) {
  HDC dc = GetDC(label);
  RECT r;
  GetClientRect(label, &r);
  // A dotted cyan frame, seen on the black.
  HPEN pen = CreatePen(PS_DOT, 1, kCyan);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  SetBkMode(dc, TRANSPARENT);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  ReleaseDC(label, dc);
}

void MainWindow::RepaintUnder(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
  InvalidateRect(hwnd_, &r, TRUE);
}

LRESULT MainWindow::OnCtlColorStatic(HDC dc) {
  SetTextColor(dc, kCyan);
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
}

void MainWindow::OnDrawLabel2(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (state_.label2.text.empty()) return;

  HGDIOBJ old_font = SelectObject(dc, arial_.get());
  SetTextColor(dc, kCyan);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  const int line_height = std::max(1L, metrics.tmHeight);
  const RECT& r = item.rcItem;
  const std::vector<std::string> lines = Label2Lines(dc, r, line_height);
  RECT line = {r.left + 2, r.top, r.right - 2, r.top + line_height};
  for (const std::string& text : lines) {
    if (line.top >= r.bottom) break;
    std::wstring w = Widen(text);
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &line,
              DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    OffsetRect(&line, 0, line_height);
  }
  SelectObject(dc, old_font);
  if (GetFocus() == item.hwndItem) DrawFocus(item.hwndItem);
}

namespace {

double WidthIn(HDC dc, const std::string& s) {
  std::wstring w = Widen(s);
  SIZE size = {};
  GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
  return static_cast<double>(size.cx);
}

}  // namespace

std::vector<std::string> MainWindow::Label2Lines(HDC dc, const RECT& r,
                                                 int line_height) {
  const size_t room = std::max(1L, (r.bottom - r.top) / line_height);
  // Two pixels kept free at either edge: the focus frame drawn on the
  // outer one stays a pixel clear of the text.
  return FitPath(state_.label2.text, texts::CreatedAtIn(state_.label2.text),
                 r.right - r.left - 4,
                 room, [dc](const std::string& s) { return WidthIn(dc, s); });
}

bool MainWindow::OnLabel2Lead(POINT at) {
  const size_t lead = state_.label2.lead;
  ScreenToClient(label2_, &at);
  RECT r;
  GetClientRect(label2_, &r);
  HDC dc = GetDC(label2_);
  HGDIOBJ old_font = SelectObject(dc, arial_.get());
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  const int line_height = std::max(1L, metrics.tmHeight);
  const std::vector<std::string> lines = Label2Lines(dc, r, line_height);
  bool on = false;
  // The lead begins the first line, which is centred.
  if (lead > 0 && !lines.empty() && lines[0].size() >= lead) {
    const int line_w = static_cast<int>(WidthIn(dc, lines[0]));
    const int left = r.left + 2 + (r.right - r.left - 4 - line_w) / 2;
    const int right = left + static_cast<int>(WidthIn(dc, lines[0].substr(0, lead)));
    on = at.y >= r.top && at.y < r.top + line_height && at.x >= left &&
         at.x < right;
  }
  SelectObject(dc, old_font);
  ReleaseDC(label2_, dc);
  return on;
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == tooltip_ && header.code == TTN_GETDISPINFOW) {
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(const_cast<NMHDR&>(header));
    info.lpszText = const_cast<wchar_t*>(
        header.idFrom == reinterpret_cast<UINT_PTR>(label1_) ? label1_tip_.c_str()
                                                             : tip_.c_str());
  }
  return 0;
}

LRESULT MainWindow::OnSetCursor(HWND under) {
  if (under == mailto_ || under == www_ ||
      (under != nullptr && under != hwnd_ && Clickable(under)))
    ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
  else
    ::SetCursor(cursor_);
  return TRUE;
}
