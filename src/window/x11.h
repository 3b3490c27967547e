// The X window system's side of the Linux window: the window manager's
// hints FLTK does not give, and the raising of another program's window.

#ifndef DEZIVOZ_WINDOW_X11_H_
#define DEZIVOZ_WINDOW_X11_H_

#include <X11/Xlib.h>

/// Sets the X properties that make the window `xid` a dialog with a close
/// box only. Given while the window is withdrawn, so that the window
/// manager reads them as it maps it.
void MarkAsDialog(Display* d, Window xid);

/// Brings the first window of class (or name) `klass` to the front, as a
/// pager asks it. Returns true when there was one.
bool RaiseWindowOfClass(Display* d, const char* klass);

#endif  // DEZIVOZ_WINDOW_X11_H_
