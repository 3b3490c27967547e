#include "favorites/page_order.h"

#include <gtest/gtest.h>

#include "favorites/link_list_testing.h"
#include "platform/fake_platform.h"

namespace {

// A platform whose sort keys are all equal: the paths' own bytes decide.
class OneKeyPlatform : public FakeFileSystem {
 public:
  bool SortKey(std::string_view, std::string* key) const override {
    *key = "same";
    return true;
  }
};

TEST(SortLinkListTest, EqualKeysTieByThePathsBytes) {
  // Whatever order the walking threads added them in.
  OneKeyPlatform fake;
  for (const auto& order : std::vector<std::vector<std::string>>{
           {"C:\\b", "C:\\a", "C:\\B", "C:\\c"},
           {"C:\\c", "C:\\B", "C:\\a", "C:\\b"}}) {
    LinkList list;
    for (const std::string& path : order) list.push_back(path);
    SortLinkList(&list, fake);
    EXPECT_EQ((std::vector<std::string>{"C:\\B", "C:\\a", "C:\\b", "C:\\c"}),
              Paths(list));
  }
}


}  // namespace
