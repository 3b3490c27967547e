#include "page/crear_html.h"

#include "page/addresses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

TEST(LinkLabelTest, Cases) {
  struct Case {
    const char *p, *favoritos;
    char sep;
    const char* want;
  } cases[] = {
      {"C:\\Fav\\Links\\Example.url", "C:\\Fav", '\\', "Links\\Example.url"},
      {"C:\\Example.url", "C:\\", '\\', "Example.url"},  // a drive root
      {"/home/u/Favorites/a.url", "/home/u/Favorites", '/', "a.url"},
      {"/home/u/Favorites/a.url", "/home/u/Favorites/", '/', "a.url"},
      {"/a.url", "/", '/', "a.url"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, LinkLabel(c.p, c.favoritos, c.sep)) << c.p;
}

TEST(PageTest, ItemEscapesMarkupInAddressAndLabel) {
  // The item's form from the one file the end-to-end tests read too: the
  // address, then the label, each where a "%s" stands.
  std::ifstream golden(DEZIVOZ_TEST_PAGE_ITEM, std::ios::binary);
  std::string item(std::istreambuf_iterator<char>(golden), {});
  ASSERT_NE(std::string::npos, item.find("%s"));
  item.replace(item.find("%s"),
               2, "http://a/?x=1&amp;y=&quot;2&quot;&lt;script&gt;");
  item.replace(item.find("%s"), 2, "Tom &amp; &quot;Jerry&quot; &lt;b&gt;.url");
  std::string html;
  AppendItem(&html, "http://a/?x=1&y=\"2\"<script>",
             "Tom & \"Jerry\" <b>.url");
  EXPECT_EQ(item, html);
}

TEST(PageTest, StartAndEndBlocks) {
  // The head, credit and list start, byte for byte, from the one file the
  // end-to-end tests read too; the charset, where declared, first in the
  // head.
  std::ifstream golden(DEZIVOZ_TEST_PAGE_HEAD, std::ios::binary);
  const std::string head(std::istreambuf_iterator<char>(golden), {});
  ASSERT_FALSE(head.empty());
  EXPECT_EQ(head, PageStart());
  std::string declared = head;
  declared.insert(declared.find("<head>") + 6, "<meta charset=\"utf-8\">");
  EXPECT_EQ(declared, PageStart("utf-8"));
  EXPECT_EQ("<br><hr></BODY></HTML>", PageEnd());
}

}  // namespace
