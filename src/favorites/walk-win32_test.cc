// The walk and the list's order on a real file system, through the Win32
// platform.

#include "favorites/page_order.h"
#include "favorites/walk_testing.h"

#include <algorithm>

#include "favorites/link_list_testing.h"
#include "platform/platform-win32_testing.h"

namespace {

class Win32WalkTest : public Win32Test {};

TEST_F(Win32WalkTest, SortIsTheListBoxOrder) {
  LinkList links;
  for (const char* p : {"C:\\F\\b.url", "C:\\F\\B.url", "C:\\F\\a.url",
                        "C:\\F\\Z.url"})
    links.push_back(p);
  SortLinkList(&links, platform);
  // Plain byte order would put B.url and Z.url (0x42, 0x5A) before a.url (0x61). Here letters go
  // first and case only breaks a tie: B.url precedes b.url because 0x42 is less than 0x62.
  EXPECT_EQ(Paths(links), (std::vector<std::string>{"C:\\F\\a.url", "C:\\F\\B.url",
                                             "C:\\F\\b.url", "C:\\F\\Z.url"}));

  // Hyphens, underscores, accents, digits, other scripts, folders: each
  // neighbour in the order the list box's comparison gives.
  LinkList mixed;
  const char* names[] = {
      "a-b.url", "ab.url", "a_b.url", "co-op\\x.url", "coop.url", "10.url",
      "9.url", "e.url", "\xC3\xA9.url", "\xC3\x89.url", "E.url",
      "\xD0\x96.url", "\xD0\xB6.url", "z\\a.url", "z.url", "Z\\b.url"};
  for (const char* n : names) mixed.push_back(std::string("C:\\F\\") + n);
  SortLinkList(&mixed, platform);
  for (size_t i = 1; i < mixed.size(); ++i) {
    const std::wstring a = Widen(mixed.path(i - 1)), b = Widen(mixed.path(i));
    // Equal is allowed as well as less: e.url and E.url compare equal when case is ignored, and
    // their order then comes from the bytes, which this comparison does not see. The lengths are
    // passed, so no terminator is needed.
    EXPECT_NE(CSTR_GREATER_THAN,
              CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                             static_cast<int>(a.size()), b.data(),
                             static_cast<int>(b.size())))
        << mixed.path(i - 1) << " before " << mixed.path(i);
  }
}

TEST_F(Win32WalkTest, WalkOnTheRealDisk) {
  Write("Fav\\a.url", "x\r\nhttp://a/");
  Write("Fav\\desktop.ini", "x");
  // A folder named like a shortcut: it must be entered, not listed itself. Its file has no address
  // in it and is expected in the list all the same, while desktop.ini and readme are left out.
  Write("Fav\\sub.url\\inner.url", "x");
  Write("Fav\\readme", "x");
  LinkList links;
  int64_t count = 0;
  std::vector<NotRead> not_read;
  WalkInto(&platform, root + "\\Fav", &links, &count, &not_read);
  EXPECT_EQ((std::vector<std::string>{root + "\\Fav\\a.url",
                                      root + "\\Fav\\sub.url\\inner.url"}),
            Paths(links));
}

