// The FLTK window after a real run on a fixture tree. Needs a display.

#include "window/window-fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Tooltip.H>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// After GoogleTest: it includes X11's headers, whose macros clash with it.
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include "platform/platform-posix.h"
#include "platform/registry-posix.h"
#include "platform/settings-posix.h"
#include "window/control_table.h"
#include "window/form1.h"
#include "window/texts.h"

namespace {

// The real disk, with the page written into a test folder.
class TestFileSystem : public PosixFileSystem {
 public:
  explicit TestFileSystem(std::string folder) : folder_(std::move(folder)) {}
  std::string ProgramFolder() override { return folder_; }

 private:
  std::string folder_;
};

// Settings kept here, never in the user's own configuration.
class TestSettings : public Settings {
 public:
  std::string Setting(const std::string& name) override {
    return settings_[name];
  }
  bool KeepSetting(const std::string& name, const std::string& value) override {
    settings_[name] = value;
    return true;
  }

 private:
  std::map<std::string, std::string> settings_;
};

using controls::Px;

// The window's pixels, as the X server holds them.
class Shot {
 public:
  explicit Shot(Fl_Window* w) {
    w->redraw();
    Fl::flush();
    XSync(fl_display, False);
    image_ = XGetImage(fl_display, fl_xid(w), 0, 0, w->w(), w->h(), AllPlanes,
                       ZPixmap);
  }
  ~Shot() {
    if (image_) XDestroyImage(image_);
  }
  bool Cyan(int x, int y) const {
    if (!image_) return false;
    unsigned long p = XGetPixel(image_, x, y);
    return ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) > 150 &&
           (p & 0xFF) > 150;
  }

 private:
  XImage* image_ = nullptr;
};

class FltkLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MainWindow::OpenDisplay()) << "needs a display";
    window = new MainWindow(MainWindow::ScreenDpi());
    window->show();
    window->wait_for_expose();
    Fl::check();
  }
  void TearDown() override {
    window->hide();
    delete window;
    Fl::check();
  }
  void Show(TextBox* box, const std::string& text) {
    box->copy_label(text.c_str());
    window->redraw();
    // Let the server map and expose the window before it is read.
    for (int i = 0; i < 10; ++i) Fl::wait(0.02);
    Fl::flush();
  }
  MainWindow* window = nullptr;
};

