// Paths, descriptors and the file systems they lie on.

#include "platform/platform-posix-paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <cstdlib>
#include <cstring>

int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int OpenAt(int dir, const char* name, int flags) {
  int fd;
  do fd = openat(dir, name, flags);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenJudged(int dir, const char* name, int reach,
               bool (*judge)(const struct stat&), struct stat* st) {
  const int at = OpenAt(dir, name, O_PATH | O_CLOEXEC | reach);
  if (at < 0) return -1;
  if (fstat(at, st) != 0 || !judge(*st)) {
    close(at);
    errno = 0;
    return -1;
  }
  constexpr int kRead = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const std::string again = "/proc/self/fd/" + std::to_string(at);
  int fd = OpenAt(AT_FDCWD, again.c_str(), kRead);
  if (fd < 0 && errno == ENOENT) {
    // No /proc to reopen it through: opened by its name, then checked to be
    // the file judged.
    fd = OpenAt(dir, name, kRead | reach);
    struct stat now;
    if (fd >= 0 && (fstat(fd, &now) != 0 || now.st_dev != st->st_dev ||
                    now.st_ino != st->st_ino || !judge(now))) {
      close(fd);
      fd = -1;
      errno = 0;
    }
  }
  const int e = errno;
  close(at);
  errno = e;
  return fd;
}

bool IdentityOf(int fd, FolderId* id) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  *id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

int OpenFolder(const std::string& path, int flags) {
  int fd = OpenAt(AT_FDCWD, path.c_str(), flags);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  int dir = AT_FDCWD;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t end = path.size();
    if (end - pos >= PATH_MAX) {
      end = path.rfind('/', pos + PATH_MAX - 1);
      if (end == std::string::npos || end <= pos) end = pos;
    }
    int next = -1;
    if (end > pos) {
      const bool last = path.find_first_not_of('/', end) == std::string::npos;
      next = OpenAt(dir, path.substr(pos, end - pos).c_str(),
                    last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (dir != AT_FDCWD) close(dir);
    if (next < 0) return -1;
    dir = next;
    pos = path.find_first_not_of('/', end);
    if (pos == std::string::npos) break;
  }
  return dir;
}

bool StatAt(int dir, const char* name, const std::string& path,
            struct stat* st) {
  if (fstatat(dir, name, st, 0) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  size_t slash = path.find_last_not_of('/');
  slash = slash == std::string::npos ? slash : path.rfind('/', slash);
  if (slash == std::string::npos || slash == 0) return false;
  int folder =
      OpenFolder(path.substr(0, slash), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  bool ok = fstatat(folder, path.c_str() + slash + 1, st, 0) == 0;
  close(folder);
  return ok;
}

bool RealPath(const std::string& path, std::string* real) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  *real = resolved;
  free(resolved);
  return true;
}

int ReadInto(int fd, const ByteSink& sink) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0 || !sink(buffer, static_cast<size_t>(n))) return 0;
  }
}

namespace {

// File systems whose reads of a regular file stop short only at its end
// (statfs's f_type).
constexpr unsigned long kLocalFileSystems[] = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // XFS
    0x9123683E,  // Btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0x794C7630,  // overlayfs
    0xF2F52010,  // F2FS
    0x2FC12FC1,  // ZFS
    0x3153464A,  // JFS
    0x52654973,  // ReiserFS
    0x4D44,      // FAT
    0x2011BAB0,  // exFAT
    0x7366746E,  // NTFS (ntfs3)
    0x5346544E,  // NTFS (the old driver)
    0x9660,      // ISO 9660
    0x15013346,  // UDF
    0x73717368,  // SquashFS
    0x482B,      // HFS+
};

// The system's pseudo file systems: what they hold is made up by the kernel
// as it is read (or read by being opened), never a user's files. devtmpfs
// shows as tmpfs: it is known by its mount (FileSystemOf).
constexpr struct {
  unsigned long type;
  const char* name;
} kPseudoFileSystems[] = {
    {0x9FA0, "proc"},           {0x62656572, "sysfs"},
    {0x1CD1, "devpts"},         {0x64626720, "debugfs"},
    {0x74726163, "tracefs"},    {0x73636673, "securityfs"},
    {0x27E0EB, "cgroup"},       {0x63677270, "cgroup2"},
    {0xCAFE4A11, "bpf"},        {0x62656570, "configfs"},
    {0x6165676C, "pstore"},     {0xDE5E81E4, "efivarfs"},
    {0xF97CFF8C, "selinuxfs"},  {0x43415D53, "smackfs"},
    {0x42494E4D, "binfmt_misc"}, {0x65735543, "fusectl"},
    {0x6E736673, "nsfs"},       {0x19800202, "mqueue"},
    {0x67596969, "rpc_pipefs"}, {0x6E667364, "nfsd"},
    {0x9FA2, "usbdevfs"},       {0x50495045, "pipefs"},
    {0x534F434B, "sockfs"},     {0x958458F6, "hugetlbfs"},
};

FileSystemFacts FactsOf(const struct statfs& fs) {
  FileSystemFacts facts;
  const unsigned long type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
  for (unsigned long local : kLocalFileSystems)
    if (type == local) facts.short_read_ends = true;
  for (const auto& pseudo : kPseudoFileSystems)
    if (type == pseudo.type) facts.pseudo = pseudo.name;
  return facts;
}

constexpr unsigned long kTmpfs = 0x01021994;

// True when the mount `id` (statx's mount ID) is the kernel's devtmpfs,
// which shows the type of tmpfs: by its file system's name in
// /proc/self/mountinfo, read once, and again for a mount made since.
bool DeviceMount(uint64_t id) {
  static std::mutex mutex;
  static std::map<uint64_t, bool> mounts;
  std::lock_guard<std::mutex> lock(mutex);
  auto known = mounts.find(id);
  if (known != mounts.end()) return known->second;
  mounts.clear();
  if (FILE* info = fopen("/proc/self/mountinfo", "re")) {
    char line[4096];
    while (fgets(line, sizeof line, info)) {
      const char* dash = strstr(line, " - ");
      if (!dash) continue;
      mounts[strtoull(line, nullptr, 10)] =
          strncmp(dash + 3, "devtmpfs ", 9) == 0;
    }
    fclose(info);
  }
  known = mounts.find(id);
  return known != mounts.end() && known->second;
}

}  // namespace

FileSystemFacts FileSystemOf(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return FileSystemFacts();
  FileSystemFacts facts = FactsOf(fs);
  // A tmpfs may be the devices' own: known by its mount.
  struct statx sx = {};
  if ((static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) == kTmpfs &&
      statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) == 0 &&
      (sx.stx_mask & STATX_MNT_ID) && DeviceMount(sx.stx_mnt_id)) {
    facts.pseudo = "devtmpfs";
    facts.short_read_ends = false;
  }
  return facts;
}

bool ShortReadEnds(int dir) { return FileSystemOf(dir).short_read_ends; }

uint32_t AttributesOf(const std::string& path) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st)) return kInvalidAttributes;
  return S_ISDIR(st.st_mode) ? kAttributeDirectory : kAttributeNormal;
}

bool FolderIdOf(const std::string& path, FolderId* id) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st) || !S_ISDIR(st.st_mode))
    return false;
  id->volume = static_cast<uint64_t>(st.st_dev);
  id->index = static_cast<uint64_t>(st.st_ino);
  return true;
}
