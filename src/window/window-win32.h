// The main window on Windows: the control table as a Win32 window with
// static controls, the File menu and the contact labels; the program's
// shell.

#ifndef DEZIVOZ_WINDOW_WINDOW_WIN32_H_
#define DEZIVOZ_WINDOW_WINDOW_WIN32_H_

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/platform.h"
#include "window/shell.h"
#include "window/control_table.h"
#include "window/not_read_window-win32.h"

class Form1;

/// A font, and a table of keys, given back when they go.
struct FontFree {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontFree>;
struct KeysFree {
  void operator()(HACCEL keys) const { DestroyAcceleratorTable(keys); }
};
using KeysHandle = std::unique_ptr<std::remove_pointer_t<HACCEL>, KeysFree>;

class MainWindow : public Shell {
 public:
  MainWindow() = default;
  ~MainWindow() override;

  /// Creates the window (hidden) and its controls, wired to `form`. Returns
  /// false on failure.
  bool Create(HINSTANCE instance, Form1* form);
  /// Runs the message loop until the program ends; gives the exit status.
  int Run();
  void Destroy();

  // The shell.
  /// True when another copy runs; its window is then brought to the front
  /// and given the focus.
  bool PreviousInstance() override;
  /// Hands `folder` to the running copy's window (WM_COPYDATA).
  bool HandFolderOver(const std::string& folder, std::string* why) override;
  /// The shell's folder picker (IFileOpenDialog), opened at `folder`.
  bool ChooseFolder(std::string* folder) override;
  /// The shell's save dialog (IFileSaveDialog), which asks before it
  /// replaces a file.
  bool ChooseSaveFile(std::string* path) override;
  /// Explorer, its window showing `path` selected in its folder.
  void ShowInFolder(const std::string& path) override;
  bool HasWindow() const override { return true; }
  /// From the program's own version resource.
  void VersionNumbers(int* major, int* minor) override;
  void SetCaption(const std::string& text) override;
  /// Draws the labels' texts, sets their tooltips, and makes the menu's
  /// items and the labels clickable as `state` says.
  void ShowState(const WindowState& state) override;
  /// The window of everything the last run could not read, with Copy and
  /// Close.
  void ShowNotRead(const std::string& title, const std::string& list) override;
  void SetCursor(MouseCursor cursor) override;
  /// Shows the window, centred on the screen the first time.
  void ShowWindow() override;
  void DoEvents() override;
  void MessageBoxInfo(const std::string& text,
                      const std::string& title) override;
  void ShellOpen(const char* operation, const std::string& file,
                 const char* parameters, const char* folder) override;
  /// Closes the window and ends the message loop with `status`, which
  /// Run gives back.
  void Quit(int status) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam,
                                     LPARAM lparam);
  LRESULT OnCommand(WPARAM wparam, LPARAM lparam);
  LRESULT OnCtlColorStatic(HDC dc);
  /// Gives `path` (dropped, or handed over) to the form, which walks it
  /// once the message that brought it has returned (and after the run
  /// going on).
  void GiveFolder(const std::wstring& path);
  /// A folder dropped from Explorer (WM_DROPFILES).
  void OnDropFiles(HDROP drop);
  /// A folder a later copy hands over (WM_COPYDATA). Returns TRUE when
  /// taken.
  LRESULT OnCopyData(const COPYDATASTRUCT& data);
  /// The File menu and its keys, made from the one table of both windows.
  HMENU MakeMenu();
  /// True when the point `screen` lies on the lead of Label2's text
  /// (LabelState::lead: its "N FILES NOT READ" words).
  bool OnLabel2Lead(POINT screen);
  /// The lines Label2 shows its text in, in `dc` with its font selected.
  std::vector<std::string> Label2Lines(HDC dc, const RECT& r, int line_height);
  /// A label's own messages: the focus it takes (only while it opens
  /// something) and the dotted frame that shows it.
  static LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wparam,
                                    LPARAM lparam, UINT_PTR, DWORD_PTR data);
  /// True when a click on `label` does something now.
  bool Clickable(HWND label) const;
  /// Draws the focus frame on `label`.
  void DrawFocus(HWND label);
  /// Repaints the window's background under `control`.
  void RepaintUnder(HWND control);
  /// Draws Label2's text as the portable layout lays it out.
  void OnDrawLabel2(const DRAWITEMSTRUCT& item);
  /// Answers the tooltip's request for Label2's whole path.
  LRESULT OnNotify(const NMHDR& header);
  LRESULT OnSetCursor(HWND under);
  HWND CreateLabel(int id, const controls::Rect& at, const char* text,
                   HFONT font, DWORD kind);
  int Px(int twips) const { return controls::Px(twips, dpi_); }

  Form1* form_ = nullptr;
  HWND owner_ = nullptr;  // hidden owner: keeps the window off the taskbar
  HWND hwnd_ = nullptr;
  HWND label1_ = nullptr, label2_ = nullptr;
  HWND mailto_ = nullptr, www_ = nullptr;
  FontHandle arial_, sans_bold_;
  KeysHandle keys_;  // the menu's keys
  HWND tooltip_ = nullptr;
  std::wstring tip_;  // Label2's tooltip
  std::wstring label1_tip_;  // Label1's
  WindowState state_;  // what the window shows
  HCURSOR cursor_ = nullptr;
  int dpi_ = 96;
  bool shown_ = false;
  NotReadWindow not_read_;  // the window of what was not read
};

#endif  // DEZIVOZ_WINDOW_WINDOW_WIN32_H_
