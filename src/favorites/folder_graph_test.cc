#include "favorites/folder_graph.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/fake_platform.h"

namespace {

// A folder met by the walk: `name` in the folder of node `parent`.
Pending Met(const std::string& path, const std::string& name, size_t parent,
            uint64_t index) {
  Pending folder;
  folder.path = path;
  folder.name = name;
  folder.parent = parent;
  if (index != 0) folder.id = FolderId{1, index};
  return folder;
}

TEST(FolderGraphTest, EachFolderOnceUnderItsFirstPath) {
  // C:\F (1) holds z (2, with sub 3) and two links to z, "a" and "m", met
  // by the threads after z itself; and a link back to the root.
  FolderGraph graph;
  Pending root = Met("C:\\F\\", "", kNoNode, 1);
  ASSERT_TRUE(graph.Enter(&root));
  Pending z = Met("C:\\F\\z\\", "z", root.node, 2);
  ASSERT_TRUE(graph.Enter(&z));
  Pending sub = Met("C:\\F\\z\\sub\\", "sub", z.node, 3);
  ASSERT_TRUE(graph.Enter(&sub));
  Pending m = Met("C:\\F\\m\\", "m", root.node, 2);
  EXPECT_FALSE(graph.Enter(&m)) << "z, met again by another way";
  Pending a = Met("C:\\F\\a\\", "a", root.node, 2);
  EXPECT_FALSE(graph.Enter(&a));
  Pending loop = Met("C:\\F\\z\\sub\\top\\", "top", sub.node, 1);
  EXPECT_FALSE(graph.Enter(&loop)) << "the root, by a link below it";
  EXPECT_TRUE(graph.Walked(FolderId{1, 3}));
  EXPECT_FALSE(graph.Walked(FolderId{1, 4}));
  // z and what lies below it move under "a", the first of its three ways
  // in; the root stays where it is.
  const auto less = [](std::string_view x, std::string_view y) {
    return x < y;
  };
  EXPECT_EQ((std::map<std::string, std::string>{
                {"C:\\F\\z\\", "C:\\F\\a\\"},
                {"C:\\F\\z\\sub\\", "C:\\F\\a\\sub\\"}}),
            graph.Moved("C:\\F\\", '\\', less));
  // Another order, another first path; none where each has one way in.
  const auto greater = [](std::string_view x, std::string_view y) {
    return x > y;
  };
  EXPECT_EQ(0u, graph.Moved("C:\\F\\", '\\', greater).count("C:\\F\\z\\"));
  FolderGraph tree;
  Pending top = Met("C:\\F\\", "", kNoNode, 1);
  tree.Enter(&top);
  Pending only = Met("C:\\F\\b\\", "b", top.node, 5);
  tree.Enter(&only);
  EXPECT_TRUE(tree.Moved("C:\\F\\", '\\', less).empty());
}

TEST(FolderGraphTest, FoldersWithoutIdentityAreNeverClaimed) {
  FolderGraph graph;
  Pending root = Met("C:\\F\\", "", kNoNode, 0);
  ASSERT_TRUE(graph.Enter(&root));
  Pending x = Met("C:\\F\\x\\", "x", root.node, 0);
  Pending y = Met("C:\\F\\y\\", "y", root.node, 0);
  EXPECT_TRUE(graph.Enter(&x));
  EXPECT_TRUE(graph.Enter(&y));
  EXPECT_NE(x.node, y.node);
  EXPECT_FALSE(graph.Walked(FolderId{}));
}

TEST(MoveToFirstPathsTest, AFolderMovedUnderADottedPathIsReadAgain) {
  // Under "z" a name without a dot is no link; under "a.b" it is, so the
  // folder is read again for it. Out of descriptors then, the folder is
  // named as not read, nothing below it.
  for (const bool starved : {false, true}) {
    FakeFileSystem fake;
    fake.AddFile("C:\\F\\z\\readme", "x\r\nhttp://r/");
    fake.AddFile("C:\\F\\z\\k.url", "x\r\nhttp://k/");
    fake.AddFolderLink("C:\\F\\a.b", "C:\\F\\z");
    LinkList links;
    links.set_root("C:\\F\\");
    links.push_back("C:\\F\\z\\k.url", "http://k/", true);
    std::vector<NotRead> not_read;
    std::vector<std::string> folders = {"C:\\F\\z"};
    SearchSettings settings;
    settings.tree = "C:\\F\\";
    fake.starved_listings = starved ? 1 : 0;
    std::unique_ptr<FolderReader> reader = fake.NewFolderReader();
    MoveToFirstPaths({{"C:\\F\\z\\", "C:\\F\\a.b\\"}}, reader.get(), "C:\\F\\",
                     settings, &links, &not_read, &folders);
    std::vector<std::string> paths;
    for (size_t i = 0; i < links.size(); ++i) paths.push_back(links.path(i));
    EXPECT_EQ(std::vector<std::string>{"C:\\F\\a.b"}, folders);
    if (!starved) {
      EXPECT_EQ((std::vector<std::string>{"C:\\F\\a.b\\k.url",
                                          "C:\\F\\a.b\\readme"}),
                paths);
      EXPECT_TRUE(not_read.empty());
    } else {
      EXPECT_EQ(std::vector<std::string>{"C:\\F\\a.b\\k.url"}, paths);
      ASSERT_EQ(1u, not_read.size());
      EXPECT_EQ("C:\\F\\a.b", not_read[0].path);
      EXPECT_EQ(std::string("Too many open files") + kNothingBelow,
                not_read[0].reason);
      EXPECT_TRUE(not_read[0].folder);
    }
  }
}

}  // namespace
