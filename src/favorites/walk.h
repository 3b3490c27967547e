// The walk of a whole tree: every folder below the Favorites folder, on a
// few threads at once, each accepted file put into the link list with what
// its first block told of its address.

#ifndef DEZIVOZ_FAVORITES_WALK_H_
#define DEZIVOZ_FAVORITES_WALK_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"

/// What a walk is asked besides its tree.
struct WalkOptions {
  /// Addresses made ASCII (the page's PageEncoding::ascii_addresses).
  bool ascii_addresses = true;
  /// A shell link gives the address it points at (PageEncoding::shell_links).
  bool shell_links = true;
  /// Links (symbolic links, junctions) out of the tree are followed too;
  /// by default they are said and left out.
  bool follow_links = false;
  /// True when the result is to name every folder listed below the root.
  bool list_folders = false;
  /// A folder to look out for (the page's): the result says whether it
  /// was among those walked (a link or a bind mount may lead there).
  std::optional<FolderId> page_folder;
  /// When given, called on the calling thread a few times a second with
  /// the number of files found so far; returning false stops the walk.
  std::function<bool(int64_t found)> progress;
  /// How often `progress` is called, at most.
  std::chrono::milliseconds progress_every{200};
};

/// What a walk gives back.
struct WalkResult {
  /// Every accepted file, in the page's order (SortLinkList).
  LinkList links;
  /// What could not be read, by path (SortNotRead); a folder given up is
  /// named as the folder.
  std::vector<NotRead> not_read;
  /// With WalkOptions::list_folders, the full path of every folder listed
  /// below the root, in no set order.
  std::vector<std::string> folders;
  /// True when WalkOptions::page_folder was among the folders walked.
  bool page_folder_walked = false;
  /// True when WalkOptions::progress stopped the walk: the lists are only
  /// a part of the tree's.
  bool stopped = false;
};

/// Walks the tree below `root` on the file system's walking threads, a
/// folder at a time by Busqueda. Each folder (by its identity) is walked
/// once, whatever links lead to it, and listed under the path that comes
/// first in the page's order. A link out of the tree is followed only when
/// `options.follow_links`. Where the process runs out of descriptors, fewer
/// folders are walked at once; where a thread cannot be made, the walk runs
/// on fewer. Throws std::bad_alloc when memory runs out.
WalkResult WalkTree(FileSystem* files, const std::string& root,
                    const WalkOptions& options = {});

#endif  // DEZIVOZ_FAVORITES_WALK_H_
