// Where the reads after the walk (a shortcut read again, its icon, a
// folder's times) reach their folders from: files are read in list order,
// mostly several from one folder, then from a folder above or below it, so
// the folder read last stays open and the next one is reached from it, a
// name at a time.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_CURSOR_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_CURSOR_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform-posix-kept.h"
#include "platform/platform-posix-tree.h"

class FolderCursor {
 public:
  /// Folders of the tree `tree` opens, reached through those `kept` open.
  FolderCursor(const TreeOpener* tree, KeptFolders* kept)
      : tree_(tree), kept_(kept) {}
  ~FolderCursor() { Drop(); }
  FolderCursor(const FolderCursor&) = delete;
  FolderCursor& operator=(const FolderCursor&) = delete;

  /// The folder descriptor to read `path` from, and the name to use with
  /// it: the folder of the file read last, kept open, when `path` lies in
  /// it (else reached from it up by "..", when that is the very folder that
  /// was on the way down, or down a name at a time through the tree's
  /// opener); AT_FDCWD for a path without a folder. -1 with `*refused`
  /// saying why when the folder cannot be opened.
  int At(const std::string& path, const char** name, Opened* refused);
  /// Lets go of the folder kept and those on its way.
  void Drop();

 private:
  const TreeOpener* tree_;
  KeptFolders* kept_;
  // The folder of the file read last, kept open, and the folders on the
  // way down to it from the one opened by its path: each by the size of
  // its path (with its separator) and its identity.
  std::string folder_;
  int fd_ = -1;
  std::vector<std::pair<size_t, FolderId>> chain_;
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_CURSOR_H_
