#include "platform/platform-posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Opens the folder `path` with `flags`. A path longer than the system's
// limit is opened a piece at a time, each piece (the most whole names that
// fit) relative to the folder the piece before it opened. Gives the
// descriptor, or -1.
int OpenFolder(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags);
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
      next = openat(dir, path.substr(pos, end - pos).c_str(),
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

// stat() of `path` (following links), reached from `dir` by `name`; a path
// too long for one call is reached from its folder, opened piecewise.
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

// What a file the walk does not read counts as, by its stat(): nothing when
// it is a folder, else one that cannot be read when it has bytes.
void ByLength(const struct stat& st, FileHead* head) {
  head->state = S_ISDIR(st.st_mode) ? FileHead::State::kGone
                : st.st_size > 0    ? FileHead::State::kUnreadable
                                    : FileHead::State::kEmpty;
}

// Completes `head` for the file `name` in `dir` (`path` from the working
// folder) whose open or read failed with `error`: a file that vanished is
// left out; one that is there but cannot be read counts by its length.
void Failed(int dir, const std::string& name, const std::string& path,
            int error, FileHead* head) {
  struct stat st;
  if (error == ENOENT || error == ENOTDIR ||
      !StatAt(dir, name.c_str(), path, &st)) {
    head->state = FileHead::State::kGone;
    return;
  }
  ByLength(st, head);
}

bool plain_calls = false;

}  // namespace

// --- PosixFolderReader -------------------------------------------------------

PosixFolderReader::PosixFolderReader() = default;
PosixFolderReader::~PosixFolderReader() {
  if (listed_) closedir(listed_);
}

void PosixFolderReader::UsePlainCalls(bool plain) { plain_calls = plain; }

bool PosixFolderReader::FindEntries(const std::string& pattern,
                                    std::vector<FolderEntry>* entries) {
  entries->clear();
  size_t slash = pattern.rfind('/');
  std::string folder =
      slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
  std::string mask =
      slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  const bool all = mask == "*" || mask == "*.*";
  if (listed_) closedir(listed_);
  listed_ = nullptr;
  listed_folder_.clear();
  int fd = OpenFolder(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  while (struct dirent* e = readdir(dir)) {
    if (!all && fnmatch(mask.c_str(), e->d_name, 0) != 0) continue;
    // The listing's type where it has one: a link or an unknown type is
    // asked, so that it is followed.
    const EntryKind kind = e->d_type == DT_REG   ? EntryKind::kFile
                           : e->d_type == DT_DIR ? EntryKind::kFolder
                                                 : EntryKind::kAsk;
    entries->push_back({e->d_name, kind});
  }
  // The folder stays open for the reading of its files' heads.
  listed_ = dir;
  listed_folder_ = folder;
  return !entries->empty();
}

uint32_t PosixFolderReader::FileAttributes(const std::string& path) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st)) return kInvalidAttributes;
  return S_ISDIR(st.st_mode) ? kAttributeDirectory : kAttributeNormal;
}

bool PosixFolderReader::FileLength(const std::string& path, uint64_t* length) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st)) return false;
  *length = static_cast<uint64_t>(st.st_size);
  return true;
}

bool PosixFolderReader::GetFolderId(const std::string& path, FolderId* id) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st) || !S_ISDIR(st.st_mode))
    return false;
  id->volume = static_cast<uint64_t>(st.st_dev);
  id->index = static_cast<uint64_t>(st.st_ino);
  return true;
}

