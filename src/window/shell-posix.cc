#include "window/shell-posix.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform-posix.h"
#include "version.h"

extern char** environ;

bool PosixShell::PreviousInstance() { return AnotherInstanceRunning(); }

void PosixShell::VersionNumbers(int* major, int* minor) {
  *major = DEZIVOZ_VERSION_MAJOR;
  *minor = DEZIVOZ_VERSION_MINOR;
}

void PosixShell::ShellOpen(const char*, const std::string& file, const char*,
                           const char*) {
  OpenWithDesktop(file);
}

void PosixShell::ReportProblem(const std::string& text) {
  ReportOnStandardError(text);
}

namespace {

// True when `folder` is a folder of this user's that nobody else may write
// into.
bool OwnFolder(const std::string& folder) {
  struct stat st;
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

}  // namespace

std::string InstanceLockPath() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && OwnFolder(runtime))
    return std::string(runtime) + "/dezivoz.lock";
  // No runtime folder of the user's own: the user's cache folder, which no
  // other user can plant anything in.
  std::string home = PosixFileSystem::HomeFolder();
  if (home.empty()) return std::string();
  if (home.back() != '/') home += '/';
  const std::string cache = home + ".cache";
  if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return OwnFolder(cache) ? cache + "/dezivoz.lock" : std::string();
}

bool AnotherInstanceRunning() {
  // The lock is held by the open descriptor for the program's whole life.
  // Where no folder is the user's alone, no lock can be trusted: the copy
  // runs.
  std::string path = InstanceLockPath();
  if (path.empty()) return false;
  int fd;
  do fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool running = errno == EWOULDBLOCK;
    close(fd);
    return running;
  }
  return false;
}

void ReportOnStandardError(const std::string& text) {
  fprintf(stderr, "dezivoz: %s\n", text.c_str());
  fflush(stderr);
}

void OpenWithDesktop(const std::string& file) {
  // The desktop's opener, started without a shell. An intermediate child
  // exits at once and is reaped here, so the opener never lingers as a
  // zombie and the window never waits for it.
  // "mailto: " with its blank is what Windows's shell takes; browsers
  // refuse it.
  std::string address = file;
  if (address.compare(0, 7, "mailto:") == 0) {
    const size_t at = address.find_first_not_of(' ', 7);
    address.erase(7, (at == std::string::npos ? address.size() : at) - 7);
  }
  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    char* argv[] = {const_cast<char*>("xdg-open"),
                    const_cast<char*>(address.c_str()), nullptr};
    pid_t opener;
    posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ);
    _exit(0);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}
