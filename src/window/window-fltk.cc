// The main window on Linux: the control table laid out with FLTK widgets.

#include "window/window-fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform-posix.h"
#include "version.h"
#include "window/control_table.h"
#include "window/dropped.h"
#include "window/form1.h"
#include "window/icon.h"
#include "window/text_layout.h"
#include "window/x11.h"
#include "window/texts.h"

namespace {

double Width(const std::string& s) {
  return fl_width(s.c_str(), static_cast<int>(s.size()));
}

// Pixels of `twips` at `dpi`.
int Px(int twips, int dpi) { return controls::Px(twips, dpi); }

}  // namespace

// --- TextBox -----------------------------------------------------------------

std::vector<std::string> TextBox::Lines(int* size) const {
  *size = labelsize();
  if (!label()) return {};
  const std::string text = label();
  fl_font(labelfont(), *size);
  if (fit_ == kOneLine) {
    while (*size > 6 && Width(text) > w() - 2) fl_font(labelfont(), --*size);
    return {text};
  }
  // A pixel kept free at either edge, as a Windows label keeps it; a
  // status path two, its focus frame one pixel clear of the text.
  if (fit_ == kWrap) return WrapText(text, w() - 2, Width);
  const size_t room = std::max(1, h() / fl_height());
  return FitPath(text, texts::CreatedAtIn(text), w() - 4, room, Width);
}

void TextBox::draw() {
  draw_box();
  int size;
  std::vector<std::string> lines = Lines(&size);
  if (lines.empty()) return;
  fl_font(labelfont(), size);
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  fl_push_clip(x(), y(), w(), h());
  const int line_height = fl_height();
  int baseline = y() + line_height - fl_descent();
  for (const std::string& line : lines) {
    const int width = static_cast<int>(Width(line) + 0.5);
    fl_draw(line.c_str(), static_cast<int>(line.size()),
            x() + (w() - width) / 2, baseline);
    baseline += line_height;
  }
  fl_pop_clip();
}

namespace {

// A label the user can click: pointing hand over it, and a callback. With
// a test, only while the test says so.
class LinkBox : public TextBox {
 public:
  LinkBox(int x, int y, int w, int h, const char* text,
          bool (*clickable)(void*) = nullptr, void* data = nullptr)
      : TextBox(x, y, w, h, text), clickable_(clickable), data_(data) {}
  int handle(int event) override {
    if (clickable_ && !clickable_(data_) && event != FL_LEAVE &&
        event != FL_UNFOCUS)
      return TextBox::handle(event);
    switch (event) {
      // Reached with Tab, opened with Return or Space, its focus shown. A
      // box of no box of its own: the window beneath it is drawn again,
      // so that the frame of a focus gone is gone too.
      case FL_FOCUS:
      case FL_UNFOCUS:
        redraw();
        if (window()) window()->damage(FL_DAMAGE_ALL, x(), y(), w(), h());
        return 1;
      case FL_KEYBOARD: {
        const int key = Fl::event_key();
        if (Fl::focus() == this &&
            (key == FL_Enter || key == FL_KP_Enter || key == ' ')) {
          do_callback();
          return 1;
        }
        break;
      }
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
  void draw() override {
    TextBox::draw();
    if (Fl::focus() != this) return;
    fl_color(labelcolor());
    fl_line_style(FL_DOT);
    fl_rect(x(), y(), w(), h());
    fl_line_style(0);
  }

 private:
  bool (*clickable_)(void*);
  void* data_;
};

}  // namespace

// --- MainWindow --------------------------------------------------------------

int MainWindow::ScreenDpi() {
  float h = 0, v = 0;
  Fl::screen_dpi(h, v);
  // Fall back to the classic 96 DPI when the server reports nothing sane.
  if (!(v >= 72.0f && v <= 480.0f)) v = 96.0f;
  return static_cast<int>(v + 0.5f);
}

Fl_Font MainWindow::LabelFont(bool bold) {
  static int liberation = -1;
  if (liberation < 0) {
    // Only when fontconfig has the face itself, not a stand-in for it.
    liberation = 0;
    if (FcPattern* want = FcNameParse(
            reinterpret_cast<const FcChar8*>("Liberation Sans"))) {
      FcConfigSubstitute(nullptr, want, FcMatchPattern);
      FcDefaultSubstitute(want);
      FcResult result;
      if (FcPattern* got = FcFontMatch(nullptr, want, &result)) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
            strcmp(reinterpret_cast<char*>(family), "Liberation Sans") == 0)
          liberation = 1;
        FcPatternDestroy(got);
      }
      FcPatternDestroy(want);
    }
    if (liberation) {
      Fl::set_font(FL_FREE_FONT, " Liberation Sans");
      Fl::set_font(static_cast<Fl_Font>(FL_FREE_FONT + 1), "BLiberation Sans");
    }
  }
  if (!liberation) return bold ? FL_HELVETICA_BOLD : FL_HELVETICA;
  return static_cast<Fl_Font>(FL_FREE_FONT + (bold ? 1 : 0));
}

