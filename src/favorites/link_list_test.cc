/*
 * Fills link lists, sorts or empties them, and reads the entries back. What goes in is mostly
 * worked out from a counter, so a test can tell what an entry should hold wherever a sort has put
 * it; where the order is kept, a plain vector holds the same entries for comparison.
 */
#include "favorites/link_list.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(LinkListTest, KeepsEntriesThroughGrowthAndSorts) {
  LinkList list;
  EXPECT_TRUE(list.empty());
  for (int i = 999; i >= 0; --i)
    list.push_back("C:\\F\\" + std::to_string(i) + ".url");
  ASSERT_EQ(1000u, list.size());
  EXPECT_EQ("C:\\F\\999.url", list.path(0));
  EXPECT_EQ("C:\\F\\0.url", list.path(list.size() - 1));
  // Shorter first, then by text, gives the order of the numbers: ten one-digit names come before
  // 10.url at index 10.
  list.Sort([](std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  EXPECT_EQ("C:\\F\\0.url", list.path(0));
  EXPECT_EQ("C:\\F\\10.url", list.path(10));
  EXPECT_EQ("C:\\F\\999.url", list.path(list.size() - 1));
  list.SortByKey([](std::string_view e) { return std::string(e.rbegin(), e.rend()); },
                 [](const auto& a, const auto& b) { return a.first < b.first; });
  // Keyed by the reversed text: "lru.001\\F\\:C" comes first.
  EXPECT_EQ("C:\\F\\100.url", list.path(0));
  // A backslash sorts after the digits, so 0.url, whose key starts "lru.0\", comes later than
  // "lru.001" and "lru.002".
  EXPECT_EQ("C:\\F\\200.url", list.path(1));
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(LinkListTest, RootKeptOnceWithAddressesAcrossBlocks) {
  // Entries past the first block, under the root and not, each keeping its
  // own path and address through a sort.
  LinkList list;
  list.set_root("C:\\Fav\\");
  const std::string tail(300, 't');
  // The tails alone take 2,700,000 bytes, more than two default blocks of 1 << 20.
  for (int i = 0; i < 9000; ++i) {
    const std::string n = std::to_string(i);
    const std::string path = (i % 1000 == 7 ? "D:\\Other\\" : "C:\\Fav\\") +
                             n + tail + ".url";
    list.push_back(path, i % 3 ? "http://" + n + "/" : "", i % 3 != 0);
  }
  // Nine entries, 7 to 8007, lie off the root, so Sort has to compare whole paths.
  list.Sort(FoldedLess);
  ASSERT_EQ(9000u, list.size());
  std::string before;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string path = list.path(i);
    const size_t cut = path.rfind('\\') + 1;
    // The 304 is the tail and ".url": with them cut off, the number tells which entry this was
    // before the sort.
    const std::string n = path.substr(cut, path.size() - cut - 304);
    const bool other = std::stoi(n) % 1000 == 7;
    EXPECT_EQ((other ? "D:\\Other\\" : "C:\\Fav\\") + n + tail + ".url", path);
    EXPECT_EQ(std::stoi(n) % 3 != 0, list.address_known(i)) << path;
    if (list.address_known(i)) {
      EXPECT_EQ("http://" + n + "/", list.address(i));
    }
    if (i) {
      EXPECT_TRUE(FoldedLess(before, path)) << before << " " << path;
    }
    before = path;
  }
  // With the root common to all, the order is the same as with whole paths.
  LinkList rooted, whole;
  rooted.set_root("/home/ana/Favorites/");
  for (const char* name : {"b/x.url", "B.url", "a_b.url", "a/b.url", "A.url"}) {
    rooted.push_back(std::string("/home/ana/Favorites/") + name);
    whole.push_back(std::string("/home/ana/Favorites/") + name);
  }
  rooted.Sort(FoldedLess);
  // No root was set here, so these records hold whole paths.
  whole.Sort(FoldedLess);
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(whole.path(i), rooted.path(i));
}

TEST(LinkListTest, SmallBlocksAgainstAVector) {
  // Blocks of 64 bytes: most records share one, some cross into the next,
  // one is longer than a block; then the list is emptied and filled again.
  struct Entry {
    std::string path, address;
    bool known;
  };
  LinkList list(64);
  list.set_root("/F/");
  for (int round = 0; round < 2; ++round) {
    std::vector<Entry> want;
    for (int i = 0; i < 200; ++i) {
      // Most names start with the round, so a record left from the first round would not pass for
      // one of the second.
      std::string path = (i % 17 == 5 ? "/G/" : "/F/") + std::to_string(round) +
                         "-" + std::to_string(i) + ".url";
      if (i == 99) path = "/F/" + std::string(300, 'x') + ".url";
      want.push_back({path, "http://" + std::to_string(i) + "/", i % 4 != 0});
      list.push_back(want.back().path, want.back().address, want.back().known);
    }
    ASSERT_EQ(want.size(), list.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(want[i].path, list.path(i)) << i;
      EXPECT_EQ(want[i].known, list.address_known(i)) << i;
      if (want[i].known) {
        EXPECT_EQ(want[i].address, list.address(i)) << i;
      }
    }
    list.clear();
    EXPECT_TRUE(list.empty());
    // clear() dropped the root too, and it can be set again only while the list is empty.
    list.set_root("/F/");
  }
}

}  // namespace
