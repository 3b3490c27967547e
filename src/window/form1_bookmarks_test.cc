// The bookmark file a run writes: folders, the bar, dates, icons, favicons.

#include "window/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "favorites/carpeta_especial.h"
#include "page/crear_html.h"
#include "page/image_testing.h"
#include "page/shortcut_details.h"
#include "page/user_order.h"
#include "window/fake_shell.h"
#include "shortcut/shell_item_testing.h"
#include "window/texts.h"
#include "window/form1_testing.h"

namespace {

TEST_F(Form1OptionsTest, BookmarkFileFromTheTree) {
  fake.modified["/mnt/win/Fav/b.url"] = 1700000000;
  fake.head_size = 8;  // addresses read again past the first block
  Run({"/mnt/win/Fav", "/tmp/b.html", RunOptions::Format::kNetscape});
  const std::string file = fake.files["/tmp/b.html"];
  EXPECT_NE(std::string::npos,
            file.find("<DL><p>\n"
                      "    <DT><A HREF=\"http://b/\" ADD_DATE=\"1700000000\" "
                      "LAST_MODIFIED=\"1700000000\">b</A>\n"
                      "    <DT><H3>Sub</H3>\n"
                      "    <DL><p>\n"
                      "        <DT><A HREF=\"http://a/\">a</A>\n"
                      "    </DL><p>\n"
                      "</DL><p>\n"))
      << file;
}

// The order a profile's registry gives the bookmark file: each folder's
// Order value under MenuOrder\Favorites, the Favorites bar's name.

class BookmarkFileTest : public Form1OptionsTest {
 protected:
  void SetUp() override {
    const std::string f = "/mnt/win/Fav";
    // No address: said, and no link. An icon inside the tree is taken in,
    // one outside is not; a remote one is named.
    fake.AddFile(f + "/icon-only.url",
                 "[InternetShortcut]\r\nIconFile=http://x/favicon.ico\r\n");
    fake.AddFile(f + "/binary.lnk", std::string("L\0\0\0\x01\x14\x02", 7));
    fake.AddFile(f + "/icons/site.ico", test_images::kIco);
    fake.AddFile("/mnt/win/outside.ico", test_images::kIco + "secret");
    fake.AddFile(f + "/Links/in.url",
                 "[InternetShortcut]\r\nURL=http://in/\r\n"
                 "IconFile=C:\\Users\\ana\\Favorites\\icons\\site.ico\r\n"
                 "Modified=50250A047FE9C601B2\r\n");
    fake.AddFile(f + "/out.url",
                 "[InternetShortcut]\r\nURL=http://out/\r\n"
                 "IconFile=..\\outside.ico\r\n");
    fake.AddFile(f + "/remote.url",
                 "[InternetShortcut]\r\nURL=https://r/\r\n"
                 "IconFile=https://r/favicon.ico\r\n");
    fake.AddFolder(f + "/Empty");
    // The Favorites bar's desktop.ini, as a localized Windows writes it.
    const std::string bar_ini =
        "[.ShellClassInfo]\r\nLocalizedResourceName="
        "@%SystemRoot%\\system32\\shell32.dll,-21810\r\n";
    fake.AddFile(f + "/Ссылки/desktop.ini", bar_ini);
    fake.AddFile(f + "/Ссылки/s.url", "x\r\nURL=http://s/\r\n");
    fake.modified[f + "/Empty"] = 1600000000;
    // A folder named Links below the top is no bar, even with the bar's
    // desktop.ini; an empty folder after the last link is kept.
    fake.AddFile(f + "/Deep/Links/n.url", "x\r\nURL=http://n/\r\n");
    fake.AddFile(f + "/Deep/Links/desktop.ini", bar_ini);
    fake.AddFolder(f + "/\u2605 last");
    // Icons that lead out of the tree: a link beside the shortcut, and a
    // Windows path through a linked folder. Neither is embedded.
    fake.AddFile("/mnt/win/outside.png", test_images::kPng + "secret");
    fake.AddFolderLink(f + "/evil.png", "/mnt/win/outside.png");
    fake.AddFile("/mnt/win/outsub/abs.ico", test_images::kIco + "secret");
    fake.AddFolderLink(f + "/sub", "/mnt/win/outsub");
    fake.AddFile(f + "/evil.url",
                 "[InternetShortcut]\r\nURL=http://evil/\r\n"
                 "IconFile=evil.png\r\n");
    fake.AddFile(f + "/abs.url",
                 "[InternetShortcut]\r\nURL=http://abs/\r\n"
                 "IconFile=C:\\Users\\x\\Favorites\\sub\\abs.ico\r\n");
    // A remote icon in the code page, with its Unicode form: UTF-8, %XX.
    fake.AddFile(f + "/cyr.url",
                 "[InternetShortcut]\r\nURL=http://cyr/\r\nIconFile=http://"
                 "\xF2\xE5\xEF\xEB\xEE\xF0\xE0\xF1\xF7\xE5\xF2.\xF0\xF4/f.ico\r\n"
                 "[InternetShortcut.W]\r\nURL=http://cyr/\r\nIconFile=http://"
                 "+BEIENQQ/BDsEPgRABDAEQQRHBDUEQg-.+BEAERA-/f.ico\r\n");
    // A title with a terminal's escape; a Modified= no date can hold.
    fake.AddFile(f + "/ctl\x1B[2K\n.url", "x\r\nhttp://ctl/\r\n");
    fake.AddFile(f + "/late.url",
                 "[InternetShortcut]\r\nURL=http://late/\r\n"
                 "Modified=0000000000000080\r\n");
    fake.modified[f + "/late.url"] = 1500000000;
    Form1 form(&fake, &fake, &fake, &fake,
               {f, "/tmp/b.html", RunOptions::Format::kNetscape});
    form.Form_Initialize();
    status = form.exit_status();
    file = fake.files["/tmp/b.html"];
  }
  // True, or a failure naming `text`, when the file holds `text`.
  void Has(const std::string& text) {
    EXPECT_NE(std::string::npos, file.find(text)) << text;
  }
  std::string file;
  ExitStatus status = kExitFailed;
};

TEST_F(BookmarkFileTest, FoldersTheBarAndEmptyOnes) {
  Has("<DT><H3 ADD_DATE=\"1600000000\" LAST_MODIFIED=\"1600000000\">Empty"
      "</H3>\n    <DL><p>\n    </DL><p>\n");
  Has("<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Links</H3>");
  Has("<DT><H3>Deep</H3>\n    <DL><p>\n        <DT><H3>Links</H3>");
  Has("    <DT><H3>\u2605 last</H3>\n    <DL><p>\n    </DL><p>\n</DL><p>\n");
  Has("<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Ссылки</H3>");
}

TEST_F(BookmarkFileTest, DatesAndIconsAsTheFilesSayThem) {
  Has("<DT><A HREF=\"http://in/\" ADD_DATE=\"1160163516\" "
      "LAST_MODIFIED=\"1160163516\" "
      "ICON=\"data:image/x-icon;base64," + std::string(test_images::kIcoBase64) +
      "\">in</A>");
  Has("<DT><A HREF=\"https://r/\" ICON_URI=\"https://r/favicon.ico\">"
      "remote</A>");
  // A host outside ASCII in its A-label form.
  Has("<DT><A HREF=\"http://cyr/\" "
      "ICON_URI=\"http://xn--80ajbwpejjci7c.xn--p1ai/f.ico\">cyr</A>");
  Has("<DT><A HREF=\"http://late/\" ADD_DATE=\"1500000000\" "
      "LAST_MODIFIED=\"1500000000\">late</A>");
}

TEST_F(BookmarkFileTest, NoIconFromOutsideTheTree) {
  Has("<DT><A HREF=\"http://out/\">out</A>");
  Has("<DT><A HREF=\"http://evil/\">evil</A>");
  Has("<DT><A HREF=\"http://abs/\">abs</A>");
}

TEST_F(BookmarkFileTest, WhatHoldsNoAddressIsSaidAndLeftOut) {
  Has("<DT><A HREF=\"http://ctl/\">ctl [2K </A>");
  EXPECT_EQ(std::string::npos, file.find("icon-only"));
  EXPECT_EQ(std::string::npos, file.find("binary"));
  EXPECT_EQ(std::string::npos, file.find("HREF=\"\""));
  EXPECT_EQ((std::vector<std::string>{
                "cannot read '/mnt/win/Fav/binary.lnk': it holds no address",
                "cannot read '/mnt/win/Fav/evil.png': a link out of the "
                "folder, not followed",
                "cannot read '/mnt/win/Fav/icon-only.url': it holds no "
                "address",
                // Any file in the tree is listed; this one is no shortcut.
                "cannot read '/mnt/win/Fav/icons/site.ico': it holds no "
                "address",
                "cannot read '/mnt/win/Fav/sub': a link out of the folder, "
                "not followed"}),
            Problems());
  EXPECT_EQ(kExitPartial, status);
}


TEST_F(Form1OptionsTest, FaviconsKeptWithTheShortcutsAndTheirOwnersDates) {
  const std::string f = "/mnt/win/Fav/Kept";
  const std::string png = test_images::kPng;
  fake.AddFile(f + "/icons/site.ico", test_images::kIco);
  // Its stream wins over the icon file it names; made before its last
  // change: added when made.
  fake.AddFile(f + "/a.url",
               "[InternetShortcut]\r\nURL=http://a/\r\nIconFile=icons\\site.ico\r\n");
  fake.favicons[f + "/a.url"] = png;
  fake.created[f + "/a.url"] = 1000000000;
  fake.modified[f + "/a.url"] = 1100000000;
  // A copy: made after its last change, which is the owner's date.
  fake.AddFile(f + "/b.url", "[InternetShortcut]\r\nURL=http://b/\r\n");
  fake.created[f + "/b.url"] = 1300000000;
  fake.modified[f + "/b.url"] = 1200000000;
  // A stream that is no image, and an empty one: no icon, the remote one
  // named; the icon file then.
  fake.AddFile(f + "/c.url",
               "[InternetShortcut]\r\nURL=http://c/\r\nIconFile=https://c/f.ico\r\n");
  fake.favicons[f + "/c.url"] = "<html>";
  fake.AddFile(f + "/d.url",
               "[InternetShortcut]\r\nURL=http://d/\r\nIconFile=icons\\site.ico\r\n");
  fake.favicons[f + "/d.url"] = "";
  // Too large, or unreadable: the link is written without it, and that is
  // said.
  fake.AddFile(f + "/e.url", "[InternetShortcut]\r\nURL=http://e/\r\n");
  fake.favicons[f + "/e.url"] = png + std::string(kFaviconLimit, 'x');
  fake.AddFile(f + "/g.url", "[InternetShortcut]\r\nURL=http://g/\r\n");
  fake.favicons[f + "/g.url"] = png;
  fake.favicon_errors[f + "/g.url"] = "Input/output error";
  // Each favicon kept in turn until one is an image (an SVG another
  // program put first); one cut short is none: the icon file then.
  fake.AddFile(f + "/h.url", "[InternetShortcut]\r\nURL=http://h/\r\n");
  fake.favicons[f + "/h.url"] = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
  fake.more_favicons[f + "/h.url"] = {"", png};
  fake.AddFile(f + "/i.url",
               "[InternetShortcut]\r\nURL=http://i/\r\nIconFile=icons\\site.ico\r\n");
  fake.favicons[f + "/i.url"] = std::string("\0\0\1\0", 4);
  fake.AddFile(f + "/j.url", "[InternetShortcut]\r\nURL=http://j/\r\n");
  fake.favicons[f + "/j.url"] = png.substr(0, 8);
  // A file time no Windows time can hold is no time.
  fake.AddFile(f + "/k.url", "[InternetShortcut]\r\nURL=http://k/\r\n");
  fake.created[f + "/k.url"] = 1000000000;
  fake.modified[f + "/k.url"] = INT64_MAX;
  fake.created[f] = 900000000;
  fake.modified[f] = 950000000;

  // A page reads no stream.
  Run({f, "/tmp/p.html", RunOptions::Format::kPage});
  EXPECT_EQ(0, fake.favicon_reads);
  EXPECT_TRUE(Problems().empty());

  Run({"/mnt/win/Fav", "/tmp/k.html", RunOptions::Format::kNetscape});
  const std::string file = fake.files["/tmp/k.html"];
  for (const std::string& text : std::vector<std::string>{
           "<DT><H3 ADD_DATE=\"900000000\" LAST_MODIFIED=\"950000000\">Kept</H3>",
           "<DT><A HREF=\"http://a/\" ADD_DATE=\"1000000000\" "
           "LAST_MODIFIED=\"1100000000\" "
           "ICON=\"data:image/png;base64," + std::string(test_images::kPngBase64) +
               "\">a</A>",
           "<DT><A HREF=\"http://b/\" ADD_DATE=\"1200000000\" "
           "LAST_MODIFIED=\"1200000000\">b</A>",
           "<DT><A HREF=\"http://c/\" ICON_URI=\"https://c/f.ico\">c</A>",
           "<DT><A HREF=\"http://d/\" "
           "ICON=\"data:image/x-icon;base64," + std::string(test_images::kIcoBase64) +
               "\">d</A>",
           "<DT><A HREF=\"http://e/\">e</A>",
           "<DT><A HREF=\"http://g/\">g</A>",
           "<DT><A HREF=\"http://h/\" ICON=\"data:image/png;base64," +
               std::string(test_images::kPngBase64) + "\">h</A>",
           "<DT><A HREF=\"http://i/\" ICON=\"data:image/x-icon;base64," +
               std::string(test_images::kIcoBase64) + "\">i</A>",
           "<DT><A HREF=\"http://j/\">j</A>",
           "<DT><A HREF=\"http://k/\" ADD_DATE=\"1000000000\">k</A>"})
    EXPECT_NE(std::string::npos, file.find(text)) << text;
  EXPECT_EQ((std::vector<std::string>{
                "cannot read '" + f + "/e.url': its favicon is larger than "
                "256 KiB: the link is written without it",
                "cannot read '" + f + "/g.url': its favicon could not be read "
                "(Input/output error): the link is written without it",
                "cannot read '/mnt/win/Fav/Kept/icons/site.ico': it holds no "
                "address"}),
            Problems());
  EXPECT_EQ(kExitPartial, status);
}

}  // namespace