MainWindow::MainWindow(int dpi)
    : Fl_Double_Window(Px(controls::kClientWidth, dpi),
                       Px(controls::kClientHeight, dpi) + controls::ScaledPx(25, dpi)),
      dpi_(dpi),
      menu_height_(controls::ScaledPx(25, dpi)) {
  color(FL_BLACK);
  xclass("dezivoz");
  // The program's icon for this window and its About box, at the sizes
  // title bars, task lists and switchers show, up to a high-resolution
  // screen's (FLTK keeps copies).
  {
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;
    std::vector<const Fl_RGB_Image*> icons;
    for (int size : sizes) {
      pixels.push_back(DrawIcon(size));
      images.push_back(std::make_unique<Fl_RGB_Image>(pixels.back().data(),
                                                      size, size, 4));
      icons.push_back(images.back().get());
    }
    Fl_Window::default_icons(icons.data(), static_cast<int>(icons.size()));
  }
  const int m = menu_height_;
  const int font = controls::FontPx(dpi);
  // Tooltips in the system's 9 pt, at the screen's resolution.
  Fl_Tooltip::size(static_cast<Fl_Fontsize>((9 * dpi + 36) / 72));

  menu_ = new Fl_Menu_Bar(0, 0, w(), m);
  menu_->textfont(LabelFont(false));
  menu_->textsize((9 * dpi + 36) / 72);  // the system's 9 pt menu font
  for (size_t i = 0; i < std::size(kFileMenu); ++i) {
    const MenuItem& item = kFileMenu[i];
    const int key = item.ctrl_key ? FL_CTRL + tolower(item.ctrl_key) : 0;
    items_[i] = menu_->add(
        (std::string("&File/") + item.text).c_str(), key, OnMenu,
        reinterpret_cast<void*>(static_cast<intptr_t>(item.command)),
        item.divider_after ? FL_MENU_DIVIDER : 0);
  }
  ShowState(state_);

  // The link list is never shown: the run keeps it in Form1.
  auto make = [&](const controls::Rect& r, TextBox* box) {
    box->resize(Px(r.left, dpi), m + Px(r.top, dpi), Px(r.width, dpi),
                Px(r.height, dpi));
    box->box(FL_NO_BOX);
    box->labelcolor(fl_rgb_color(controls::kCyanRed, controls::kCyanGreen,
                                 controls::kCyanBlue));
    box->labelsize(font);
    box->labelfont(LabelFont(true));
    return box;
  };
  // The status labels are links while the state says a click does
  // something.
  label2_ = make(controls::kLabel2,
                 new LinkBox(0, 0, 1, 1, nullptr, [](void* w) {
                   auto* window = static_cast<MainWindow*>(w);
                   return window->form_ && window->state_.label2.clickable();
                 }, this));
  label2_->callback(OnLabel2, this);
  label2_->labelfont(LabelFont(false));
  label2_->fit(TextBox::kPathLine);
  label1_ = make(controls::kLabel1,
                 new LinkBox(0, 0, 1, 1, nullptr, [](void* w) {
                   auto* window = static_cast<MainWindow*>(w);
                   return window->form_ && window->state_.label1.clickable();
                 }, this));
  label1_->callback(OnLabel1, this);
  label1_->fit(TextBox::kOneLine);
  mailto_ =
      make(controls::kMailto, new LinkBox(0, 0, 1, 1, texts::kMakerEmail));
  www_ = make(controls::kWWW, new LinkBox(0, 0, 1, 1, texts::kMakerWeb));
  mailto_->callback(OnMailto, this);
  www_->callback(OnWWW, this);
  end();

  size_range(w(), h(), w(), h());  // fixed size
  callback(OnClose, this);
  int sx, sy, sw, sh;
  Fl::screen_xywh(sx, sy, sw, sh);
  position(sx + (sw - w()) / 2, sy + (sh - h()) / 2);
}

