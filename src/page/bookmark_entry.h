// What a bookmark file says of an entry and of a folder beyond their names
// and places.

#ifndef DEZIVOZ_PAGE_BOOKMARK_ENTRY_H_
#define DEZIVOZ_PAGE_BOOKMARK_ENTRY_H_

#include <cstdint>
#include <string>

/// What the file says of an entry beyond its name and place.
struct BookmarkEntry {
  std::string address;
  int64_t added = -1;     ///< ADD_DATE, in seconds since 1970; -1: none
  int64_t modified = -1;  ///< LAST_MODIFIED; -1: none
  std::string icon_uri;   ///< ICON_URI: the site's icon's address
  std::string icon;       ///< ICON: the icon itself, as a data: address
};

/// What the file says of a folder beyond its name.
struct BookmarkFolder {
  int64_t added = -1, modified = -1;  ///< ADD_DATE, LAST_MODIFIED
  bool toolbar = false;  ///< the browser's bookmarks toolbar
};

#endif  // DEZIVOZ_PAGE_BOOKMARK_ENTRY_H_