TEST_F(FltkLayoutTest, EveryProgramTextFitsItsLabel) {
  const std::string long_path =
      "FILE CREATED AT: /home/someone/" + std::string(120, 'x') + "/" +
      std::string(80, 'y') + "/mylinks.html";
  const std::string long_not_read =
      "12345 FILES, 12345 FOLDERS NOT READ !!! " + long_path;
  struct Case {
    TextBox* box;
    std::string text;
  } cases[] = {
      {window->label2(), texts::kNoLinks},
      {window->label2(),
       "2 FILES, 1 FOLDER NOT READ !!! FILE CREATED AT: "
       "/home/someone/dezivoz/mylinks.html"},
      {window->label2(), long_not_read},
      {window->label2(), texts::kSearching},
      {window->label2(), texts::kCreating},
      {window->label2(), texts::kNotCreated},
      {window->label2(), texts::kNoFavorites},
      {window->label2(), "FILE CREATED AT: /home/someone/dezivoz/mylinks.html"},
      {window->label2(), long_path},
      {window->label2(), texts::kStoppedNothingWritten},
      {window->label2(), std::string(texts::kStoppedNothingWritten) +
                             texts::kOldPageKept +
                             "/home/someone/dezivoz/mylinks.html"},
      {window->label2(), std::string(texts::kNoLinks) + " /home/someone/Favorites"},
      {window->label1(), texts::kWait},
      {window->label1(), "Found: 1000 Link/s"},
      {window->label1(), "Found: 99999 Link/s"},
      {window->label1(), "Found: 2147483647 Link/s"},
      {window->label1(), "... 1234567 found"},
      {window->label1(), "... 2147483647 found"},
      {window->label1(), texts::kPickFolderHint},
      {window->label1(), texts::kDropOnlyFolders},
      {window->label1(), texts::kCancelled},
      {window->mailto(), texts::kMakerEmail},
      {window->www(), texts::kMakerWeb},
  };
  for (const Case& c : cases) {
    Show(c.box, c.text);
    int size = 0;
    std::vector<std::string> lines = c.box->Lines(&size);
    fl_font(c.box->labelfont(), size);
    const int room = c.box->h() / fl_height();
    EXPECT_LE(static_cast<int>(lines.size()), std::max(room, 1)) << c.text;
    std::string shown;
    for (const std::string& line : lines) {
      EXPECT_LE(fl_width(line.c_str()), c.box->w()) << c.text;
      shown += shown.empty() ? line : " " + line;
    }
    EXPECT_EQ(c.text, c.box->label()) << "the label keeps its whole text";
    if (c.text != long_path && c.text != long_not_read) {
      EXPECT_EQ(c.text, shown);
    } else {
      EXPECT_NE(std::string::npos, shown.find("/mylinks.html")) << shown;
      EXPECT_EQ(0u, shown.find(c.text.substr(0, c.text.find('/')))) << shown;
    }
    // The program's texts at their own size; only a count wider than seven
    // digits may shrink.
    if (c.text.find("12345678") == std::string::npos &&
        c.text.find("21474") == std::string::npos) {
      EXPECT_EQ(c.box->labelsize(), size) << c.text;
    }
    // Nothing is cut at a label's edge: no text pixel in the column one
    // pixel inside either edge. And the text starts at the label's top.
    Shot shot(window);
    int first = -1;
    for (int y = c.box->y(); y < c.box->y() + c.box->h() && first < 0; ++y)
      for (int x = c.box->x(); x < c.box->x() + c.box->w() && first < 0; ++x)
        if (shot.Cyan(x, y)) first = y;
    EXPECT_GE(first, c.box->y()) << c.text;
    fl_font(c.box->labelfont(), size);
    EXPECT_LT(first, c.box->y() + fl_height() / 2) << c.text;
    for (int y = c.box->y(); y < c.box->y() + c.box->h(); ++y) {
      EXPECT_FALSE(shot.Cyan(c.box->x(), y)) << c.text << " left, row " << y;
      EXPECT_FALSE(shot.Cyan(c.box->x() + c.box->w() - 1, y))
          << c.text << " right, row " << y;
    }
  }
  // A path too long for two lines, after the text on a line of its own, as
  // a Windows label wraps it: its start, an ellipsis, its file name.
  Show(window->label2(), long_path);
  int size;
  std::vector<std::string> lines = window->label2()->Lines(&size);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("FILE CREATED AT:", lines[0]);
  EXPECT_EQ(0u, lines[1].rfind("/home/someone/xxx", 0));
  const std::string end = "\xE2\x80\xA6/mylinks.html";
  EXPECT_EQ(lines[1].size() - end.size(), lines[1].rfind(end));
}

TEST_F(FltkLayoutTest, LongWordsBreakAtSeparators) {
  TextBox* label2 = window->label2();
  // One word wider than the label: broken after a separator, nothing lost.
  const std::string word = "/" + std::string(60, 'a') + "/" +
                           std::string(60, 'b') + "/" + std::string(60, 'c');
  Show(label2, word);
  int size;
  std::vector<std::string> lines = label2->Lines(&size);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ('/', lines[0].back());
  std::string joined;
  for (const std::string& l : lines) joined += l;
  EXPECT_EQ(word, joined);
}

void CheckAboutBox(void* data) {
  auto* main = static_cast<MainWindow*>(data);
  Fl_Window* box = Fl::modal();
  if (!box) {
    Fl::repeat_timeout(0.05, CheckAboutBox, data);
    return;
  }
  EXPECT_STREQ("DEZIVOZ", box->label());
  std::string text;
  bool ok_button = false;
  for (int i = 0; i < box->children(); ++i) {
    Fl_Widget* c = box->child(i);
    const std::string label = c->label() ? c->label() : "";
    if (label == "OK") ok_button = true;
    if (label.size() > text.size()) text = label;
  }
  EXPECT_TRUE(ok_button);
  EXPECT_EQ(std::string::npos, text.find('\r'));
  EXPECT_EQ(4, std::count(text.begin(), text.end(), '\n'));
  // Centred on the main window, within a pixel.
  EXPECT_NEAR(main->x() + main->w() / 2, box->x() + box->w() / 2, 1);
  EXPECT_NEAR(main->y() + main->h() / 2, box->y() + box->h() / 2, 1);
  box->hide();
}

