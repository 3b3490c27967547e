// An Order value of any bytes: read without a fault or a read past its end
// (the sanitizers watch), every item it gives found in it, and ranks that
// follow the items.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shortcut/menu_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string blob(reinterpret_cast<const char*>(data), size);
  std::vector<MenuOrderItem> items;
  std::string why;
  const bool parsed = ReadMenuOrder(blob, &items, &why);
  if (!parsed && why.empty()) abort();
  // No item without bytes of its own: at least 10 a piece.
  if (items.size() * 10 > size) abort();
  const MenuRanks ranks(items);
  for (const MenuOrderItem& item : items) {
    if (item.long_name.empty() && item.short_name.empty()) abort();
    const std::string& name =
        item.long_name.empty() ? item.short_name : item.long_name;
    if (ranks.Rank(name) == MenuRanks::kUnranked) abort();
  }
  return 0;
}
