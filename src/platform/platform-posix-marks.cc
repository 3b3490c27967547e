// What a shortcut carries besides its text, on POSIX: when it was made and
// changed, and the favicon the browser that keeps these folders stored in
// its NTFS stream, as Linux sees such a stream (an extended attribute).

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform-posix-paths.h"
#include "platform/platform-posix.h"

namespace {

// The most an extended attribute's value can be (the kernel's
// XATTR_SIZE_MAX): a longer one is refused with E2BIG.
constexpr size_t kAttributeMax = 64 * 1024;

// An NTFS time (100 ns since 1601) in seconds since 1970.
int64_t NtfsSeconds(uint64_t ntfs) {
  constexpr uint64_t kTo1970 = 116444736000000000ull;
  return ntfs < kTo1970 ? -1 : static_cast<int64_t>((ntfs - kTo1970) / 10000000);
}

// The times of the file or folder `fd` is open on. Creation from statx
// where the file system gives it; else from ntfs-3g's attribute of the NTFS
// creation time, little-endian.
void TimesOf(int fd, FileTimes* times) {
  struct statx sx = {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MTIME | STATX_BTIME, &sx) == 0) {
    if (sx.stx_mask & STATX_MTIME) times->modified = sx.stx_mtime.tv_sec;
    if (sx.stx_mask & STATX_BTIME) times->created = sx.stx_btime.tv_sec;
  } else {
    // A system (or a sandbox) without statx.
    struct stat st;
    if (fstat(fd, &st) == 0) times->modified = st.st_mtime;
  }
  unsigned char ntfs[8];
  if (times->created < 0 &&
      fgetxattr(fd, "system.ntfs_crtime", ntfs, sizeof ntfs) == sizeof ntfs) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | ntfs[i];
    times->created = NtfsSeconds(v);
  }
}

// The favicon kept with the file `fd` is open on, at most `limit` bytes.
void FaviconOf(int fd, size_t limit, FileMarks* marks) {
  const size_t room = std::min(limit, kAttributeMax);
  for (const char* name : {"user.favicon", "user.DosStream.favicon:$DATA"}) {
    std::string& icon = marks->icon;
    icon.resize(room);
    ssize_t n;
    do {
      n = fgetxattr(fd, name, &icon[0], icon.size());
    } while (n < 0 && errno == EINTR);
    if (n >= 0) {
      icon.resize(static_cast<size_t>(n));
      marks->icon_state =
          n > 0 ? FileMarks::Icon::kRead : FileMarks::Icon::kNone;
      return;
    }
    const int e = errno;
    icon.clear();
    if (e == ENODATA || e == ENOTSUP) continue;  // none of that name here
    if (e == ERANGE || e == E2BIG) {
      marks->icon_state = FileMarks::Icon::kTooLarge;
      marks->error = room < kAttributeMax
                         ? "larger than " + std::to_string(room / 1024) + " KiB"
                         : "larger than the 64 KiB an extended attribute gives";
      return;
    }
    marks->icon_state = FileMarks::Icon::kFailed;
    marks->error = ErrorText(e);
    return;
  }
}

}  // namespace

bool PosixFileSystem::FolderTimes(const std::string& path, FileTimes* times) {
  *times = FileTimes();
  const char* name;
  const int dir = ReadFolder(path, &name);
  // Opened as a folder only (never a device or a pipe put in its place).
  const int fd = OpenAt(dir, *name ? name : ".",
                        O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  TimesOf(fd, times);
  close(fd);
  return true;
}

bool PosixFileSystem::ReadFileMarks(const std::string& path,
                                    const ByteSink& sink, size_t icon_limit,
                                    FileMarks* marks, std::string* error) {
  *marks = FileMarks();
  const int fd = OpenRegular(path, error);
  if (fd < 0) return false;
  const int failure = ReadInto(fd, sink);
  if (failure == 0) {
    TimesOf(fd, &marks->times);
    if (icon_limit > 0) FaviconOf(fd, icon_limit, marks);
  }
  close(fd);
  if (failure && error) *error = ErrorText(failure);
  return failure == 0;
}