TEST(FltkAboutTest, FiveCleanLinesAnOkButtonCentredOnTheWindow) {
  ASSERT_TRUE(MainWindow::OpenDisplay()) << "needs a display";
  PosixFileSystem files;
  TestSettings settings;
  HiveRegistries registries;
  MainWindow window(MainWindow::ScreenDpi());
  Form1 form(&files, &window, &settings, &registries, RunOptions(),
             PosixPageEncoding());
  window.set_form(&form);
  window.show();
  Fl::check();
  Fl::add_timeout(0.05, CheckAboutBox, &window);
  form.mnuAutor_Click();  // returns once the box is closed
  window.hide();
  Fl::check();
}

// Runs the program's job for `folder` without a window, writing into
// `files`' program folder, with `settings`.
void HeadlessForm(FileSystem* files, Settings* settings,
                  const std::string& folder) {
  class Quiet : public Shell {
   public:
    bool PreviousInstance() override { return false; }
    void VersionNumbers(int* major, int* minor) override {
      *major = 1;
      *minor = 0;
    }
    void SetCaption(const std::string&) override {}
    void ShowState(const WindowState&) override {}
    void SetCursor(MouseCursor) override {}
    void ShowWindow() override {}
    void DoEvents() override {}
    void MessageBoxInfo(const std::string&, const std::string&) override {}
    void ShellOpen(const char*, const std::string&, const char*,
                   const char*) override {}
    void Quit(int) override {}
  } shell;
  RunOptions options;
  options.folder = folder;
  HiveRegistries registries;
  Form1 form(files, &shell, settings, &registries, options,
             PosixPageEncoding());
  form.Form_Initialize();
}

// A real run of the window on a tree of the test's own, below a folder the
// test made (and removes).
class FltkRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MainWindow::OpenDisplay()) << "needs a display";
    char tmpl[] = "/tmp/dezivoz-fltk-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    root = tmpl;
    std::filesystem::create_directories(root + "/Favorites");
    std::filesystem::create_directories(root + "/run");
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  }
  void TearDown() override {
    if (window) window->hide();
    Fl::check();
    form.reset();
    window.reset();
    files.reset();
    // Only the folder this test made.
    ASSERT_EQ(0u, root.rfind("/tmp/dezivoz-fltk-", 0));
    std::filesystem::remove_all(root);
  }
  // Starts the program's run in a window, as main does; `chooser`, when
  // given, stands for the desktop's folder chooser.
  MainWindow* Run(MainWindow::FolderChooser chooser = nullptr) {
    files = std::make_unique<TestFileSystem>(root);
    window = std::make_unique<MainWindow>(MainWindow::ScreenDpi());
    if (chooser) window->set_folder_chooser(chooser);
    form = std::make_unique<Form1>(files.get(), window.get(), &settings,
                                   &registries, RunOptions(),
                                   PosixPageEncoding());
    window->set_form(form.get());
    form->Form_Initialize();
    return window.get();
  }
  std::string root;
  std::unique_ptr<TestFileSystem> files;
  TestSettings settings;
  HiveRegistries registries;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<Form1> form;
};

