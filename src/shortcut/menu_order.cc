#include "shortcut/menu_order.h"

#include "shortcut/shell_item.h"
#include "text/text.h"

using shell_item::U32;

bool ReadMenuOrder(std::string_view blob, std::vector<MenuOrderItem>* items,
                   std::string* why) {
  items->clear();
  constexpr size_t kCountAt = 16, kItemsAt = 20, kItemHead = 8;
  if (blob.size() < kItemsAt) {
    *why = "its " + std::to_string(blob.size()) +
           " bytes end before the count of its items";
    return false;
  }
  if (blob.size() > kMaxMenuOrder) {
    *why = "it is larger than " + std::to_string(kMaxMenuOrder) + " bytes";
    return false;
  }
  const uint32_t count = U32(blob, kCountAt);
  size_t at = kItemsAt;
  for (uint32_t i = 0; i < count; ++i) {
    // Each item is at least its head and an ID list's terminal: the count
    // can never walk past the bytes.
    if (blob.size() - at < kItemHead + 2) {
      *why = "it ends at item " + std::to_string(i + 1) + " of " +
             std::to_string(count);
      return false;
    }
    const size_t size = U32(blob, at);
    if (size < kItemHead + 2 || size > blob.size() - at) {
      *why = "item " + std::to_string(i + 1) + " gives a size of " +
             std::to_string(size) + " bytes at offset " + std::to_string(at);
      return false;
    }
    MenuOrderItem item;
    item.index = U32(blob, at + 4);
    // The item's one shell item; some values carry a few more bytes after
    // its list, counted in the size.
    const std::string_view list = blob.substr(at + kItemHead, size - kItemHead);
    shell_item::FileEntryNames names;
    shell_item::EachItem(list, [&](std::string_view shell) {
      if (shell_item::ReadFileEntry(shell, &names)) {
        item.long_name = std::move(names.long_name);
        item.short_name = std::move(names.short_name);
      }
      return false;  // the first item names the entry
    });
    if (!item.long_name.empty() || !item.short_name.empty())
      items->push_back(std::move(item));
    at += size;
  }
  return true;
}

using text::Folded;

MenuRanks::MenuRanks(const std::vector<MenuOrderItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const uint64_t rank = uint64_t{items[i].index} << 32 | i;
    // The first item of a name keeps it.
    if (!items[i].long_name.empty())
      long_.emplace(Folded(items[i].long_name), rank);
    if (!items[i].short_name.empty())
      short_.emplace(Folded(items[i].short_name), rank);
  }
}

uint64_t MenuRanks::Rank(std::string_view name) const {
  const std::string folded = Folded(name);
  auto found = long_.find(folded);
  if (found != long_.end()) return found->second;
  found = short_.find(folded);
  return found != short_.end() ? found->second : kUnranked;
}
