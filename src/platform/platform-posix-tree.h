// The one way the POSIX platform opens what lies in the tree being read:
// never through a link that was not itself judged, and checked to be what
// was judged before a byte of it is used. Someone else may write into the
// tree while it is read (a shared folder, a disk mounted read-write): an
// entry listed as a folder or a file may since have been swapped for a
// link, a pipe or another file.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_TREE_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_TREE_H_

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

/// What opening an entry of the tree gave.
struct Opened {
  enum class Why {
    kOpen,        ///< `fd` is open on what was judged
    kFailed,      ///< the system refused: `error` (an errno value)
    kOutside,     ///< a link out of the tree, not followed
    kPseudo,      ///< on a system's pseudo file system, not read
    kChanged,     ///< no longer what was judged: another kind, another file
    kNotRegular,  ///< a link to no regular file, or to one without bytes
  };
  int fd = -1;
  Why why = Why::kFailed;
  int error = 0;
  bool folder = false;  ///< kNotRegular, kChanged: it is a folder now
  FolderId id;          ///< kOpen: the identity of what `fd` is open on
  bool open() const { return why == Why::kOpen; }
};

/// The identity a file must still have when it is opened: the one its
/// listing or its first read gave.
struct FileIdentity {
  uint64_t device = 0;  ///< 0: any device
  uint64_t inode = 0;   ///< 0: no identity to check
};

/// The tree being read, and how each of its entries is opened. Set before
/// a walk, then only read (by every walking thread at once).
class TreeOpener {
 public:
  /// Entries are opened from now on as parts of the tree `tree` (its path):
  /// links that lead out of it are followed only when `follow_links`. The
  /// tree's top is known by its identity, opened by its path (links
  /// followed: it is the one the user named). Returns false when it cannot
  /// be opened.
  bool Set(const std::string& tree, bool follow_links);
  /// The tree's path, ending with '/'; empty before Set.
  const std::string& tree() const { return tree_; }
  bool follow_links() const { return follow_links_; }

  /// Where what `at` is open on (any descriptor, O_PATH too) lies: kInside
  /// when it is the tree's top or a folder above it is, climbing by "..";
  /// a file by the folder that holds it, found by the name the system keeps
  /// for the descriptor and checked to hold that very file. kOutside when
  /// it cannot be told; kRetry when descriptors ran out.
  LinkPlace PlaceOf(int at) const;

  /// Opens the entry `name` of the open folder `dir` as a folder, O_PATH.
  /// A folder is opened as it is, never through a link put in its place; a
  /// link is judged by where it leads (a link out of the tree is kOutside
  /// unless links are followed and `inside_only` is not set), its target
  /// taken from the very descriptor that was judged.
  Opened Folder(int dir, const char* name, bool inside_only = false) const;

  /// Opens the folder `path`: below the tree, from its top one name at a
  /// time through Folder(); any other path by the path itself.
  Opened FolderByPath(const std::string& path, bool inside_only = false) const;

  /// Opens the file `name` of the open folder `dir` to read, non-blocking,
  /// only when it is a regular file. A plain file is opened without
  /// following a link put in its place; a link met is judged as Folder()
  /// judges one, its target reached without being opened (O_PATH), checked
  /// (a regular file with bytes, on no pseudo file system) and opened from
  /// that very descriptor. What is open is then read only when it is a
  /// regular file: where `expected` is given (the entry was judged to be
  /// one) anything else is kChanged, and so is another file than the one
  /// `expected` names when it names one (a file mounted over its name
  /// excepted); without `expected` anything else is kNotRegular. Its
  /// times, when asked, come with its kind (`times`).
  Opened File(int dir, const char* name, const FileIdentity* expected,
              bool inside_only = false, FileTimes* times = nullptr) const;

 private:
  /// The tree's top, opened by its path and checked to be the one set.
  Opened Top() const;

  std::string tree_;
  bool follow_links_ = false;
  FolderId top_id_;  // the tree's top's identity
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_TREE_H_
