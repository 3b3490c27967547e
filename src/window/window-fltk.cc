// The main window on Linux: the control table laid out with FLTK widgets.

#include "window/window-fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/fl_draw.H>

#include "window/form1.h"
#include "window/texts.h"

namespace {

const Fl_Color kCyan = fl_rgb_color(0, 255, 255);

// Twips to pixels at the screen's resolution.
int Px(int twips, float dpi) {
  return static_cast<int>(twips * dpi / 1440.0f + 0.5f);
}

}  // namespace

float MainWindow::ScreenDpi() {
  float h = 0, v = 0;
  Fl::screen_dpi(h, v);
  // Fall back to the classic 96 DPI when the server reports nothing sane.
  if (!(v >= 72.0f && v <= 480.0f)) v = 96.0f;
  return v;
}

// A label whose text is drawn as it stands: an "@" in a path or an address
// is a character, not the start of an FLTK symbol.
class TextBox : public Fl_Box {
 public:
  TextBox(int x, int y, int w, int h, const char* text = nullptr)
      : Fl_Box(x, y, w, h, text) {}
  void draw() override {
    draw_box();
    if (!label()) return;
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(label(), x(), y(), w(), h(), align(), nullptr, 0);
  }
};

// A label the user can click: pointing hand over it, and a callback.
class LinkBox : public TextBox {
 public:
  LinkBox(int x, int y, int w, int h, const char* text)
      : TextBox(x, y, w, h, text) {}
  int handle(int event) override {
    switch (event) {
      case FL_ENTER:
        window()->cursor(FL_CURSOR_HAND);
        return 1;
      case FL_LEAVE:
        static_cast<MainWindow*>(window())->RestoreCursor();
        return 1;
      case FL_PUSH:
        return 1;
      case FL_RELEASE:
        if (Fl::event_inside(this)) do_callback();
        return 1;
    }
    return TextBox::handle(event);
  }
};

MainWindow::MainWindow(Form1* form, float dpi)
    : Fl_Double_Window(Px(6570, dpi), Px(1005, dpi) + kMenuHeight),
      form_(form) {
  color(FL_BLACK);
  const int m = kMenuHeight;
  const int font = static_cast<int>(8.25f * dpi / 72.0f + 0.5f);

  menu_ = new Fl_Menu_Bar(0, 0, w(), m);
  menu_->add("&File/&About", 0, OnAbout, this);
  menu_->add("&File/E&xit", 0, OnExit, this);

  // The link list is never shown: the run keeps it in Form1.
  label2_ = new TextBox(Px(180, dpi), m + Px(120, dpi), Px(6315, dpi),
                       Px(435, dpi));
  label2_->labelfont(FL_HELVETICA);
  label1_ = new TextBox(Px(2100, dpi), m + Px(660, dpi), Px(1815, dpi),
                       Px(255, dpi));
  label1_->labelfont(FL_HELVETICA_BOLD);
  mailto_ = new LinkBox(Px(60, dpi), m + Px(660, dpi), Px(2025, dpi),
                        Px(210, dpi), texts::kMakerEmail);
  www_ = new LinkBox(Px(4050, dpi), m + Px(660, dpi), Px(2445, dpi),
                     Px(210, dpi), texts::kMakerWeb);
  for (Fl_Box* box : {label2_, label1_, mailto_, www_}) {
    box->box(FL_NO_BOX);
    box->labelcolor(kCyan);
    box->labelsize(font);
    box->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_WRAP |
               FL_ALIGN_CLIP);
  }
  mailto_->labelfont(FL_HELVETICA_BOLD);
  www_->labelfont(FL_HELVETICA_BOLD);
  mailto_->callback(OnMailto, this);
  www_->callback(OnWWW, this);
  end();

  size_range(w(), h(), w(), h());  // fixed size
  callback(OnClose, this);
  int sx, sy, sw, sh;
  Fl::screen_xywh(sx, sy, sw, sh);
  position(sx + (sw - w()) / 2, sy + (sh - h()) / 2);
}

void MainWindow::SetCursorKind(Fl_Cursor c) {
  cursor_ = c;
  if (shown()) cursor(c);
}

void MainWindow::RestoreCursor() { cursor(cursor_); }

void MainWindow::OnAbout(Fl_Widget*, void* data) {
  static_cast<MainWindow*>(data)->form_->mnuAutor_Click();
}
void MainWindow::OnExit(Fl_Widget*, void* data) {
  static_cast<MainWindow*>(data)->form_->mnuExit_Click();
}
void MainWindow::OnClose(Fl_Widget*, void* data) {
  static_cast<MainWindow*>(data)->form_->Form_Unload();
}
void MainWindow::OnMailto(Fl_Widget*, void* data) {
  static_cast<MainWindow*>(data)->form_->lblMailto_Click();
}
void MainWindow::OnWWW(Fl_Widget*, void* data) {
  static_cast<MainWindow*>(data)->form_->lblWWW_Click();
}

