#include "favorites/walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "favorites/link_list_testing.h"
#include "favorites/walk_testing.h"
#include "platform/fake_platform.h"

namespace {

class WalkTest : public testing::Test {
 protected:
  std::vector<std::string> Walk(const std::string& root,
                                bool follow_links = false) {
    list.clear();
    count = 0;
    not_read.clear();
    WalkOptions options;
    options.follow_links = follow_links;
    WalkInto(&fake, root, &list, &count, &not_read, options);
    return Paths(list);
  }
  // What was not read, as "path: reason" lines.
  std::vector<std::string> NotReadLines() const {
    std::vector<std::string> lines;
    for (const NotRead& n : not_read) lines.push_back(n.path + ": " + n.reason);
    return lines;
  }
  FakeFileSystem fake;
  LinkList list;
  int64_t count = 0;
  std::vector<NotRead> not_read;
};

TEST_F(WalkTest, FilterAndOrder) {
  const std::string f = "C:\\Fav";
  fake.AddFile(f + "\\b.url", "x");
  fake.AddFile(f + "\\A.URL", "x");
  fake.AddFile(f + "\\Desktop.INI", "x");
  fake.AddFile(f + "\\sub\\INDEX.DAT", "x");
  fake.AddFile(f + "\\sub\\old-desktop.ini", "x");
  fake.AddFile(f + "\\sub\\empty.url", "");
  fake.AddFile(f + "\\sub\\readme", "x");
  fake.AddFile(f + "\\v1.0\\readme", "x");
  fake.AddFile(f + "\\v1.0\\deeper\\x.url", "x");
  fake.AddFolder(f + "\\folder.url");
  fake.AddFile(f + "\\folder.url\\inner.url", "x");
  fake.AddFile(f + "\\a\\c.url", "x");
  std::vector<std::string> want = {
      f + "\\A.URL",  f + "\\a\\c.url",  // '.' sorts before '\\'
      f + "\\b.url",     f + "\\folder.url\\inner.url",
      f + "\\v1.0\\deeper\\x.url", f + "\\v1.0\\readme",
  };
  EXPECT_EQ(want, Walk(f));
  EXPECT_EQ(6, count);
}

TEST_F(WalkTest, RootWithTrailingSeparatorGetsNoSecondOne) {
  fake.AddFile("C:\\x.url", "x");
  fake.AddFile("C:\\sub\\y.url", "x");
  EXPECT_EQ((std::vector<std::string>{"C:\\sub\\y.url", "C:\\x.url"}),
            Walk("C:\\"));
}

TEST_F(WalkTest, SortIsCaseInsensitiveWithByteOrderTies) {
  fake.AddFile("C:\\F\\b.url", "x");
  fake.AddFile("C:\\F\\B.url", "x");
  fake.AddFile("C:\\F\\a.url", "x");
  fake.AddFile("C:\\F\\_.url", "x");
  fake.AddFile("C:\\F\\Z.url", "x");
  // Folded, '_' (0x5F) comes before every letter; B and b tie, and the
  // plain bytes put B first.
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\_.url", "C:\\F\\a.url",
                                      "C:\\F\\B.url", "C:\\F\\b.url",
                                      "C:\\F\\Z.url"}),
            Walk("C:\\F"));
}

TEST_F(WalkTest, VanishedAndUnreadableEntries) {
  fake.AddFile("C:\\F\\gone.url", "x");
  fake.AddFile("C:\\F\\odd.url", "x");
  fake.AddFile("C:\\F\\ok.url", "x");
  fake.vanishing.insert("C:\\F\\gone.url");     // length query fails
  fake.no_attributes.insert("C:\\F\\odd.url");  // taken for a folder
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\ok.url"}), Walk("C:\\F"));
  EXPECT_EQ(1, count);
}

TEST_F(WalkTest, WhatCannotBeReadIsSaidNeverCounted) {
  fake.AddFile("C:\\F\\ok.url", "x");
  fake.AddFile("C:\\F\\locked.url", "x");
  fake.AddFile("C:\\F\\shut\\in.url", "x");
  fake.AddFile("C:\\F\\empty.url", "");  // no bytes: no link, nothing to say
  fake.unreadable.insert("C:\\F\\locked.url");
  fake.unlistable.insert("C:\\F\\shut");
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\ok.url"}), Walk("C:\\F"));
  EXPECT_EQ(1, count);
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\locked.url: Permission denied",
                                      "C:\\F\\shut: Permission denied; "
                                      "nothing below it was read"}),
            NotReadLines());
}