void MainWindow::ShowAsDialog() {
  if (shown()) return;
  show();
  // Withdrawn for a moment, so that the window manager takes the dialog's
  // properties as it maps the window again.
  XWithdrawWindow(fl_display, fl_xid(this), fl_screen);
  XSync(fl_display, False);
  MarkAsDialog(fl_display, fl_xid(this));
  XMapWindow(fl_display, fl_xid(this));
  XFlush(fl_display);
  RestoreCursor();
  Fl::flush();
}

namespace {

// The message box's text: lines drawn as they stand, from the top left.
class MessageText : public Fl_Box {
 public:
  using Fl_Box::Fl_Box;
  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    fl_draw(label(), x(), y(), w(), h(), FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE,
            nullptr, 0);
  }
};

void CloseBox(Fl_Widget* button, void*) { button->window()->hide(); }

}  // namespace

void MainWindow::ShowMessage(const std::string& text,
                             const std::string& title) {
  const int font = (9 * dpi_ + 36) / 72;
  const int pad = controls::ScaledPx(11, dpi_);
  const int icon = controls::ScaledPx(32, dpi_);
  fl_font(LabelFont(false), font);
  int tw = 0, th = 0;
  fl_measure(text.c_str(), tw, th, 0);
  const int bw = controls::ScaledPx(75, dpi_), bh = controls::ScaledPx(23, dpi_);
  const int ww = std::max(pad * 3 + icon + tw, bw + 2 * pad);
  const int wh = pad * 3 + std::max(icon, th) + bh;

  Fl_Double_Window box(ww, wh);
  box.copy_label(title.c_str());
  box.xclass("dezivoz");
  Fl_Box* i = new Fl_Box(pad, pad, icon, icon, "i");
  i->box(FL_OVAL_BOX);
  i->color(fl_rgb_color(0, 84, 227));
  i->labelcolor(FL_WHITE);
  i->labelfont(FL_TIMES_BOLD);
  i->labelsize(icon * 3 / 4);
  MessageText* t = new MessageText(pad * 2 + icon, pad, tw, std::max(th, icon));
  t->copy_label(text.c_str());
  t->labelfont(LabelFont(false));
  t->labelsize(font);
  Fl_Return_Button* ok = new Fl_Return_Button((ww - bw) / 2, wh - pad - bh,
                                              bw, bh, "OK");
  ok->labelfont(LabelFont(false));
  ok->labelsize(font);
  ok->callback(CloseBox);
  box.end();
  box.set_modal();
  box.size_range(ww, wh, ww, wh);
  box.position(x() + (w() - ww) / 2, y() + (h() - wh) / 2);
  box.show();
  while (box.shown()) Fl::wait();
}

void MainWindow::SetCursorKind(Fl_Cursor c) {
  cursor_ = c;
  if (shown()) cursor(c);
}

void MainWindow::RestoreCursor() { cursor(cursor_); }

void MainWindow::OnMenu(Fl_Widget* menu, void* command) {
  auto* w = static_cast<MainWindow*>(menu->window());
  if (w->form_)
    w->form_->Do(static_cast<Command>(reinterpret_cast<intptr_t>(command)));
}
void MainWindow::OnLabel1(Fl_Widget*, void* data) {
  auto* w = static_cast<MainWindow*>(data);
  if (w->form_) w->form_->Do(w->state_.label1.click);
}
void MainWindow::OnLabel2(Fl_Widget*, void* data) {
  auto* w = static_cast<MainWindow*>(data);
  if (!w->form_) return;
  // A click on its lead does the lead's command; a key, the label's.
  const LabelState& label = w->state_.label2;
  if (Fl::event() == FL_RELEASE && label.lead_click != Command::kNone &&
      w->OnLead(w->label2_, label.lead, Fl::event_x(), Fl::event_y()))
    w->form_->Do(label.lead_click);
  else
    w->form_->Do(label.click);
}
void MainWindow::DeleteBuffer::operator()(Fl_Text_Buffer* buffer) const {
  delete buffer;
}

void MainWindow::OnCopyNotRead(Fl_Widget*, void* data) {
  auto* w = static_cast<MainWindow*>(data);
  char* text = w->not_read_text_->text();
  // Both the clipboard and the selection a middle click pastes.
  Fl::copy(text, static_cast<int>(strlen(text)), 1);
  Fl::copy(text, static_cast<int>(strlen(text)), 0);
  free(text);
}