TEST_F(Win32WalkTest, LinksOutOfTheTreeAreSaidNotFollowed) {
  // Symbolic links to a folder and a file outside, and to a folder inside:
  // the inside one followed; the others named, and followed only when
  // asked.
  Write("Fav\\in\\a.url", "x\r\nhttp://a/");
  Write("Outside\\o.url", "x\r\nhttp://o/");
  const DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  // Made where the system lets this user (Windows' developer mode, or
  // the privilege); Wine answers yes and makes nothing.
  auto link = [&](const std::string& at, const std::string& to, bool folder) {
    const std::wstring made = LongPath(root + "\\" + at);
    // Success alone is not believed; the attributes of what was made must show a reparse point.
    // INVALID_FILE_ATTRIBUTES has every bit set, so a missing file would pass the reparse test
    // too, and the last condition rules it out.
    return CreateSymbolicLinkW(
               made.c_str(), LongPath(root + "\\" + to).c_str(),
               (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | unprivileged) &&
           (GetFileAttributesW(made.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) &&
           GetFileAttributesW(made.c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  // One link that cannot be made skips the whole test, since the lists expected below need all
  // three. "zin" and "in" are two ways into one folder: "in" sorts first, so a.url is expected
  // once, as in\a.url, in both rounds.
  if (!link("Fav\\out", "Outside", true) ||
      !link("Fav\\file.url", "Outside\\o.url", false) ||
      !link("Fav\\zin", "Fav\\in", true))
    GTEST_SKIP() << "no symbolic links can be made here";
  const std::string f = root + "\\Fav\\";
  for (const bool follow : {false, true}) {
    LinkList links;
    int64_t count = 0;
    std::vector<NotRead> not_read;
    WalkOptions options;
    options.follow_links = follow;
    WalkInto(&platform, root + "\\Fav", &links, &count, &not_read, options);
    std::vector<std::string> said;
    for (const NotRead& n : not_read) said.push_back(n.path + ": " + n.reason);
    if (follow) {
      // Outside\o.url shows up twice, as file.url and as out\o.url: a folder is walked once by its
      // identity, but a file is listed under each path that reaches it.
      EXPECT_EQ((std::vector<std::string>{f + "file.url", f + "in\\a.url",
                                          f + "out\\o.url"}),
                Paths(links));
      EXPECT_TRUE(said.empty());
    } else {
      EXPECT_EQ(std::vector<std::string>{f + "in\\a.url"}, Paths(links));
      // Each link is named once by its own path, in path order, with nothing said of the files
      // behind it.
      EXPECT_EQ((std::vector<std::string>{
                    f + "file.url: a link out of the folder, not followed",
                    f + "out: a link out of the folder, not followed"}),
                said);
    }
  }
}

TEST_F(Win32WalkTest, FilesNamedLikeDevicesAreReadAsFiles) {
  // "con.url" and "nul.url" are files here, made by their names as they
  // stand; the walk reads them as files, never the console or the null
  // device.
  Mkdir("Fav");
  for (const char* name : {"con.url", "nul.url", "a.url"}) {
    std::wstring path = VerbatimPath(root + "\\Fav\\" + name);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << name;
    // The address carries the file's own name, so each link can be checked against its path
    // whatever order the list is in.
    const std::string body = std::string("x\r\nhttp://") + name + "/";
    DWORD n = 0;
    ::WriteFile(h, body.data(), static_cast<DWORD>(body.size()), &n, nullptr);
    // The handle was opened with share mode 0, so no one else can open the file until it is
    // closed; the walk below has to read it.
    CloseHandle(h);
  }
  LinkList links;
  int64_t count = 0;
  std::vector<NotRead> not_read;
  WalkInto(&platform, root + "\\Fav", &links, &count, &not_read);
  ASSERT_EQ(3u, links.size());
  for (size_t i = 0; i < links.size(); ++i) {
    const std::string path = links.path(i);
    EXPECT_TRUE(links.address_known(i)) << path;
    EXPECT_EQ("http://" + path.substr(path.rfind('\\') + 1) + "/",
              links.address(i));
  }
}


TEST_F(Win32WalkTest, NamesOutsideTheCodePageAndLongPathsAreAllWalked) {
  std::vector<std::string> want;
  int i = 0;
  for (const char* folder : {"", "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\",
                             "\xF0\x9F\x93\x81\\"}) {
    for (const char* name : kNames) {
      const std::string rel = std::string("Fav\\") + folder + name;
      // The number runs on through all the folders, and the empty folder comes first: kNames[3]
      // directly in Fav gets 4 and kNames[4] gets 5. The reads near the end rely on this, so a
      // folder put before the empty one would break them.
      Write(rel, "x\r\nhttp://" + std::to_string(++i) + "/");
      want.push_back(root + "\\" + rel);
    }
  }
  // A file whose full path passes 300 characters.
  std::string deep = "Fav";
  while (root.size() + deep.size() < 300) deep += "\\" + std::string(40, 'd');
  // Each turn of the loop adds 41 characters, a backslash and a 40-character name, so the full
  // path grows past MAX_PATH (260) while every single name stays well within the limit for one
  // component.
  Write(deep + "\\deep.url", "x\r\nhttp://deep/");
  want.push_back(root + "\\" + deep + "\\deep.url");

  LinkList links;
  int64_t count = 0;
  std::vector<NotRead> not_read;
  WalkInto(&platform, root + "\\Fav", &links, &count, &not_read);
  std::vector<std::string> got = Paths(links);
  // Both lists are put in byte order, because the walk returns the platform's order and `want` is
  // in the order of writing; only which files were found matters here.
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(want, got);
  // A file counted twice, or counted but not listed, would show here.
  EXPECT_EQ(static_cast<int64_t>(want.size()), count);

  // Each one read, its length and folder identity had.
  EXPECT_EQ("x\r\nhttp://4/", Read(std::string("Fav\\") + kNames[3]));
  EXPECT_EQ("x\r\nhttp://5/", Read(std::string("Fav\\") + kNames[4]));
  EXPECT_EQ("x\r\nhttp://deep/", Read(deep + "\\deep.url"));
  uint64_t length = 0;
  EXPECT_TRUE(platform.FileLength(root + "\\" + deep + "\\deep.url", &length));
  EXPECT_EQ(15u, length);
  FolderId id;
  EXPECT_TRUE(platform.GetFolderId(root + "\\" + deep, &id));
  // Writing must manage the long path as well as reading does. This comes after the walk, so the
  // new file plays no part in the lists compared above.
  ASSERT_TRUE(platform.WriteFileAtomic(root + "\\" + deep + "\\page.html", "p"));
  EXPECT_EQ("p", Read(deep + "\\page.html"));
}

}  // namespace
