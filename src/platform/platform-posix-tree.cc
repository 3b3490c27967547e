// How the POSIX platform opens an entry of the tree: judged, then checked.

#include "platform/platform-posix-tree.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform-posix-paths.h"
#include "platform/platform-posix-paths.h"

namespace {

constexpr int kFolderPath = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr int kRead = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

Opened Failure(int error) {
  Opened o;
  o.why = Opened::Why::kFailed;
  o.error = error;
  return o;
}

Opened Refusal(Opened::Why why) {
  Opened o;
  o.why = why;
  return o;
}

Opened Open(int fd, const struct stat& st) {
  Opened o;
  o.fd = fd;
  o.why = Opened::Why::kOpen;
  o.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return o;
}

// `fd`, with its identity; a failure when it cannot be had.
Opened Open(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0) return Open(fd, st);
  const int e = errno;
  close(fd);
  return Failure(e);
}

// True when `fd` is open on a file mounted over its name (a bind mount of
// a file): its identity is not the one its folder lists.
bool MountedOver(int fd) {
  struct statx sx = {};
  return statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &sx) == 0 &&
         (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
         (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

}  // namespace

bool TreeOpener::Set(const std::string& tree, bool follow_links) {
  tree_.clear();
  follow_links_ = follow_links;
  const int top = OpenFolder(tree, kFolderPath);
  if (top < 0) return false;
  const bool known = IdentityOf(top, &top_id_);
  close(top);
  if (known) tree_ = tree.empty() || tree.back() != '/' ? tree + '/' : tree;
  return known;
}

Opened TreeOpener::Top() const {
  // By its path, as the user named it, and checked to be the very folder
  // that was set: no descriptor is held between reads (a process may have
  // few).
  const int top = OpenFolder(tree_, kFolderPath);
  if (top < 0) return Failure(errno);
  const Opened opened = Open(top);
  if (opened.open() && !(opened.id == top_id_)) {
    close(top);
    return Refusal(Opened::Why::kChanged);
  }
  return opened;
}

LinkPlace TreeOpener::PlaceOf(int at) const {
  if (tree_.empty()) return LinkPlace::kOutside;
  auto failed = [](LinkPlace otherwise) {
    return Starved(errno) ? LinkPlace::kRetry : otherwise;
  };
  struct stat st;
  if (fstat(at, &st) != 0) return LinkPlace::kOutside;
  // The folder climbed from: `at` itself (not closed here) for a folder.
  int folder = at;
  if (!S_ISDIR(st.st_mode)) {
    // The folder that holds the file: by the name the system keeps for the
    // descriptor, checked to hold this very file under that name.
    char target[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(at);
    const ssize_t n = readlink(self.c_str(), target, sizeof target - 1);
    if (n <= 0 || target[0] != '/') return LinkPlace::kOutside;
    const std::string real(target, static_cast<size_t>(n));
    const size_t slash = real.rfind('/');
    folder = OpenFolder(slash == 0 ? "/" : real.substr(0, slash), kFolderPath);
    struct stat named;
    if (folder >= 0 &&
        (fstatat(folder, real.c_str() + slash + 1, &named,
                 AT_SYMLINK_NOFOLLOW) != 0 ||
         named.st_dev != st.st_dev || named.st_ino != st.st_ino)) {
      close(folder);
      return LinkPlace::kOutside;
    }
  }
  if (folder < 0) return failed(LinkPlace::kOutside);
  // Up from there, folder by folder, to the root: inside when one of them
  // is the tree's top (so a bind mount of the tree counts as inside).
  LinkPlace place = LinkPlace::kOutside;
  for (;;) {
    FolderId here;
    if (!IdentityOf(folder, &here)) break;
    if (here == top_id_) {
      place = LinkPlace::kInside;
      break;
    }
    const int up = OpenAt(folder, "..", kFolderPath);
    if (up < 0) {
      place = failed(LinkPlace::kOutside);
      break;
    }
    // The root is its own "..".
    FolderId above;
    const bool root = IdentityOf(up, &above) && above == here;
    if (folder != at) close(folder);
    folder = up;
    if (root) break;
  }
  if (folder != at) close(folder);
  return place;
}

Opened TreeOpener::Folder(int dir, const char* name, bool inside_only) const {
  int at = OpenAt(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (at < 0) return Failure(errno);
  struct stat st;
  if (fstat(at, &st) != 0) {
    const int e = errno;
    close(at);
    return Failure(e);
  }
  if (S_ISDIR(st.st_mode)) return Open(at, st);
  close(at);
  if (!S_ISLNK(st.st_mode)) return Failure(ENOTDIR);
  // A link: where it leads is reached without being opened, judged, and
  // that very descriptor is the folder.
  at = OpenAt(dir, name, kFolderPath);
  if (at < 0) return Failure(errno);
  if ((!follow_links_ || inside_only) && !tree_.empty()) {
    const LinkPlace place = PlaceOf(at);
    if (place != LinkPlace::kInside) {
      close(at);
      return place == LinkPlace::kRetry ? Failure(EMFILE)
                                        : Refusal(Opened::Why::kOutside);
    }
  }
  return Open(at);
}

Opened TreeOpener::FolderByPath(const std::string& path,
                                bool inside_only) const {
  if (tree_.empty() || (path.compare(0, tree_.size(), tree_) != 0 &&
                        path + '/' != tree_)) {
    const int fd = OpenFolder(path, kFolderPath);
    return fd < 0 ? Failure(errno) : Open(fd);
  }
  // From the top, a name at a time.
  Opened dir = Top();
  for (size_t from = tree_.size(); dir.open() && from < path.size();) {
    size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    if (end > from) {
      const std::string name = path.substr(from, end - from);
      const Opened next = name == "." || name == ".."
                              ? Failure(EINVAL)
                              : Folder(dir.fd, name.c_str(), inside_only);
      close(dir.fd);
      dir = next;
    }
    from = end + 1;
  }
  return dir;
}

Opened TreeOpener::File(int dir, const char* name,
                        const FileIdentity* expected, bool inside_only,
                        FileTimes* times) const {
  int fd = OpenAt(dir, name, kRead | O_NOFOLLOW);
  if (fd < 0 && errno != ELOOP) return Failure(errno);
  if (fd < 0) {
    // A link: its target reached without being opened and judged there,
    // then opened from that very descriptor, so that a device or a pipe
    // put in its place since is never opened.
    const int at = OpenAt(dir, name, O_PATH | O_CLOEXEC);
    if (at < 0) return Failure(errno);
    struct stat st;
    bool refuse = true;
    Opened refused = Refusal(Opened::Why::kNotRegular);
    if (fstat(at, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
      // Left out, as a device or an empty file is.
      refused.folder = S_ISDIR(st.st_mode);
    } else if (FileSystemOf(at).pseudo) {
      refused = Refusal(Opened::Why::kPseudo);
    } else if ((!follow_links_ || inside_only) && !tree_.empty()) {
      const LinkPlace place = PlaceOf(at);
      refuse = place != LinkPlace::kInside;
      refused = place == LinkPlace::kRetry ? Failure(EMFILE)
                                           : Refusal(Opened::Why::kOutside);
    } else {
      refuse = false;
    }
    if (refuse) {
      close(at);
      return refused;
    }
    const std::string again = "/proc/self/fd/" + std::to_string(at);
    fd = OpenAt(AT_FDCWD, again.c_str(), kRead);
    if (fd < 0 && errno == ENOENT) {
      // No /proc to reopen it through: opened by its name, then checked
      // to be the file judged.
      fd = OpenAt(dir, name, kRead);
      struct stat now;
      if (fd >= 0 && (fstat(fd, &now) != 0 || now.st_dev != st.st_dev ||
                      now.st_ino != st.st_ino)) {
        close(fd);
        close(at);
        return Refusal(Opened::Why::kChanged);
      }
    }
    const int e = errno;
    close(at);
    if (fd < 0) return Failure(e);
  }
  // What is open is read only when it is a regular file, and the very one
  // that was judged (its times, when asked, in the same call).
  struct statx sx = {};
  const unsigned asked = STATX_TYPE | STATX_INO |
                         (times ? STATX_MTIME | STATX_BTIME : 0);
  struct stat st = {};
  if (statx(fd, "", AT_EMPTY_PATH, asked, &sx) == 0 &&
      (sx.stx_mask & (STATX_TYPE | STATX_INO)) == (STATX_TYPE | STATX_INO)) {
    st.st_mode = sx.stx_mode;
    st.st_ino = sx.stx_ino;
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    if (times && (sx.stx_mask & STATX_MTIME))
      times->modified = sx.stx_mtime.tv_sec;
    if (times && (sx.stx_mask & STATX_BTIME))
      times->created = sx.stx_btime.tv_sec;
  } else if (fstat(fd, &st) == 0) {
    // A system (or a sandbox) without statx.
    if (times) times->modified = st.st_mtime;
  } else {
    const int e = errno;
    close(fd);
    return Failure(e);
  }
  const bool changed =
      !S_ISREG(st.st_mode) ||
      (expected && expected->inode != 0 &&
       (st.st_ino != expected->inode ||
        (expected->device != 0 && st.st_dev != expected->device)) &&
       !MountedOver(fd));
  if (changed) {
    close(fd);
    Opened refused = Refusal(expected ? Opened::Why::kChanged
                                      : Opened::Why::kNotRegular);
    refused.folder = S_ISDIR(st.st_mode);
    return refused;
  }
  return Open(fd, st);
}
