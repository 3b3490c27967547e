// The links' labels and addresses, as both files a run writes take them.

#ifndef DEZIVOZ_PAGE_ADDRESSES_H_
#define DEZIVOZ_PAGE_ADDRESSES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"

/// The link's label: the entry `p` below `strFavoritos`, without its leading
/// separator.
std::string_view LinkLabel(std::string_view p, std::string_view strFavoritos,
                           char separator);

/// The links a page is written of: the walk's list, each path below
/// `tree`, their files read again through `files` where the page needs more.
struct PageLinks {
  FileSystem* files;
  const LinkList& links;
  const std::string& tree;
};

/// Each entry's address: the one the walk took from the file's first block,
/// or else read from the whole file again.
class LinkAddresses {
 public:
  /// `ascii`: addresses read again are made ASCII; `shell_links`: a shell
  /// link gives its target's (PageEncoding).
  LinkAddresses(FileSystem* files, const LinkList& list, bool ascii,
                bool shell_links)
      : files_(files), list_(list), ascii_(ascii), shell_links_(shell_links) {}

  /// Entry `i`'s address (its path `p`) into `address`. Returns false when
  /// the file cannot be read now: the entry is left out. What could not be
  /// read, or was cut at kMaxAddress, goes to `missed()`.
  bool Take(size_t i, const std::string& p, std::string* address);

  /// What the reads could not take, kept apart until the file is written:
  /// a file that is given up says nothing of its entries.
  std::vector<NotRead>& missed() { return missed_; }

 private:
  FileSystem* files_;
  const LinkList& list_;
  bool ascii_;
  bool shell_links_;
  std::vector<NotRead> missed_;
};

#endif  // DEZIVOZ_PAGE_ADDRESSES_H_
