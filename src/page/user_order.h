// What a Windows profile's registry says of its Favorites beyond the files:
// the order the user gave each folder's menu by dragging, and the name of
// the Favorites bar's folder.

#ifndef DEZIVOZ_PAGE_USER_ORDER_H_
#define DEZIVOZ_PAGE_USER_ORDER_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "shortcut/menu_order.h"
#include "text/text.h"

/// The key below which each Favorites folder keeps its Order value, the
/// tree's own in the key itself, a subfolder's in a subkey of its name.
const std::vector<std::string>& MenuOrderKey();

/// The user's own order of a Favorites tree, as a registry keeps it.
class UserOrder {
 public:
  /// `report` says, once each, an Order value that does not parse.
  UserOrder(Registry* registry,
            std::function<void(const text::Message&)> report)
      : registry_(registry), report_(std::move(report)) {}

  /// The ranks of the items of the folder `parts` below the tree (none: the
  /// tree itself). Returns null when the registry keeps no order for it, or
  /// its order does not parse (then said): the folder keeps its order by
  /// name.
  std::unique_ptr<MenuRanks> Ranks(const std::vector<std::string>& parts);

  /// The Favorites bar's folder name the registry gives (Internet
  /// Explorer's LinksFolderName, UTF-8); empty when none.
  std::string LinksFolderName();

 private:
  Registry* registry_;
  std::function<void(const text::Message&)> report_;
};

#endif  // DEZIVOZ_PAGE_USER_ORDER_H_
