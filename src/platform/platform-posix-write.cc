#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "platform/platform-posix-write.h"

#include "platform/platform-posix-paths.h"
#include "platform/process-posix.h"

namespace {

// Runs `source` into the open descriptor `fd`. Returns 0, the error of a
// failed write, or -1 when `source` gave up by itself.
int WriteInto(int fd, const TextSource& source) {
  int error = 0;
  const bool ok = source([fd, &error](const char* data, size_t size) {
    error = WriteAll(fd, data, size);
    return error == 0;
  });
  return ok ? 0 : error ? error : -1;
}

// The temporary page while it exists, for a signal that ends the program
// before it is renamed: the handler removes it, then ends the program as
// the signal would have.
char temp_page[PATH_MAX];
volatile sig_atomic_t temp_page_made = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// And the faults that end it (a file mapped by a library and cut short, a
// file size limit), which cannot be held back.
constexpr int kGuardedSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                   SIGBUS,  SIGSEGV, SIGFPE,  SIGILL,
                                   SIGABRT, SIGXFSZ, SIGXCPU, SIGSYS};

void RemoveTempPageAndEnd(int signal_number) {
  if (temp_page_made) unlink(temp_page);
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// The signals above, held back while held.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t hold;
    sigemptyset(&hold);
    for (int s : kEndingSignals) sigaddset(&hold, s);
    sigprocmask(SIG_BLOCK, &hold, &old_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// While it lives, a signal that would end the program removes the
// temporary page first. Signals the program was told to ignore stay
// ignored.
class TempPageGuard {
 public:
  explicit TempPageGuard(const std::string& temp) {
    snprintf(temp_page, sizeof temp_page, "%s", temp.c_str());
    temp_page_made = 1;
    struct sigaction act = {};
    act.sa_handler = RemoveTempPageAndEnd;
    sigemptyset(&act.sa_mask);
    for (size_t i = 0; i < kCount; ++i) {
      sigaction(kGuardedSignals[i], nullptr, &old_[i]);
      if (old_[i].sa_handler == SIG_DFL)
        sigaction(kGuardedSignals[i], &act, nullptr);
    }
  }
  // Call with the signals held: the page has been renamed or removed.
  ~TempPageGuard() {
    temp_page_made = 0;
    for (size_t i = 0; i < kCount; ++i)
      sigaction(kGuardedSignals[i], &old_[i], nullptr);
  }

 private:
  static constexpr size_t kCount = sizeof kGuardedSignals / sizeof(int);
  struct sigaction old_[kCount];
};

}  // namespace

bool WriteWholeOrNothing(const std::string& path, const TextSource& source,
                         std::string* error) {
  // Gives the outcome of a write: 0 is success; -1 (the source gave up)
  // has no reason of its own.
  auto outcome = [error](int e) {
    if (error) *error = e > 0 ? ErrorText(e) : std::string();
    return e == 0;
  };
  // Standard output, or a descriptor named by its path: written into as it
  // is, never replaced.
  const int named = OutputDescriptor(path);
  if (named >= 0) return outcome(WriteInto(named, source));
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  // A name ending with a separator is a folder's: no page goes there.
  if (!path.empty() && path.back() == '/')
    return outcome(exists && S_ISDIR(st.st_mode) ? EISDIR : ENOTDIR);
  if (exists && S_ISDIR(st.st_mode)) return outcome(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    // A pipe, a device, a terminal: the text goes into it as it is, never
    // replaced by a file.
    int fd;
    do fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return outcome(errno);
    int e = WriteInto(fd, source);
    if (close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    return outcome(e);
  }

  // The temporary file lies beside the page, its name within the folder's
  // limit on names however long the page's is.
  size_t slash = path.rfind('/');
  std::string folder =
      slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  long name_max = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  const size_t room = static_cast<size_t>(std::max(name_max, 16L)) - 8;
  std::string temp = folder + "." + name.substr(0, room) + ".XXXXXX";

  // An unnamed file where the file system makes one (O_TMPFILE): a run
  // killed while it writes leaves nothing; it gets its name once whole.
  // Elsewhere a named one, removed by any signal that can be caught.
  int fd;
  do fd = open(folder.empty() ? "." : folder.c_str(),
               O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  while (fd < 0 && errno == EINTR);
  const bool unnamed = fd >= 0;
  std::unique_ptr<TempPageGuard> guard;
  if (!unnamed) {
    // Nothing can end the program between the file's making and its
    // guard's.
    HeldSignals held;
    fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return outcome(errno);
    guard.reset(new TempPageGuard(temp));
  }
  // The page keeps the mode (and, where the user may, the owner) of the
  // page it replaces; a new page gets what the umask leaves.
  int e = 0;
  if (exists) {
    if (fchmod(fd, st.st_mode & 07777) != 0) e = errno;
    if (e == 0 && (st.st_uid != geteuid() || st.st_gid != getegid()) &&
        fchown(fd, st.st_uid, st.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
      // Not this user's to give: the page becomes the user's own.
    }
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) e = errno;
  }
  if (e == 0) e = WriteInto(fd, source);
  if (e == 0 && fsync(fd) != 0) e = errno;
  {
    HeldSignals held;
    if (unnamed && e == 0) {
      // Named beside the page, then renamed over it: between the two no
      // signal that can be held ends the program.
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      for (int attempt = 0;; ++attempt) {
        temp = folder + "." + name.substr(0, room) + ".XXXXXX";
        char* x = &temp[temp.size() - 6];
        for (int k = 0; k < 6; ++k)
          x[k] = "abcdefghijklmnopqrstuvwxyz0123456789"[(random() ^ getpid() ^
                                                        attempt) % 36];
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(),
                   AT_SYMLINK_FOLLOW) == 0)
          break;
        if (errno != EEXIST || attempt == 16) {
          e = errno;
          break;
        }
      }
      if (e == 0) guard.reset(new TempPageGuard(temp));
    }
    if (close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if ((!unnamed || guard) && e == 0 &&
        rename(temp.c_str(), path.c_str()) != 0)
      e = errno;
    if (e != 0 && guard) unlink(temp.c_str());
    guard.reset();
  }
  return outcome(e);
}

