// The X window system's side of the Linux window: what FLTK does not say to
// the window manager.

#include "window/x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstring>
#include <vector>

void MarkAsDialog(Display* d, Window xid) {
  Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d, xid, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialog), 1);
  // Kept in the taskbar: the hints below ask for no minimize, but a window
  // manager may offer it all the same, and a window out of the taskbar,
  // once minimized, could not be had back.
  // Motif hints: move and close only; border, title and window menu.
  long hints[5] = {1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
  Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, xid, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

namespace {

// The X server's time now: a property changed on a window of our own tells
// it.
Time ServerTime(Display* d) {
  const Window root = DefaultRootWindow(d);
  Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(d, probe, PropertyChangeMask);
  Atom atom = XInternAtom(d, "_DEZIVOZ_TIME", False);
  XChangeProperty(d, probe, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent e;
  XWindowEvent(d, probe, PropertyChangeMask, &e);
  XDestroyWindow(d, probe);
  return e.xproperty.time;
}

}  // namespace


bool RaiseWindowOfClass(Display* d, const char* klass) {
  const Window root = DefaultRootWindow(d);
  // The window manager's list of windows; without one, the root's children.
  std::vector<Window> windows;
  Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, root, list, 0, 1 << 16, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const Window* w = reinterpret_cast<Window*>(data);
    windows.assign(w, w + count);
  }
  if (data) XFree(data);
  if (windows.empty()) {
    Window root_return, parent, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, root, &root_return, &parent, &children, &n) &&
        children)
      windows.assign(children, children + n);
    if (children) XFree(children);
  }
  for (Window w : windows) {
    XClassHint hint = {nullptr, nullptr};
    if (!XGetClassHint(d, w, &hint)) continue;
    const bool ours = (hint.res_class && strcmp(hint.res_class, klass) == 0) ||
                      (hint.res_name && strcmp(hint.res_name, klass) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (!ours) continue;
    // As a pager asks it, with the server's time (a request without one
    // may be taken for older than the user's last click, and refused).
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    // Asked again, a few times, while the window manager has not made it
    // the active window (it may still be settling an earlier change).
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    for (int attempt = 0; attempt < 5; ++attempt) {
      e.xclient.data.l[1] = static_cast<long>(ServerTime(d));
      XSendEvent(d, root, False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &e);
      XMapRaised(d, w);
      XSync(d, False);
      usleep(100000);
      unsigned char* now = nullptr;
      bool done = false;
      if (XGetWindowProperty(d, root, active, 0, 1, False, XA_WINDOW, &type,
                             &format, &count, &after, &now) == Success &&
          now && count == 1)
        done = *reinterpret_cast<Window*>(now) == w;
      if (now) XFree(now);
      if (done) break;
    }
    return true;
  }
  return false;
}
