// The folders the walking threads listed last, kept open (O_PATH) for the
// opening of their subfolders by one name each, so that a deep tree costs
// no whole-path lookup a folder; shared by the threads: a descriptor is
// closed when its last user lets it go.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_KEPT_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_KEPT_H_

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform-posix-tree.h"

class KeptFolders {
 public:
  /// Folders of the tree `tree` opens.
  explicit KeptFolders(const TreeOpener* tree) : tree_(tree) {}

  /// Opens the folder `path` (ending with '/') with O_PATH, through the
  /// tree's opener: by its one last name from its parent where a recent
  /// listing kept the parent open, else name by name from the tree's top.
  Opened OpenNear(const std::string& path);
  /// Keeps `fd` (an O_PATH descriptor of the folder `path`, ending with
  /// '/'), for the opening of its subfolders; the oldest kept is let go.
  /// Takes `fd` over.
  void Keep(const std::string& path, int fd);
  /// Lets go of every folder kept: called when descriptors run short, and
  /// when another tree is read.
  void Forget();

 private:
  struct Kept {
    std::string path;
    std::shared_ptr<const int> fd;
  };
  const TreeOpener* tree_;
  std::mutex mutex_;
  std::vector<Kept> kept_;
  size_t next_ = 0;            // the slot replaced next
  size_t limit_ = ~size_t{0};  // how many are kept; unset
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_KEPT_H_
