/*
 * Compares the addresses ShellLinkAddress gives for links built in memory with the expected ones.
 * The helpers of shell_item_testing.h supply the pieces: a 76-byte header whose flags announce
 * what follows, then an ID list, link information or both, in that order. Whole links come first,
 * then copies that are cut or have bytes overwritten, and last a link and a text file fed
 * piecewise to an AddressReader.
 */
#include "shortcut/shell_link.h"

#include <gtest/gtest.h>

#include "shortcut/shell_item_testing.h"
#include "shortcut/address_reader.h"
#include "shortcut/uri.h"

namespace {

using namespace testing_items;

constexpr uint32_t kIdList = 1, kInfo = 2;

TEST(ShellLinkTest, Targets) {
  // The second case names D: in its ID list and C: in its link information, so it passes only if
  // the link information wins. In the Unicode case the 8-bit strings hold "?" where the others
  // hold é and ú, which tells apart the form that was used.
  const struct {
    const char* name;
    std::string link;
    std::string address;
  } cases[] = {
      {"a web address in a URI item",
       LinkHeader(kIdList) +
           IdList({UriItem("https://example.org/a?b=c&d")}),
       "https://example.org/a?b=c&d"},
      {"a local file by its link information",
       LinkHeader(kIdList | kInfo) +
           IdList({RootItem(), VolumeItem("D:\\")}) +
           LinkInfo("C:\\Users\\Ann\\", "", "My notes #1.txt"),
       "file:///C:/Users/Ann/My%20notes%20%231.txt"},
      {"a network share with a suffix",
       LinkHeader(kInfo) + LinkInfo("", "\\\\nas\\docs", "plans\\2026"),
       "file://nas/docs/plans/2026"},
      {"a share name ending in its separator",
       LinkHeader(kInfo) + LinkInfo("", "\\\\nas\\docs\\", "a.txt"),
       "file://nas/docs/a.txt"},
      {"the Unicode forms first, each from its own place",
       LinkHeader(kInfo) +
           LinkInfoWide("C:\\Caf?\\", "men?.txt", "C:\\Caf\xE9\\",
                        "men\xFA.txt"),
       "file:///C:/Caf%C3%A9/men%C3%BA.txt"},
      {"a network share alone",
       LinkHeader(kInfo) + LinkInfo("", "\\\\nas\\docs", ""),
       "file://nas/docs"},
      {"an empty share name before a path: nothing",
       LinkHeader(kInfo) + LinkInfo("", std::string(1, '\0'), "plans"), ""},
      {"a server name that would change the host: %-encoded",
       LinkHeader(kInfo) +
           LinkInfo("", "\\\\evil.com@good.com:80\\s@t", "a:b"),
       "file://evil.com%40good.com%3A80/s@t/a:b"},
      {"a folder by its ID list alone",
       LinkHeader(kIdList) +
           IdList({RootItem(), VolumeItem("C:\\"),
                   FileEntry("PROGRA~1", Wide("Program Files"), 8, true),
                   FileEntry("APP", "", 0, true)}),
       "file:///C:/Program%20Files/APP"},
      {"a network computer by its ID list",
       LinkHeader(kIdList) +
           IdList({RootItem(), NetworkItem("\\\\server", 0x42)}),
       "file://server"},
      {"a share below it",
       LinkHeader(kIdList) +
           IdList({RootItem(), NetworkItem("\\\\server", 0x42),
                   NetworkItem("\\\\server\\share", 0x43),
                   FileEntry("DIR", "", 0, true)}),
       "file://server/share/DIR"},
      {"a control panel item: nothing", 
       LinkHeader(kIdList) + IdList({RootItem()}), ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IsShellLink(c.link)) << c.name;
    EXPECT_EQ(c.address, ShellLinkAddress(c.link)) << c.name;
  }
}

TEST(ShellLinkTest, DamagedLinksGiveNothingAndStayInside) {
  const std::string good = LinkHeader(kIdList) +
                           IdList({RootItem(), VolumeItem("C:\\"),
                                   FileEntry("A", Wide("a"), 8)});
  std::string list_past_end = good, item_zero = good, item_past = good,
              info_past = LinkHeader(kInfo) + LinkInfo("C:\\x", "", "");
  list_past_end[76] = '\xFF';
  list_past_end[77] = '\x7F';
  item_zero[78] = item_zero[79] = 0;  // ends the list at once
  // The first item's size, at 78 after the list's own size, grows from 20 to 240, while the whole
  // list has only 109 bytes.
  item_past[78] = '\xF0';
  // The link information is 34 bytes long and now claims 255. With no ID list to fall back on,
  // nothing is left to give.
  info_past[76] = '\xFF';
  std::string offsets_past = LinkHeader(kInfo) + LinkInfo("C:\\x", "", "");
  offsets_past[76 + 16] = '\x7F';  // LocalBasePathOffset
  offsets_past[76 + 24] = '\x7F';  // CommonPathSuffixOffset
  const struct {
    const char* name;
    std::string link;
  } cases[] = {
      {"a truncated header", good.substr(0, 60)},
      {"an ID list past the end", list_past_end},
      {"an empty ID list", item_zero},
      {"an item past the end", item_past},
      {"link information past the end", info_past},
      {"offsets past the information", offsets_past},
      {"only a header", LinkHeader(kIdList | kInfo)},
  };
  for (const auto& c : cases)
    EXPECT_EQ("", ShellLinkAddress(c.link)) << c.name;
  // Each cut of a good link ends cleanly (the sanitizers watch).
  for (size_t n = 0; n < good.size(); ++n) ShellLinkAddress(good.substr(0, n));
  // The uncut link does parse, so the empty results above come from the damage. The long name "a"
  // is expected, not the short "A".
  EXPECT_EQ("file:///C:/a", ShellLinkAddress(good));
}

TEST(ShellLinkTest, TheAddressReaderTakesTheTargetWhereAsked) {
  // The item holds é as one UTF-16 unit, which is C3 A9 in UTF-8 and so %C3%A9 in the address.
  const std::string link =
      LinkHeader(kIdList) + IdList({UriItem("http://example.org/\xE9")});  // é, as Latin-1
  // Pieces of 1 and 7 bytes spread the 20 magic bytes over several calls, while 4096 hands over
  // the link at once; the address must not depend on it.
  for (size_t block : {size_t{1}, size_t{7}, size_t{4096}}) {
    AddressReader with(true, true), without(true, false);
    for (size_t at = 0; at < link.size(); at += block) {
      with.Feed(link.data() + at, std::min(block, link.size() - at));
      without.Feed(link.data() + at, std::min(block, link.size() - at));
    }
    EXPECT_EQ("http://example.org/%C3%A9", with.Finish(true)) << block;
    // This asks only that the link's target is not returned; what comes back instead is left open.
    EXPECT_NE("http://example.org/%C3%A9", without.Finish(true)) << block;
  }
  // A text file is read as ever, however it is fed.
  const std::string url = "[InternetShortcut]\r\nURL=http://a.example/\r\n";
  // A first piece of 19 bytes stops one short of the 20 that tell a link, and between the carriage
  // return and line feed of the first line.
  for (size_t block : {size_t{1}, size_t{19}, size_t{4096}}) {
    AddressReader reader(true, true);
    for (size_t at = 0; at < url.size(); at += block)
      reader.Feed(url.data() + at, std::min(block, url.size() - at));
    EXPECT_EQ("http://a.example/", reader.Finish(true)) << block;
  }
}

}  // namespace
