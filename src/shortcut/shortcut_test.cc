#include "shortcut/shortcut.h"

#include <gtest/gtest.h>

#include "shortcut/address_reader.h"
#include "shortcut/uri.h"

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
      {"URL=git+https://h/", "git+https://h/"},  // a "+" in the scheme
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


// Reads `file` through an AddressReader in blocks of `block` bytes, as the
// page writer does, stopping where the reader asks.
std::string Address(const std::string& file, bool ascii, size_t block) {
  AddressReader reader(ascii);
  for (size_t i = 0; i < file.size(); i += block)
    if (!reader.Feed(file.data() + i, std::min(block, file.size() - i)))
      break;
  return reader.Finish(true);
}

// Each form with CR LF, LF and CR line ends: `lines` joined by each.
std::string Join(std::initializer_list<const char*> lines, const char* end) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + end;
  return s;
}

TEST(AddressReaderTest, TheFormsWindowsWritesWithEveryLineEnd) {
  struct Case {
    std::initializer_list<const char*> lines;
    const char* want;
  } cases[] = {
      {{"[InternetShortcut]", "URL=http://a.example/"}, "http://a.example/"},
      {{"[DEFAULT]", "BASEURL=http://b.example/", "[InternetShortcut]",
        "URL=http://b.example/"},
       "http://b.example/"},
      {{"[{000214A0-0000-0000-C000-000000000046}]", "Prop3=19,11",
        "[InternetShortcut]", "IDList=", "URL=https://c.example/"},
       "https://c.example/"},
      {{"[InternetShortcut]", "URL=ftp://f.example/pub"}, "ftp://f.example/pub"},
      {{"[InternetShortcut]", "URL=mailto:someone@example.com"},
       "mailto:someone@example.com"},
      {{"; saved by hand", "[InternetShortcut]", "URL=news:comp.lang.c++"},
       "news:comp.lang.c++"},
      {{"; the Unicode twin first", "[InternetShortcut.W]", "URL=ftp://wide/",
        "[InternetShortcut]", "URL=ftp://main/"},
       "ftp://main/"},
  };
  for (const Case& c : cases) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
      const std::string file = Join(c.lines, end);
      for (size_t block : {size_t{1}, size_t{7}, size_t{16384}})
        EXPECT_EQ(c.want, Address(file, false, block))
            << testing::PrintToString(file) << " block " << block;
    }
  }
}

TEST(AddressReaderTest, SectionAndKeyRules) {
  const char* cases[][2] = {
      // The second line comes first, as it always has.
      {"x\r\nURL=file:///C:/docs/http-notes.txt\r\n[InternetShortcut]\r\n"
       "URL=http://other/\r\n",
       "file:///C:/docs/http-notes.txt"},
      {"x\r\nsee http://notes/\r\n[InternetShortcut]\r\n"
       "URL=http://other/\r\n",
       "http://notes/"},
      {"[InternetShortcut]\r\nURL=HTTP://CAPS/\r\n", "HTTP://CAPS/"},
      // A byte-order mark, blanks around the header and before the key,
      // the key in any case, the value trimmed.
      {"\xEF\xBB\xBF[InternetShortcut]\nURL=ftp://bom/\n", "ftp://bom/"},
      {" \t[internetSHORTCUT] \t\n\t url= \tftp://blank/ \t\n",
       "ftp://blank/"},
      // No such section, key or value: the second line's rule stands.
      {"[x]\r\nfoo\r\n[InternetShortcut]\r\nIconIndex=0\r\n", "foo"},
      {"[InternetShortcut]\r\nURL=\r\n", "URL="},
      {"[InternetShortcut]\nURL=  \n", ""},
      {"[InternetShortcut]\nIconFile=x\n", ""},
      {"hello\r\nworld\r\nagain", "world"},
      {"", ""},
      // Keys are trimmed, as Windows reads them: "URL =" is the key, and the
      // first URL line gives the value.
      {"[InternetShortcut]\nURL =ftp://yes/\nURL=ftp://no/\nURL=ftp://no/\n",
       "ftp://yes/"},
      // The section ends at the next "[" line, and only the first header
      // opens it; longer names are other sections; what follows the "]" is
      // no part of the name (as Windows reads it).
      {"[InternetShortcut]\n[Other]\nURL=ftp://no/\n", ""},
      {"[InternetShortcut]\n [x\n[InternetShortcut]\nURL=ftp://no/\n", ""},
      {"[InternetShortcutX]\nURL=ftp://no/\n", ""},
      {"[InternetShortcut] x\nURL=ftp://yes/\n", "ftp://yes/"},
      {"[ InternetShortcut ]   x\nURL=ftp://yes/\n", "ftp://yes/"},
      // A blank inside a value is kept, on the second line and below.
      {"[InternetShortcut]\r\nURL=file:///C:/My Documents/a.pdf\r\n",
       "file:///C:/My Documents/a.pdf"},
      {"; x\r\n[InternetShortcut]\r\nURL=file:///C:/My Documents/a.pdf\r\n",
       "file:///C:/My Documents/a.pdf"},
      // A mark cut short is part of the first line.
      {"\xEF\xBB[InternetShortcut]\nURL=ftp://no/\n", ""},
      // The last line may end at the end of the file.
      {"[InternetShortcut]\nURL=ftp://end/", "ftp://end/"},
  };
  for (auto& c : cases)
    for (size_t block : {size_t{1}, size_t{3}, size_t{4096}})
      EXPECT_EQ(c[1], Address(c[0], false, block))
          << testing::PrintToString(std::string(c[0])) << " block " << block;
}