void MainWindow::ShowNotRead(const std::string& title,
                             const std::string& list) {
  if (!not_read_text_) not_read_text_.reset(new Fl_Text_Buffer());
  not_read_text_->text(list.c_str());
  if (!not_read_window_) {
    const int pad = controls::ScaledPx(8, dpi_);
    const int button_w = controls::ScaledPx(75, dpi_);
    const int button_h = controls::ScaledPx(23, dpi_);
    const int width = controls::ScaledPx(640, dpi_);
    const int height = controls::ScaledPx(360, dpi_);
    auto* window = new Fl_Double_Window(width, height, texts::kNotReadTitle);
    auto* display = new Fl_Text_Display(pad, pad, width - 2 * pad,
                                        height - 3 * pad - button_h);
    display->buffer(not_read_text_.get());
    display->textfont(LabelFont(false));
    display->textsize(controls::FontPx(dpi_));
    auto* copy = new Fl_Button(width - 2 * (pad + button_w),
                               height - pad - button_h, button_w, button_h,
                               texts::kCopy);
    copy->callback(OnCopyNotRead, this);
    auto* close = new Fl_Return_Button(width - pad - button_w,
                                       height - pad - button_h, button_w,
                                       button_h, texts::kClose);
    close->callback([](Fl_Widget* b, void*) { b->window()->hide(); });
    window->resizable(display);
    window->end();
    window->xclass("dezivoz");
    not_read_window_.reset(window);
  }
  // Named by the folder read; centred on the main window, on its screen.
  not_read_window_->copy_label(title.c_str());
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, x() + w() / 2, y() + h() / 2);
  const int width = not_read_window_->w(), height = not_read_window_->h();
  not_read_window_->position(
      std::max(sx, std::min(sx + sw - width, x() + (w() - width) / 2)),
      std::max(sy, std::min(sy + sh - height, y() + (h() - height) / 2)));
  not_read_window_->show();
}

bool MainWindow::OnLead(const TextBox* label, size_t lead, int ex,
                        int ey) const {
  const char* text = label->label();
  if (lead == 0 || !text || strlen(text) < lead) return false;
  // The lead begins the first line, which is centred.
  int size;
  const std::vector<std::string> lines = label->Lines(&size);
  if (lines.empty() || lines[0].size() < lead) return false;
  fl_font(label->labelfont(), size);
  const int line_w = static_cast<int>(Width(lines[0]) + 0.5);
  const int left = label->x() + (label->w() - line_w) / 2;
  const int right = left + static_cast<int>(Width(lines[0].substr(0, lead)) + 0.5);
  return ey >= label->y() && ey < label->y() + fl_height() && ex >= left &&
         ex < right;
}

void MainWindow::OnClose(Fl_Widget*, void* data) {
  // Escape is FLTK's way to close a window, not the program's: it stops a
  // run going on; only Exit and the close box end the program.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
    static_cast<MainWindow*>(data)->form_->CancelRun();
    return;
  }
  static_cast<MainWindow*>(data)->form_->Form_Unload();
}
void MainWindow::OnMailto(Fl_Widget*, void* data) {
  static_cast<MainWindow*>(data)->form_->Do(Command::kMail);
}
void MainWindow::OnWWW(Fl_Widget*, void* data) {
  static_cast<MainWindow*>(data)->form_->Do(Command::kWeb);
}

// --- The shell ---------------------------------------------------------------

bool MainWindow::OpenDisplay() {
  const char* name = getenv("DISPLAY");
  if (!name || !*name) return false;
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  fl_open_display(display);
  return true;
}

bool MainWindow::PreviousInstance() {
  if (!PosixShell::PreviousInstance()) {
    // This copy runs: it takes the folders later copies hand over, or says
    // why it cannot.
    handover_ = std::make_unique<HandoverServer>(
        [this](int fd) { Fl::add_fd(fd, FL_READ, OnHandover, this); },
        [](int fd) { Fl::remove_fd(fd); });
    std::string why;
    if (!handover_->Listen(&why)) {
      handover_.reset();
      ReportOnStandardError(
          text::Message("a folder given to a second copy cannot be taken: ")
              .Reason(why));
    }
    return false;
  }
  RaiseOtherCopy();
  return true;
}

bool MainWindow::HandFolderOver(const std::string& folder, std::string* why) {
  return HandFolderToRunningCopy(folder, why);
}

void MainWindow::OnHandover(int fd, void* data) {
  auto* w = static_cast<MainWindow*>(data);
  if (!w->handover_) return;
  std::string folder;
  const bool taken = w->handover_->Readable(fd, &folder);
  if (!Fl::has_timeout(OnHandoverTick, w))
    Fl::add_timeout(0.25, OnHandoverTick, w);
  if (!taken || !w->form_) return;
  // Walked as a dropped folder is, once this event has returned.
  w->form_->FolderGiven(folder);
  Fl::add_timeout(0.0, OnGiven, w);
}