void PosixFolderReader::ReadHeads(const std::string& folder,
                                  const std::vector<FolderEntry>& names,
                                  std::vector<FileHead>* heads) {
  heads->assign(names.size(), FileHead());
  if (names.empty()) return;
  // The files are opened from their folder, so that each open looks up one
  // name: the folder this reader listed last is still open; another one is
  // opened for the purpose.
  const bool listed = listed_ && folder == listed_folder_;
  const int dir = listed ? dirfd(listed_)
                         : OpenFolder(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;  // the folder is gone, and its files with it

  // Only regular files are opened: by the listing's kind, or a query that
  // follows links where the listing cannot tell. One batch at most, as the
  // walk hands them over.
  std::vector<size_t> files;
  for (size_t i = 0; i < names.size() && i < kHeadBatch; ++i) {
    if (names[i].kind == EntryKind::kFile) {
      files.push_back(i);
      continue;
    }
    struct stat st;
    FileHead& head = (*heads)[i];
    if (!StatAt(dir, names[i].name.c_str(), folder + names[i].name, &st))
      head.state = FileHead::State::kGone;
    else if (S_ISREG(st.st_mode))
      files.push_back(i);
    else
      ByLength(st, &head);
  }

  if (!plain_calls && !tried_batch_) {
    tried_batch_ = true;
    batch_ = BatchedReads::Open();
  }
  if (!buffers_) buffers_.reset(new char[kHeadBatch * kHeadSize]);
  char* const buffers = buffers_.get();
  const size_t n = files.size();
  std::vector<BatchedReads::Result> results(n, BatchedReads::Result{0, 0});
  if (batch_) {
    std::vector<const char*> batch_names;
    for (size_t i : files) batch_names.push_back(names[i].name.c_str());
    batch_->Read(dir, batch_names, buffers, &results);
  } else {
    for (size_t k = 0; k < n; ++k) {
      int fd = openat(dir, names[files[k]].name.c_str(),
                      O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) {
        results[k].opened = -errno;
        continue;
      }
      ssize_t got;
      do got = read(fd, buffers + k * kHeadSize, kHeadSize);
      while (got < 0 && errno == EINTR);
      results[k].read = got < 0 ? -errno : got;
      close(fd);
    }
  }
  for (size_t k = 0; k < n; ++k) {
    const size_t i = files[k];
    FileHead& head = (*heads)[i];
    const BatchedReads::Result& r = results[k];
    const int error = r.opened < 0 ? -r.opened
                      : r.read < 0 ? static_cast<int>(-r.read)
                                   : 0;
    if (error) {
      Failed(dir, names[i].name, folder + names[i].name, error, &head);
    } else if (r.read == 0) {
      head.state = FileHead::State::kEmpty;
    } else {
      head.state = FileHead::State::kRead;
      head.bytes = std::string_view(buffers + k * kHeadSize,
                                    static_cast<size_t>(r.read));
      head.whole = static_cast<size_t>(r.read) < kHeadSize;
    }
  }
  if (!listed) close(dir);
}

// --- PosixFileSystem ---------------------------------------------------------

PosixFileSystem::~PosixFileSystem() {
  if (read_fd_ >= 0) close(read_fd_);
}

bool PosixFileSystem::FindEntries(const std::string& pattern,
                                  std::vector<FolderEntry>* entries) {
  return disk_.FindEntries(pattern, entries);
}

uint32_t PosixFileSystem::FileAttributes(const std::string& path) {
  return disk_.FileAttributes(path);
}

bool PosixFileSystem::FileLength(const std::string& path, uint64_t* length) {
  return disk_.FileLength(path, length);
}

bool PosixFileSystem::GetFolderId(const std::string& path, FolderId* id) {
  return disk_.GetFolderId(path, id);
}

std::unique_ptr<FolderReader> PosixFileSystem::NewFolderReader() {
  return std::make_unique<PosixFolderReader>();
}

int PosixFileSystem::ReadFolder(const std::string& path, const char** name) {
  // Files are read in list order, mostly several from one folder: that
  // folder stays open, so each open looks up one name, not the whole path.
  *name = path.c_str();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return AT_FDCWD;
  if (read_folder_.size() != slash + 1 ||
      path.compare(0, slash + 1, read_folder_) != 0) {
    if (read_fd_ >= 0) close(read_fd_);
    read_folder_.assign(path, 0, slash + 1);
    read_fd_ = OpenFolder(read_folder_, O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (read_fd_ < 0) return AT_FDCWD;
  *name += slash + 1;
  return read_fd_;
}

bool PosixFileSystem::ReadFile(const std::string& path, const ByteSink& sink) {
  // Non-blocking, so that a named pipe put in the file's place cannot stall
  // the run.
  const char* name;
  int dir = ReadFolder(path, &name);
  int fd = openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  // A file that keeps giving bytes past the first MiB is checked to be a
  // regular file, so that a link swapped in to a device cannot feed the run
  // forever; smaller reads need no extra call.
  constexpr size_t kCheckAfter = 1u << 20;
  char buffer[16384];
  size_t total = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    const size_t before = total;
    total += static_cast<size_t>(n);
    if (before <= kCheckAfter && total > kCheckAfter) {
      struct stat st;
      if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ok = false;
        break;
      }
    }
    if (!sink(buffer, static_cast<size_t>(n))) break;
  }
  close(fd);
  return ok;
}

bool PosixFileSystem::WriteFileAtomic(const std::string& path,
                                      const TextSource& source) {
  size_t slash = path.rfind('/');
  std::string folder =
      slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  // An interrupt while the temporary file exists is held back until it has
  // been renamed or removed, so that none is ever left behind.
  sigset_t hold, old;
  sigemptyset(&hold);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&hold, s);
  sigprocmask(SIG_BLOCK, &hold, &old);
  int fd = mkostemp(&temp[0], O_CLOEXEC);
  if (fd < 0) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return false;
  }
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 &&
            source([fd](const char* data, size_t size) {
              return WriteAll(fd, data, size);
            }) &&
            fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

