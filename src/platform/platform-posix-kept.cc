/*
 * Keeps a small ring of open folder descriptors, shared under one mutex: Keep fills it, OpenNear
 * looks for a parent in it and Forget empties it.
 */
#include "platform/platform-posix-kept.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {

// How many listed folders are kept open for their subfolders: enough for
// the walking threads' latest, depth first; none where the process may
// open few files.
size_t HowMany() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  // A soft limit of 1024 gives 8, 256 gives 2, and below 128 gives none.
  return static_cast<size_t>(std::min<rlim_t>(8, limit.rlim_cur / 128));
}

}  // namespace

Opened KeptFolders::OpenNear(const std::string& path) {
  const size_t end = path.find_last_not_of('/');
  const size_t slash = end == std::string::npos ? end : path.rfind('/', end);
  std::shared_ptr<const int> parent;
  if (slash != std::string::npos && slash > 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Kept& kept : kept_)
      if (kept.path.size() == slash + 1 &&
          kept.path.compare(0, slash + 1, path, 0, slash + 1) == 0) {
        // This copy holds the descriptor open once the lock is released, even if Keep replaces the
        // slot meanwhile.
        parent = kept.fd;
        break;
      }
  }
  if (parent)
    return tree_->Folder(*parent, path.substr(slash + 1, end - slash).c_str());
  return tree_->FolderByPath(path);
}

void KeptFolders::Keep(const std::string& path, int fd) {
  std::shared_ptr<const int> kept(new int(fd), [](const int* p) {
    close(*p);
    delete p;
  });
  std::lock_guard<std::mutex> lock(mutex_);
  if (limit_ == ~size_t{0}) limit_ = HowMany();
  if (kept_.size() < limit_) {
    kept_.push_back({path, std::move(kept)});
    return;
  }
  // With a limit of 0 nothing is stored, and `kept` closes the descriptor on return.
  if (kept_.empty()) return;
  kept_[next_] = {path, std::move(kept)};
  next_ = (next_ + 1) % kept_.size();
}

void KeptFolders::Forget() {
  // Declared before the lock, so destroyed after it: the descriptors are let go with the mutex
  // free.
  std::vector<Kept> gone;
  std::lock_guard<std::mutex> lock(mutex_);
  gone.swap(kept_);
  next_ = 0;
}

