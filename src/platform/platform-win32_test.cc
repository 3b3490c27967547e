// The Win32 platform against a real file system, in a temporary folder.

#include "platform/platform-win32.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "window/form1.h"
#include "window/resource.h"

namespace {

class Win32Test : public testing::Test {
 protected:
  void SetUp() override {
    // A folder name without a dot, so that only the tests' own names
    // decide the walk's dot test.
    static int count = 0;
    char temp[MAX_PATH + 1];
    ASSERT_TRUE(GetTempPathA(MAX_PATH, temp));
    root = std::string(temp) + "dezivoz-test-" +
           std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++count);
    ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
  }
  void TearDown() override {
    std::string cmd = "cmd /c rd /s /q \"" + root + "\"";
    system(cmd.c_str());
  }
  void Write(const std::string& rel, const std::string& content) {
    std::string path = root + "\\" + rel;
    for (size_t i = root.size() + 1; i < path.size(); ++i)
      if (path[i] == '\\') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string Read(const std::string& rel) {
    std::ifstream in(root + "\\" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> List(const std::string& rel) {
    std::vector<std::string> names;
    platform.FindEntries(root + "\\" + rel + "\\*", &names);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string root;
  Win32Platform platform;
};

TEST_F(Win32Test, FindEntriesAndAttributes) {
  Write("f\\a.url", "12345");
  Write("f\\readme", "x");
  CreateDirectoryA((root + "\\f\\sub.url").c_str(), nullptr);
  EXPECT_EQ((std::vector<std::string>{".", "..", "a.url", "readme", "sub.url"}),
            List("f"));
  std::vector<std::string> names;
  EXPECT_TRUE(platform.FindEntries(root + "\\f\\*.*", &names));
  EXPECT_EQ(5u, names.size());  // "*.*" matches names without a dot too
  EXPECT_FALSE(platform.FindEntries(root + "\\missing\\*", &names));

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

  CreateDirectoryA((root + "\\q").c_str(), nullptr);
  CreateDirectoryA((root + "\\q\\mylinks.html").c_str(), nullptr);
  EXPECT_FALSE(platform.WriteFileAtomic(root + "\\q\\mylinks.html", "x"));
  EXPECT_EQ((std::vector<std::string>{".", "..", "mylinks.html"}), List("q"));
  EXPECT_FALSE(platform.WriteFileAtomic(root + "\\none\\mylinks.html", "x"));
}

TEST_F(Win32Test, FoldersVersionAndInstance) {
  char exe[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path = exe;
  EXPECT_EQ(path.substr(0, path.rfind('\\')), platform.ProgramFolder());

  std::string favorites = platform.SpecialFolder(6);
  EXPECT_FALSE(favorites.empty());
  EXPECT_NE('\\', favorites.back());
  EXPECT_TRUE(platform.FileAttributes(favorites) & kAttributeDirectory);
  EXPECT_EQ("", platform.SpecialFolder(0x7777));  // unknown to the shell

  int major = -1, minor = -1;
  platform.VersionNumbers(&major, &minor);  // this executable's resource
  EXPECT_EQ(1, major);
  EXPECT_EQ(0, minor);

  Win32Platform first, second;
  EXPECT_FALSE(first.PreviousInstance());
  EXPECT_TRUE(second.PreviousInstance());
}

TEST_F(Win32Test, SortIsTheListBoxOrder) {
  LinkList links;
  for (const char* p : {"C:\\F\\b.url", "C:\\F\\B.url", "C:\\F\\a.url",
                        "C:\\F\\Z.url"})
    links.push_back(p);
  platform.SortLinkList(&links);
  EXPECT_EQ(links, (std::vector<std::string>{"C:\\F\\a.url", "C:\\F\\B.url",
                                             "C:\\F\\b.url", "C:\\F\\Z.url"}));
}

TEST_F(Win32Test, WalkOnTheRealDisk) {
  Write("Fav\\a.url", "x\r\nhttp://a/");
  Write("Fav\\desktop.ini", "x");
  Write("Fav\\sub.url\\inner.url", "x");
  Write("Fav\\readme", "x");
  Form1 form(&platform);
  form.strRaiz = root + "\\Fav";
  form.subReiniciar();
  EXPECT_EQ((std::vector<std::string>{root + "\\Fav\\a.url",
                                      root + "\\Fav\\sub.url\\inner.url"}),
            form.List1);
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
