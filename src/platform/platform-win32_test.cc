// The Win32 platform against a real file system, in a temporary folder.

#include "platform/platform-win32.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/platform-win32_testing.h"

namespace {

TEST_F(Win32Test, FindEntriesAndAttributes) {
  Write("f\\a.url", "12345");
  Write("f\\readme", "x");
  Mkdir("f\\sub.url");
  EXPECT_EQ((std::vector<std::string>{".", "..", "a.url", "readme", "sub.url"}),
            List("f"));
  std::vector<FolderEntry> entries;
  EXPECT_TRUE(ListFolder(&platform, root + "\\f\\", &entries));
  ASSERT_EQ(5u, entries.size());  // names without a dot too
  for (const FolderEntry& e : entries) {
    const bool folder = e.name == "." || e.name == ".." || e.name == "sub.url";
    EXPECT_EQ(folder ? EntryKind::kFolder : EntryKind::kFile, e.kind) << e.name;
  }
  EXPECT_FALSE(ListFolder(&platform, root + "\\missing\\", &entries));
  // A file where a folder is looked for: nothing there, nothing to say.
  ReadError error;
  EXPECT_FALSE(platform.NewFolderReader()->FindEntries(
      root + "\\f\\a.url\\", &entries, &error));
  EXPECT_EQ(ReadError::Kind::kNone, error.kind) << error.reason;

  const std::string f = root + "\\f\\";
  EXPECT_TRUE(platform.FileAttributes(f + "sub.url") & kAttributeDirectory);
  EXPECT_FALSE(platform.FileAttributes(f + "a.url") & kAttributeDirectory);
  EXPECT_EQ(kInvalidAttributes, platform.FileAttributes(f + "missing"));
  uint64_t length = 0;
  EXPECT_TRUE(platform.FileLength(f + "a.url", &length));
  EXPECT_EQ(5u, length);
  EXPECT_FALSE(platform.FileLength(f + "missing", &length));
  FolderId a, b;
  ASSERT_TRUE(platform.GetFolderId(f + "sub.url", &a));
  ASSERT_TRUE(platform.GetFolderId(f + "sub.url\\", &b));
  EXPECT_TRUE(a == b);
  ASSERT_TRUE(platform.GetFolderId(root + "\\f", &b));
  EXPECT_FALSE(a == b);
  // The listing's index of a folder is the one its own query gives; a
  // file's, the one its handle gives.
  HANDLE h = CreateFileW(LongPath(f + "a.url").c_str(), 0, FILE_SHARE_READ,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info = {};
  ASSERT_TRUE(GetFileInformationByHandle(h, &info));
  CloseHandle(h);
  const uint64_t file_index =
      static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  ASSERT_TRUE(ListFolder(&platform, root + "\\f\\", &entries));
  for (const FolderEntry& e : entries) {
    if (e.name == "sub.url" || e.name == "a.url") {
      EXPECT_EQ(e.name == "sub.url" ? a.index : file_index, e.index) << e.name;
    }
  }
}

TEST_F(Win32Test, AFileChangedSinceItsListingIsNotRead) {
  // Listed, then replaced by another file of the same name: not read, and
  // said; the one beside it read as listed.
  Write("f\\a.url", "[InternetShortcut]\r\nURL=http://a/\r\n");
  Write("f\\b.url", "[InternetShortcut]\r\nURL=http://b/\r\n");
  const std::string f = root + "\\f\\";
  std::unique_ptr<FolderReader> reader = platform.NewFolderReader();
  std::vector<FolderEntry> entries;
  ReadError error;
  ASSERT_TRUE(reader->FindEntries(f, &entries, &error));
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const FolderEntry& e) {
                                 return e.name[0] == '.';
                               }),
                entries.end());
  ASSERT_EQ(2u, entries.size());
  ASSERT_TRUE(DeleteFileW(LongPath(f + "a.url").c_str()));
  Write("f\\c.url", "keeps the old index from being given again");
  Write("f\\a.url", "[InternetShortcut]\r\nURL=http://swapped/\r\n");
  std::vector<FileHead> heads;
  reader->ReadHeads(f, entries, &heads);
  ASSERT_EQ(2u, heads.size());
  const size_t a = entries[0].name == "a.url" ? 0 : 1;
  EXPECT_EQ(FileHead::State::kUnreadable, heads[a].state);
  EXPECT_EQ(kChangedWhileRead, heads[a].error);
  EXPECT_EQ(FileHead::State::kRead, heads[1 - a].state);
}

