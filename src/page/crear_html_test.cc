#include "page/crear_html.h"

#include "page/addresses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/fake_platform.h"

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

TEST(PageTest, WrittenIntoTheSinkItIsGiven) {
  // The page goes into the sink in pieces; a link read again and gone is
  // left out and given back in `missed`; a sink that refuses stops it.
  FakeFileSystem fake('/');
  fake.AddFile("/f/long.url", "[InternetShortcut]\r\nURL=http://long/");
  LinkList links;
  links.push_back("/f/a.url", "http://a/", true);
  links.push_back("/f/gone.url");
  links.push_back("/f/long.url");
  const std::string tree = "/f";
  std::string page, html, line;
  std::vector<NotRead> missed = {{"old", "dropped"}};
  EXPECT_TRUE(CrearHtml({&fake, links, tree}, PageEncoding(),
                        [&page](const char* d, size_t n) {
                          page.append(d, n);
                          return true;
                        },
                        &missed, &html, &line));
  EXPECT_EQ(PageStart() +
                "<b><li type=1><A HREF=\"http://a/\">a.url</A><BR>"
                "<b><li type=1><A HREF=\"http://long/\">long.url</A><BR>" +
                PageEnd(),
            page);
  ASSERT_EQ(1u, missed.size());
  EXPECT_EQ("/f/gone.url", missed[0].path);
  EXPECT_EQ(std::string().capacity(), html.capacity());  // given back
  EXPECT_FALSE(CrearHtml({&fake, links, tree}, PageEncoding(),
                         [](const char*, size_t) { return false; }, &missed,
                         &html, &line));
}

}  // namespace