TEST_F(FltkRunTest, WhatWasNotReadHasAWindowOfItsOwn) {
  // Thirteen addresses longer than a link keeps: each is said.
  for (int i = 0; i < 13; ++i)
    std::ofstream(root + "/Favorites/big" + std::to_string(i) + ".url")
        << "x\r\nhttp://a/" << std::string(2 * 1024 * 1024 + 10, 'a');
  MainWindow* w = Run();
  EXPECT_EQ(0u, std::string(w->label2()->label()).find("13 ADDRESSES CUT !!! "));
  // The tooltip holds the first ten, how many more, and where the rest is.
  const std::string tip = w->label2()->tooltip();
  EXPECT_NE(std::string::npos, tip.find("... and 3 more"));
  EXPECT_NE(std::string::npos, tip.find(texts::kClickForList));
  const Fl_Menu_Item* item = w->menu()->find_item(
      (std::string("&File/") + kFileMenu[4].text).c_str());
  ASSERT_NE(nullptr, item);
  EXPECT_TRUE(item->active());

  // A click on the words "13 ADDRESSES CUT" (the start of the centred first
  // line) shows the whole list; the rest of the label is the page's.
  EXPECT_EQ(nullptr, w->not_read_window());
  const int y = w->label2()->y() + 2;
  int x = w->label2()->x();
  while (x < w->label2()->x() + w->label2()->w() && !w->OnLead(w->label2(), w->state().label2.lead, x, y))
    ++x;
  EXPECT_GT(x, w->label2()->x());
  EXPECT_FALSE(w->OnLead(w->label2(), w->state().label2.lead, x,
                         y + w->label2()->h() / 2 + 2));
  Fl::e_number = FL_RELEASE;
  Fl::e_x = x;
  Fl::e_y = y;
  w->label2()->do_callback();
  ASSERT_NE(nullptr, w->not_read_window());
  EXPECT_TRUE(w->not_read_window()->shown());
  // Named by the folder read, centred on the main window where the screen
  // lets it.
  Fl_Window* list_window = w->not_read_window();
  EXPECT_EQ("NOT READ: " + root + "/Favorites",
            std::string(list_window->label()));
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, w->x() + w->w() / 2,
                       w->y() + w->h() / 2);
  EXPECT_EQ(std::max(sx, std::min(sx + sw - list_window->w(),
                                  w->x() + (w->w() - list_window->w()) / 2)),
            list_window->x());
  char* text = w->not_read_text()->text();
  const std::string list = text;
  free(text);
  EXPECT_EQ(13, std::count(list.begin(), list.end(), '\n'));
  EXPECT_NE(std::string::npos,
            list.find(root + "/Favorites/big12.url: its address is longer "
                             "than 2097152 bytes: cut there\n"));
  // Copy puts the whole list on the clipboard.
  Fl_Button* copy = nullptr;
  for (int i = 0; i < w->not_read_window()->children(); ++i)
    if (auto* b = dynamic_cast<Fl_Button*>(w->not_read_window()->child(i)))
      if (b->label() && std::string(b->label()) == texts::kCopy) copy = b;
  ASSERT_NE(nullptr, copy);
  copy->do_callback();
  struct Receiver : Fl_Widget {
    Receiver() : Fl_Widget(0, 0, 0, 0) {}
    void draw() override {}
    int handle(int event) override {
      if (event == FL_PASTE) got.assign(Fl::event_text(), Fl::event_length());
      return 1;
    }
    std::string got;
  } receiver;
  Fl::paste(receiver, 1);
  EXPECT_EQ(list, receiver.got);
  w->not_read_window()->hide();
}

TEST_F(FltkRunTest, NoFavoritesLeadsOnWithTheChooser) {
  std::filesystem::remove(root + "/Favorites");
  static int asked;
  asked = 0;
  MainWindow* w = Run([](std::string*) {
    ++asked;
    return false;  // the user chose nothing
  });
  EXPECT_EQ(1, asked) << "opened once by itself";
  EXPECT_EQ(0u, std::string(w->label2()->label()).find(texts::kNoFavorites));
  EXPECT_STREQ(texts::kPickFolderHint, w->label1()->label());
  EXPECT_STREQ(texts::kPickFolderTip, w->label1()->tooltip());
  // A click on the hint opens it again.
  Fl::e_number = FL_RELEASE;
  w->label1()->do_callback();
  EXPECT_EQ(2, asked);
}