TEST(FinalInsideTest, ThePathOrBelowItInAnyCase) {
  const std::wstring tree = L"\\\\?\\C:\\Users\\Ana\\Favorites";
  const struct {
    const wchar_t* path;
    bool inside;
  } cases[] = {
      {L"\\\\?\\C:\\Users\\Ana\\Favorites", true},
      {L"\\\\?\\c:\\users\\ana\\FAVORITES\\Links\\a.url", true},
      {L"\\\\?\\C:\\Users\\Ana\\Favorites2\\a.url", false},
      {L"\\\\?\\C:\\Users\\Ana", false},
      {L"\\\\?\\D:\\Users\\Ana\\Favorites\\a.url", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.inside, FinalInside(c.path, tree)) << Narrow(c.path);
  // A root as the tree: everything on its volume.
  EXPECT_TRUE(FinalInside(L"\\\\?\\C:\\x\\y.url", L"\\\\?\\C:\\"));
  EXPECT_FALSE(FinalInside(L"\\\\?\\D:\\x", L"\\\\?\\C:\\"));
}

TEST(PlaceOfReparsePointTest, ALinkIsJudgedByWhereItLeads) {
  // What the reader is told of an entry: its attributes, and the final path
  // of its target or why there is none (links Wine cannot make).
  const std::wstring tree = L"\\\\?\\C:\\Users\\Ana\\Favorites";
  const DWORD link = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
  const struct {
    const char* what;
    DWORD attributes;
    DWORD error;
    const wchar_t* final;
    LinkPlace place;
  } cases[] = {
      {"a plain folder", FILE_ATTRIBUTE_DIRECTORY, 0, L"", LinkPlace::kNoLink},
      {"gone", INVALID_FILE_ATTRIBUTES, 0, L"", LinkPlace::kNoLink},
      {"a junction out", link, 0, L"\\\\?\\C:\\Windows", LinkPlace::kOutside},
      {"a file link out", FILE_ATTRIBUTE_REPARSE_POINT, 0,
       L"\\\\?\\D:\\o.url", LinkPlace::kOutside},
      {"a link inside", link, 0, L"\\\\?\\C:\\Users\\Ana\\Favorites\\Links",
       LinkPlace::kInside},
      {"a broken link", link, ERROR_FILE_NOT_FOUND, L"", LinkPlace::kInside},
      {"a link to nothing reachable", link, ERROR_BAD_NETPATH, L"",
       LinkPlace::kInside},
      {"out of handles", link, ERROR_TOO_MANY_OPEN_FILES, L"", LinkPlace::kRetry},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.place, PlaceOfReparsePoint(c.attributes, c.error, c.final, tree))
        << c.what;
}

TEST_F(Win32Test, TimesAreTheMadeAndTheChangedOnes) {
  // Made, changed and last read at three different times: the marks and a
  // folder's times give the first two, never the last read.
  Write("f\\a.url", "[InternetShortcut]\r\nURL=http://a/\r\n");
  auto at = [](int64_t seconds) {
    const uint64_t t = (static_cast<uint64_t>(seconds) + 11644473600u) * 10000000u;
    FILETIME f;
    f.dwLowDateTime = static_cast<DWORD>(t);
    f.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return f;
  };
  const FILETIME made = at(1000000000), changed = at(1100000000),
                 read = at(1200000000);
  for (const char* name : {"f\\a.url", "f"}) {
    HANDLE h = CreateFileW(LongPath(root + "\\" + name).c_str(),
                           FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ASSERT_TRUE(SetFileTime(h, &made, &read, &changed));
    CloseHandle(h);
  }
  FileMarks marks;
  std::string error;
  ASSERT_TRUE(platform.ReadFileMarks(
      root + "\\f\\a.url", [](const char*, size_t) { return true; }, 0,
      &marks, &error))
      << error;
  FileTimes folder;
  ASSERT_TRUE(platform.FolderTimes(root + "\\f", &folder));
  for (const FileTimes& times : {marks.times, folder}) {
    EXPECT_EQ(1100000000, times.modified);
    // Where the file system keeps a creation time apart (Wine on a Linux
    // disk may not), it is the one set, never the last read.
    EXPECT_NE(1200000000, times.created);
  }
}

TEST_F(Win32Test, ReadFileNeverCreatesAFile) {
  Write("a.url", "one\r\ntwo\r\n");
  std::string got;
  auto sink = [&got](const char* d, size_t n) {
    got.append(d, n);
    return true;
  };
  EXPECT_TRUE(platform.ReadFile(root + "\\a.url", sink, nullptr));
  EXPECT_EQ("one\r\ntwo\r\n", got);
  EXPECT_FALSE(platform.ReadFile(root + "\\missing.url", sink, nullptr));
  EXPECT_EQ((std::vector<std::string>{".", "..", "a.url"}), List(""));
}

TEST_F(Win32Test, WriteFileAtomicReplacesWholeOrNotAtAll) {
  const std::string page = root + "\\mylinks.html";
  ASSERT_TRUE(platform.WriteFileAtomic(page, "first, and longer"));
  ASSERT_TRUE(platform.WriteFileAtomic(page, "second"));
  EXPECT_EQ("second", Read("mylinks.html"));
  EXPECT_EQ((std::vector<std::string>{".", "..", "mylinks.html"}), List(""));

  Mkdir("q\\mylinks.html");
  EXPECT_FALSE(platform.WriteFileAtomic(root + "\\q\\mylinks.html", "x"));
  EXPECT_EQ((std::vector<std::string>{".", "..", "mylinks.html"}), List("q"));
  EXPECT_FALSE(platform.WriteFileAtomic(root + "\\none\\mylinks.html", "x"));
}

TEST_F(Win32Test, FoldersOfTheProgramAndTheShell) {
  // Where the build put this test program, as the build tells it: a Unix
  // path, which Wine shows on its drive Z:.
  std::string folder = "Z:" DEZIVOZ_TEST_PROGRAM_FOLDER;
  std::replace(folder.begin(), folder.end(), '/', '\\');
  EXPECT_EQ(folder, platform.ProgramFolder());

  std::string favorites = platform.SpecialFolder(kFavoritesCsidl);
  EXPECT_FALSE(favorites.empty());
  EXPECT_NE('\\', favorites.back());
  EXPECT_TRUE(platform.FileAttributes(favorites) & kAttributeDirectory);
  EXPECT_EQ("", platform.SpecialFolder(0x7777));  // unknown to the shell
}

TEST_F(Win32Test, CleanUpRemovesItsOwnTreeOnly) {
  // A tree with a path past 300 characters, a file beside it, and a working
  // folder with a file of its own: only the tree goes.
  Write("sentinel.txt", "stay");
  Write("cwd\\sentinel.txt", "stay");
  std::string deep = "tree";
  while (root.size() + deep.size() < 300) deep += "\\" + std::string(50, 't');
  Write(deep + "\\a.url", "x");
  wchar_t before[MAX_PATH + 1];
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(LongPath(root + "\\cwd").c_str()));
  EXPECT_TRUE(RemoveTree(root + "\\tree"));
  SetCurrentDirectoryW(before);
  EXPECT_FALSE(Exists(root + "\\tree"));
  EXPECT_EQ("stay", Read("sentinel.txt"));
  EXPECT_EQ("stay", Read("cwd\\sentinel.txt"));
}

TEST(Win32TextTest, Utf8AndUtf16BothWays) {
  for (const char* name : kNames)
    EXPECT_EQ(name, Narrow(Widen(name))) << name;
  // A lone surrogate, as a name may hold one, comes back as it was.
  std::wstring lone = L"a";
  lone += static_cast<wchar_t>(0xD800);
  EXPECT_EQ(lone, Widen(Narrow(lone)));
  // Bytes that are not UTF-8.
  EXPECT_EQ(L"\xFFFD" L"a\xFFFD", Widen("\xC3" "a\xFF"));
}

TEST(Win32TextTest, LongPathsTakeTheLongForm) {
  const std::string drive = "C:\\" + std::string(300, 'x');
  EXPECT_EQ(L"\\\\?\\" + Widen(drive), LongPath(drive));
  const std::string unc = "\\\\server\\share\\" + std::string(300, 'x');
  EXPECT_EQ(L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'x'),
            LongPath(unc));
  EXPECT_EQ(L"C:\\short", LongPath("C:\\short"));
}

