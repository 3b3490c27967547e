/*
 * Compares the labels, list items and fixed blocks of the link page with exact strings, so that
 * even a changed space in the markup fails here.
 */
#include "page/page.h"

#include "page/addresses.h"

#include <gtest/gtest.h>

namespace {

// The folder is given with and without its closing separator. A label must lose exactly one
// separator either way: below "/", "/a.url" gives "a.url", not ".url".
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
  std::string html;
  AppendItem(&html, "http://a/?x=1&y=\"2\"<script>",
             "Tom & \"Jerry\" <b>.url");
  EXPECT_EQ(
      "<b><li type=1><A HREF=\"http://a/?x=1&amp;y=&quot;2&quot;&lt;script&gt;"
      "\">Tom &amp; &quot;Jerry&quot; &lt;b&gt;.url</A><BR>",
      html);
}

// PageStart is called without a charset, so none is declared in the expected head. The address and
// notice come from their constants and may change without breaking this.
TEST(PageTest, StartAndEndBlocks) {
  EXPECT_EQ(std::string("<HTML><head><basefont size=\"2\"family=\"Times New "
                        "Roman\"></head><BODY bgcolor= \"black\"text= "
                        "\"white\"link= \"aqua\"vlink= \"yellow\"><b><p "
                        "align=\"center\" > Page created with <a href=\"") +
                texts::kMakerWeb + "\" > Dezivoz</a>" + texts::kPageNotice +
                "</p></b><hr><ol>",
            PageStart());
  EXPECT_EQ("<br><hr></BODY></HTML>", PageEnd());
}

}  // namespace