void MainWindow::OnHandoverTick(void* data) {
  auto* w = static_cast<MainWindow*>(data);
  if (w->handover_ && w->handover_->Expire() > 0)
    Fl::repeat_timeout(0.25, OnHandoverTick, w);
}

MainWindow::~MainWindow() {
  Fl::remove_timeout(OnHandoverTick, this);
  handover_.reset();
}

bool MainWindow::RaiseOtherCopy() {
  return fl_display && RaiseWindowOfClass(fl_display, "dezivoz");
}

int MainWindow::handle(int event) {
  switch (event) {
    case FL_DND_ENTER:
    case FL_DND_DRAG:
      // A drop is welcome anywhere on the window: the window is its target,
      // so that FLTK asks the source for the data on release and hands it
      // over as a paste.
      Fl::belowmouse(this);
      return 1;
    case FL_DND_RELEASE:
      return 1;
    case FL_PASTE:
      if (form_ && Fl::event_text() && *Fl::event_text()) {
        // Walked once this event has returned: the toolkit then tells the
        // source the drop is done, and the walk's own event handling
        // cannot cut into it.
        form_->FolderGiven(DroppedPath(Fl::event_text()));
        Fl::add_timeout(0.0, OnGiven, this);
        return 1;
      }
      break;
  }
  return Fl_Double_Window::handle(event);
}

void MainWindow::OnGiven(void* data) {
  MainWindow* w = static_cast<MainWindow*>(data);
  if (w->form_) w->form_->RunWaiting();
}

bool MainWindow::ChooseFolder(std::string* folder) {
  if (chooser_) return chooser_(folder);
  Fl_Native_File_Chooser chooser;
  chooser.type(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  chooser.title(texts::kChooseTitle);
  if (!folder->empty()) chooser.directory(folder->c_str());
  if (chooser.show() != 0 || !chooser.filename()) return false;
  *folder = chooser.filename();
  return !folder->empty();
}

bool MainWindow::ChooseSaveFile(std::string* path) {
  Fl_Native_File_Chooser chooser;
  chooser.type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM |
                  Fl_Native_File_Chooser::NEW_FOLDER);
  chooser.title(texts::kSaveTitle);
  chooser.filter("HTML\t*.{html,htm}");
  const size_t slash = path->rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path->substr(0, slash);
  const std::string name = path->substr(slash == std::string::npos ? 0 : slash + 1);
  if (!folder.empty()) chooser.directory(folder.c_str());
  chooser.preset_file(name.c_str());
  if (chooser.show() != 0 || !chooser.filename()) return false;
  *path = chooser.filename();
  return !path->empty();
}

void MainWindow::SetCaption(const std::string& text) {
  copy_label(text.c_str());
}

void MainWindow::ShowState(const WindowState& state) {
  const auto show = [](TextBox* box, const LabelState& now,
                       const LabelState& was) {
    if (now.text != was.text) {
      box->copy_label(now.text.c_str());
      box->redraw_label();
    }
    if (now.tooltip != was.tooltip)
      box->copy_tooltip(now.tooltip.empty() ? nullptr : now.tooltip.c_str());
  };
  if (label1_) {
    show(label1_, state.label1, state_.label1);
    show(label2_, state.label2, state_.label2);
  }
  for (size_t i = 0; i < std::size(kFileMenu); ++i) {
    const int mode = menu_->mode(items_[i]);
    menu_->mode(items_[i], state.Enabled(kFileMenu[i].command)
                               ? mode & ~FL_MENU_INACTIVE
                               : mode | FL_MENU_INACTIVE);
  }
  const bool ended = state.RunEndedAfter(state_);
  state_ = state;
  if (ended && label1_)
    (state.label2.clickable()   ? label2_
     : state.label1.clickable() ? label1_
                                : mailto_)
        ->take_focus();
}

void MainWindow::SetCursor(MouseCursor cursor) {
  SetCursorKind(cursor == MouseCursor::kHourglass ? FL_CURSOR_WAIT
                                                  : FL_CURSOR_DEFAULT);
}

void MainWindow::DoEvents() { Fl::check(); }

void MainWindow::Quit(int) {
  // With no window shown, Fl::run returns to main, which gives the status.
  hide();
}