TEST(AddressReaderTest, CodePageAddressesBecomeAsciiThroughTheUnicodeSection) {
  // "http://тест.рф/" in Windows-1251, and as Windows keeps it in UTF-7.
  const std::string cp1251 = "URL=http://\xF2\xE5\xF1\xF2.\xF0\xF4/";
  const std::string wide = "[InternetShortcut.W]\r\nURL=http://+BEIENQRBBEI-.+BEAERA-/\r\n";
  // The host in its A-label form, as browsers write it.
  const std::string exact = "http://xn--e1aybc.xn--p1ai/";
  struct Case {
    std::string file;
    std::string linux_address, windows_address;
  } cases[] = {
      {"[InternetShortcut]\r\n" + cp1251 + "\r\n" + wide, exact,
       cp1251.substr(4)},
      // The address found by the section rule.
      {"[X]\r\nProp3=19,11\r\n[InternetShortcut]\r\n" + cp1251 + "\r\n" + wide,
       exact, cp1251.substr(4)},
      {"[InternetShortcut]\n" + cp1251 +
           "\n[InternetShortcut.W]\nURL=http://+BEIENQRBBEI-.+BEAERA-/\n",
       exact, cp1251.substr(4)},
      // Without the Unicode section, or with one that is not UTF-7, the
      // bytes as found.
      {"[InternetShortcut]\r\n" + cp1251 + "\r\n",
       "http://%F2%E5%F1%F2.%F0%F4/", cp1251.substr(4)},
      {"[InternetShortcut]\r\n" + cp1251 +
           "\r\n[InternetShortcut.W]\r\nURL=http://+BEF-/\r\n",
       "http://%F2%E5%F1%F2.%F0%F4/", cp1251.substr(4)},
      // A "+" in the address survives the round trip.
      {"[InternetShortcut]\r\nURL=http://a.example/?q=\xF2+1\r\n"
       "[InternetShortcut.W]\r\nURL=http://a.example/?q=+BEI-+-1\r\n",
       "http://a.example/?q=%D1%82+1", "http://a.example/?q=\xF2+1"},
      // ASCII addresses are untouched, whatever the Unicode section says.
      {"[InternetShortcut]\r\nURL=http://plain/\r\n"
       "[InternetShortcut.W]\r\nURL=http://+BEI-/\r\n",
       "http://plain/", "http://plain/"},
      // ... but for the '?' a code page writes for what it cannot hold:
      // one for a run of characters, one for each, two for a pair.
      {"[InternetShortcut]\r\nURL=http://wide.example/?\r\n"
       "[InternetShortcut.W]\r\nURL=http://wide.example/+BCEEQgRABDAEPQQ4BEYEMA-\r\n",
       "http://wide.example/%D0%A1%D1%82%D1%80%D0%B0%D0%BD%D0%B8%D1%86%D0%B0",
       "http://wide.example/?"},
      {"[InternetShortcut]\r\nURL=http://w.example/a??b?q=??\r\n"
       "[InternetShortcut.W]\r\nURL=http://w.example/a+BEIENQ-b?q=+2D3cqQ-\r\n",
       "http://w.example/a%D1%82%D0%B5b?q=%F0%9F%92%A9", "http://w.example/a??b?q=??"},
      // A real query mark before the lost characters stays one.
      {"[InternetShortcut]\r\nURL=http://w.example/??\r\n"
       "[InternetShortcut.W]\r\nURL=http://w.example/?+BEI-\r\n",
       "http://w.example/?%D1%82", "http://w.example/??"},
      // A twin that differs in anything else, or where the plain line's
      // '?' is a real query mark, leaves the plain line as it is.
      {"[InternetShortcut]\r\nURL=http://w.example/?q=1\r\n"
       "[InternetShortcut.W]\r\nURL=http://w.example/?q=+BEI-\r\n",
       "http://w.example/?q=1", "http://w.example/?q=1"},
      {"[InternetShortcut]\r\nURL=http://w.example/?\r\n"
       "[InternetShortcut.W]\r\nURL=http://x.example/+BEI-\r\n",
       "http://w.example/?", "http://w.example/?"},
      {"[InternetShortcut]\r\nURL=http://w.example/a?b\r\n"
       "[InternetShortcut.W]\r\nURL=http://w.example/a?b\r\n",
       "http://w.example/a?b", "http://w.example/a?b"},
      {"[InternetShortcut]\r\nURL=http://w.example/???\r\n"
       "[InternetShortcut.W]\r\nURL=http://w.example/+BEI-\r\n",
       "http://w.example/???", "http://w.example/???"},
      // An address already in UTF-8 is taken as it is: a scrambled Unicode
      // section does not win over it, whether the second line or the
      // section gave it.
      {"[InternetShortcut]\r\nURL=http://a/?q=\xD1\x82\r\n"
       "[InternetShortcut.W]\r\nURL=http://a/?q=+AMMAkQ-\r\n",
       "http://a/?q=%D1%82", "http://a/?q=\xD1\x82"},
      {"[X]\r\nProp3=19,11\r\n[InternetShortcut]\r\n"
       "URL=http://a/?q=\xD1\x82\r\n"
       "[InternetShortcut.W]\r\nURL=http://a/?q=+AMMAkQ-\r\n",
       "http://a/?q=%D1%82", "http://a/?q=\xD1\x82"},
  };
  for (const Case& c : cases) {
    for (size_t block : {size_t{1}, size_t{5}, size_t{16384}}) {
      EXPECT_EQ(c.linux_address, Address(c.file, true, block))
          << testing::PrintToString(c.file);
      EXPECT_EQ(c.windows_address, Address(c.file, false, block))
          << testing::PrintToString(c.file);
    }
  }
}

