#include "platform/platform-fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdlib>

#include "window/form1.h"
#include "window/texts.h"
#include "window/window-fltk.h"

FltkPlatform::FltkPlatform() = default;
FltkPlatform::~FltkPlatform() { delete window_; }

bool FltkPlatform::OpenDisplay() {
  const char* name = getenv("DISPLAY");
  if (!name || !*name) return false;
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  fl_open_display(display);
  return true;
}

void FltkPlatform::BuildWindow(Form1* form) {
  window_ = new MainWindow(form, MainWindow::ScreenDpi());
}

void FltkPlatform::SetCaption(const std::string& text) {
  window_->copy_label(text.c_str());
}

void FltkPlatform::SetLabel(Label label, const std::string& text) {
  Fl_Box* box = label == Label::kLabel1 ? window_->label1() : window_->label2();
  box->copy_label(text.c_str());
  box->redraw_label();
}

void FltkPlatform::SetCursor(MouseCursor cursor) {
  window_->SetCursorKind(cursor == MouseCursor::kHourglass ? FL_CURSOR_WAIT
                                                       : FL_CURSOR_DEFAULT);
}

void FltkPlatform::ShowWindow() {
  if (window_->shown()) return;
  window_->show();
  window_->RestoreCursor();
  // Ask the window manager to keep the window out of the taskbar.
  Display* d = fl_display;
  Window xid = fl_xid(window_);
  Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  Atom skip = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
  XChangeProperty(d, xid, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&skip), 1);
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = xid;
  e.xclient.message_type = state;
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(skip);
  e.xclient.data.l[3] = 1;
  XSendEvent(d, RootWindow(d, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  Fl::flush();
}

void FltkPlatform::DoEvents() { Fl::check(); }

void FltkPlatform::MessageBoxInfo(const std::string& text,
                              const std::string& title) {
  // fl_message shows the information icon ("i") and one button.
  fl_message_title(title.c_str());
  fl_message("%s", text.c_str());
}

void FltkPlatform::EndProgram() {
  if (window_) window_->hide();
  PosixPlatform::EndProgram();
}

int FltkPlatform::Run() { return Fl::run(); }
