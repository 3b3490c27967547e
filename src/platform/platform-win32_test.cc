// The Win32 platform against a real file system, in a temporary folder.

#include "platform/platform-win32.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "favorites/busqueda.h"
#include "favorites/link_list_testing.h"
#include "window/resource.h"

namespace {

// Removes the tree at `path` (wide calls, any length, every name as it
// stands): files, folders, and links as links, never what they lead to.
// Returns true when it is gone.
bool RemoveTree(const std::string& path) {
  const std::wstring w = VerbatimPath(path);
  DWORD attributes = GetFileAttributesW(w.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(w.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(w.c_str());
  bool ok = true;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(LongPath(path + "\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        std::string name = Narrow(data.cFileName);
        if (name != "." && name != "..") ok = RemoveTree(path + "\\" + name) && ok;
      } while (FindNextFileW(search, &data));
      FindClose(search);
    }
  }
  return RemoveDirectoryW(w.c_str()) && ok;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

class Win32Test : public testing::Test {
 protected:
  void SetUp() override {
    // A folder name without a dot, so that only the tests' own names
    // decide the walk's dot test.
    static int count = 0;
    wchar_t temp[MAX_PATH + 1];
    ASSERT_TRUE(GetTempPathW(MAX_PATH, temp));
    prefix = Narrow(temp) + "dezivoz-test-";
    root = prefix + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++count);
    ASSERT_TRUE(CreateDirectoryW(LongPath(root).c_str(), nullptr));
  }
  void TearDown() override {
    // Only the folder this test made, by its own full path.
    ASSERT_EQ(0u, root.rfind(prefix, 0));
    EXPECT_TRUE(RemoveTree(root));
  }
  /// Makes the folder `rel` below the root, with its parents.
  void Mkdir(const std::string& rel) {
    std::string path = root + "\\" + rel;
    for (size_t i = root.size() + 1; i <= path.size(); ++i)
      if (i == path.size() || path[i] == '\\')
        CreateDirectoryW(LongPath(path.substr(0, i)).c_str(), nullptr);
  }
  void Write(const std::string& rel, const std::string& content) {
    size_t cut = rel.rfind('\\');
    if (cut != std::string::npos) Mkdir(rel.substr(0, cut));
    HANDLE h = CreateFileW(LongPath(root + "\\" + rel).c_str(), GENERIC_WRITE,
                           0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << rel;
    DWORD n = 0;
    ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &n,
                nullptr);
    CloseHandle(h);
  }
  std::string Read(const std::string& rel) {
    std::string got;
    platform.ReadFile(root + "\\" + rel, [&got](const char* d, size_t n) {
      got.append(d, n);
      return true;
    });
    return got;
  }
  std::vector<std::string> List(const std::string& rel) {
    std::vector<FolderEntry> entries;
    platform.FindEntries(root + "\\" + rel + "\\*", &entries);
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string prefix;
  std::string root;
  Win32FileSystem platform;
};

TEST_F(Win32Test, FindEntriesAndAttributes) {
  Write("f\\a.url", "12345");
  Write("f\\readme", "x");
  Mkdir("f\\sub.url");
  EXPECT_EQ((std::vector<std::string>{".", "..", "a.url", "readme", "sub.url"}),
            List("f"));
  std::vector<FolderEntry> entries;
  EXPECT_TRUE(platform.FindEntries(root + "\\f\\*.*", &entries));
  ASSERT_EQ(5u, entries.size());  // "*.*" matches names without a dot too
  for (const FolderEntry& e : entries) {
    const bool folder = e.name == "." || e.name == ".." || e.name == "sub.url";
    EXPECT_EQ(folder ? EntryKind::kFolder : EntryKind::kFile, e.kind) << e.name;
  }
  EXPECT_FALSE(platform.FindEntries(root + "\\missing\\*", &entries));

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
}

TEST_F(Win32Test, ReadFileNeverCreatesAFile) {
  Write("a.url", "one\r\ntwo\r\n");
  std::string got;
  auto sink = [&got](const char* d, size_t n) {
    got.append(d, n);
    return true;
  };
  EXPECT_TRUE(platform.ReadFile(root + "\\a.url", sink));
  EXPECT_EQ("one\r\ntwo\r\n", got);
  EXPECT_FALSE(platform.ReadFile(root + "\\missing.url", sink));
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

TEST_F(Win32Test, FoldersVersionAndInstance) {
  // Where the build put this test program, as the build tells it: a Unix
  // path, which Wine shows on its drive Z:.
  std::string folder = "Z:" DEZIVOZ_TEST_PROGRAM_FOLDER;
  std::replace(folder.begin(), folder.end(), '/', '\\');
  EXPECT_EQ(folder, platform.ProgramFolder());

  std::string favorites = platform.SpecialFolder(6);
  EXPECT_FALSE(favorites.empty());
  EXPECT_NE('\\', favorites.back());
  EXPECT_TRUE(platform.FileAttributes(favorites) & kAttributeDirectory);
  EXPECT_EQ("", platform.SpecialFolder(0x7777));  // unknown to the shell

  int major = -1, minor = -1;
  VersionFromResource(&major, &minor);  // this executable's resource
  EXPECT_EQ(1, major);
  EXPECT_EQ(0, minor);

  EXPECT_FALSE(AnotherInstanceRunning());  // the mutex, held from now on
  HANDLE second = CreateMutexW(nullptr, FALSE, L"Local\\Dezivoz.Instance");
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  CloseHandle(second);
}

TEST_F(Win32Test, SortIsTheListBoxOrder) {
  LinkList links;
  for (const char* p : {"C:\\F\\b.url", "C:\\F\\B.url", "C:\\F\\a.url",
                        "C:\\F\\Z.url"})
    links.push_back(p);
  SortLinkList(&links, platform);
  EXPECT_EQ(Paths(links), (std::vector<std::string>{"C:\\F\\a.url", "C:\\F\\B.url",
                                             "C:\\F\\b.url", "C:\\F\\Z.url"}));

  // Hyphens, underscores, accents, digits, other scripts, folders: each
  // neighbour in the order the list box's comparison gives.
  LinkList mixed;
  const char* names[] = {
      "a-b.url", "ab.url", "a_b.url", "co-op\\x.url", "coop.url", "10.url",
      "9.url", "e.url", "\xC3\xA9.url", "\xC3\x89.url", "E.url",
      "\xD0\x96.url", "\xD0\xB6.url", "z\\a.url", "z.url", "Z\\b.url"};
  for (const char* n : names) mixed.push_back(std::string("C:\\F\\") + n);
  SortLinkList(&mixed, platform);
  for (size_t i = 1; i < mixed.size(); ++i) {
    const std::wstring a = Widen(mixed[i - 1]), b = Widen(mixed[i]);
    EXPECT_NE(CSTR_GREATER_THAN,
              CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                             static_cast<int>(a.size()), b.data(),
                             static_cast<int>(b.size())))
        << mixed[i - 1] << " before " << mixed[i];
  }
}

TEST_F(Win32Test, WalkOnTheRealDisk) {
  Write("Fav\\a.url", "x\r\nhttp://a/");
  Write("Fav\\desktop.ini", "x");
  Write("Fav\\sub.url\\inner.url", "x");
  Write("Fav\\readme", "x");
  LinkList links;
  int64_t count = 0;
  WalkTree(&platform, root + "\\Fav", &links, &count);
  EXPECT_EQ((std::vector<std::string>{root + "\\Fav\\a.url",
                                      root + "\\Fav\\sub.url\\inner.url"}),
            Paths(links));
}

TEST_F(Win32Test, FilesNamedLikeDevicesAreReadAsFiles) {
  // "con.url" and "nul.url" are files here, made by their names as they
  // stand; the walk reads them as files, never the console or the null
  // device.
  Mkdir("Fav");
  for (const char* name : {"con.url", "nul.url", "a.url"}) {
    std::wstring path = VerbatimPath(root + "\\Fav\\" + name);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << name;
    const std::string body = std::string("x\r\nhttp://") + name + "/";
    DWORD n = 0;
    ::WriteFile(h, body.data(), static_cast<DWORD>(body.size()), &n, nullptr);
    CloseHandle(h);
  }
  LinkList links;
  int64_t count = 0;
  WalkTree(&platform, root + "\\Fav", &links, &count);
  ASSERT_EQ(3u, links.size());
  for (size_t i = 0; i < links.size(); ++i) {
    const std::string path = links[i];
    EXPECT_TRUE(links.address_known(i)) << path;
    EXPECT_EQ("http://" + path.substr(path.rfind('\\') + 1) + "/",
              links.address(i));
  }
}

// Names from several scripts, none of which one code page holds all of.
const char* const kNames[] = {
    "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.url",  // Москва
    "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1.url",          // Αθήνα
    "\xE6\x9D\xB1\xE4\xBA\xAC.url",                          // 東京
    "\xC5\x81\xC3\xB3\x64\xC5\xBA.url",                      // Łódź
    "L\xC3\xB3\x64z.url",                                    // Lódz
    "\xF0\x9F\x98\x80 smile.url",                            // emoji
    "caf\xC3\xA9.url",
};

TEST_F(Win32Test, NamesOutsideTheCodePageAndLongPathsAreAllWalked) {
  std::vector<std::string> want;
  int i = 0;
  for (const char* folder : {"", "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\",
                             "\xF0\x9F\x93\x81\\"}) {
    for (const char* name : kNames) {
      const std::string rel = std::string("Fav\\") + folder + name;
      Write(rel, "x\r\nhttp://" + std::to_string(++i) + "/");
      want.push_back(root + "\\" + rel);
    }
  }
  // A file whose full path passes 300 characters.
  std::string deep = "Fav";
  while (root.size() + deep.size() < 300) deep += "\\" + std::string(40, 'd');
  Write(deep + "\\deep.url", "x\r\nhttp://deep/");
  want.push_back(root + "\\" + deep + "\\deep.url");

  LinkList links;
  int64_t count = 0;
  WalkTree(&platform, root + "\\Fav", &links, &count);
  std::vector<std::string> got = Paths(links);
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(want, got);
  EXPECT_EQ(static_cast<int64_t>(want.size()), count);

  // Each one read, its length and folder identity had.
  EXPECT_EQ("x\r\nhttp://4/", Read(std::string("Fav\\") + kNames[3]));
  EXPECT_EQ("x\r\nhttp://5/", Read(std::string("Fav\\") + kNames[4]));
  EXPECT_EQ("x\r\nhttp://deep/", Read(deep + "\\deep.url"));
  uint64_t length = 0;
  EXPECT_TRUE(platform.FileLength(root + "\\" + deep + "\\deep.url", &length));
  EXPECT_EQ(15u, length);
  FolderId id;
  EXPECT_TRUE(platform.GetFolderId(root + "\\" + deep, &id));
  ASSERT_TRUE(platform.WriteFileAtomic(root + "\\" + deep + "\\page.html", "p"));
  EXPECT_EQ("p", Read(deep + "\\page.html"));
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

TEST(Win32TextTest, LabelsInTheCodePage) {
  // What the code page holds is written as its bytes, the rest as numeric
  // references, one per code point.
  Win32FileSystem platform;
  auto encode = [&platform](const std::string& label) {
    std::string page = "<a>";
    page += label;
    platform.EncodePageLabel(&page, 3);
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

namespace {

TEST(Win32ResourcesTest, MenuFileAboutExit) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU));
  ASSERT_NE(nullptr, menu);
  char text[64] = {};
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("&File", text);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(2, GetMenuItemCount(file));
  GetMenuStringA(file, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("&About", text);
  GetMenuStringA(file, IDM_EXIT, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("E&xit", text);
  DestroyMenu(menu);
}

}  // namespace
