/*
 * Checks the exact text WriteBookmarks puts out and the tags FolderTag makes from folder names.
 * Most tests go through Write, which wraps a few in-memory entries in a BookmarkTree, gathers the
 * pieces in one string and hands back what follows the heading. Tests that need icons or a sink
 * that refuses fill a tree themselves. The tree's callbacks hold references to the caller's
 * vectors, so those must live until WriteBookmarks returns.
 */
#include "page/bookmarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One bookmark for Write. The label is the path below the tree, split by '/', the tree's default
// separator. A time of -1 leaves ADD_DATE out, while 0 is a real time and is written as "0".
struct Entry {
  std::string label, address;
  int64_t added;
};

// The file's list of `entries` (and the tree's `folders`), after its head.
std::string Write(const std::vector<Entry>& entries,
                  const std::vector<std::string>& folders = {},
                  const FolderDetailsOf& folder_details = {},
                  bool folder_tags = false) {
  std::string out;
  BookmarkTree tree;
  tree.folder_tags = folder_tags;
  tree.count = entries.size();
  tree.label = [&](size_t i) { return entries[i].label; };
  tree.details = [&](size_t i, BookmarkEntry* entry) {
    entry->address = entries[i].address;
    entry->added = entries[i].added;
    // The address "(none)" marks an entry to leave out. An empty address is different: that entry
    // is still written, with HREF="".
    return entries[i].address != "(none)";
  };
  tree.folders = folders;
  tree.folder_details = folder_details;
  // The sink may be called several times, so it appends, and it returns true to ask for the next
  // piece.
  bool ok = WriteBookmarks(tree, [&out](const char* d, size_t n) {
    out.append(d, n);
    return true;
  });
  // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(ok);
  const std::string list = "<H1>Bookmarks</H1>\n";
  EXPECT_EQ(0u, out.find("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
  return out.substr(out.find(list) + list.size());
}

// No folder list is given, so the folders come from the labels alone. "Foo" opens once, at its
// first entry, and takes in its later ones even though "foo/y.url" stands between them. Only the
// last extension goes: "z.old.url" gives "z.old", and ".url" stays whole because nothing would be
// left of it.
TEST(BookmarksTest, FoldersWhereTheirFirstEntryComes) {
  // The list's order; "Foo" and "foo" are two folders, and "Foo" holds
  // entries on both sides of "foo"'s.
  EXPECT_EQ(
      "<DL><p>\n"
      "    <DT><A HREF=\"http://a/\" ADD_DATE=\"7\">a</A>\n"
      "    <DT><H3>Foo</H3>\n"
      "    <DL><p>\n"
      "        <DT><A HREF=\"http://x/\">x</A>\n"
      "        <DT><H3>deep</H3>\n"
      "        <DL><p>\n"
      "            <DT><A HREF=\"\">.url</A>\n"
      "        </DL><p>\n"
      "        <DT><A HREF=\"http://z/\">z.old</A>\n"
      "    </DL><p>\n"
      "    <DT><H3>foo</H3>\n"
      "    <DL><p>\n"
      "        <DT><A HREF=\"http://y/\">y</A>\n"
      "    </DL><p>\n"
      "    <DT><A HREF=\"http://last/\">last</A>\n"
      "</DL><p>\n",
      Write({{"a.url", "http://a/", 7},
             {"Foo/x.url", "http://x/", -1},
             {"foo/y.url", "http://y/", -1},
             {"Foo/deep/.url", "", -1},
             {"Foo/z.old.url", "http://z/", -1},
             {"last.url", "http://last/", -1}}));
}

TEST(BookmarksTest, EmptyFoldersTimesToolbarAndIcons) {
  // Every folder of the tree is kept where its path comes, an empty one as
  // an empty list; folders say their times, the Links folder is the
  // toolbar; entries left out leave no trace.
  const std::vector<Entry> entries = {{"a.url", "http://a/", 5},
                                      {"Links/l.url", "http://l/", -1},
                                      {"Links/gone.url", "(none)", -1},
                                      {"z.url", "http://z/", -1}};
  // In the order of path plus '/', as BookmarkTree asks. "Links/Inner/" comes before
  // "Links/l.url", so the inner folder is expected ahead of that link.
  const std::vector<std::string> folders = {"Empty", "Links", "Links/Inner",
                                            "x"};
  EXPECT_EQ(
      "<DL><p>\n"
      "    <DT><A HREF=\"http://a/\" ADD_DATE=\"5\">a</A>\n"
      "    <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\">Empty</H3>\n"
      "    <DL><p>\n"
      "    </DL><p>\n"
      "    <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\" "
      "PERSONAL_TOOLBAR_FOLDER=\"true\">Links</H3>\n"
      "    <DL><p>\n"
      "        <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\">Inner</H3>\n"
      "        <DL><p>\n"
      "        </DL><p>\n"
      "        <DT><A HREF=\"http://l/\">l</A>\n"
      "    </DL><p>\n"
      "    <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\">x</H3>\n"
      "    <DL><p>\n"
      "    </DL><p>\n"
      "    <DT><A HREF=\"http://z/\">z</A>\n"
      "</DL><p>\n",
      Write(entries, folders, [](const std::string& path, BookmarkFolder* f) {
        f->added = 1;
        f->modified = 2;
        // The callback gets the whole path, so "Links/Inner" does not become a second toolbar.
        f->toolbar = path == "Links";
      }));

  // A tree made by hand, as Entry has no fields for the modified time and the icons. The added
  // time keeps its default, and no ADD_DATE is expected.
  BookmarkTree tree;
  tree.count = 1;
  tree.label = [](size_t) { return std::string("i.url"); };
  tree.details = [](size_t, BookmarkEntry* entry) {
    entry->address = "http://i/";
    entry->modified = 9;
    entry->icon_uri = "http://i/favicon.ico?a&b";
    entry->icon = "data:image/png;base64,AA==";
    return true;
  };
  std::string out;
  WriteBookmarks(tree, [&out](const char* d, size_t n) {
    out.append(d, n);
    return true;
  });
  EXPECT_NE(std::string::npos,
            out.find("<DT><A HREF=\"http://i/\" LAST_MODIFIED=\"9\" "
                     "ICON_URI=\"http://i/favicon.ico?a&amp;b\" "
                     "ICON=\"data:image/png;base64,AA==\">i</A>"))
      << out;
}

// The '/' splits the label into a folder and a file, so one entry checks the escaping of a folder
// name, a link name and an address.
TEST(BookmarksTest, NamesAndAddressesCannotMakeMarkup) {
  const std::string out =
      Write({{"<i> & \"q\"/<b>.url", "http://a/?x=1&y=\"2\"<", 0}});
  EXPECT_NE(std::string::npos, out.find("<DT><H3>&lt;i&gt; &amp; &quot;q&quot;"
                                        "</H3>"))
      << out;
  EXPECT_NE(std::string::npos,
            out.find("<DT><A HREF=\"http://a/?x=1&amp;y=&quot;2&quot;&lt;\" "
                     "ADD_DATE=\"0\">&lt;b&gt;</A>"))
      << out;
}

TEST(BookmarksTest, DeepTreesAndFailedWrites) {
  // Thousands of levels, written without recursion.
  std::string deep;
  for (int i = 0; i < 3000; ++i) deep += "d/";
  const std::string out = Write({{deep + "x.url", "http://x/", -1}});
  size_t folders = 0;
  // Stepping one past each match lets the next search find the following heading instead of the
  // same one again.
  for (size_t at = 0; (at = out.find("<H3>d</H3>", at)) != std::string::npos;
       ++at)
    ++folders;
  EXPECT_EQ(3000u, folders);

  int pieces = 0;
  // Each link takes 38 bytes in the file, indent included, so 5000 make about 190,000: more than
  // two pieces of kPagePiece. The refused second piece is thus not the last one.
  std::vector<Entry> many(5000, {"f/a.url", "http://a/", 1});
  BookmarkTree tree;
  tree.count = many.size();
  tree.label = [&](size_t i) { return many[i].label; };
  tree.details = [&](size_t, BookmarkEntry* entry) {
    entry->address = "http://a/";
    return true;
  };
  // Takes the first piece and refuses the second; a count above 2 would mean the writer went on
  // after the refusal.
  EXPECT_FALSE(WriteBookmarks(
      tree, [&pieces](const char*, size_t) { return ++pieces < 2; }));
  EXPECT_EQ(2, pieces);  // stopped at the first refused piece
}

// The long names pin the cut at 64 characters. With 62 x's, the dash and "y" just fit; with 63,
// the dash would be the 64th and last character, so it goes too. The star takes three bytes but
// counts as one character, which leaves room for 63 x's.
TEST(FolderTagTest, EachFolderOneTagInEveryManager) {
  const struct {
    std::string name, tag;
  } cases[] = {
      {"News", "News"},
      {"Links", "Links"},
      {"Barre de favoris", "Barre-de-favoris"},
      {"Work, Old", "Work-Old"},          // a comma would split it
      {" , lead and trail ,  ", "lead-and-trail"},
      {"tab\tand\nnew line", "tab-and-new-line"},
      // Unicode's separators and invisible format characters, as blanks.
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\xE2\x80\x8B" "d\xE2\x80\x8D" "e",
       "a-b-c-d-e"},
      {"\xEF\xBB\xBFlead\xC2\xA0no\xE3\x80\x80" "break\xC2\xAD", "lead-no-break"},
      {"thin\xE2\x80\x89" "and\xE2\x80\xAF" "narrow", "thin-and-narrow"},
      {"a - b", "a---b"},                 // a dash of its own is kept
      {"Caf\xC3\xA9 \xE2\x98\x85", "Caf\xC3\xA9-\xE2\x98\x85"},
      {"News & <Views> \"1\"", "News-&-<Views>-\"1\""},  // escaped when written
      {"bad \xFF byte", "bad-\xFF-byte"},  // written as U+FFFD
      {" , ", ""},
      {"", ""},
      {std::string(70, 'x'), std::string(64, 'x')},
      {std::string(62, 'x') + " y", std::string(62, 'x') + "-y"},
      {std::string(63, 'x') + " y", std::string(63, 'x')},  // no dash last
      {std::string(70, '\xE9'), std::string(64, '\xE9')},  // 64 broken bytes
      {"\xE2\x98\x85" + std::string(70, 'x'),
       "\xE2\x98\x85" + std::string(63, 'x')},  // characters, not bytes
  };
  // PrintToString shows the invisible and broken bytes of a failing name as escapes.
  for (const auto& c : cases)
    EXPECT_EQ(c.tag, FolderTag(c.name)) << testing::PrintToString(c.name);
}

TEST(BookmarksTest, FoldersAsTagsOnEveryLinkBelowThem) {
  const std::vector<Entry> entries = {
      {"top.url", "http://top/", -1},
      {"Links/bar.url", "http://bar/", -1},
      {"News & <Views>/Deep, Older/d.url", "http://d/", -1},
      {"News & <Views>/n.url", "http://n/", -1},
      {"same/Same/s.url", "http://s/", -1},
      {" , /x.url", "http://x/", -1}};
  const std::string tagged = Write(entries, {}, {}, true);
  // None at the top; each folder on the path, in order, escaped.
  EXPECT_NE(std::string::npos, tagged.find("<A HREF=\"http://top/\">top</A>"));
  EXPECT_NE(std::string::npos,
            tagged.find("<A HREF=\"http://bar/\" TAGS=\"Links\">bar</A>"));
  EXPECT_NE(std::string::npos,
            tagged.find("<A HREF=\"http://d/\" "
                        "TAGS=\"News-&amp;-&lt;Views&gt;,Deep-Older\">d</A>"));
  EXPECT_NE(std::string::npos,
            tagged.find("<A HREF=\"http://n/\" "
                        "TAGS=\"News-&amp;-&lt;Views&gt;\">n</A>"));
  // A name twice in any case is one tag; a folder with no tag gives none.
  EXPECT_NE(std::string::npos,
            tagged.find("<A HREF=\"http://s/\" TAGS=\"same\">s</A>"));
  EXPECT_NE(std::string::npos, tagged.find("<A HREF=\"http://x/\">x</A>"));
  // Without tags asked, the file is as it always was: the same but for
  // the attributes.
  std::string plain = tagged;
  // The search text is 7 characters long, so at + 7 is where the value starts. Quotes inside a
  // value are written as &quot;, so the next '"' is the closing one, and it is erased as well.
  for (size_t at; (at = plain.find(" TAGS=\"")) != std::string::npos;)
    plain.erase(at, plain.find('"', at + 7) + 1 - at);
  EXPECT_EQ(Write(entries), plain);
  EXPECT_EQ(std::string::npos, Write(entries).find("TAGS"));
}

}  // namespace