TEST_F(WalkTest, OutOfDescriptorsIsWaitedOutNotLost) {
  for (int i = 0; i < 5; ++i)
    fake.AddFile("C:\\F\\d" + std::to_string(i) + "\\x.url", "x");
  for (int threads : {1, 4}) {
    // Every folder's first try finds no descriptor, and some more: each is
    // walked again, with fewer at once, and nothing is lost or said.
    fake.walk_threads = threads;
    fake.starved_head_reads = 3;
    EXPECT_EQ(5u, Walk("C:\\F").size()) << threads;
    EXPECT_EQ(5, count);
    EXPECT_TRUE(not_read.empty());
  }
  // A folder that never finds one, even alone, is said to be unreadable:
  // named as the folder, whether its listing or its files found none, and
  // everything below it given up with it.
  for (const bool listing : {false, true}) {
    fake.walk_threads = 1;
    fake.starved_head_reads = listing ? 0 : 1000;
    fake.starved_listings = listing ? 1000 : 0;
    if (listing) fake.AddFile("C:\\F\\top.url", "x");
    Walk("C:\\F");
    EXPECT_EQ(0, count) << listing;
    const std::string why = ": Too many open files; nothing below it was read";
    std::vector<std::string> want = {"C:\\F" + why};
    if (!listing) {
      want.clear();
      for (int i = 0; i < 5; ++i)
        want.push_back("C:\\F\\d" + std::to_string(i) + why);
    }
    EXPECT_EQ(want,
              NotReadLines());
  }
}

TEST_F(WalkTest, OutOfMemoryEndsTheWalk) {
  // No memory for a read is no unreadable file: the walk ends as when the
  // program's own memory runs out.
  fake.AddFile("C:\\F\\a.url", "x");
  fake.out_of_memory = true;
  EXPECT_THROW(Walk("C:\\F"), std::bad_alloc);
}

TEST_F(WalkTest, LinkLoopsAreNotFollowedTwice) {
  fake.AddFile("C:\\F\\a\\x.url", "x");
  fake.AddFolderLink("C:\\F\\a\\back", "C:\\F");       // loop to the root
  fake.AddFolderLink("C:\\F\\a\\self", "C:\\F\\a");    // loop to itself
  fake.AddFolder("C:\\Other");
  fake.AddFile("C:\\Other\\o.url", "x");
  fake.AddFolderLink("C:\\F\\b", "C:\\Other");         // no loop: entered
  fake.AddFolderLink("C:\\F\\c", "C:\\Other");         // a second way in:
                                                         // not walked again
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\a\\x.url", "C:\\F\\b\\o.url"}),
            Walk("C:\\F", true));
}

TEST_F(WalkTest, LinksOutOfTheTreeAreSaidNotFollowed) {
  // Out of the tree: a folder, a file, a chain that leaves through a link
  // inside, a link into a folder inside the tree by way of outside. Each
  // of the first three said once where it lies; nothing outside read.
  // Inside: a link to a folder and one to a file, followed; a link to a
  // file with an excluded name is left out without a word; a link that
  // leads nowhere reads nothing and says nothing.
  fake.AddFile("C:\\F\\in\\x.url", "x");
  fake.AddFile("C:\\Other\\o.url", "o");
  fake.AddFile("C:\\Other\\secret.url", "s");
  fake.AddFolderLink("C:\\F\\out", "C:\\Other");
  fake.AddFolderLink("C:\\F\\in\\file.url", "C:\\Other\\secret.url");
  fake.AddFolderLink("C:\\F\\hop", "C:\\F\\in\\away");
  fake.AddFolderLink("C:\\F\\in\\away", "C:\\Other");
  fake.AddFolderLink("C:\\F\\in\\desktop.ini", "C:\\Other\\secret.url");
  fake.AddFolderLink("C:\\F\\zback", "C:\\Other\\up");
  fake.AddFolderLink("C:\\Other\\up", "C:\\F\\in");
  fake.AddFolderLink("C:\\F\\same.url", "C:\\F\\in\\x.url");
  fake.AddFolderLink("C:\\F\\gone.url", "C:\\Nowhere\\g.url");
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\in\\x.url", "C:\\F\\same.url"}),
            Walk("C:\\F"));
  EXPECT_EQ((std::vector<std::string>{
                "C:\\F\\hop: a link out of the folder, not followed",
                "C:\\F\\in\\away: a link out of the folder, not followed",
                "C:\\F\\in\\file.url: a link out of the folder, not followed",
                "C:\\F\\out: a link out of the folder, not followed"}),
            NotReadLines());
  // Asked to follow them: every link followed, each folder walked once,
  // under its first path (hop\up comes before in).
  EXPECT_EQ((std::vector<std::string>{
                "C:\\F\\hop\\o.url", "C:\\F\\hop\\secret.url",
                "C:\\F\\hop\\up\\file.url", "C:\\F\\hop\\up\\x.url",
                "C:\\F\\same.url"}),
            Walk("C:\\F", true));
  EXPECT_TRUE(not_read.empty());
}

