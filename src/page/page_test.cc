#include "page/page.h"

#include <gtest/gtest.h>

namespace {

// Feeds `content` one byte at a time, so every block edge is crossed.
bool SecondLine(const std::string& content, std::string* line) {
  SecondLineReader reader;
  for (char c : content)
    if (!reader.Feed(&c, 1)) break;
  bool ok = reader.Finish();
  *line = reader.line();
  return ok;
}

TEST(SecondLineTest, Cases) {
  struct Case {
    std::string content;
    bool has;
    std::string line;
  } cases[] = {
      {"[DEFAULT]\r\nBASEURL=http://a/\r\n", true, "BASEURL=http://a/"},
      {"one\rtwo\rthree", true, "two"},
      {"one\r\ntwo", true, "two"},           // last line ends at the file's end
      {"one\ntwo\nthree", false, ""},          // lone LFs: one long first line
      {"one\r\ntwo\nstill two\r\n", true, "two\nstill two"},
      {"one\r\n\r\nthree", true, ""},          // an empty second line
      {"one\r\r\n", true, ""},
      {"one\r\n\nx\r", true, "\nx"},           // LF after the CR LF is ordinary
      {"one", false, ""},
      {"one\r\n", false, ""},
      {"one\r", false, ""},
      {"\r\n  spaced  \r\n", true, "  spaced  "},
      {std::string("a\r\nb\0c\r\n", 8), true, std::string("b\0c", 3)},
  };
  for (const Case& c : cases) {
    std::string line;
    EXPECT_EQ(c.has, SecondLine(c.content, &line)) << c.content;
    EXPECT_EQ(c.line, line) << c.content;
  }
}

TEST(SecondLineTest, StopsReadingAfterTheSecondLine) {
  SecondLineReader reader;
  std::string block = "one\r\ntwo\r\nthree";
  EXPECT_FALSE(reader.Feed(block.data(), block.size()));
  EXPECT_TRUE(reader.Finish());
  EXPECT_EQ("two", reader.line());
}

TEST(LinkAddressTest, Cases) {
  const char* cases[][2] = {
      {"BASEURL=http://a.example/x", "http://a.example/x"},
      {"URL=http://a.example/x", "http://a.example/x"},
      {"URL=HTTPS://A.EXAMPLE/", "HTTPS://A.EXAMPLE/"},
      {"URL=HTTP://A.EXAMPLE/", "HTTP://A.EXAMPLE/"},
      // A KEY=VALUE line whose value has a scheme gives the value whole,
      // whatever "http" it holds.
      {"URL=file:///C:/docs/http-notes.txt", "file:///C:/docs/http-notes.txt"},
      {"URL=ftp://httpmirror.example/x", "ftp://httpmirror.example/x"},
      {"URL=ftp://a.example/", "ftp://a.example/"},
      {"URL=mailto:a@example.com?body=see%20http://x",
       "mailto:a@example.com?body=see%20http://x"},
      {"URL=view-source:https://a/", "view-source:https://a/"},
      {"Url=news:comp.lang.c++", "news:comp.lang.c++"},
      {"BASEURL=http://a/BASEURL=b", "http://a/BASEURL=b"},
      // Anything else keeps the old rule: no scheme after the "=", a key
      // that is no key, or no "=".
      {"URL=//a/http://b/", "http://b/"},
      {"URL=1http://a/", "http://a/"},
      {"URL=ftp//a/", "URL=ftp//a/"},
      {"my key=ftp://a/", "my key=ftp://a/"},
      {"=ftp://a/", "=ftp://a/"},
      {"ftp://a/", "ftp://a/"},
      {"http://a/?x=ftp://b/", "http://a/?x=ftp://b/"},
      {"http://a/BASEURL=b", "http://a/b"},
      {"http://a/BASEURL=b/BASEURL=c", "http://a/b/c"},  // every one
      {"baseurl=http://a/", "http://a/"},
      {"baseurl=ftp://a/", "ftp://a/"},  // a key like any other
      {" http://a/ ", "http://a/ "},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(c[1], LinkAddress(c[0])) << c[0];
}

TEST(LinkAddressTest, HttpFarIntoALongLine) {
  // No scheme is that long: the old rule.
  std::string line = "URL=" + std::string(70000, 'x') + "http://far/";
  EXPECT_TRUE(LinkAddress(line) == "http://far/");
}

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
