// A window whose procedure reaches its object: `this` is kept at
// WM_NCCREATE (the creation's parameter) in the window's user data, and
// each message after goes to the object's HandleMessage.

#ifndef DEZIVOZ_WINDOW_BASE_WINDOW_WIN32_H_
#define DEZIVOZ_WINDOW_BASE_WINDOW_WIN32_H_

#include <windows.h>

template <typename T>
class BaseWindow {
 public:
  /// The window, or null before it is made and once it is gone.
  HWND hwnd() const { return hwnd_; }

 protected:
  /// The window class's procedure: made with `this` (a T) as the creation's
  /// parameter, the window sends each message to T::HandleMessage.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam,
                               LPARAM lparam) {
    T* self;
    if (msg == WM_NCCREATE) {
      self = static_cast<T*>(
          reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
      self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wparam, lparam);
    const LRESULT result = self->HandleMessage(msg, wparam, lparam);
    if (msg == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
    }
    return result;
  }

  HWND hwnd_ = nullptr;
};

#endif  // DEZIVOZ_WINDOW_BASE_WINDOW_WIN32_H_
