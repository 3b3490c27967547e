// The order a Windows user gave a Favorites menu by dragging its items: the
// binary Order value the registry keeps for each folder (under
// Explorer\MenuOrder\Favorites), read from its bytes alone.

#ifndef DEZIVOZ_SHORTCUT_MENU_ORDER_H_
#define DEZIVOZ_SHORTCUT_MENU_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The largest Order value read: far above the few kilobytes a menu of
/// hundreds of items takes.
constexpr size_t kMaxMenuOrder = 4 * 1024 * 1024;

/// One item of an Order value, in the value's own sequence.
struct MenuOrderItem {
  uint32_t index = 0;       ///< its place in the menu
  std::string long_name;    ///< UTF-8; empty when the item has none
  std::string short_name;   ///< its 8.3 name (a code page's bytes as they are)
};

/// Reads the Order value `blob`: a count at offset 16, items from offset 20,
/// each a size (the whole item's, stepped by), a sort index and one shell
/// item ID list. Items that name no file or folder are skipped. Returns
/// false, with `why`, when the value does not parse: shorter than its
/// header, longer than kMaxMenuOrder, or an item whose size is too small or
/// runs past the end.
bool ReadMenuOrder(std::string_view blob, std::vector<MenuOrderItem>* items,
                   std::string* why);

/// The order a folder's items take from its Order value: each name's rank,
/// matched by long name, else by 8.3 name, in any ASCII case.
class MenuRanks {
 public:
  /// A name the value does not hold.
  static constexpr uint64_t kUnranked = ~uint64_t{0};

  explicit MenuRanks(const std::vector<MenuOrderItem>& items);
  /// The rank of `name` (a file's name with its extension, or a folder's):
  /// by sort index, then by the value's own sequence; kUnranked when the
  /// value does not name it.
  uint64_t Rank(std::string_view name) const;

 private:
  std::unordered_map<std::string, uint64_t> long_, short_;
};

#endif  // DEZIVOZ_SHORTCUT_MENU_ORDER_H_
