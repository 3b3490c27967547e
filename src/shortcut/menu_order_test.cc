/*
 * Checks the items ReadMenuOrder gets from an Order value and the ranks MenuRanks gives their
 * names. The values are built by the helpers of shell_item_testing.h and parsed whole, cut short
 * or with bytes overwritten. Those offsets rest on OrderValue's layout: four header words, the
 * count at 16, then the first entry with its size at 20, its index at 24 and its shell item at 28.
 */
#include "shortcut/menu_order.h"

#include <gtest/gtest.h>

#include "shortcut/shell_item_testing.h"

namespace {

using testing_items::FileEntry;
using testing_items::OrderEntry;
using testing_items::OrderValue;
using testing_items::Wide;

TEST(MenuOrderTest, NamesOfEachBlockVersionAndTheShortOnly) {
  // Versions 3, 7, 8 and 9 put the long name 20, 38, 42 and 46 bytes into the block, so each
  // offset is covered; version 0 writes no block.
  const std::string blob = OrderValue({
      {2, FileEntry("ZEBRA~1.URL", Wide("Zebra crossing.url"), 3)},
      {0, FileEntry("NEWS~1", Wide("News and more"), 8, true)},
      {1, FileEntry("ALPHA~1.URL", Wide("Alpha site.url"), 7)},
      {3, FileEntry("OLD.URL", "", 0)},  // an 8.3 name alone
      {4, FileEntry("NINE~1.URL", Wide("Nine.url"), 9)},
  });
  std::vector<MenuOrderItem> items;
  std::string why;
  ASSERT_TRUE(ReadMenuOrder(blob, &items, &why)) << why;
  // Items are expected in stored order: Zebra comes first although its index is 2. The order by
  // index shows only in the ranks.
  ASSERT_EQ(5u, items.size());
  EXPECT_EQ("Zebra crossing.url", items[0].long_name);
  EXPECT_EQ("ZEBRA~1.URL", items[0].short_name);
  EXPECT_EQ(2u, items[0].index);
  EXPECT_EQ("News and more", items[1].long_name);
  EXPECT_EQ("Alpha site.url", items[2].long_name);
  EXPECT_EQ("", items[3].long_name);
  EXPECT_EQ("OLD.URL", items[3].short_name);
  EXPECT_EQ("Nine.url", items[4].long_name);

  const MenuRanks ranks(items);
  // By sort index: News, Alpha, Zebra, Old, Nine; matched in any case, by
  // the 8.3 name where that is all there is.
  EXPECT_LT(ranks.Rank("NEWS AND MORE"), ranks.Rank("alpha site.url"));
  EXPECT_LT(ranks.Rank("Alpha site.url"), ranks.Rank("Zebra crossing.url"));
  EXPECT_LT(ranks.Rank("Zebra crossing.url"), ranks.Rank("old.url"));
  EXPECT_LT(ranks.Rank("old.url"), ranks.Rank("Nine.url"));
  EXPECT_EQ(MenuRanks::kUnranked, ranks.Rank("Missing.url"));
  // A long name is matched before any 8.3 name.
  EXPECT_EQ(ranks.Rank("Zebra crossing.url"), ranks.Rank("zebra~1.url"));
}

TEST(MenuOrderTest, ValuesThatDoNotParse) {
  const std::string good =
      OrderValue({{0, FileEntry("A.URL", Wide("a.url"), 8)},
                  {1, FileEntry("B.URL", Wide("b.url"), 8)}});
  // An entry is 8 bytes of size and index, the 76-byte shell item, then 6 for the list's terminal
  // and the default tail: 90 in all. The cut case below thus keeps 30 bytes of the second entry.
  const size_t first_size = 8 + FileEntry("A.URL", Wide("a.url"), 8).size() + 6;
  struct Case {
    const char* name;
    std::string blob;
    bool parses;
    size_t items;
  };
  std::string zero_size = good, past_end = good, huge_count = good,
              bad_item = good;
  zero_size[20] = zero_size[21] = zero_size[22] = zero_size[23] = 0;
  past_end[20] = '\xFF';
  past_end[21] = '\xFF';
  huge_count[16] = huge_count[17] = huge_count[18] = huge_count[19] = '\xFF';
  // A shell item whose size runs past its Order item: skipped, not read.
  bad_item[28] = '\x7F';
  const Case cases[] = {
      {"whole", good, true, 2},
      {"count of 0", OrderValue({}), true, 0},
      {"truncated count", good.substr(0, 18), false, 0},
      {"item size 0", zero_size, false, 0},
      {"item size past the end", past_end, false, 0},
      {"count past the items", huge_count, false, 0},
      {"cut inside the second item", good.substr(0, first_size + 30 + 20),
       false, 0},
      {"shell item past its end", bad_item, true, 1},
      {"items with no tail", OrderValue({{0, FileEntry("A.URL", "", 0)}}, 0),
       true, 1},
  };
  for (const Case& c : cases) {
    std::vector<MenuOrderItem> items;
    std::string why;
    EXPECT_EQ(c.parses, ReadMenuOrder(c.blob, &items, &why)) << c.name;
    if (c.parses) EXPECT_EQ(c.items, items.size()) << c.name;
    else EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(MenuOrderTest, ABrokenLongNameFallsBackToTheShortOne) {
  // The block's size runs past the item: its long name is not taken.
  std::string item = FileEntry("SHORT.URL", Wide("Long name.url"), 8);
  // The fixed fields take 14 bytes and the name with its zero 10, so the block starts at 24. It is
  // 72 bytes long; 0x7F makes it claim 127.
  const size_t block = 14 + 10;  // "SHORT.URL" and its end, aligned
  item[block] = '\x7F';
  std::vector<MenuOrderItem> items;
  std::string why;
  ASSERT_TRUE(ReadMenuOrder(OrderValue({{0, item}}), &items, &why));
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("", items[0].long_name);
  EXPECT_EQ("SHORT.URL", items[0].short_name);
}

}  // namespace