namespace {

// File > Save Bookmarks…: the bookmark file of the folder the window read,
// where the save dialog says, with its own texts; never over an input or
// inside the folder.
TEST_F(Form1OptionsTest, SaveBookmarksFromTheWindow) {
  fake.has_window = true;
  fake.profile = "/home/u";
  RunOptions options;
  options.folder = "/mnt/win/Fav";
  Form1 form(&fake, &fake, &fake, &fake, options);
  EXPECT_FALSE(form.State().save_bookmarks);  // nothing read yet
  form.Form_Initialize();
  ASSERT_EQ(texts::kCreatedAt + std::string("/opt/prog/mylinks.html"),
            fake.label2);
  ASSERT_TRUE(form.State().save_bookmarks);

  // Cancelled: nothing written, nothing said.
  fake.events.clear();
  form.Do(Command::kSaveBookmarks);
  EXPECT_EQ(std::vector<std::string>{"save dialog: /home/u/bookmarks.html"},
            fake.events);

  fake.chosen_file = "/home/u/b.html";
  form.Do(Command::kSaveBookmarks);
  EXPECT_NE(std::string::npos,
            fake.files["/home/u/b.html"].find(
                "<DT><A HREF=\"http://b/\">b</A>\n    <DT><H3>Sub</H3>"))
      << fake.files["/home/u/b.html"];
  EXPECT_EQ(texts::kBookmarksCreatedAt + std::string("/home/u/b.html"),
            fake.label2);
  WindowState state = form.State();
  EXPECT_EQ(Command::kShowBookmarks, state.label2.click);
  EXPECT_EQ(std::string("/home/u/b.html\n\n") + texts::kFolderRead +
                "/mnt/win/Fav\n" + texts::kImportTip,
            state.label2.tooltip);
  form.Do(Command::kShowBookmarks);
  EXPECT_EQ("show in folder: /home/u/b.html", fake.events.back());
  // The page is still the one to open.
  form.Do(Command::kOpenPage);
  EXPECT_NE(std::string::npos, fake.events.back().find("/opt/prog/mylinks.html"));
  EXPECT_EQ(kExitWritten, form.exit_status());

  // With the folders as tags.
  form.Do(Command::kSaveBookmarksTagged);
  EXPECT_NE(std::string::npos,
            fake.files["/home/u/b.html"].find("HREF=\"http://a/\" TAGS=\"Sub\""))
      << fake.files["/home/u/b.html"];

  // Inside the folder read, or over the page: refused, nothing written.
  for (const std::string refused : {"/mnt/win/Fav/Sub/b.html", "/mnt/win/Fav/b.url"}) {
    const auto before = fake.files;
    fake.chosen_file = refused;
    form.Do(Command::kSaveBookmarks);
    EXPECT_EQ(texts::kNotCreated, fake.label2) << refused;
    EXPECT_EQ(before, fake.files) << refused;
    EXPECT_NE(kExitWritten, form.exit_status());
    EXPECT_NE(Command::kShowBookmarks, form.State().label2.click);
  }
  // A page run after it: Label2 opens the page again.
  form.RunFolder("/mnt/win/Fav");
  EXPECT_EQ(Command::kOpenPage, form.State().label2.click);
}

}  // namespace
