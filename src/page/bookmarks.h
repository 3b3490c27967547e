// The bookmark file browsers import ("Import bookmarks from HTML"): the
// Favorites tree as nested lists in the Netscape bookmark file format.

#ifndef DEZIVOZ_PAGE_BOOKMARKS_H_
#define DEZIVOZ_PAGE_BOOKMARKS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "favorites/link_list.h"
#include "page/addresses.h"
#include "page/bookmark_entry.h"
#include "platform/platform.h"
#include "shortcut/menu_order.h"

class UserOrder;

/// Entry i's path below the tree, its parts split by the separator.
using LabelOf = std::function<std::string(size_t i)>;

/// Entry i's details. Returns false when the entry is to be left out.
using DetailsOf = std::function<bool(size_t i, BookmarkEntry* entry)>;

/// The details of the folder `path` (below the tree, its parts split by
/// the separator).
using FolderDetailsOf =
    std::function<void(const std::string& path, BookmarkFolder* folder)>;

/// A tree of bookmarks: `count` entries in the list's order, and the
/// tree's folders.
struct BookmarkTree {
  size_t count = 0;
  char sep = '/';
  LabelOf label;
  DetailsOf details;
  /// Every folder of the tree (an empty one too), as its path below the
  /// tree, in the order of `path + sep` among the labels.
  std::vector<std::string> folders;
  /// The order the labels come in (the page's); empty: FoldedLess. A
  /// folder is placed among them by it.
  std::function<bool(std::string_view, std::string_view)> less;
  /// May be empty: folders then say nothing beyond their names.
  FolderDetailsOf folder_details;
  /// The order the user gave the folder `path` (empty: the tree): its
  /// items are placed by their ranks (a file by its name with the
  /// extension), those it does not rank after them in the order above.
  /// May be empty, or give null: the order above.
  std::function<std::unique_ptr<MenuRanks>(const std::string& path)> ranks;
  /// True when each entry carries TAGS: the FolderTag of each folder it
  /// lies in, in path order, each once (ASCII case folded).
  bool folder_tags = false;
};

/// The most characters a tag keeps: the longest a bookmark manager takes
/// (Linkding's).
constexpr size_t kTagLength = 64;

/// The tag a folder named `name` gives a bookmark: one tag in every reader
/// of the TAGS attribute. Firefox and Linkding split it at commas, Shaarli
/// at commas or blanks, and Linkding stores a blank as "-": so each run of
/// blanks (any Unicode space or line separator), commas, control and
/// invisible format characters (zero-width spaces and joiners, the
/// byte-order mark) inside the name becomes one "-",
/// and those at its ends go; the rest is kept (Shaarli drops punctuation
/// and lowers the case, but the tag stays one). At most kTagLength
/// characters; empty when nothing is left.
std::string FolderTag(std::string_view name);

/// Writes a bookmark file of `tree` through `put`: a folder (`<DT><H3>`)
/// for each folder, placed where its path comes among the labels, holding
/// its entries and folders in the list's order (an empty folder as an empty
/// list); each entry (`<DT><A HREF ...>`) named by its file name without
/// the extension. Names are written as UTF-8 (see AppendUtf8Escaped);
/// addresses escaped as in the page. Returns false when `put` did.
bool WriteBookmarks(const BookmarkTree& tree, const TextSink& put);

/// What a bookmark file is asked for besides its links.
struct BookmarkChoices {
  /// The full path of every folder of the tree (empty ones too).
  const std::vector<std::string>& folders;
  /// When not null, the user's own order of each folder and the name of
  /// the Favorites bar.
  UserOrder* order = nullptr;
  /// Each link's folders as its tags (BookmarkTree::folder_tags).
  bool folder_tags = false;
};

/// Writes the bookmark file of the links `in` through `put`: a folder for
/// each of `choices.folders`, in the user's order where it is known. An
/// entry whose file cannot be read now, or that has no usable address, is
/// left out and put into `missed` (its old content dropped), as is an
/// address cut at kMaxAddress. Returns false when `put` did.
bool WriteBookmarkFile(const PageLinks& in, const BookmarkChoices& choices,
                       const TextSink& put, std::vector<NotRead>* missed);

#endif  // DEZIVOZ_PAGE_BOOKMARKS_H_
