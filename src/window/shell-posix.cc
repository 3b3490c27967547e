#include "window/shell-posix.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/system-posix.h"
#include "platform/settings-posix.h"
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

void PosixShell::ShowInFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos)
    OpenWithDesktop(slash == 0 ? "/" : path.substr(0, slash));
}

void PosixShell::ReportProblem(const text::Message& message) {
  ReportOnStandardError(message);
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
  std::string home = HomeFolder();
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

std::string HandoverSocketPath() {
  const std::string lock = InstanceLockPath();
  const size_t slash = lock.rfind('/');
  if (slash == std::string::npos) return std::string();
  const std::string path = lock.substr(0, slash + 1) + "dezivoz.sock";
  // A socket's name has room for about a hundred bytes.
  return path.size() < sizeof(sockaddr_un{}.sun_path) ? path : std::string();
}

std::vector<RunOptions::OwnFile> PosixOwnFiles() {
  std::vector<RunOptions::OwnFile> own = {
      {"the program's settings", PosixSettings::Path()},
      {"the program's lock", InstanceLockPath()},
      {"the program's handover socket", HandoverSocketPath()}};
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) own.push_back({"the program itself", std::string(exe, n)});
  return own;
}

namespace {

constexpr size_t kMaxHanded = 64 * 1024;

bool SocketAddress(sockaddr_un* address) {
  const std::string path = HandoverSocketPath();
  if (path.empty()) return false;
  *address = sockaddr_un();
  address->sun_family = AF_UNIX;
  path.copy(address->sun_path, path.size());
  return true;
}

// Waits for `fd` to be ready for `events`, until `deadline`.
bool Ready(int fd, short events,
           std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p = {fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    return n == 1 && (p.revents & events);
  }
}

// A second from now: all a handover may take, whatever the peer does.
std::chrono::steady_clock::time_point InASecond() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(1);
}

}  // namespace

HandoverServer::~HandoverServer() {
  while (!heard_.empty()) Close(heard_.size() - 1);
  if (listener_ < 0) return;
  unwatch_(listener_);
  close(listener_);
  const std::string path = HandoverSocketPath();
  if (!path.empty()) unlink(path.c_str());
}

bool HandoverServer::Listen(std::string* error) {
  sockaddr_un address;
  if (InstanceLockPath().empty()) {
    *error = "no folder of this user's alone to put its socket in";
    return false;
  }
  if (!SocketAddress(&address)) {
    *error = "the path of its socket is too long for a socket's name";
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = ErrorText(errno);
    return false;
  }
  // The lock is this copy's: a socket left by a copy that ended is stale.
  // Anything else in its place is left as it is.
  struct stat st;
  if (lstat(address.sun_path, &st) == 0 && S_ISSOCK(st.st_mode))
    unlink(address.sun_path);
  const mode_t mask = umask(077);
  const bool bound =
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  const int e = errno;
  umask(mask);
  if (!bound || listen(fd, static_cast<int>(kMaxHeard)) != 0) {
    *error = text::Message("cannot make ")
                 .Name(address.sun_path)
                 .Append(text::Message(": "))
                 .Reason(ErrorText(bound ? errno : e))
                 .str();
    close(fd);
    return false;
  }
  listener_ = fd;
  watch_(listener_);
  return true;
}

void HandoverServer::Close(size_t k) {
  unwatch_(heard_[k].fd);
  close(heard_[k].fd);
  heard_.erase(heard_.begin() + static_cast<std::ptrdiff_t>(k));
}

bool HandoverServer::Readable(int fd, std::string* folder) {
  if (fd == listener_) {
    // Every connection waiting, of this user's own programs, heard while
    // there is room; room is made only from connections that ended or
    // have said nothing yet (a copy handing a folder over sends it at
    // once: its connection is never let go before it is read).
    for (;;) {
      if (heard_.size() >= kMaxHeard && !MakeRoom()) break;
      const int c = accept4(listener_, nullptr, nullptr,
                            SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c < 0 && errno == EINTR) continue;
      if (c < 0) break;
      ucred peer;
      socklen_t size = sizeof peer;
      if (getsockopt(c, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
          peer.uid != geteuid()) {
        close(c);
        continue;
      }
      heard_.push_back({c, InASecond(), std::string()});
      watch_(c);
    }
    return false;
  }
  const auto at = std::find_if(heard_.begin(), heard_.end(),
                               [fd](const Heard& h) { return h.fd == fd; });
  if (at == heard_.end()) return false;
  const size_t k = static_cast<size_t>(at - heard_.begin());
  std::string& text = heard_[k].text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n <= 0) break;  // the end, before a whole folder: not taken
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxHanded || text.find('\0') != std::string::npos)
      break;
  }
  // One absolute path, ended by its NUL.
  const bool taken = !text.empty() && text.size() <= kMaxHanded &&
                     text.back() == '\0' &&
                     text.find('\0') == text.size() - 1 && text[0] == '/';
  if (taken) {
    folder->assign(text, 0, text.size() - 1);
    const char ok[] = "ok\n";
    if (send(fd, ok, sizeof ok - 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
      // The sender learns nothing more; the folder is still walked.
    }
  }
  Close(k);
  return taken;
}

bool HandoverServer::MakeRoom() {
  // What each connection has for us, without taking it: 1 a byte, 0 the
  // end, -1 nothing yet.
  auto waiting = [](int fd) {
    char byte;
    ssize_t n;
    do n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    return n > 0 ? 1 : n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ? 0 : -1;
  };
  // First those whose peer went away without a word.
  for (size_t k = heard_.size(); k-- > 0;)
    if (heard_[k].text.empty() && waiting(heard_[k].fd) == 0) Close(k);
  if (heard_.size() < kMaxHeard) return true;
  // Else the one silent longest.
  for (size_t k = 0; k < heard_.size(); ++k)
    if (heard_[k].text.empty() && waiting(heard_[k].fd) < 0) {
      Close(k);
      return true;
    }
  return false;
}

size_t HandoverServer::Expire() {
  const auto now = std::chrono::steady_clock::now();
  for (size_t k = heard_.size(); k-- > 0;)
    if (heard_[k].deadline <= now) Close(k);
  return heard_.size();
}

bool HandFolderToRunningCopy(const std::string& folder, std::string* error) {
  sockaddr_un address;
  if (folder.empty() || folder[0] != '/' || folder.size() >= kMaxHanded ||
      folder.find('\0') != std::string::npos) {
    *error = "not one absolute path";
    return false;
  }
  if (!SocketAddress(&address)) {
    *error = "it has no socket to take it on";
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = ErrorText(errno);
    return false;
  }
  // A running copy too busy to take the connection within a second is
  // not waited for longer.
  const timeval second = {1, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
  bool sent =
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (!sent)
    *error = text::Message("it does not answer on ")
                 .Name(address.sun_path)
                 .Append(text::Message(": "))
                 .Reason(ErrorText(errno))
                 .str();
  const std::string message = folder + '\0';
  for (size_t at = 0; sent && at < message.size();) {
    const ssize_t n = send(fd, message.data() + at, message.size() - at,
                           MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sent = false;
      *error = ErrorText(errno);
    } else {
      at += static_cast<size_t>(n);
    }
  }
  char answer[3] = {};
  const bool taken = sent && Ready(fd, POLLIN, InASecond()) &&
                     read(fd, answer, sizeof answer) == 3 &&
                     std::string(answer, 3) == "ok\n";
  if (sent && !taken) *error = "it did not take it within a second";
  close(fd);
  return taken;
}

void ReportOnStandardError(const text::Message& message) {
  fprintf(stderr, "dezivoz: %s\n", message.str().c_str());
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
