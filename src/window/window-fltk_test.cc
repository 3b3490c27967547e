// The FLTK window after a real run on a fixture tree. Needs a display.

#include "window/window-fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Menu_Bar.H>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/platform-fltk.h"
#include "window/form1.h"
#include "window/texts.h"

namespace {

// The real FLTK platform, with the page written into a test folder.
class TestPlatform : public FltkPlatform {
 public:
  explicit TestPlatform(std::string folder) : folder_(std::move(folder)) {}
  std::string ProgramFolder() override { return folder_; }

 private:
  std::string folder_;
};

int Px(int twips, float dpi) {
  return static_cast<int>(twips * dpi / 1440.0f + 0.5f);
}

TEST(FltkWindowTest, RunShowsTheDesignedWindowAndTexts) {
  ASSERT_TRUE(FltkPlatform::OpenDisplay()) << "needs a display";
  char tmpl[] = "/tmp/dezivoz-fltk-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  const std::string root = tmpl;
  std::filesystem::create_directories(root + "/Favorites/Links");
  std::filesystem::create_directories(root + "/run");
  std::ofstream(root + "/Favorites/Links/a@b.url")
      << "[DEFAULT]\r\nBASEURL=http://a/\r\n";
  std::ofstream(root + "/Favorites/b.url") << "x\r\nURL=http://b/\r\n";
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);

  TestPlatform platform(root);
  Form1 form(&platform);
  platform.BuildWindow(&form);
  form.Form_Initialize();
  MainWindow* w = platform.window();

  EXPECT_STREQ("Dezivoz v.1.0", w->label());
  EXPECT_STREQ("Found: 2 Link/s", w->label1()->label());
  EXPECT_EQ("FILE CREATED AT: " + root + "/mylinks.html",
            std::string(w->label2()->label()));
  EXPECT_STREQ(texts::kMakerEmail, w->mailto()->label());
  EXPECT_STREQ(texts::kMakerWeb, w->www()->label());
  EXPECT_TRUE(w->shown());
  EXPECT_EQ(FL_CURSOR_DEFAULT, w->cursor_kind());

  // The control table, in pixels at the screen's resolution.
  const float dpi = MainWindow::ScreenDpi();
  const int m = MainWindow::kMenuHeight;
  EXPECT_EQ(Px(6570, dpi), w->w());
  EXPECT_EQ(Px(1005, dpi) + m, w->h());
  EXPECT_EQ(Px(180, dpi), w->label2()->x());
  EXPECT_EQ(m + Px(120, dpi), w->label2()->y());
  EXPECT_EQ(Px(2100, dpi), w->label1()->x());
  EXPECT_EQ(Px(4050, dpi), w->www()->x());
  EXPECT_EQ(m + Px(660, dpi), w->mailto()->y());
  EXPECT_EQ(FL_BLACK, w->color());
  EXPECT_EQ(fl_rgb_color(0, 255, 255), w->label1()->labelcolor());
  EXPECT_EQ(FL_NO_BOX, w->label2()->box());

  // The File menu with About and Exit.
  EXPECT_NE(nullptr, w->menu()->find_item("&File/&About"));
  EXPECT_NE(nullptr, w->menu()->find_item("&File/E&xit"));

  std::ifstream page(root + "/mylinks.html");
  EXPECT_TRUE(page.good());
  w->hide();
  Fl::check();
  // Only the folder this test made.
  ASSERT_EQ(0u, root.rfind("/tmp/dezivoz-fltk-", 0));
  std::filesystem::remove_all(root);
}

}  // namespace
