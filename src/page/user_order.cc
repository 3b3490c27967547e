/*
 * Looks up a folder's menu order and the Favorites bar's folder name in the registry it was given.
 * A missing value gives null or an empty name and no report.
 */
#include "page/user_order.h"

#include "shortcut/shell_item.h"
#include "text/text.h"

const std::vector<std::string>& MenuOrderKey() {
  static const std::vector<std::string> key = {
      "Software", "Microsoft", "Windows",  "CurrentVersion",
      "Explorer", "MenuOrder", "Favorites"};
  return key;
}

std::unique_ptr<MenuRanks> UserOrder::Ranks(
    const std::vector<std::string>& parts) {
  std::vector<std::string> key = MenuOrderKey();
  key.insert(key.end(), parts.begin(), parts.end());
  std::string blob;
  if (!registry_->Value(key, "Order", kMaxMenuOrder, &blob)) return nullptr;
  std::vector<MenuOrderItem> items;
  std::string why;
  // Only an order that is there but does not parse is reported. For the parts {"Links"} the report
  // names Favorites\Links, the end of the key that was read.
  if (!ReadMenuOrder(blob, &items, &why)) {
    std::string folder = "Favorites";
    for (const std::string& part : parts) folder += "\\" + part;
    report_((text::Message("the menu order of ").Name(folder)
             << " cannot be read (")
                .Reason(why)
            << "): it is sorted by name");
    return nullptr;
  }
  return std::make_unique<MenuRanks>(items);
}

std::string UserOrder::LinksFolderName() {
  std::string data;
  if (!registry_->Value({"Software", "Microsoft", "Internet Explorer",
                         "Toolbar"},
                        "LinksFolderName", 4096, &data))
    return {};
  // A REG_SZ: UTF-16, up to its end-of-string where it has one.
  std::string name;
  // When ReadString finds no string, the whole value is converted instead, so a name stored
  // without its terminator still counts.
  if (!shell_item::ReadString(data, true, &name))
    text::AppendUtf16Le(&name, data);
  return name;
}
