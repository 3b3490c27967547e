#include "page/user_order.h"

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
  if (!ReadMenuOrder(blob, &items, &why)) {
    std::string folder;
    for (const std::string& part : parts) folder += "\\" + part;
    report_("the menu order of Favorites" + folder +
            " cannot be read (" + why + "): it is sorted by name");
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
  // A REG_SZ: UTF-16, up to its end-of-string.
  std::string name;
  for (size_t i = 0; i + 1 < data.size(); i += 2)
    if (data[i] == 0 && data[i + 1] == 0) {
      data.resize(i);
      break;
    }
  text::AppendUtf16Le(&name, data);
  return name;
}