TEST_F(WalkTest, EachFolderOnceUnderItsFirstPathWhateverTheOrder) {
  // Folders reached by several ways: each walked once, its files listed
  // under the way that comes first in the page's order, whichever way a
  // thread came by first (the listing's order, the number of threads).
  //   B\t\x.url     "a" links to B, so B's files show under "a";
  //   c\toD -> D   and D\toC -> c: each listed once, c under itself, D
  //                 under c\toD (before "D" folded);
  //   a chain of 12 folders, each with two links to the next: linear, and
  //   every shortcut once;
  //   v1.0\readme and w -> v1.0, e -> x.y\readme2: the name filter ("no
  //   dot at all") judges the first path, whichever path was walked.
  fake.AddFile("C:\\F\\B\\t\\x.url", "x");
  fake.AddFolderLink("C:\\F\\a", "C:\\F\\B");
  fake.AddFile("C:\\F\\c\\y.url", "x");
  fake.AddFile("C:\\F\\D\\z.url", "x");
  fake.AddFolderLink("C:\\F\\c\\toD", "C:\\F\\D");
  fake.AddFolderLink("C:\\F\\D\\toC", "C:\\F\\c");
  std::string level = "C:\\F\\n0";
  for (int i = 0; i < 12; ++i) {
    const std::string next = "C:\\F\\n" + std::to_string(i + 1);
    fake.AddFile(level + "\\s.url", "x");
    fake.AddFolder(next);
    fake.AddFolderLink(level + "\\l1", next);
    fake.AddFolderLink(level + "\\l2", next);
    level = next;
  }
  fake.AddFile("C:\\F\\v1.0\\readme", "x");
  fake.AddFolderLink("C:\\F\\w", "C:\\F\\v1.0");
  fake.AddFile("C:\\F\\x.y\\readme2", "x");
  fake.AddFolderLink("C:\\F\\e", "C:\\F\\x.y");
  std::vector<std::string> first;
  for (const bool reverse : {false, true})
    for (const int threads : {1, 2, 8}) {
      fake.reverse_listings = reverse;
      fake.walk_threads = threads;
      const std::vector<std::string> got = Walk("C:\\F");
      if (first.empty()) first = got;
      EXPECT_EQ(first, got) << reverse << threads;
    }
  ASSERT_EQ(16u, first.size());
  EXPECT_EQ("C:\\F\\a\\t\\x.url", first[0]);
  EXPECT_EQ("C:\\F\\c\\toD\\z.url", first[1]);
  EXPECT_EQ("C:\\F\\c\\y.url", first[2]);
  // The chain's shortcuts, each under the least way to it: n0\l1\l1...
  std::string deepest = "C:\\F\\n0";
  for (int i = 0; i < 11; ++i) deepest += "\\l1";
  EXPECT_EQ(deepest + "\\s.url", first[3]);
  EXPECT_EQ("C:\\F\\n0\\s.url", first[14]);
  EXPECT_EQ("C:\\F\\v1.0\\readme", first[15]);
  EXPECT_EQ(16, count);
}

TEST_F(WalkTest, FolderListsAndWhatWasNotReadFollowTheFirstPath) {
  // The bookmark file's folders and what was not read move with the files.
  fake.AddFile("C:\\F\\Z\\ok.url", "x");
  fake.AddFile("C:\\F\\Z\\locked.url", "x");
  fake.AddFolder("C:\\F\\Z\\empty");
  fake.unreadable.insert("C:\\F\\Z\\locked.url");
  fake.AddFolderLink("C:\\F\\a", "C:\\F\\Z");
  FolderId z;
  ASSERT_TRUE(fake.GetFolderId("C:\\F\\Z", &z));
  WalkOptions options;
  options.list_folders = true;
  options.page_folder = z;
  WalkResult result = WalkTree(&fake, "C:\\F", options);
  std::vector<std::string> folders = result.folders;
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\a", "C:\\F\\a\\empty"}), folders);
  not_read = result.not_read;
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\a\\locked.url: Permission denied"}),
            NotReadLines());
  EXPECT_TRUE(result.page_folder_walked);
  // A folder the walk never reached; no folders listed unless asked.
  fake.AddFolder("C:\\Elsewhere");
  FolderId elsewhere;
  ASSERT_TRUE(fake.GetFolderId("C:\\Elsewhere", &elsewhere));
  options.list_folders = false;
  options.page_folder = elsewhere;
  result = WalkTree(&fake, "C:\\F", options);
  EXPECT_FALSE(result.page_folder_walked);
  EXPECT_TRUE(result.folders.empty());
  EXPECT_FALSE(result.stopped);
}

