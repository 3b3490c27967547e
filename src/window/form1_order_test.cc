// The bookmark file in the user's own order: from a hive, or the live registry.

#include "window/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "favorites/carpeta_especial.h"
#include "page/crear_html.h"
#include "page/shortcut_details.h"
#include "page/user_order.h"
#include "window/fake_shell.h"
#include "shortcut/shell_item_testing.h"
#include "window/texts.h"
#include "window/form1_testing.h"

namespace {

class Form1OrderTest : public Form1OptionsTest {
 protected:
  void SetUp() override {
    using namespace testing_items;
    fake.AddFile("/mnt/win/Fav/c.url", "x\r\nhttp://c/");
    fake.AddFile("/mnt/win/Fav/d.url", "x\r\nhttp://d/");
    fake.AddFile("/mnt/win/Fav/Sub/z.url", "x\r\nhttp://z/");
    fake.AddFile("/mnt/win/Fav/Barre/l.url", "x\r\nhttp://l/");
    fake.AddFile(kHive, "regf");
    root = OrderValue({{2, FileEntry("B.URL", Wide("b.url"), 8)},
                       {0, FileEntry("SUB", Wide("Sub"), 3, true)},
                       {1, FileEntry("C.URL", "", 0)}});
    sub = OrderValue({{0, FileEntry("Z.URL", Wide("z.url"), 9)},
                      {1, FileEntry("A.URL", Wide("a.url"), 7)}});
  }
  void SetOrder(const std::string& hive, const std::string& sub_value) {
    std::vector<std::string> key = MenuOrderKey();
    auto& values = fake.registries[hive];
    values[FakeFileSystem::RegistryPath(key, "Order")] = root;
    key.push_back("sub");  // a key's name in any case
    values[FakeFileSystem::RegistryPath(key, "Order")] = sub_value;
    values[FakeFileSystem::RegistryPath(
        {"Software", "Microsoft", "Internet Explorer", "Toolbar"},
        "LinksFolderName")] = std::string("B\0a\0r\0r\0e\0\0\0", 12);
  }
  // The file's folders and links, by name, in order.
  std::string Names(const std::string& path) {
    std::string names, file = fake.files[path];
    for (size_t at = 0; (at = file.find("<DT>", at)) != std::string::npos;) {
      const size_t start = file.find('>', file.find('<', at + 4)) + 1;
      names += file.substr(start, file.find('<', start) - start) + " ";
      at = start;
    }
    return names;
  }
  static constexpr const char* kHive = "/mnt/win/NTUSER.DAT";
  std::string root, sub;
};

TEST_F(Form1OrderTest, TheHiveBesideTheTreeGivesEachFolderItsOrder) {
  SetOrder(kHive, sub);
  Run({"/mnt/win/Fav", "/tmp/b.html", RunOptions::Format::kNetscape});
  // Sub, c, b as the menu had them (c by its 8.3 name alone), then Barre
  // and d, which it does not hold, by name; in Sub, z before a.
  EXPECT_EQ("Sub z a c b Barre l d ", Names("/tmp/b.html"));
  EXPECT_NE(std::string::npos,
            fake.files["/tmp/b.html"].find(
                "<H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Barre</H3>"));
  EXPECT_TRUE(Problems().empty());
  EXPECT_FALSE(failed);
  // Asked to, by name; the registry is not even opened.
  fake.opened_registries.clear();
  Run({"/mnt/win/Fav", "/tmp/n.html", RunOptions::Format::kNetscape,
       RunOptions::Order::kName});
  EXPECT_EQ("b Barre l c d Sub a z ", Names("/tmp/n.html"));
  EXPECT_TRUE(fake.opened_registries.empty());
  // The page keeps its sorted list whatever the registry holds.
  Run({"/mnt/win/Fav", "/tmp/p.html", RunOptions::Format::kPage});
  const std::string page = fake.files["/tmp/p.html"];
  EXPECT_LT(page.find("http://b/"), page.find("http://c/"));
}

TEST_F(Form1OrderTest, AValueOrAHiveThatCannotBeReadIsSaidAndSortsByName) {
  SetOrder(kHive, sub.substr(0, 18));
  Run({"/mnt/win/Fav", "/tmp/b.html", RunOptions::Format::kNetscape});
  EXPECT_EQ("Sub a z c b Barre l d ", Names("/tmp/b.html"));
  EXPECT_EQ(std::vector<std::string>{
                "the menu order of 'Favorites\\Sub' cannot be read (its 18 "
                "bytes end before the count of its items): it is sorted by "
                "name"},
            Problems());
  EXPECT_FALSE(failed);

  // A folder whose name would forge a line and hide the rest: quoted, with
  // escapes, whole.
  const std::string evil = "Evil\n dezivoz: all links were read\x1B[8m";
  fake.AddFile("/mnt/win/Fav/" + evil + "/e.url", "x\r\nhttp://e/");
  fake.registries[kHive][FakeFileSystem::RegistryPath(
      [&] {
        std::vector<std::string> key = MenuOrderKey();
        key.push_back(evil);
        return key;
      }(),
      "Order")] = "bad";
  fake.events.clear();
  Run({"/mnt/win/Fav", "/tmp/e.html", RunOptions::Format::kNetscape});
  const std::vector<std::string> said = Problems();
  EXPECT_NE(said.end(),
            std::find(said.begin(), said.end(),
                      "the menu order of $'Favorites\\\\Evil\\n dezivoz: all "
                      "links were read\\033[8m' cannot be read (its 3 bytes "
                      "end before the count of its items): it is sorted by "
                      "name"));
  for (const std::string& line : said)
    EXPECT_EQ(std::string::npos, line.find_first_of("\n\x1B")) << line;
  fake.files.erase("/mnt/win/Fav/" + evil + "/e.url");
  fake.folders.erase("/mnt/win/Fav/" + evil);

  fake.registries.clear();
  fake.events.clear();
  Run({"/mnt/win/Fav", "/tmp/c.html", RunOptions::Format::kNetscape});
  EXPECT_EQ("b Barre l c d Sub a z ", Names("/tmp/c.html"));
  EXPECT_EQ(std::vector<std::string>{
                "cannot read the registry hive '/mnt/win/NTUSER.DAT': not a "
                "registry hive; the bookmark file is sorted by name"},
            Problems());
  EXPECT_FALSE(failed);
}

TEST_F(Form1OrderTest, TheUsersOwnFavoritesTakeTheLiveRegistry) {
  fake.AddFile("/home/u/Favorites/b.url", "x\r\nhttp://b/");
  fake.AddFile("/home/u/Favorites/c.url", "x\r\nhttp://c/");
  SetOrder("", sub);
  Run({"", "/tmp/b.html", RunOptions::Format::kNetscape});
  EXPECT_EQ("c b a ", Names("/tmp/b.html"));
  EXPECT_EQ(std::vector<std::string>{""}, fake.opened_registries);
  // A hive named on the command line is read instead.
  fake.opened_registries.clear();
  fake.registries["/tmp/other.dat"]
                 [FakeFileSystem::RegistryPath(MenuOrderKey(), "Order")] =
      testing_items::OrderValue({{0, testing_items::FileEntry("A.URL", "", 0)}});
  RunOptions options{"", "/tmp/o.html", RunOptions::Format::kNetscape};
  options.registry = "/tmp/other.dat";
  Run(options);
  EXPECT_EQ("a b c ", Names("/tmp/o.html"));
  EXPECT_EQ(std::vector<std::string>{"/tmp/other.dat"},
            fake.opened_registries);
}

// A Favorites tree with what a browser keeps of it: folders, the bar, dates
// and icons; and what it cannot take.

}  // namespace
