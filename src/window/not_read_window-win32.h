// The window of everything a run could not read, on Windows: the list in a
// read-only edit control, Copy and Close, kept as a dialog keeps them (Tab
// goes round, Close has the focus, the list follows the window's size);
// made once, then shown again with each new list.

#ifndef DEZIVOZ_WINDOW_NOT_READ_WINDOW_WIN32_H_
#define DEZIVOZ_WINDOW_NOT_READ_WINDOW_WIN32_H_

#include <windows.h>

#include <string>

#include "window/base_window-win32.h"

class NotReadWindow : public BaseWindow<NotReadWindow> {
 public:
  /// The window class's name, by which the message loop knows it.
  static const wchar_t kClassName[];

  ~NotReadWindow();
  /// Shows `list` (lines ended by "\n") titled `title`, in front; made the
  /// first time, at `dpi`, centred on `owner`, which owns it.
  void Show(HWND owner, int dpi, const std::string& title,
            const std::string& list);
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

 private:
  /// Makes the window and its controls. Returns false when it cannot.
  bool Create(HWND owner, int dpi);
  /// Puts the whole list on the clipboard, as Unicode text.
  void Copy();
  /// Places the list and the buttons in a client area `width` by `height`.
  void Layout(int width, int height);

  int dpi_ = 96;
  POINT min_size_ = {};
  HWND focus_ = nullptr;  // the part with the focus while another window has it
};

#endif  // DEZIVOZ_WINDOW_NOT_READ_WINDOW_WIN32_H_