TEST(WalkIdsTest, LoopsAreCaughtWhetherListedOrAsked) {
  // A folder's identity comes from its parent's listing where the search
  // gives it, else from a query of its own: links back to the root and to
  // a folder above are caught either way. With the listing's indexes only
  // the root and the links are asked.
  for (const bool listed : {false, true}) {
    FakeFileSystem fake;
    fake.lists_folder_ids = listed;
    fake.AddFile("C:\\F\\a\\b\\c\\x.url", "x");
    fake.AddFolderLink("C:\\F\\a\\b\\c\\top", "C:\\F");
    fake.AddFolderLink("C:\\F\\a\\b\\up", "C:\\F\\a");
    fake.AddFolder("C:\\Other");
    fake.AddFile("C:\\Other\\o.url", "x");
    fake.AddFolderLink("C:\\F\\a\\out", "C:\\Other");
    LinkList list;
    int64_t count = 0;
    std::vector<NotRead> not_read;
    WalkOptions options;
    options.follow_links = true;
    WalkInto(&fake, "C:\\F", &list, &count, &not_read, options);
    EXPECT_EQ((std::vector<std::string>{"C:\\F\\a\\b\\c\\x.url",
                                        "C:\\F\\a\\out\\o.url"}),
              Paths(list))
        << listed;
    EXPECT_EQ(listed ? 4 : 7, fake.folder_id_calls) << listed;
  }
}

TEST_F(WalkTest, AListingWithNoIndexHasEachFolderAsked) {
  // A file system that gives no index (all ones): each folder is asked, and
  // none is taken for another.
  fake.lists_no_index = true;
  fake.AddFile("C:\\F\\a\\x.url", "x");
  fake.AddFile("C:\\F\\b\\y.url", "x");
  Walk("C:\\F");
  EXPECT_EQ(2, count);
}

TEST_F(WalkTest, FoldersAreOneOnlyOnTheSameVolume) {
  // D:\ lies on another volume, with the same index as C:\F: a different
  // folder, entered.
  fake.AddFile("C:\\F\\x.url", "x");
  fake.AddFile("D:\\y.url", "x");
  fake.AddFolderLink("C:\\F\\d", "D:\\");
  fake.folder_ids["C:\\F"] = {1, 7};
  fake.folder_ids["D:\\"] = {2, 7};
  EXPECT_EQ((std::vector<std::string>{"C:\\F\\d\\y.url", "C:\\F\\x.url"}),
            Walk("C:\\F", true));
}

TEST_F(WalkTest, EveryFileReadOnceWhateverTheBatches) {
  // 33 files: a whole batch and one more; every file read once, nothing
  // read past the list.
  for (int i = 0; i < 33; ++i)
    fake.AddFile("C:\\F\\" + std::to_string(i) + ".url", "x");
  Walk("C:\\F");
  EXPECT_EQ(33, count);
  EXPECT_EQ(33, fake.head_reads);
}

TEST_F(WalkTest, ProgressIsToldAndCanStopTheWalk) {
  for (int f = 0; f < 20; ++f)
    for (int i = 0; i < 5; ++i)
      fake.AddFile("C:\\F\\d" + std::to_string(f) + "\\" + std::to_string(i) +
                       ".url",
                   "x\r\nhttp://x/");
  for (int threads : {1, 3}) {
    fake.walk_threads = threads;
    // Told on the calling thread, never more than was found in the end.
    std::vector<int64_t> told;
    WalkOptions options;
    options.progress_every = std::chrono::milliseconds(0);
    options.progress = [&](int64_t found) {
      told.push_back(found);
      return true;
    };
    list.clear();
    EXPECT_TRUE(WalkInto(&fake, "C:\\F", &list, &count, &not_read, options));
    EXPECT_EQ(100, count);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 100);
    EXPECT_EQ(0, told.front()) << "told before anything is walked";
    // Stopped at its first word: it ends before it begins.
    int calls = 0;
    options.progress = [&](int64_t) { return ++calls < 1; };
    list.clear();
    EXPECT_FALSE(WalkInto(&fake, "C:\\F", &list, &count, &not_read, options))
        << threads;
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0u, list.size()) << threads;
  }
}

TEST_F(WalkTest, ManyEntries) {
  for (int i = 0; i < 40000; ++i)
    fake.files["C:\\F\\" + std::to_string(i) + ".url"] = "x";
  fake.AddFolder("C:\\F");
  Walk("C:\\F");
  EXPECT_EQ(40000, count);
  ASSERT_EQ(40000u, list.size());
  EXPECT_EQ("C:\\F\\0.url", list.path(0));
  EXPECT_EQ("C:\\F\\9999.url", list.path(list.size() - 1));
}

}  // namespace
