#include "platform/process-posix.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/platform-posix-paths.h"

namespace {

// The descriptor number a canonical path names: /dev/stdin, /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N or /proc/PID/fd/N of this
// process; -1 for any other.
int DescriptorOfName(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  std::string number;
  for (const std::string& folder :
       {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
        "/proc/" + std::to_string(getpid()) + "/fd/"})
    if (path.compare(0, folder.size(), folder) == 0)
      number = path.substr(folder.size());
  if (number.empty() || number.size() > 9 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoi(number);
}

}  // namespace

int OutputDescriptor(const std::string& path) {
  if (path == "-") return STDOUT_FILENO;
  // Each name on the way, its folder without links: a name of a
  // descriptor, or a link to be followed.
  std::string at = path;
  for (int hops = 0; hops < 40 && !at.empty(); ++hops) {
    const size_t slash = at.rfind('/');
    std::string name = slash == std::string::npos ? at : at.substr(slash + 1);
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : at.substr(0, slash);
    if (!RealPath(folder, &folder)) return -1;
    at = (folder == "/" ? folder : folder + "/") + name;
    const int fd = DescriptorOfName(at);
    if (fd >= 0) return fd;
    char target[PATH_MAX];
    const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
    if (n <= 0) return -1;
    std::string next(target, static_cast<size_t>(n));
    at = next[0] == '/' ? next : folder + "/" + next;
  }
  return -1;
}

unsigned OpenStandardDescriptors() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed |= 1u << fd;
    // The lowest free number is the one just found closed.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
  return closed;
}

bool GivenAtStart(int fd, unsigned closed) {
  if (fd < 0) return false;
  if (fd <= 2) return (closed & (1u << fd)) == 0;
  return fcntl(fd, F_GETFD) != -1;
}

