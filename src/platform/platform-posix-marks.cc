#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform-posix-marks.h"
#include "platform/system-posix.h"
#include "text/text.h"

namespace {

// The most an extended attribute's value can be (the kernel's
// XATTR_SIZE_MAX): a longer one is refused with E2BIG.
constexpr size_t kAttributeMax = 64 * 1024;

// Where the file system gave no creation time: on an NTFS disk through
// ntfs-3g, its attribute of the NTFS creation time, little-endian.
void NtfsCreation(int fd, FileTimes* times) {
  unsigned char ntfs[8];
  if (times->created >= 0 ||
      fgetxattr(fd, "system.ntfs_crtime", ntfs, sizeof ntfs) != sizeof ntfs)
    return;
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | ntfs[i];
  times->created = text::UnixSeconds(v);
}

// The value of the extended attribute `name` of `fd` into `value`, when it
// is no longer than `room`. Returns 0, or the error: ERANGE when longer.
int ReadAttribute(int fd, const char* name, size_t room, std::string* value) {
  ssize_t n;
  do {
    n = fgetxattr(fd, name, nullptr, 0);
  } while (n < 0 && errno == EINTR);
  if (n > static_cast<ssize_t>(room)) return ERANGE;
  if (n > 0) {
    value->resize(static_cast<size_t>(n));
    do {
      n = fgetxattr(fd, name, &(*value)[0], value->size());
    } while (n < 0 && errno == EINTR);
  }
  if (n < 0) {
    value->clear();
    return errno;
  }
  value->resize(static_cast<size_t>(n));
  return 0;
}

// The favicon kept with the file `fd` is open on, at most `limit` bytes:
// the attributes' names asked once, a value read only where its name is.
// The first one there is the icon; those after it are kept too, for where
// it is no image (an SVG another program put there).
void FaviconOf(int fd, size_t limit, FileMarks* marks) {
  static const char* const kNames[] = {"user.favicon",
                                       "user.DosStream.favicon:$DATA"};
  char names[4096];
  const ssize_t listed = flistxattr(fd, names, sizeof names);
  // A list too long to hold here: each name asked for itself.
  const bool ask_each = listed < 0 && errno == ERANGE;
  if (listed <= 0 && !ask_each) return;  // none, or no attributes here
  const size_t room = std::min(limit, kAttributeMax);
  for (const char* name : kNames) {
    if (!ask_each &&
        !memmem(names, static_cast<size_t>(listed), name, strlen(name) + 1))
      continue;
    std::string value;
    const int e = ReadAttribute(fd, name, room, &value);
    if (marks->icon_state == FileMarks::Icon::kRead) {
      // One after the icon: kept when it could be read whole.
      if (e == 0 && !value.empty()) marks->more_icons.push_back(std::move(value));
      continue;
    }
    if (e == 0) {
      if (value.empty()) continue;  // an empty one is none
      marks->icon = std::move(value);
      marks->icon_state = FileMarks::Icon::kRead;
      continue;
    }
    if (e == ENODATA || e == ENOTSUP) continue;  // none of that name here
    if (e == ERANGE || e == E2BIG) {  // larger than the room, or it grew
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

// The mode and times of the open `fd`: from statx where the system has it
// (the creation time too, where the file system keeps one), else fstat.
bool ModeAndTimes(int fd, mode_t* mode, FileTimes* times) {
  struct statx sx = {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MTIME | STATX_BTIME,
            &sx) == 0 &&
      (sx.stx_mask & STATX_TYPE)) {
    *mode = sx.stx_mode;
    if (sx.stx_mask & STATX_MTIME) times->modified = sx.stx_mtime.tv_sec;
    if (sx.stx_mask & STATX_BTIME) times->created = sx.stx_btime.tv_sec;
    return true;
  }
  // A system (or a sandbox) without statx.
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  *mode = st.st_mode;
  times->modified = st.st_mtime;
  return true;
}

}  // namespace

bool TimesOf(int fd, FileTimes* times) {
  mode_t mode;
  if (!ModeAndTimes(fd, &mode, times)) return false;
  NtfsCreation(fd, times);
  return true;
}

void MarksOf(int fd, size_t icon_limit, FileMarks* marks) {
  NtfsCreation(fd, &marks->times);
  if (icon_limit > 0) FaviconOf(fd, icon_limit, marks);
}