TEST_F(FltkRunTest, OneFocusFrameAtATime) {
  // The focus moved from one label to the next, as Tab moves it: the
  // first one's dotted frame is gone from the screen, the second's there.
  std::ofstream(root + "/Favorites/b.url") << "x\r\nURL=http://b/\r\n";
  MainWindow* w = Run();
  // The label colour's pixels on a box's top edge, as the screen shows it.
  auto edge = [w](Fl_Widget* box) {
    Fl::flush();
    XSync(fl_display, False);
    w->make_current();
    std::unique_ptr<uchar[]> row(fl_read_image(nullptr, box->x(), box->y(),
                                               box->w(), 1));
    int cyan = 0;
    for (int x = 0; x < box->w(); ++x)
      if (row[3 * x] == 0 && row[3 * x + 1] == 255 && row[3 * x + 2] == 255)
        ++cyan;
    return cyan;
  };
  ASSERT_TRUE(w->mailto()->take_focus());
  EXPECT_GT(edge(w->mailto()), 0);
  ASSERT_TRUE(w->www()->take_focus());
  EXPECT_EQ(0, edge(w->mailto())) << "the old frame is still drawn";
  EXPECT_GT(edge(w->www()), 0);
}

TEST_F(FltkRunTest, RunShowsTheWindowAndItsTexts) {
  std::filesystem::create_directories(root + "/Favorites/Links");
  std::ofstream(root + "/Favorites/Links/a@b.url")
      << "[DEFAULT]\r\nBASEURL=http://a/\r\n";
  std::ofstream(root + "/Favorites/b.url") << "x\r\nURL=http://b/\r\n";
  MainWindow* w = Run();

  EXPECT_STREQ("Dezivoz v.1.0", w->label());
  EXPECT_STREQ("Found: 2 Link/s", w->label1()->label());
  EXPECT_EQ("FILE CREATED AT: " + root + "/mylinks.html",
            std::string(w->label2()->label()));
  EXPECT_STREQ(texts::kMakerEmail, w->mailto()->label());
  EXPECT_STREQ(texts::kMakerWeb, w->www()->label());
  EXPECT_TRUE(w->shown());
  EXPECT_EQ(FL_CURSOR_DEFAULT, w->cursor_kind());

  // The control table, in pixels at the screen's resolution.
  const int dpi = MainWindow::ScreenDpi();
  const int m = w->menu_height();
  EXPECT_EQ(Px(controls::kClientWidth, dpi), w->w());
  EXPECT_EQ(Px(controls::kClientHeight, dpi) + m, w->h());
  struct {
    Fl_Box* box;
    controls::Rect want;
  } labels[] = {{w->label2(), controls::kLabel2},
                {w->label1(), controls::kLabel1},
                {w->mailto(), controls::kMailto},
                {w->www(), controls::kWWW}};
  for (const auto& l : labels) {
    EXPECT_EQ(Px(l.want.left, dpi), l.box->x());
    EXPECT_EQ(m + Px(l.want.top, dpi), l.box->y());
    EXPECT_EQ(Px(l.want.width, dpi), l.box->w());
    EXPECT_EQ(Px(l.want.height, dpi), l.box->h());
    EXPECT_EQ(controls::FontPx(dpi), l.box->labelsize());
    EXPECT_EQ(fl_rgb_color(0, 255, 255), l.box->labelcolor());
    EXPECT_EQ(FL_NO_BOX, l.box->box());
  }
  EXPECT_EQ(FL_BLACK, w->color());
  EXPECT_EQ((9 * dpi + 36) / 72, Fl_Tooltip::size()) << "9 pt at any DPI";
  EXPECT_STREQ("dezivoz", w->xclass());

  // The File menu with Choose Folder… (Ctrl+O), Open Page (once there is
  // a page), Save Bookmarks… (Ctrl+S) and with Tags… (once a folder was
  // read), Not Read… (once something was not), About and Exit (Ctrl+Q),
  // in that order.
  const Fl_Menu_Item* choose = w->menu()->find_item(
      (std::string("&File/") + kFileMenu[0].text).c_str());
  ASSERT_NE(nullptr, choose);
  EXPECT_EQ(FL_CTRL + 'o', choose->shortcut());
  const Fl_Menu_Item* open_page = w->menu()->find_item("&File/&Open Page");
  ASSERT_EQ(choose->next(), open_page);
  EXPECT_TRUE(open_page->active());
  const Fl_Menu_Item* save = w->menu()->find_item(
      (std::string("&File/") + kFileMenu[2].text).c_str());
  ASSERT_EQ(open_page->next(), save);
  EXPECT_TRUE(save->active());
  EXPECT_EQ(FL_CTRL + 's', save->shortcut());
  const Fl_Menu_Item* tagged = w->menu()->find_item(
      (std::string("&File/") + kFileMenu[3].text).c_str());
  ASSERT_EQ(save->next(), tagged);
  EXPECT_TRUE(tagged->active());
  const Fl_Menu_Item* not_read = w->menu()->find_item(
      (std::string("&File/") + kFileMenu[4].text).c_str());
  ASSERT_EQ(tagged->next(), not_read);
  EXPECT_FALSE(not_read->active());  // everything was read
  EXPECT_EQ(FL_CTRL + 'l', not_read->shortcut());
  EXPECT_EQ(not_read->next(), w->menu()->find_item("&File/&About"));
  // After the run the page's label has the focus: Return opens the page.
  EXPECT_EQ(w->label2(), Fl::focus());
  ASSERT_NE(nullptr, w->menu()->find_item("&File/E&xit"));
  EXPECT_EQ(FL_CTRL + 'q', w->menu()->find_item("&File/E&xit")->shortcut());

  std::ifstream page(root + "/mylinks.html");
  EXPECT_TRUE(page.good());
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  // Another folder, chosen through the menu: the page the command line's
  // FOLDER gives (its labels below that folder).
  std::filesystem::create_directories(root + "/Old/Fav/Sub");
  std::ofstream(root + "/Old/Fav/Sub/c.url") << "x\r\nURL=http://c/\r\n";
  static std::string chosen;
  chosen = root + "/Old/Fav";
  w->set_folder_chooser([](std::string* folder) {
    *folder = chosen;
    return true;
  });
  choose->do_callback(w->menu(), choose->user_data());
  EXPECT_STREQ("Found: 1 Link/s", w->label1()->label());
  EXPECT_EQ("FILE CREATED AT: " + root + "/mylinks.html",
            std::string(w->label2()->label()));
  const std::string chosen_page = read(root + "/mylinks.html");
  {
    TestFileSystem other(root + "/cli");
    TestSettings its_own;
    std::filesystem::create_directories(root + "/cli");
    HeadlessForm(&other, &its_own, chosen);
  }
  EXPECT_EQ(read(root + "/cli/mylinks.html"), chosen_page);
  EXPECT_NE(std::string::npos, chosen_page.find(">Sub/c.url</A>"));

  // A folder dropped on the window: the same. A file dropped is refused,
  // and said. (Its name ends in an escaped character.)
  std::filesystem::create_directories(root + "/Dropped Here!");
  std::ofstream(root + "/Dropped Here!/d.url") << "x\r\nURL=http://d/\r\n";
  const std::string file_drop =
      "file://" + root + "/Dropped%20Here%21/d.url\r\n";
  Fl::e_text = const_cast<char*>(file_drop.c_str());
  Fl::e_length = static_cast<int>(file_drop.size());
  EXPECT_EQ(1, w->handle(FL_PASTE));
  EXPECT_STREQ(texts::kDropOnlyFolders, w->label1()->label());
  const std::string drop = "file://" + root + "/Dropped%20Here%21\r\n";
  Fl::e_text = const_cast<char*>(drop.c_str());
  Fl::e_length = static_cast<int>(drop.size());
  // Taken at once, walked once the drop's event has returned.
  EXPECT_EQ(1, w->handle(FL_PASTE));
  for (int i = 0; i < 50 && read(root + "/mylinks.html").find("http://d/") ==
                                std::string::npos;
       ++i)
    Fl::wait(0.1);
  EXPECT_NE(std::string::npos,
            read(root + "/mylinks.html").find("HREF=\"http://d/\">d.url</A>"));
}

}  // namespace