TEST(Win32TextTest, AStreamOfAFileInTheFormOfTheWhole) {
  // The stream's name may carry a path past the plain form's limit.
  const std::string at_edge = "C:\\" + std::string(MAX_PATH - 16, 'x');
  const std::string unc = "\\\\srv\\share\\" + std::string(300, 'x');
  const struct {
    std::string path;
    std::wstring stream;
  } cases[] = {
      {"C:\\Fav\\a.url", L"C:\\Fav\\a.url:favicon"},
      {at_edge, L"\\\\?\\" + Widen(at_edge) + L":favicon"},
      {unc, L"\\\\?\\UNC\\srv\\share\\" + std::wstring(300, L'x') + L":favicon"},
      {"C:\\Fav\\\u00e9t\u00e9.url", L"C:\\Fav\\\u00e9t\u00e9.url:favicon"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.stream, StreamPath(c.path, "favicon")) << c.path;
  // Its plain form fits alone, not with the stream's name.
  EXPECT_EQ(Widen(at_edge), LongPath(at_edge));
}

TEST(Win32TextTest, LabelsInTheCodePage) {
  // What the code page holds is written as its bytes, the rest as numeric
  // references, one per code point.
  auto encode = [](const std::string& label) {
    std::string page = "<a>";
    page += label;
    EncodePageLabelInCodePage(&page, 3);
    return page.substr(3);
  };
  EXPECT_EQ("plain &amp; simple.url", encode("plain &amp; simple.url"));
  EXPECT_EQ("&#128512; smile.url", encode(kNames[5]));
  if (GetACP() == 1252) {
    EXPECT_EQ("&#321;\xF3" "d&#378;.url", encode(kNames[3]));
    EXPECT_EQ("L\xF3" "dz.url", encode(kNames[4]));
    EXPECT_EQ("&#1052;&#1086;&#1089;&#1082;&#1074;&#1072;.url",
              encode(kNames[0]));
  } else if (GetACP() == 1251) {
    EXPECT_EQ("\xCC\xEE\xF1\xEA\xE2\xE0.url", encode(kNames[0]));
  }
}

}  // namespace
