#include "platform/platform-posix-cursor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform-posix-paths.h"

int FolderCursor::At(const std::string& path, const char** name,
                     Opened* refused) {
  // Files are read in list order, mostly several from one folder, then from
  // a folder above or below it: the folder read last stays open, and the
  // next one is reached from it, a name at a time, up (by "..", taken only
  // when it is the very folder that was on the way down) or down (each
  // name through the tree's opener); so that each open looks up a few
  // names, not the whole path.
  *name = path.c_str();
  *refused = Opened();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return AT_FDCWD;
  const size_t size = slash + 1;  // the folder's part, with its separator
  if (folder_.size() != size || path.compare(0, size, folder_) != 0) {
    // A folder opened, with its identity; or -1 with why in `*refused`.
    auto known = [refused](const Opened& opened, FolderId* id) {
      if (!opened.open()) *refused = opened;
      *id = opened.id;
      return opened.open() ? opened.fd : -1;
    };
    auto open_known = [this, &known](int dir, const char* name, FolderId* id) {
      if (std::strcmp(name, "..") == 0) {
        const int up = OpenAt(dir, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
        Opened opened;
        opened.why = Opened::Why::kFailed;
        opened.error = errno;
        if (up >= 0 && IdentityOf(up, &opened.id)) {
          opened.fd = up;
          opened.why = Opened::Why::kOpen;
        } else if (up >= 0) {
          close(up);
        }
        return known(opened, id);
      }
      return known(tree_->Folder(dir, name), id);
    };
    auto open_by_path = [this, &known](const std::string& folder, FolderId* id) {
      return known(kept_->OpenNear(folder), id);
    };
    const size_t common = static_cast<size_t>(
        std::mismatch(folder_.begin(),
                      folder_.begin() + std::min(folder_.size(), size),
                      path.begin())
            .first -
        folder_.begin());
    // Up to the last folder both ways share: by "..", where that is the
    // folder that was on the way down (not so through a link), else by
    // its path.
    while (!chain_.empty() && chain_.back().first > common) {
      chain_.pop_back();
      int up = -1;
      if (!chain_.empty() && fd_ >= 0) {
        FolderId& above = chain_.back().second;
        FolderId id;
        up = open_known(fd_, "..", &id);
        if (up >= 0 && !(id == above)) {
          close(up);
          up = open_by_path(folder_.substr(0, chain_.back().first),
                            &above);
        }
      }
      if (fd_ >= 0) close(fd_);
      fd_ = up;
      if (up < 0) chain_.clear();
    }
    if (chain_.empty()) {
      // Nothing shared: the folder by its path.
      FolderId id;
      fd_ = open_by_path(path.substr(0, size), &id);
      if (fd_ >= 0) chain_.emplace_back(size, id);
    }
    // Down to it, a name at a time.
    for (size_t from = chain_.empty() ? size : chain_.back().first;
         from < size && fd_ >= 0;) {
      const size_t end = path.find('/', from);
      if (end == from) {
        ++from;
        continue;
      }
      FolderId id;
      const int next = open_known(fd_, path.substr(from, end - from).c_str(), &id);
      close(fd_);
      fd_ = next;
      if (next < 0) {
        chain_.clear();
        break;
      }
      chain_.emplace_back(end + 1, id);
      from = end + 1;
    }
    folder_.assign(path, 0, size);
    if (fd_ < 0) folder_.clear();
  }
  if (fd_ < 0) return -1;
  *name += size;
  return fd_;
}

void FolderCursor::Drop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  chain_.clear();
  folder_.clear();
}
