// The walk on any number of threads gives the run one result.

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

// Each link's path and address as the page will have them.
std::vector<std::string> Entries(const LinkList& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.size(); ++i)
    out.push_back(list.path(i) + " -> " +
                  (list.address_known(i) ? std::string(list.address(i))
                                         : "(read again)"));
  return out;
}

// The same tree is built afresh for each thread count. The run with one thread gives the reference
// entries, count and page, and each later run must match them exactly, order included, so a result
// that depends on which thread finishes first fails here.
TEST(ParallelWalkTest, AnyNumberOfThreadsGivesTheOneThreadResult) {
  // A tree of many folders, with files that vanish between listing and
  // reading, files that cannot be read, empty ones, entries taken for
  // folders, link loops, and addresses before and past the first block.
  auto build = [](FakePlatform* fake) {
    // The address after "x\r\n" starts within these 24 bytes, while the 40-character section line
    // of case 1 already runs past them.
    fake->head_size = 24;
    for (int d = 0; d < 60; ++d) {
      std::string folder = "C:\\F";
      // One to four levels deep. For d = 5 the folder is C:\F\d2-0\d3-1. Folders repeat: d = 0 and
      // d = 12 both give C:\F\d0-0, so a later round adds names again, often as another kind.
      for (int level = 0; level <= d % 4; ++level)
        folder += "\\d" + std::to_string(d * 7 % (level + 3)) + "-" +
                  std::to_string(level);
      for (int i = 0; i < 25; ++i) {
        const std::string name = folder + "\\" + std::to_string(i);
        // Adding d shifts the kinds from folder to folder. The 25 entries go through the seven
        // kinds at least three times.
        switch ((d + i) % 7) {
          case 0: fake->AddFile(name + ".url", "x\r\nhttp://a/" + name); break;
          case 1:
            fake->AddFile(name + ".url",
                          "[{000214A0-0000-0000-C000-000000000046}]\r\n"
                          "Prop3=19,11\r\n[InternetShortcut]\r\nURL=http://b/" +
                              std::to_string(i));
            break;
          case 2: fake->AddFile(name + ".url", ""); break;
          case 3:
            fake->AddFile(name + ".url", "x");
            fake->vanishing.insert(name + ".url");
            break;
          case 4:
            fake->AddFile(name + ".URL", "x\r\nhttp://c/");
            fake->unreadable.insert(name + ".URL");
            break;
          case 5:
            fake->AddFile(name + ".url", "x");
            fake->no_attributes.insert(name + ".url");
            break;
          default: fake->AddFile(name + "-no-dot", "x\r\nhttp://d/"); break;
        }
      }
    }
    // The round with d = 0 has made d0-0. The link leads back to the root above it, so a walk that
    // followed it blindly would not end.
    fake->AddFolderLink("C:\\F\\d0-0\\loop", "C:\\F");
  };
  std::vector<std::string> want;
  std::string want_page;
  int64_t want_count = 0;
  // One thread must come first, as it fills the values that the others are compared with.
  for (int threads : {1, 2, 3, 8}) {
    FakePlatform fake;
    build(&fake);
    fake.walk_threads = threads;
    fake.favorites = "C:\\F";
    // Outside C:\F, so the page is not written into the tree being walked.
    fake.program_folder = "D:\\";
    Form1 form(&fake, &fake, &fake, &fake);
    form.Form_Initialize();
    if (threads == 1) {
      want = Entries(form.List1());
      want_page = fake.files["D:\\mylinks.html"];
      want_count = form.lngCantLinks;
      // Guards against two nearly empty results agreeing.
      ASSERT_GT(want_count, 100);
      continue;
    }
    EXPECT_EQ(want, Entries(form.List1())) << threads << " threads";
    EXPECT_EQ(want_count, form.lngCantLinks) << threads << " threads";
    EXPECT_EQ(want_page, fake.files["D:\\mylinks.html"]) << threads;
  }
}

}  // namespace
