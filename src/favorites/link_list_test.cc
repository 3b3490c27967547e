#include "favorites/link_list.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkListTest, KeepsEntriesThroughGrowthAndSorts) {
  LinkList list;
  EXPECT_TRUE(list.empty());
  for (int i = 999; i >= 0; --i)
    list.push_back("C:\\F\\" + std::to_string(i) + ".url");
  ASSERT_EQ(1000u, list.size());
  EXPECT_EQ("C:\\F\\999.url", list.front());
  EXPECT_EQ("C:\\F\\0.url", list.back());
  list.Sort([](std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  EXPECT_EQ("C:\\F\\0.url", list[0]);
  EXPECT_EQ("C:\\F\\10.url", list[10]);
  EXPECT_EQ("C:\\F\\999.url", list.back());
  list.SortByKey([](std::string_view e) { return std::string(e.rbegin(), e.rend()); },
                 [](const auto& a, const auto& b) { return a.first < b.first; });
  // Keyed by the reversed text: "lru.001\\F\\:C" comes first.
  EXPECT_EQ("C:\\F\\100.url", list[0]);
  EXPECT_EQ("C:\\F\\200.url", list[1]);
  list.clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
