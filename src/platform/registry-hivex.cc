// A profile's registry hive file (NTUSER.DAT), read with libhivex: never
// written, opened only as a regular file, and copied whole into memory the
// program owns before the library sees it, so that no change to the file
// while it is read can end the run (the library maps what it opens).

#include <fcntl.h>
#include <hivex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/platform-posix-paths.h"
#include "platform/platform-posix.h"
#include "platform/registry-posix.h"

namespace {

// Larger than any profile's hive ever grows (they are 1 to 100 MB).
constexpr off_t kMaxHive = off_t{256} << 20;

// Copies what is left of the open hive file `fd` into a new sealed memory
// file, whose size and bytes can no longer change. Gives its descriptor, or
// -1 with errno (EFBIG: it grew past kMaxHive meanwhile).
int CopyIntoMemory(int fd) {
  const int copy = memfd_create("dezivoz-hive", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (copy < 0) return -1;
  std::unique_ptr<char[]> buffer(new char[1 << 20]);
  off_t copied = 0;
  int e = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer.get(), 1 << 20);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) e = errno;
    if (n <= 0) break;
    copied += n;
    if (copied > kMaxHive) {
      e = EFBIG;
      break;
    }
    for (ssize_t at = 0; at < n && e == 0;) {
      const ssize_t w = write(copy, buffer.get() + at, static_cast<size_t>(n - at));
      if (w < 0 && errno != EINTR) e = errno;
      if (w > 0) at += w;
    }
    if (e) break;
  }
  if (e == 0 && fcntl(copy, F_ADD_SEALS,
                      F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE |
                          F_SEAL_SEAL) != 0)
    e = errno;
  if (e != 0) {
    close(copy);
    errno = e;
    return -1;
  }
  return copy;
}

class HiveRegistry : public Registry {
 public:
  explicit HiveRegistry(hive_h* hive) : hive_(hive) {}
  ~HiveRegistry() override { hivex_close(hive_); }

  bool Value(const std::vector<std::string>& key, const std::string& name,
             size_t limit, std::string* data) override {
    hive_node_h node = hivex_root(hive_);
    for (const std::string& part : key) {
      if (node == 0) return false;
      node = hivex_node_get_child(hive_, node, part.c_str());
    }
    if (node == 0) return false;
    const hive_value_h value = hivex_node_get_value(hive_, node, name.c_str());
    hive_type type;
    size_t length = 0;
    if (value == 0 || hivex_value_type(hive_, value, &type, &length) != 0 ||
        length > limit)
      return false;
    char* bytes = hivex_value_value(hive_, value, &type, &length);
    if (!bytes) return false;
    data->assign(bytes, length);
    free(bytes);
    return true;
  }

 private:
  hive_h* hive_;
};

}  // namespace

std::unique_ptr<Registry> OpenHiveFile(const std::string& path,
                                       std::string* error) {
  // Opened here first, and only when it is a regular file (a device or a
  // FIFO is never opened: for some devices opening is itself an effect);
  // the library then opens the copy of it.
  struct stat st = {};
  const int fd = OpenJudged(
      AT_FDCWD, path.c_str(), 0,
      [](const struct stat& s) {
        return S_ISREG(s.st_mode) && s.st_size <= kMaxHive;
      },
      &st);
  if (fd < 0) {
    *error = errno != 0             ? strerror(errno)
             : S_ISDIR(st.st_mode)  ? "Is a directory"
             : !S_ISREG(st.st_mode) ? "not a regular file"
                                    : "larger than any registry hive";
    return nullptr;
  }
  const int copy = CopyIntoMemory(fd);
  const int copy_error = errno;
  close(fd);
  if (copy < 0) {
    *error = copy_error == EFBIG ? "larger than any registry hive"
                                 : strerror(copy_error);
    return nullptr;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(copy);
  hive_h* hive = hivex_open(self.c_str(), 0);
  const int open_error = errno;
  close(copy);
  if (!hive) {
    *error = open_error == ENOTSUP || open_error == EINVAL
                 ? "not a registry hive"
                 : strerror(open_error);
    return nullptr;
  }
  error->clear();
  return std::make_unique<HiveRegistry>(hive);
}