std::string PosixFileSystem::ProgramFolder() {
  std::string exe(4096, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", &exe[0], exe.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < exe.size()) {
      exe.resize(static_cast<size_t>(n));
      break;
    }
    exe.resize(exe.size() * 2);
  }
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string PosixFileSystem::HomeFolder() {
  std::string home;
  if (const char* env = getenv("HOME")) home = env;
  if (home.empty()) {
    if (struct passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  if (home.empty() || home[0] != '/') return std::string();
  return home;
}

std::string PosixFileSystem::SpecialFolder(long csidl) {
  if (csidl != 6) return std::string();
  std::string home = HomeFolder();
  if (home.empty()) return std::string();
  if (home.back() != '/') home += '/';
  std::string path = home + "Favorites";
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return std::string();
  return path;
}

std::string PosixFileSystem::PageFolder() {
  std::string folder = ProgramFolder();
  if (folder.empty() || access(folder.c_str(), W_OK) == 0) return folder;
  std::string home = HomeFolder();
  struct stat st;
  if (home.empty() || stat(home.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return folder;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

bool PosixFileSystem::InsideFolder(const std::string& path,
                                   const std::string& tree) {
  struct stat top;
  if (stat(tree.c_str(), &top) != 0) return false;
  // The folder's own path without links, then each folder above it, each
  // compared by identity with the tree's top: a folder reached by another
  // name (a bind mount) is still known.
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return false;
  std::string at = real;
  free(real);
  for (;;) {
    struct stat st;
    if (stat(at.c_str(), &st) == 0 && st.st_dev == top.st_dev &&
        st.st_ino == top.st_ino)
      return true;
    if (at == "/") return false;
    size_t slash = at.rfind('/');
    at.resize(slash == 0 ? 1 : slash);
  }
}

bool PosixFileSystem::ModifiedTime(const std::string& path, int64_t* seconds) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  *seconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

// --- The shell's side --------------------------------------------------------

std::string InstanceLockPath() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/')
    return std::string(runtime) + "/dezivoz.lock";
  return "/tmp/dezivoz-" + std::to_string(getuid()) + ".lock";
}

bool AnotherInstanceRunning() {
  // The lock is held by the open descriptor for the program's whole life.
  std::string path = InstanceLockPath();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    // Not ours: somebody else's file cannot keep this user's copy out.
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
  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    char* argv[] = {const_cast<char*>("xdg-open"),
                    const_cast<char*>(file.c_str()), nullptr};
    pid_t opener;
    posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ);
    _exit(0);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}
