// A profile's registry hive file (NTUSER.DAT), read with libhivex: never
// written, opened only as a regular file.

#include <fcntl.h>
#include <hivex.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform-posix.h"

namespace {

// Larger than any profile's hive ever grows.
constexpr off_t kMaxHive = off_t{1} << 30;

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
  // Opened here first, so that only a regular file is ever read (a FIFO
  // would never answer); the library then opens that very file again.
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxHive) {
    *error = S_ISDIR(st.st_mode) ? "Is a directory"
             : !S_ISREG(st.st_mode) ? "not a regular file"
                                    : "larger than any registry hive";
    close(fd);
    return nullptr;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  hive_h* hive = hivex_open(self.c_str(), 0);
  const int open_error = errno;
  close(fd);
  if (!hive) {
    *error = open_error == ENOTSUP || open_error == EINVAL
                 ? "not a registry hive"
                 : strerror(open_error);
    return nullptr;
  }
  error->clear();
  return std::make_unique<HiveRegistry>(hive);
}
