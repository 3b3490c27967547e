/*
 * Puts an FLTK window on top of the POSIX platform by passing text, cursor and message calls to
 * one MainWindow. BuildWindow must come before the calls that show or change the window, since
 * they use window_ unchecked.
 */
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
  // Tried here first because FLTK, left to open the display itself, ends the program on failure;
  // the open connection is then handed to it.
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
  // A path that the label may show shortened is whole in its tooltip.
  const std::string prefix = texts::kCreatedAt;
  // Text that begins with the prefix gets the rest of itself as tooltip; other text passes null,
  // which clears an earlier one.
  if (label == Label::kLabel2)
    box->copy_tooltip(text.compare(0, prefix.size(), prefix) == 0
                          ? text.substr(prefix.size()).c_str()
                          : nullptr);
  box->redraw_label();
}

void FltkPlatform::SetCursor(MouseCursor cursor) {
  window_->SetCursorKind(cursor == MouseCursor::kHourglass ? FL_CURSOR_WAIT
                                                       : FL_CURSOR_DEFAULT);
}

void FltkPlatform::ShowWindow() { window_->ShowAsDialog(); }

void FltkPlatform::DoEvents() { Fl::check(); }

void FltkPlatform::MessageBoxInfo(const std::string& text,
                                  const std::string& title) {
  window_->ShowMessage(text, title);
}

void FltkPlatform::EndProgram() {
  // Null in a headless run, where no window was built.
  if (window_) window_->hide();
  PosixPlatform::EndProgram();
}

int FltkPlatform::Run() { return Fl::run(); }
