#include "window/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "favorites/carpeta_especial.h"
#include "page/crear_html.h"
#include "page/shortcut_details.h"
#include "shortcut/shortcut.h"
#include "page/user_order.h"
#include "window/fake_shell.h"
#include "shortcut/shell_item_testing.h"
#include "window/texts.h"
#include "window/form1_testing.h"


namespace {

using Events = std::vector<std::string>;

class Form1Test : public testing::Test {
 protected:
  Form1Test() : form(&fake, &fake, &fake, &fake) {
    fake.favorites = "C:\\Fav";
    fake.program_folder = "D:\\Prog";
    fake.AddFolder("C:\\Fav");
    fake.AddFolder("D:\\Prog");
  }
  std::string Page() { return fake.files["D:\\Prog\\mylinks.html"]; }
  FakePlatform fake;
  Form1 form;
};

TEST_F(Form1Test, StartUpSequence) {
  fake.AddFile("C:\\Fav\\Links\\Example.url",
               "[DEFAULT]\r\nBASEURL=http://www.example.org/\r\n");
  fake.AddFile("C:\\Fav\\b.url", "[InternetShortcut]\r\nURL=https://b/\r\n");
  form.Form_Initialize();
  Events want = {
      "caption: Dezivoz v.1.0",
      "cursor: hourglass",
      "label2: WAIT !!! ... SEARCHING HTML FAVORITES LINKS",
      "yield",
      "show",
      "label1: ... WAIT !!!",
      "yield",
      "cursor: default",
      "label1: Found: 2 Link/s",
      "label2: WAIT !!! ... CREATING HTML FILE WITH YOUR FAVORITES LINKS !!!",
      "yield",
      "label2: FILE CREATED AT: D:\\Prog\\mylinks.html",
      "cursor: default",
      "yield",
  };
  EXPECT_EQ(want, fake.events);
  EXPECT_FALSE(form.failed());
  EXPECT_EQ(PageStart() +
                "<b><li type=1><A HREF=\"https://b/\">b.url</A><BR>"
                "<b><li type=1><A HREF=\"http://www.example.org/\">"
                "Links\\Example.url</A><BR>" +
                PageEnd(),
            Page());
  // The page's buffers given back, not only emptied.
  EXPECT_EQ(std::string().capacity(), form.strHtml.capacity());
  EXPECT_EQ(std::string().capacity(), form.strLinea.capacity());
}

TEST_F(Form1Test, OneFileFoundAndCaptionFromVersion) {
  fake.version_major = 2;
  fake.version_minor = 15;
  fake.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
  form.Form_Initialize();
  EXPECT_EQ("Dezivoz v.2.15", fake.caption);
  EXPECT_EQ("Found: 1 Link/s", fake.label1);
}

TEST_F(Form1Test, NothingAcceptedWritesNoPage) {
  fake.AddFile("C:\\Fav\\desktop.ini", "x");
  fake.AddFile("C:\\Fav\\empty.url", "");
  fake.files["D:\\Prog\\mylinks.html"] = "older page";
  form.Form_Initialize();
  EXPECT_EQ("Found: 0 Link/s", fake.label1);
  // Nothing done is no success: said, in the window and on the command
  // line, and the run fails.
  EXPECT_EQ(texts::kNoLinks, fake.label2);
  EXPECT_EQ("older page", Page());
  EXPECT_TRUE(form.failed());
  EXPECT_EQ(kExitFailed, form.exit_status());
  EXPECT_EQ("problem: no links found below 'C:\\Fav': no page was written",
            fake.events[fake.events.size() - 3]);
}

TEST_F(Form1Test, SecondInstanceEndsBeforeAnything) {
  fake.previous_instance = true;
  form.Form_Initialize();
  EXPECT_EQ((Events{"problem: another copy of the program is running: "
                    "nothing was read or written",
                    "end: 4"}),
            fake.events);
  EXPECT_EQ(kExitRunning, form.exit_status());
  EXPECT_TRUE(fake.handed.empty()) << "no folder was asked for";

  // A folder asked for goes to the running copy where it takes it; where
  // there is none to take it, the second copy ends as before; where it did
  // not take it, the second copy says why.
  const struct {
    bool takes;
    const char* refused;
    const char* said;
  } cases[] = {
      {true, "",
       "problem: another copy of the program is running: 'E:\\Fav' was "
       "handed to it"},
      {false, "",
       "problem: another copy of the program is running: nothing was read "
       "or written"},
      {false, "it did not take it within a second",
       "problem: another copy of the program is running: 'E:\\Fav' could "
       "not be handed to it (it did not take it within a second): nothing "
       "was read or written"},
  };
  for (const auto& c : cases) {
    FakePlatform f;
    f.previous_instance = true;
    f.takes_folders = c.takes;
    f.hand_over_refused = c.refused;
    Form1 second(&f, &f, &f, &f, {"E:\\Fav", "", RunOptions::Format::kPage});
    second.Form_Initialize();
    EXPECT_EQ(std::vector<std::string>{"E:\\Fav"}, f.handed);
    EXPECT_EQ(c.takes ? kExitWritten : kExitRunning, second.exit_status());
    EXPECT_EQ(c.said, f.events[0]);
    EXPECT_EQ(0, f.find_calls);
  }
}

TEST_F(Form1Test, FavoritesNotFoundStopsWithoutWalking) {
  fake.favorites.clear();
  fake.AddFile("C:\\x.url", "x\r\nhttp://x/");
  form.Form_Initialize();
  EXPECT_EQ(texts::kNoFavorites, fake.label2);
  // Where the shell alone knows the place, none is named; the way on is.
  EXPECT_NE(std::find(fake.events.begin(), fake.events.end(),
                      "problem: no Favorites folder found: name the folder "
                      "to read, as in 'dezivoz FOLDER'"),
            fake.events.end());
  EXPECT_EQ("", fake.label1);
  EXPECT_EQ(0, fake.find_calls);
  EXPECT_EQ(0u, fake.files.count("D:\\Prog\\mylinks.html"));
  EXPECT_EQ("cursor: default", fake.events[fake.events.size() - 2]);
  EXPECT_TRUE(form.failed());
}

TEST_F(Form1Test, AWindowWithNoFavoritesLeadsOnAndRemembers) {
  fake.has_window = true;
  fake.favorites.clear();
  fake.profile = "C:\\Users\\ana";
  fake.AddFile("E:\\Old\\Fav\\a.url", "x\r\nhttp://a/");
  // The error, what to do beneath it, and the chooser opened once by
  // itself, at home; the folder chosen is walked and kept.
  fake.chosen_folder = "E:\\Old\\Fav";
  form.Form_Initialize();
  EXPECT_EQ(std::vector<std::string>{"C:\\Users\\ana"},
            fake.chooser_opened_at);
  EXPECT_EQ("FILE CREATED AT: D:\\Prog\\mylinks.html", fake.label2);
  EXPECT_EQ("E:\\Old\\Fav", fake.settings["last-folder"]);

  // The next start goes back to it, with no chooser.
  {
    FakePlatform next;
    next.has_window = true;
    next.program_folder = "D:\\Prog";
    next.settings["last-folder"] = "E:\\Old\\Fav";
    next.AddFile("E:\\Old\\Fav\\a.url", "x\r\nhttp://a/");
    Form1 again(&next, &next, &next, &next);
    again.Form_Initialize();
    EXPECT_EQ("Found: 1 Link/s", next.label1);
    EXPECT_TRUE(next.chooser_opened_at.empty());
  }
  // Once it is gone, the error again, the hint, and the chooser at home;
  // a click on the hint offers it again.
  {
    FakePlatform gone;
    gone.has_window = true;
    gone.program_folder = "D:\\Prog";
    gone.profile = "C:\\Users\\ana";
    gone.settings["last-folder"] = "E:\\Gone";
    Form1 again(&gone, &gone, &gone, &gone);
    again.Form_Initialize();
    EXPECT_EQ(texts::kNoFavorites, gone.label2);
    EXPECT_EQ(texts::kPickFolderHint, gone.label1);
    EXPECT_TRUE(again.State().label1.clickable());
    again.Do(again.State().label1.click);
    EXPECT_EQ(std::vector<std::string>(2, "C:\\Users\\ana"),
              gone.chooser_opened_at);
    EXPECT_EQ("E:\\Gone", gone.settings["last-folder"]);
  }
}

TEST_F(Form1Test, ACommandLineNeitherLeadsOnNorRemembers) {
  fake.favorites.clear();
  fake.settings["last-folder"] = "E:\\Old\\Fav";
  fake.AddFile("E:\\Old\\Fav\\a.url", "x\r\nhttp://a/");
  form.Form_Initialize();
  EXPECT_EQ(texts::kNoFavorites, fake.label2);
  EXPECT_EQ("", fake.label1);
  EXPECT_TRUE(fake.chooser_opened_at.empty());
  // A run of its own folder keeps nothing either.
  FakePlatform other;
  other.program_folder = "D:\\Prog";
  other.AddFile("F:\\Fav\\b.url", "x\r\nhttp://b/");
  Form1 run(&other, &other, &other, &other, {"F:\\Fav", "", RunOptions::Format::kPage});
  run.Form_Initialize();
  EXPECT_EQ("Found: 1 Link/s", other.label1);
  EXPECT_TRUE(other.settings.empty());
}

TEST_F(Form1Test, AnotherFolderChosenOrDroppedRunsAgain) {
  // No Favorites folder: the place looked in is named, and a click on the
  // error offers the chooser; the folder chosen gives the page the command
  // line's FOLDER would; a click on the page's place opens it.
  fake.favorites.clear();
  fake.favorites_place = "C:\\Users\\ana\\Favorites";
  fake.AddFile("E:\\Old\\Fav\\a.url", "x\r\nhttp://a/");
  form.Form_Initialize();
  EXPECT_EQ(std::string(texts::kNoFavorites) + " C:\\Users\\ana\\Favorites",
            fake.label2);
  EXPECT_TRUE(form.State().label2.clickable());
  fake.events.clear();
  form.Do(form.State().label2.click);  // the chooser gives nothing: nothing happens
  EXPECT_EQ(Events{"chooser"}, fake.events);
  fake.chosen_folder = "E:\\Old\\Fav";
  fake.events.clear();
  form.Do(form.State().label2.click);
  EXPECT_EQ("chooser", fake.events[0]);
  EXPECT_EQ("Found: 1 Link/s", fake.label1);
  EXPECT_EQ("FILE CREATED AT: D:\\Prog\\mylinks.html", fake.label2);
  EXPECT_EQ(PageStart() + "<b><li type=1><A HREF=\"http://a/\">a.url</A><BR>" +
                PageEnd(),
            Page());
  EXPECT_EQ(kExitWritten, form.exit_status());
  fake.events.clear();
  form.Do(form.State().label2.click);
  EXPECT_EQ(Events{"shell: (null)|D:\\Prog\\mylinks.html|(null)|"},
            fake.events);
  // A folder that is not there says so, and keeps the chooser at hand.
  form.RunFolder("E:\\Gone");
  EXPECT_EQ(std::string(texts::kNoFavorites) + " E:\\Gone", fake.label2);
  EXPECT_TRUE(form.State().label2.clickable());
}

TEST_F(Form1Test, WriteFailureKeepsOldPage) {
  // The file cannot be made, or its last (here its only) piece cannot be
  // written.
  for (int last : {0, 1}) {
    FakePlatform fake;
    Form1 form(&fake, &fake, &fake, &fake);
    fake.favorites = "C:\\Fav";
    fake.program_folder = "D:\\Prog";
    fake.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
    fake.files["D:\\Prog\\mylinks.html"] = "older page";
    fake.fail_writes = !last;
    fake.fail_writes_after = last ? 0 : -1;
    form.Form_Initialize();
    EXPECT_EQ(texts::kNotCreated, fake.label2);
    EXPECT_EQ("older page", fake.files["D:\\Prog\\mylinks.html"]);
    EXPECT_TRUE(form.failed());
    EXPECT_EQ(kExitFailed, form.exit_status());
  }
}

TEST_F(Form1Test, OutOfMemoryIsSaidNotAnAbort) {
  fake.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
  fake.AddFile("C:\\Fav\\sub\\b.url", "x\r\nhttp://b/");
  fake.files["D:\\Prog\\mylinks.html"] = "older page";
  fake.walk_threads = 3;
  fake.out_of_memory = true;
  form.Form_Initialize();
  EXPECT_EQ(texts::kNotCreated, fake.label2);
  EXPECT_EQ("older page", Page());
  EXPECT_EQ(kExitFailed, form.exit_status());
  EXPECT_EQ("problem: out of memory: nothing was written",
            fake.events[fake.events.size() - 3]);
}

TEST_F(Form1Test, OneOutcomeGivesTheLabelAndTheStatus) {
  // Each way a run ends, its last Label2 text and its exit status, both
  // from the run's one outcome.
  struct Case {
    const char* name;
    std::function<void(FakePlatform*)> set_up;
    std::string label2;
    ExitStatus status;
  } cases[] = {
      {"written", [](FakePlatform*) {},
       texts::kCreatedAt + std::string("C:\\Prog\\mylinks.html"),
       kExitWritten},
      {"not read",
       [](FakePlatform* f) { f->unreadable.insert("C:\\Fav\\a.url"); },
       "1 FILE" + std::string(texts::kNotRead) + texts::kCreatedAt +
           "C:\\Prog\\mylinks.html",
       kExitPartial},
      {"nothing found", [](FakePlatform* f) { f->files.clear(); },
       texts::kNoLinks, kExitFailed},
      {"no tree", [](FakePlatform* f) { f->favorites.clear(); },
       texts::kNoFavorites, kExitFailed},
      {"write failed", [](FakePlatform* f) { f->fail_writes = true; },
       texts::kNotCreated, kExitFailed},
      {"out of memory", [](FakePlatform* f) { f->out_of_memory = true; },
       texts::kNotCreated, kExitFailed},
  };
  for (const Case& c : cases) {
    FakePlatform f;
    f.favorites = "C:\\Fav";
    f.program_folder = "C:\\Prog";
    f.AddFolder("C:\\Prog");
    f.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
    f.AddFile("C:\\Fav\\b.url", "x\r\nhttp://b/");
    c.set_up(&f);
    Form1 form(&f, &f, &f, &f);
    form.Form_Initialize();
    EXPECT_EQ(c.label2, f.label2) << c.name;
    EXPECT_EQ(c.status, form.exit_status()) << c.name;
    // The user closes the window: the end asked for carries the status.
    f.events.clear();
    form.Form_Unload();
    EXPECT_EQ(std::vector<std::string>{"end: " + std::to_string(c.status)},
              f.events)
        << c.name;
  }
}

// A tree of one link, and the page's folder.
void OneLink(FakePlatform* f) {
  f->favorites = "C:\\Fav";
  f->program_folder = "C:\\Prog";
  f->AddFolder("C:\\Prog");
  f->AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
}

// The user does `act` to `form` when its events are next handled (in a
// run: the walk's first yield).
void AtNextEvents(FakePlatform* f, std::function<void()> act) {
  f->during_events = [f, act] {
    // Taken out first: clearing the hook ends this very closure.
    const std::function<void()> now = act;
    f->during_events = nullptr;
    now();
  };
}

TEST_F(Form1Test, ALabelWriteKeepsTheOutcome) {
  // A chosen folder that is not there after a written page: the old page
  // is no longer offered, and the failure stays whatever Label2 shows.
  fake.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
  form.Form_Initialize();
  ASSERT_EQ(kExitWritten, form.exit_status());
  ASSERT_TRUE(form.State().label2.clickable());
  form.RunFolder("C:\\Missing");
  EXPECT_EQ(kExitFailed, form.exit_status());
  EXPECT_EQ(Outcome::Kind::kNoTree, form.outcome().kind);
  EXPECT_EQ(texts::kNoFavorites + std::string(" C:\\Missing"), fake.label2);
  form.lblWWW_Click();  // nothing that writes Label2 changes the outcome
  EXPECT_EQ(kExitFailed, form.exit_status());
  fake.events.clear();
  form.Do(form.State().label2.click);  // the chooser, never the old page
  EXPECT_EQ(std::vector<std::string>{"chooser"}, fake.events);
  form.RunFolder("C:\\Fav");
  EXPECT_EQ(kExitWritten, form.exit_status());

}

TEST(Form1RunTest, AQuitDuringTheRunWritesNothing) {
  // Closed while the walk runs: nothing written, and the status says so.
  FakePlatform f;
  OneLink(&f);
  Form1 closing(&f, &f, &f, &f);
  AtNextEvents(&f, [&closing] { closing.Form_Unload(); });
  closing.Form_Initialize();
  EXPECT_EQ(0u, f.files.count("C:\\Prog\\mylinks.html"));
  EXPECT_EQ(Outcome::Kind::kCancelled, closing.outcome().kind);
  EXPECT_EQ(kExitFailed, closing.exit_status());
  EXPECT_NE(std::find(f.events.begin(), f.events.end(), "end: 1"),
            f.events.end());

}

TEST(Form1RunTest, AStopKeepsTheOldPageAndTheWindow) {
  // Stopped while it runs (Escape): the old page kept, the window stays,
  // and the next run goes on as ever.
  FakePlatform g;
  OneLink(&g);
  g.AddFile("C:\\Prog\\mylinks.html", "old");
  Form1 stopping(&g, &g, &g, &g);
  stopping.CancelRun();  // no run yet: nothing to stop
  AtNextEvents(&g, [&stopping] { stopping.CancelRun(); });
  stopping.Form_Initialize();
  EXPECT_EQ("old", g.files["C:\\Prog\\mylinks.html"]);
  EXPECT_EQ(Outcome::Kind::kCancelled, stopping.outcome().kind);
  EXPECT_EQ(kExitFailed, stopping.exit_status());
  // A stop is no error: said as a stop, the old page named and opened.
  EXPECT_EQ(std::string(texts::kStoppedNothingWritten) + texts::kOldPageKept +
                "C:\\Prog\\mylinks.html",
            g.label2);
  EXPECT_EQ(texts::kCancelled, g.label1);
  EXPECT_EQ(std::find(g.events.begin(), g.events.end(), "end: 1"),
            g.events.end());
  EXPECT_TRUE(stopping.HasPage());
  g.events.clear();
  stopping.Do(stopping.State().label2.click);
  EXPECT_EQ(std::vector<std::string>{
                "shell: (null)|C:\\Prog\\mylinks.html|(null)|"},
            g.events);
  stopping.RunFolder("C:\\Fav");
  EXPECT_EQ(kExitWritten, stopping.exit_status());
  EXPECT_NE("old", g.files["C:\\Prog\\mylinks.html"]);
  // Stopped again, with a folder it cannot read: the page written before
  // stays the one to open, and a part of the list is not said.
  g.unlistable.insert("C:\\Fav\\locked");
  g.AddFolder("C:\\Fav\\locked");
  AtNextEvents(&g, [&stopping] { stopping.CancelRun(); });
  stopping.RunFolder("C:\\Fav");
  EXPECT_EQ(Outcome::Kind::kCancelled, stopping.outcome().kind);
  EXPECT_TRUE(stopping.HasPage());
  EXPECT_FALSE(stopping.HasNotRead());
  EXPECT_EQ(0u, g.label2.find(texts::kStoppedNothingWritten));
  // With no page before, nothing more is said.
  FakePlatform h;
  OneLink(&h);
  Form1 first(&h, &h, &h, &h);
  AtNextEvents(&h, [&first] { first.CancelRun(); });
  first.Form_Initialize();
  EXPECT_EQ(texts::kStoppedNothingWritten, h.label2);
  EXPECT_FALSE(first.HasPage());
  EXPECT_FALSE(first.State().label2.clickable());
}

TEST_F(Form1Test, AWindowNamesTheFolderItRead) {
  // In Label2's details, before what could not be read; a command line
  // has its lines on standard error instead.
  fake.has_window = true;
  fake.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
  form.Form_Initialize();
  EXPECT_EQ("D:\\Prog\\mylinks.html\n\nFolder read: C:\\Fav",
            fake.state.label2.tooltip);
  fake.AddFile("C:\\Other\\b.url", "x\r\nhttp://b/");
  fake.AddFile("C:\\Other\\c.url", "x\r\nhttp://c/");
  fake.unreadable.insert("C:\\Other\\c.url");
  form.RunFolder("C:\\Other");
  EXPECT_EQ(std::string("D:\\Prog\\mylinks.html\n\n"
                        "Folder read: C:\\Other\n\nNOT READ:\n"
                        "C:\\Other\\c.url: Permission denied\n") +
                texts::kClickForList,
            fake.state.label2.tooltip);
  EXPECT_EQ("NOT READ: C:\\Other", form.NotReadTitle());
  // A name that would break a line or a title shows blanked.
  fake.AddFile("C:\\Two\nLines\\d.url", "x\r\nhttp://d/");
  fake.unreadable.insert("C:\\Two\nLines\\d.url");
  form.RunFolder("C:\\Two\nLines");
  EXPECT_EQ("NOT READ: C:\\Two Lines", form.NotReadTitle());
  EXPECT_NE(std::string::npos,
            fake.state.label2.tooltip.find("Folder read: C:\\Two Lines\n"));
}

TEST_F(Form1Test, AnEmptyFavoritesFolderIsNoDeadEnd) {
  // A window whose Favorites folder holds no link: the folder named, the
  // hint, and the chooser once by itself; with a folder read before, that
  // folder instead. A command line says only that nothing was found.
  struct {
    bool window;
    std::string last;
    std::string label2, label1;
    bool chooser;
    bool walked_last;
  } cases[] = {
      {true, "", std::string(texts::kNoLinks) + " C:\\Fav",
       texts::kPickFolderHint, true, false},
      {true, "C:\\Old", "FILE CREATED AT: D:\\Prog\\mylinks.html",
       "Found: 1 Link/s", false, true},
      {false, "C:\\Old", texts::kNoLinks, "Found: 0 Link/s", false, false},
  };
  // A window given a folder that holds no link says so and stays there.
  {
    FakePlatform f;
    f.has_window = true;
    f.program_folder = "D:\\Prog";
    f.AddFolder("D:\\Prog");
    f.AddFolder("C:\\Given");
    f.AddFile("C:\\Old\\o.url", "x\r\nhttp://o/");
    f.settings["last-folder"] = "C:\\Old";
    Form1 given(&f, &f, &f, &f, {"C:\\Given", "", RunOptions::Format::kPage});
    given.Form_Initialize();
    EXPECT_EQ(std::string(texts::kNoLinks) + " C:\\Given", f.label2);
    EXPECT_EQ(0, std::count(f.events.begin(), f.events.end(), "chooser"));
    EXPECT_EQ(0u, f.files.count("D:\\Prog\\mylinks.html"));
  }
  for (const auto& c : cases) {
    FakePlatform f;
    f.favorites = "C:\\Fav";
    f.program_folder = "D:\\Prog";
    f.AddFolder("D:\\Prog");
    f.AddFolder("C:\\Fav");
    f.AddFile("C:\\Old\\o.url", "x\r\nhttp://o/");
    f.has_window = c.window;
    if (!c.last.empty()) f.settings["last-folder"] = c.last;
    Form1 run(&f, &f, &f, &f);
    run.Form_Initialize();
    EXPECT_EQ(c.label2, f.label2) << c.window << c.last;
    EXPECT_EQ(c.label1, f.label1) << c.window << c.last;
    EXPECT_EQ(c.chooser, std::count(f.events.begin(), f.events.end(),
                                    "chooser") == 1)
        << c.window << c.last;
    EXPECT_EQ(c.walked_last, f.files.count("D:\\Prog\\mylinks.html") == 1);
    // The empty folder is never remembered over the one that had links.
    if (!c.last.empty()) {
      EXPECT_EQ(c.last, f.settings["last-folder"]);
    }
    if (!c.walked_last && c.window) {
      EXPECT_TRUE(run.State().label1.clickable());
      EXPECT_TRUE(run.State().label2.clickable());
    }
  }
}

TEST_F(Form1Test, ProgramFolderAtADriveRoot) {
  fake.program_folder = "D:\\";
  fake.AddFile("C:\\Fav\\a.url", "x\r\nhttp://a/");
  form.Form_Initialize();
  EXPECT_EQ("FILE CREATED AT: D:\\mylinks.html", fake.label2);
  EXPECT_EQ(1u, fake.files.count("D:\\mylinks.html"));
}

TEST_F(Form1Test, UnreadableFilesAreSaidShortOnesKeepTheirItem) {
  fake.AddFile("C:\\Fav\\a.url", "only one line\r\n");
  fake.AddFile("C:\\Fav\\b.url", "x\r\nhttp://b/");
  fake.AddFile("C:\\Fav\\c.url", "x\r\nhttp://c/");
  fake.unreadable.insert("C:\\Fav\\c.url");
  form.Form_Initialize();
  EXPECT_EQ("Found: 2 Link/s", fake.label1);
  EXPECT_EQ(PageStart() + "<b><li type=1><A HREF=\"\">a.url</A><BR>" +
                "<b><li type=1><A HREF=\"http://b/\">b.url</A><BR>" + PageEnd(),
            Page());
  // Said in the window, its details and on the command line; the run is
  // partial.
  EXPECT_EQ("1 FILE NOT READ !!! FILE CREATED AT: D:\\Prog\\mylinks.html",
            fake.label2);
  EXPECT_EQ("D:\\Prog\\mylinks.html\n\nNOT READ:\nC:\\Fav\\c.url: Permission denied",
            fake.state.label2.tooltip);
  EXPECT_NE(std::find(fake.events.begin(), fake.events.end(),
                      "problem: cannot read 'C:\\Fav\\c.url': "
                      "Permission denied"),
            fake.events.end());
  EXPECT_FALSE(form.failed());
  EXPECT_EQ(kExitPartial, form.exit_status());
}

TEST_F(Form1Test, FilesThatVanishOrChangeAfterTheWalk) {
  // The walk reads each file's first block once; the page lists what it
  // read. A file whose address lies past that block is read again for the
  // page, and then gives what it holds by then.
  fake.head_size = 16;
  fake.AddFile("C:\\Fav\\gone.url", "x\r\nhttp://gone/");
  fake.AddFile("C:\\Fav\\changed.url", "x\r\nhttp://old/");
  fake.AddFile("C:\\Fav\\long.url", "[InternetShortcut]\r\nURL=http://old/");
  fake.AddFile("C:\\Fav\\long-gone.url", "[InternetShortcut]\r\nURL=http://g/");
  form.strFavoritos = "C:\\Fav";
  form.subBuscarFavoritos();
  fake.files.erase("C:\\Fav\\gone.url");
  fake.files.erase("C:\\Fav\\long-gone.url");
  fake.files["C:\\Fav\\changed.url"] = "x\r\nhttp://new/";
  fake.files["C:\\Fav\\long.url"] = "[InternetShortcut]\r\nURL=http://new/";
  form.subCrearHtml();
  EXPECT_EQ("Found: 4 Link/s", fake.label1);
  EXPECT_EQ(PageStart() +
                "<b><li type=1><A HREF=\"http://old/\">changed.url</A><BR>"
                "<b><li type=1><A HREF=\"http://gone/\">gone.url</A><BR>"
                "<b><li type=1><A HREF=\"http://new/\">long.url</A><BR>" +
                PageEnd(),
            Page());
  // A file that had to be read again and was gone by then is no link, and
  // is said.
  EXPECT_EQ("D:\\Prog\\mylinks.html\n\nNOT READ:\n"
            "C:\\Fav\\long-gone.url: it is gone",
            form.State().label2.tooltip);
  EXPECT_EQ(kExitPartial, form.exit_status());
  EXPECT_EQ(0u, fake.files.count("C:\\Fav\\gone.url"));  // not re-created
}

TEST_F(Form1Test, ManyNotReadAreAllSaidTheWindowShowsTheFirst) {
  for (int i = 0; i < 45; ++i) {
    const std::string path = "C:\\Fav\\x" + std::to_string(100 + i) + ".url";
    fake.AddFile(path, "x\r\nhttp://x/");
    fake.unreadable.insert(path);
  }
  fake.AddFile("C:\\Fav\\ok.url", "x\r\nhttp://ok/");
  form.Form_Initialize();
  size_t said = 0;
  for (const std::string& e : fake.events) said += e.compare(0, 21, "problem: cannot read ") == 0;
  EXPECT_EQ(45u, said);
  EXPECT_EQ("45 FILES NOT READ !!! FILE CREATED AT: D:\\Prog\\mylinks.html",
            fake.label2);
  // The tooltip holds the first ten; the whole list is at hand.
  const std::string tip = fake.state.label2.tooltip;
  EXPECT_EQ(13, std::count(tip.begin(), tip.end(), '\n'));
  EXPECT_EQ(tip.size() - 16, tip.find("\n... and 35 more"));
  const std::string list = form.NotReadList();
  EXPECT_EQ(45, std::count(list.begin(), list.end(), '\n'));
  EXPECT_EQ(0u, list.find("C:\\Fav\\x100.url: Permission denied\n"));
  EXPECT_TRUE(form.HasNotRead());
  EXPECT_TRUE(form.State().label2.clickable());
}

TEST_F(Form1Test, AnAddressCutIsSaidAsCutNotAsNotRead) {
  // Its link is on the page: counted apart from what was not read.
  fake.head_size = 16;
  fake.AddFile("C:\\Fav\\long.url",
               "x\r\nhttp://l/" + std::string(kMaxAddress, 'l'));
  fake.AddFile("C:\\Fav\\locked.url", "x\r\nhttp://x/");
  fake.unreadable.insert("C:\\Fav\\locked.url");
  form.Form_Initialize();
  EXPECT_EQ("1 FILE NOT READ, 1 ADDRESS CUT !!! FILE CREATED AT: "
            "D:\\Prog\\mylinks.html",
            fake.label2);
  EXPECT_NE(std::find(fake.events.begin(), fake.events.end(),
                      "problem: 'C:\\Fav\\long.url': its address is longer than " +
                          std::to_string(kMaxAddress) + " bytes: cut there"),
            fake.events.end());
  EXPECT_NE(std::string::npos, Page().find("HREF=\"http://l/lll"));
  // Alone, as alone; and its words open the list.
  fake.unreadable.clear();
  fake.events.clear();
  form.RunFolder("C:\\Fav");
  EXPECT_EQ("1 ADDRESS CUT !!! FILE CREATED AT: D:\\Prog\\mylinks.html",
            fake.label2);
  EXPECT_EQ(Command::kNotRead, form.State().label2.lead_click);
  EXPECT_EQ(kExitPartial, form.exit_status());
}

TEST_F(Form1Test, FoldersThatCannotBeListedAreSaid) {
  fake.AddFile("C:\\Fav\\locked\\a.url", "x\r\nhttp://a/");
  fake.AddFile("C:\\Fav\\locked\\deeper\\b.url", "x\r\nhttp://b/");
  fake.AddFile("C:\\Fav\\open\\c.url", "x\r\nhttp://c/");
  fake.unlistable.insert("C:\\Fav\\locked");
  form.Form_Initialize();
  EXPECT_EQ("Found: 1 Link/s", fake.label1);
  EXPECT_EQ("1 FOLDER NOT READ !!! FILE CREATED AT: D:\\Prog\\mylinks.html",
            fake.label2);
  EXPECT_EQ(
      "D:\\Prog\\mylinks.html\n\nNOT READ:\n"
      "C:\\Fav\\locked: Permission denied; nothing below it was read",
      fake.state.label2.tooltip);
  EXPECT_EQ(kExitPartial, form.exit_status());
}

TEST_F(Form1Test, FavoritesWithTrailingSeparatorLosesNoCharacter) {
  fake.favorites = "C:\\";
  fake.AddFile("C:\\Links\\a.url", "x\r\nhttp://a/");
  form.Form_Initialize();
  EXPECT_NE(std::string::npos, Page().find("\">Links\\a.url</A>"));
}

TEST_F(Form1Test, HostileNamesAndLinesCannotInjectMarkup) {
  fake.AddFile("C:\\Fav\\<script>alert(1)<\\script>.url",
               "x\r\nURL=http://a/\"onmouseover=\"alert(2)");
  form.Form_Initialize();
  const std::string page = Page();
  EXPECT_EQ(std::string::npos, page.find("<script>"));
  EXPECT_EQ(std::string::npos, page.find("\"onmouseover"));
  EXPECT_NE(std::string::npos,
            page.find("HREF=\"http://a/&quot;onmouseover=&quot;alert(2)\">"
                      "&lt;script&gt;alert(1)&lt;\\script&gt;.url</A>"));
}

TEST_F(Form1Test, AboutBoxAndContactLinks) {
  form.mnuAutor_Click();
  form.lblMailto_Click();
  form.lblWWW_Click();
  form.mnuExit_Click();
  Events want = {
      std::string("box: DEZIVOZ|DEZIVOZ V.1.0\r\n") + texts::kAboutCredit +
          "\r\n" + texts::kAboutPlace + "\r\nVISIT: " + texts::kMakerWeb +
          "\r\n" + texts::kAboutDownload,
      std::string("shell: (null)|mailto:") + texts::kMakerEmail +
          "|(null)|",
      std::string("shell: Open|") + texts::kMakerWeb + "||",
      "end: 0",
  };
  EXPECT_EQ(want, fake.events);
}

TEST_F(Form1OptionsTest, AnotherTreeGivesThePageItsFavoritesWouldGive) {
  Run({"/mnt/win/Fav", "", RunOptions::Format::kPage});
  const std::string page = fake.files["/opt/prog/mylinks.html"];
  fake.files.erase("/opt/prog/mylinks.html");
  fake.favorites = "/mnt/win/Fav";
  fake.events.clear();
  Run({});
  EXPECT_EQ(page, fake.files["/opt/prog/mylinks.html"]);
  EXPECT_NE(std::string::npos, page.find(">Sub/a.url</A>"));
  EXPECT_EQ("Found: 2 Link/s", fake.label1);
  EXPECT_TRUE(Problems().empty());
}

TEST_F(Form1OptionsTest, RefusedRunsWalkAndWriteNothing) {
  struct Case {
    RunOptions options;
    std::string label2, problem;
  } cases[] = {
      {{"/mnt/none", "", {}}, texts::kNoFavorites + std::string(" /mnt/none"),
       "no folder to read at '/mnt/none'"},
      {{"/tmp/notes.txt", "", {}},
       texts::kNoFavorites + std::string(" /tmp/notes.txt"),
       "no folder to read at '/tmp/notes.txt': not a folder"},
      {{"/mnt/win/Fav", "/mnt/win/Fav/Sub/page.html", {}}, texts::kNotCreated,
       "will not write '/mnt/win/Fav/Sub/page.html' inside '/mnt/win/Fav': "
       "the folder being read is never written to"},
      {{"/mnt/win", "", {}}, texts::kNotCreated, ""},  // the program is inside
  };
  fake.program_folder = "/mnt/win/prog";
  fake.AddFolder("/mnt/win/prog");
  cases[3].problem =
      "will not write '/mnt/win/prog/mylinks.html' inside '/mnt/win': the "
      "folder being read is never written to; name another file with -o";
  for (const Case& c : cases) {
    fake.events.clear();
    fake.find_calls = 0;
    const auto before = fake.files;
    Run(c.options);
    EXPECT_EQ(c.label2, fake.label2) << c.problem;
    EXPECT_EQ(std::vector<std::string>{c.problem}, Problems());
    EXPECT_EQ(0, fake.find_calls) << c.problem;
    EXPECT_EQ(before, fake.files) << c.problem;
    EXPECT_TRUE(failed) << c.problem;
  }
}

TEST_F(Form1OptionsTest, NoPageIntoAFolderTheWalkWentThrough) {
  // Folders only the walk can tell are in the tree: one reached through a
  // link, and standard output redirected into a file of the tree. The walk
  // runs; nothing is written.
  fake.AddFolder("/srv/shared");
  fake.AddFolderLink("/mnt/win/Fav/shared", "/srv/shared");
  fake.standard_output_folder = "/mnt/win/Fav/Sub";
  for (const std::string& output : {std::string("/srv/shared/page.html"),
                                    std::string("-"),
                                    std::string("/dev/stdout")}) {
    fake.events.clear();
    const auto before = fake.files;
    RunOptions options{"/mnt/win/Fav", output, {}};
    options.follow_links = true;  // a link out of the tree is not followed
    Run(options);
    EXPECT_EQ(texts::kNotCreated, fake.label2) << output;
    // Standard output's file lies inside the tree; the page named lies in
    // a folder a link in it leads to.
    EXPECT_EQ(std::vector<std::string>{
                  output != "/srv/shared/page.html"
                      ? "will not write standard output inside '/mnt/win/Fav': "
                        "the folder being read is never written to"
                      : "will not write '" + output +
                            "': its folder is read by this run, reached from "
                            "'/mnt/win/Fav' through a link or a mount, and a "
                            "folder being read is never written to"},
              Problems());
    EXPECT_EQ(before, fake.files) << output;
    EXPECT_TRUE(failed) << output;
  }
  // Standard output elsewhere is written.
  fake.standard_output_folder = "/tmp";
  Run({"/mnt/win/Fav", "-", {}});
  EXPECT_FALSE(failed);
}

TEST_F(Form1OptionsTest, StandardOutputByAnyNameIsNoPageToOpen) {
  // -o /dev/stdout, as the front end resolved it: named standard output,
  // and File > Open Page has nothing to open.
  RunOptions options{"/mnt/win/Fav", "/dev/stdout", {}};
  options.output_descriptor = kStandardOutputDescriptor;
  Form1 form(&fake, &fake, &fake, &fake, options);
  form.Form_Initialize();
  EXPECT_EQ(std::string(texts::kCreatedAt) + texts::kStandardOutput,
            fake.label2);
  EXPECT_FALSE(form.HasPage());
  // A file by its path is the page to open.
  options.output = "/tmp/p.html";
  options.output_descriptor = -1;
  Form1 file(&fake, &fake, &fake, &fake, options);
  file.Form_Initialize();
  EXPECT_EQ(std::string(texts::kCreatedAt) + "/tmp/p.html", fake.label2);
  EXPECT_TRUE(file.HasPage());
}

TEST_F(Form1OptionsTest, OutputAndPlace) {
  fake.AddFolder("/srv/out");
  fake.AddFolderLink("/mnt/win/Fav/Linked", "/srv/out");
  struct Case {
    RunOptions options;
    std::string page_folder, written;
  } cases[] = {
      {{"", "/srv/out/links.html", {}}, "", "/srv/out/links.html"},
      {{}, "/home/u", "/home/u/mylinks.html"},  // an installed copy
      {{"", "", RunOptions::Format::kNetscape}, "", "/opt/prog/bookmarks.html"},
      {{"", "", RunOptions::Format::kNetscape}, "/home/u",
       "/home/u/bookmarks.html"},
  };
  for (const Case& c : cases) {
    fake.files.erase(c.written);
    fake.page_folder = c.page_folder;
    Run(c.options);
    EXPECT_EQ(texts::kCreatedAt + c.written, fake.label2);
    EXPECT_EQ(1u, fake.files.count(c.written)) << c.written;
    EXPECT_FALSE(failed);
  }
  EXPECT_EQ(0u, fake.files.count("/opt/prog/mylinks.html"));
  EXPECT_TRUE(Problems().empty());
}

TEST_F(Form1OptionsTest, OutputThatCannotBeWrittenIsTold) {
  fake.fail_writes = true;
  Run({"", "/srv/none/x.html", {}});
  EXPECT_EQ(texts::kNotCreated, fake.label2);
  EXPECT_EQ(std::vector<std::string>{"cannot write '/srv/none/x.html': No space left on device"},
            Problems());
  EXPECT_TRUE(failed);
}

}  // namespace