TEST(AddressReaderTest, ReadsNoFurtherThanItNeeds) {
  // A file that the second line serves is read up to its third line only;
  // one that needs its section, up to the section's URL= line.
  const std::string rest(1 << 20, 'x');
  struct Case {
    std::string head;
    bool ascii;
  } cases[] = {
      {"[InternetShortcut]\r\nURL=http://a/\r\n", true},
      {"[X]\r\nProp3=19,11\r\n[InternetShortcut]\r\nURL=ftp://a/\r\n", false},
  };
  for (const Case& c : cases) {
    const std::string file = c.head + "\r\n" + rest;
    AddressReader reader(c.ascii);
    size_t fed = 0;
    while (fed < file.size() && reader.Feed(file.data() + fed, 1)) ++fed;
    EXPECT_LE(fed, c.head.size() + 2) << c.head;
  }
  AddressReader failed(true);
  failed.Feed("[InternetShortcut]\r\nURL=http://a/\r\n", 33);
  EXPECT_EQ("", failed.Finish(false));  // a read that failed
}

TEST(Utf7Test, Cases) {
  struct Case {
    const char* in;
    bool ok;
    const char* out;
  } cases[] = {
      {"plain text", true, "plain text"},
      {"a+-b", true, "a+b"},
      {"+BEIENQRBBEI-", true, "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82"},
      // Exactly 8 base64 characters: 48 bits, three units, no leftover.
      {"+BEIENQRB-", true, "\xD1\x82\xD0\xB5\xD1\x81"},
      {"+BEI.", true, "\xD1\x82."},        // ends at a non-base64 byte
      {"+BEI", true, "\xD1\x82"},          // ends at the end of the text
      {"+2D3eAA-", true, "\xF0\x9F\x98\x80"},  // a surrogate pair: U+1F600
      {"+AGE-", true, "a"},                 // leftover zero bits dropped
      {"+AGF-", false, ""},                 // leftover bits not zero
      {"+2D0-", false, ""},                 // a high surrogate alone
      {"+3gA-", false, ""},                 // a low surrogate alone
      {"caf\xC3\xA9", false, ""},           // a byte above 127
      {"", true, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(c.ok, DecodeUtf7(c.in, &out)) << c.in;
    if (c.ok) {
      EXPECT_EQ(c.out, out) << c.in;
    }
  }
}

// Feeds `file` in blocks of 64 KiB, as a real read does, until the reader
// wants no more; gives the address and how many bytes were fed.
std::string ReadAddress(const std::string& file, bool ascii, bool* cut,
                        size_t* fed) {
  AddressReader reader(ascii);
  *fed = 0;
  while (*fed < file.size()) {
    const size_t n = std::min<size_t>(65536, file.size() - *fed);
    const bool more = reader.Feed(file.data() + *fed, n);
    *fed += n;
    if (!more) break;
  }
  std::string address = reader.Finish(true);
  *cut = reader.cut();
  return address;
}

TEST(AddressReaderTest, BoundedWhateverTheFileHolds) {
  const std::string huge(3 * kMaxAddress, 'a');
  const std::string nuls(kMaxAddress, '\0');
  struct Case {
    const char* name;
    std::string file;
    bool ascii;
    size_t length;  // of the address
    bool cut;
  } cases[] = {
      {"a short line", "x\r\nhttp://a/\r\n", true, 9, false},
      {"a second line that never ends", "x\r\nhttp://a/" + huge, true,
       kMaxAddress, true},
      {"the same on Windows", "x\r\nhttp://a/" + huge, false, kMaxAddress,
       true},
      {"a long URL= value on the second line",
       "[InternetShortcut]\r\nURL=ftp://a/" + huge, true, kMaxAddress - 4,
       true},
      {"a long URL= value further down",
       "; x\r\n[InternetShortcut]\r\nURL=ftp://a/" + huge, true, kMaxAddress,
       true},
      // Written out as %00, the address is still no longer than the bound,
      // and no %XX is cut in two.
      {"control bytes", "x\r\nhttp://a/" + nuls, true, kMaxAddress - 2, true},
      {"no address in a big file", std::string("x\r\ny\r\n") + huge, true, 1,
       false},
  };
  for (const Case& c : cases) {
    bool cut = false;
    size_t fed = 0;
    const std::string address = ReadAddress(c.file, c.ascii, &cut, &fed);
    EXPECT_EQ(c.length, address.size()) << c.name;
    EXPECT_EQ(c.cut, cut) << c.name;
    EXPECT_LE(fed, AddressReader::kReadLimit + 65536) << c.name;
    EXPECT_NE('%', address.back()) << c.name;
  }
}

TEST(AddressReaderTest, ControlBytesAreEncodedWhereAddressesAreAscii) {
  const std::string file("x\r\nhttp://a/\tb\0c\x7f\r\n", 20);
  bool cut = false;
  size_t fed = 0;
  EXPECT_EQ("http://a/%09b%00c%7F", ReadAddress(file, true, &cut, &fed));
  // Where the page keeps the shortcut's bytes (Windows), they stay.
  EXPECT_EQ(std::string("http://a/\tb\0c\x7f", 14),
            ReadAddress(file, false, &cut, &fed));
}

TEST(ShortcutFieldsTest, IconFileAndModifiedOfTheMainSection) {
  const ShortcutFields f = ReadShortcutFields(
      "\xEF\xBB\xBF[DEFAULT]\r\nIconFile=no\r\n[InternetShortcut]\r\n"
      "URL=http://a/\r\n iconfile = http://a/favicon.ico \r\n"
      "Modified=50250A047FE9C601B2\r\nIconFile=second\r\n[Other]\r\n"
      "Modified=no\r\n");
  EXPECT_EQ("http://a/favicon.ico", f.icon_file);
  EXPECT_EQ("50250A047FE9C601B2", f.modified);
  const ShortcutFields none = ReadShortcutFields("x\nURL=http://a/\n");
  EXPECT_EQ("", none.icon_file);
  EXPECT_EQ("", none.modified);
}

TEST(ShortcutFieldsTest, TheAddressAndTheOtherFieldsReadTheSameSection) {
  // One reader of the format: the address and the other fields agree on
  // the section (the first of its name) and on the keys (any case,
  // trimmed).
  struct {
    const char* text;
    const char* address;
    const char* icon;
  } cases[] = {
      {"[InternetShortcut]\nURL = http://a/\nIconFile = a.ico\n", "http://a/",
       "a.ico"},
      {"[InternetShortcut]\nurl=http://first/\n[Other]\nURL=http://o/\n"
       "[InternetShortcut]\nURL=http://second/\nIconFile=second.ico\n",
       "http://first/", ""},
      {"[InternetShortcut]\nIconFile=first.ico\n[InternetShortcut]\n"
       "URL=http://second/\n",
       "", "first.ico"},
      {"\xEF\xBB\xBF [internetshortcut] \r\n ICONFILE=b.ico\r\n URL=http://b/",
       "http://b/", "b.ico"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.address, Address(c.text, false, 4096)) << c.text;
    EXPECT_EQ(c.icon, ReadShortcutFields(c.text).icon_file) << c.text;
  }
}

TEST(ShortcutFieldsTest, FiletimeOfModified) {
  struct {
    const char* hex;
    bool ok;
    int64_t seconds;
  } cases[] = {
      // 0x01C6E97F040A2550, little-endian: 2006-10-06 19:38:36 UTC.
      {"50250A047FE9C601B2", true, 1160163516},
      {"50250A047FE9C601", true, 1160163516},
      {"0080 3ED5DE B19D01", false, 0},  // not hex
      {"0000000000000000", false, 0},    // before 1970
      {"00803ED5DEB19D", false, 0},      // too short
      {"", false, 0},
  };
  for (const auto& c : cases) {
    int64_t seconds = -1;
    EXPECT_EQ(c.ok, FiletimeSeconds(c.hex, &seconds)) << c.hex;
    if (c.ok) {
      EXPECT_EQ(c.seconds, seconds) << c.hex;
    }
  }
}

TEST(ShortcutFieldsTest, TheLinksFolderByItsDesktopIni) {
  const std::string links =
      "[.ShellClassInfo]\r\nLocalizedResourceName="
      "@%SystemRoot%\\system32\\shell32.dll,-21810\r\n";
  std::string wide = "\xFF\xFE";
  for (char c : links) {
    wide += c;
    wide += '\0';
  }
  EXPECT_TRUE(NamesLinksFolder(links));
  EXPECT_TRUE(NamesLinksFolder(wide));
  // Internet Explorer's own name for the bar, as real profiles have it, in
  // UTF-16 and 8-bit, with a name of any language around it.
  for (const std::string value :
       {"@%windir%\\System32\\ieframe.dll,-12385",
        "@C:\\Windows\\system32\\IEFRAME.DLL.MUI,-12385"}) {
    const std::string ini = "[.ShellClassInfo]\r\nLocalizedResourceName=" +
                            value + "\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : "\x23\x90\x50\x7D\r\0\n\0") utf16 += c;  // 連結, CR LF
    utf16.pop_back();
    for (char c : ini) {
      utf16 += c;
      utf16 += '\0';
    }
    EXPECT_TRUE(NamesLinksFolder(ini)) << value;
    EXPECT_TRUE(NamesLinksFolder(utf16)) << value;
  }
  EXPECT_FALSE(NamesLinksFolder("[.ShellClassInfo]\r\nLocalizedResourceName="
                                "@ieframe.dll,-12386\r\n"));
  EXPECT_TRUE(NamesLinksFolder("[.shellclassinfo]\nlocalizedresourcename = "
                               "@SHELL32.DLL,-21810\n"));
  EXPECT_FALSE(NamesLinksFolder("[.ShellClassInfo]\r\n"
                                "LocalizedResourceName=Vagrant\r\n"));
  EXPECT_FALSE(NamesLinksFolder("[Other]\r\nLocalizedResourceName="
                                "@shell32.dll,-21810\r\n"));
  EXPECT_FALSE(NamesLinksFolder("[.ShellClassInfo]\r\nLocalizedResourceName="
                                "@shell32.dll,-21798\r\n"));
}

TEST(PercentEncodeHighTest, OnlyBytesAbove127) {
  EXPECT_EQ("http://a/%20%D1%82%FF", PercentEncodeHigh("http://a/%20\xD1\x82\xFF"));
  EXPECT_EQ("", PercentEncodeHigh(""));
}

}  // namespace
