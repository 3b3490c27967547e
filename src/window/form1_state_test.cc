// What the window shows and what each click does, as Form1 decides it for
// both windows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "window/fake_shell.h"
#include "window/form1.h"
#include "window/texts.h"

namespace {

using Events = std::vector<std::string>;

// A window's platform: Favorites at C:\Fav, the page beside the program.
void WindowPlatform(FakePlatform* f) {
  f->has_window = true;
  f->favorites = "C:\\Fav";
  f->program_folder = "D:\\Prog";
  f->profile = "C:\\Users\\ana";
  f->AddFolder("C:\\Fav");
  f->AddFolder("D:\\Prog");
}

// The user does `act` when the events are next handled (in a run: the
// walk's first yield).
void AtNextEvents(FakePlatform* f, std::function<void()> act) {
  f->during_events = [f, act] {
    const std::function<void()> now = act;
    f->during_events = nullptr;
    now();
  };
}

const char kPage[] = "D:\\Prog\\mylinks.html";

TEST(WindowStateTest, EachStartShowsWhatToDoAndWhereAClickLeads) {
  struct Case {
    const char* name;
    std::function<void(FakePlatform*)> set_up;
    std::string label1, label2;
    Command click1, click2;
    bool open_page;
    std::string tooltip1;
  } cases[] = {
      {"links",
       [](FakePlatform* f) { f->AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/"); },
       "Found: 1 Link/s", texts::kCreatedAt + std::string(kPage),
       Command::kNone, Command::kOpenPage, true, ""},
      {"no Favorites",
       [](FakePlatform* f) {
         f->favorites.clear();
         f->favorites_place = "C:\\Users\\ana\\Favorites";
       },
       texts::kPickFolderHint,
       texts::kNoFavorites + std::string(" C:\\Users\\ana\\Favorites"),
       Command::kChooseFolder, Command::kChooseFolder, false,
       texts::kPickFolderTip},
      {"empty Favorites", [](FakePlatform*) {}, texts::kPickFolderHint,
       texts::kNoLinks + std::string(" C:\\Fav"), Command::kChooseFolder,
       Command::kChooseFolder, false, texts::kPickFolderTip},
      {"empty Favorites, a folder read before",
       [](FakePlatform* f) {
         f->settings["last-folder"] = "E:\\Old";
         f->AddFile("E:\\Old\\b.url", "x\r\nhttp://b/");
       },
       "Found: 1 Link/s", texts::kCreatedAt + std::string(kPage),
       Command::kNone, Command::kOpenPage, true, ""},
  };
  for (const Case& c : cases) {
    FakePlatform f;
    WindowPlatform(&f);
    c.set_up(&f);
    Form1 form(&f, &f, &f, &f);
    form.Form_Initialize();
    // The shell was told the state the form gives.
    const WindowState state = form.State();
    EXPECT_TRUE(state.label1 == f.state.label1 && state.label2 == f.state.label2)
        << c.name;
    EXPECT_EQ(c.label1, state.label1.text) << c.name;
    EXPECT_EQ(c.label2, state.label2.text) << c.name;
    EXPECT_EQ(c.click1, state.label1.click) << c.name;
    EXPECT_EQ(c.click2, state.label2.click) << c.name;
    EXPECT_EQ(c.tooltip1, state.label1.tooltip) << c.name;
    EXPECT_EQ(0u, state.label2.lead) << c.name;
    EXPECT_FALSE(state.running) << c.name;
    EXPECT_EQ(c.open_page, state.Enabled(Command::kOpenPage)) << c.name;
    EXPECT_FALSE(state.Enabled(Command::kNotRead)) << c.name;
    for (Command always : {Command::kChooseFolder, Command::kAbout,
                           Command::kExit})
      EXPECT_TRUE(state.Enabled(always)) << c.name;
    // A click on Label2 does what the state says.
    f.events.clear();
    form.Do(state.label2.click);
    if (c.click2 == Command::kOpenPage) {
      EXPECT_EQ(Events{"shell: (null)|" + std::string(kPage) + "|(null)|"},
                f.events)
          << c.name;
    } else {
      EXPECT_EQ(Events{"chooser"}, f.events) << c.name;
    }
  }
}

TEST(WindowStateTest, WhatCouldNotBeReadIsCountedAndItsWordsOpenTheList) {
  const struct {
    std::vector<std::string> unreadable, unlistable;
    std::string count;
  } cases[] = {
      {{"C:\\Fav\\x.url"}, {}, "1 FILE"},
      {{"C:\\Fav\\x.url", "C:\\Fav\\y.url"}, {"C:\\Fav\\shut"},
       "2 FILES, 1 FOLDER"},
      {{}, {"C:\\Fav\\shut", "C:\\Fav\\shut2"}, "2 FOLDERS"},
  };
  for (const auto& c : cases) {
    FakePlatform f;
    WindowPlatform(&f);
    f.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
    for (const std::string& path : c.unreadable) {
      f.AddFile(path, "x\r\nhttp://x/");
      f.unreadable.insert(path);
    }
    for (const std::string& path : c.unlistable) {
      f.AddFile(path + "\\in.url", "x\r\nhttp://in/");
      f.unlistable.insert(path);
    }
    Form1 form(&f, &f, &f, &f);
    form.Form_Initialize();
    const WindowState state = form.State();
    const std::string words = c.count + texts::kNotRead;
    EXPECT_EQ(words + texts::kCreatedAt + kPage, state.label2.text);
    EXPECT_EQ(words.size(), state.label2.lead) << c.count;
    EXPECT_EQ(Command::kNotRead, state.label2.lead_click);
    EXPECT_EQ(Command::kOpenPage, state.label2.click);
    EXPECT_TRUE(state.Enabled(Command::kNotRead));
    // The tooltip: the page whole, the folder read, the list, the hint.
    EXPECT_EQ(0u, state.label2.tooltip.find(
                      std::string(kPage) + "\n\nFolder read: C:\\Fav\n\n" +
                      texts::kNotReadHead + "\n"));
    // The words open the window of the whole list, named by the folder; a
    // folder's line says nothing below it was read.
    f.events.clear();
    form.Do(state.label2.lead_click);
    ASSERT_EQ(1u, f.events.size());
    EXPECT_EQ(0u, f.events[0].find("not read: NOT READ: C:\\Fav|"));
    for (const std::string& path : c.unlistable)
      EXPECT_NE(std::string::npos,
                f.events[0].find(path +
                                 ": Permission denied; nothing below it was "
                                 "read\n"));
  }
}

TEST(WindowStateTest, ARunGoingOnOffersNothingButTheChooserAndStops) {
  FakePlatform f;
  WindowPlatform(&f);
  f.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
  f.AddFile("D:\\Prog\\mylinks.html", "old");
  f.unreadable.insert("C:\\Fav\\a.url");
  Form1 form(&f, &f, &f, &f);
  form.Form_Initialize();
  ASSERT_TRUE(form.State().Enabled(Command::kNotRead));
  // During the next run: nothing clickable, no list to show, and Escape.
  WindowState during;
  AtNextEvents(&f, [&] {
    during = f.state;
    form.CancelRun();
  });
  form.RunFolder("C:\\Fav");
  EXPECT_TRUE(during.running);
  EXPECT_FALSE(during.label1.clickable());
  EXPECT_FALSE(during.label2.clickable());
  EXPECT_FALSE(during.Enabled(Command::kNotRead));
  // Stopped: said as a stop, the old page named and still opened.
  const WindowState stopped = form.State();
  EXPECT_EQ(texts::kCancelled, stopped.label1.text);
  EXPECT_EQ(std::string(texts::kStoppedNothingWritten) + texts::kOldPageKept +
                kPage,
            stopped.label2.text);
  EXPECT_EQ(Command::kOpenPage, stopped.label2.click);
  EXPECT_TRUE(stopped.Enabled(Command::kOpenPage));
  EXPECT_FALSE(stopped.Enabled(Command::kNotRead));
  EXPECT_EQ(0u, stopped.label2.tooltip.find(kPage));
}

TEST(WindowStateTest, FoldersGivenWaitForTheRunAndAFileIsRefused) {
  FakePlatform f;
  WindowPlatform(&f);
  f.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
  f.AddFile("E:\\One\\b.url", "x\r\nhttp://b/");
  f.AddFile("E:\\Two\\c.url", "x\r\nhttp://c/");
  Form1 form(&f, &f, &f, &f);
  // Dropped during the first run: two folders, the later one wins; a file
  // dropped then says nothing over the count. Walked once the run ends.
  AtNextEvents(&f, [&] {
    form.FolderGiven("E:\\One");
    form.FolderGiven("E:\\Two");
    form.FolderGiven("E:\\One\\b.url");
    form.RunWaiting();  // the window asks at once: the run goes on first
    EXPECT_TRUE(form.running());
  });
  form.Form_Initialize();
  EXPECT_EQ("E:\\Two", f.settings["last-folder"]);
  EXPECT_EQ("E:\\Two", form.strFavoritos);
  EXPECT_NE(std::string::npos, f.files[kPage].find("http://c/"));
  EXPECT_EQ("Found: 1 Link/s", f.state.label1.text);
  // A file, or a drop that names no path, is refused where it is seen; the
  // page stays the one to open.
  for (const std::string& given : {std::string("E:\\One\\b.url"),
                                   std::string("E:\\Gone"), std::string()}) {
    form.FolderGiven(given);
    form.RunWaiting();
    EXPECT_EQ(texts::kDropOnlyFolders, f.state.label1.text) << given;
    EXPECT_EQ(Command::kOpenPage, f.state.label2.click) << given;
    EXPECT_EQ("E:\\Two", form.strFavoritos) << given;
  }
  // A folder handed over when no run is going on is walked when asked.
  form.FolderGiven("E:\\One");
  EXPECT_EQ("E:\\Two", form.strFavoritos);
  form.RunWaiting();
  EXPECT_EQ("E:\\One", form.strFavoritos);
  EXPECT_NE(std::string::npos, f.files[kPage].find("http://b/"));
}

}  // namespace
