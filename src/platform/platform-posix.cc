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
#include <sys/vfs.h>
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

// True for the errors that say the process (or the system) has no
// descriptor to spare: the thing is there, to be tried again later.
bool Starved(int error) { return error == EMFILE || error == ENFILE; }

// Writes all of `data` to `fd`, as many writes as it takes. Returns 0, or
// the error.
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

// What a file the walk does not open counts as, by its stat(): nothing
// when it is a folder; left out without a word when it is no regular file
// (a device, a pipe, a socket) or shows no bytes (as every /proc file);
// one that cannot be read (for `why`) when it is a regular file with bytes.
void NotOpened(const struct stat& st, const std::string& why, FileHead* head) {
  head->state = S_ISDIR(st.st_mode)                      ? FileHead::State::kGone
                : S_ISREG(st.st_mode) && st.st_size > 0 ? FileHead::State::kUnreadable
                                                         : FileHead::State::kEmpty;
  if (head->state == FileHead::State::kUnreadable) head->error = why;
}

// Completes `head` for the file `name` in `dir` (`path` from the working
// folder) whose open or read failed with `error`: a file that vanished is
// left out; one the process has no descriptor for is to be read again;
// no memory ends the run; one that is there but cannot be read counts by
// what it is.
void Failed(int dir, const std::string& name, const std::string& path,
            int error, FileHead* head) {
  if (Starved(error)) {
    head->state = FileHead::State::kRetry;
    head->error = ErrorText(error);
    return;
  }
  if (error == ENOMEM) {
    head->state = FileHead::State::kNoMemory;
    return;
  }
  struct stat st;
  if (error == ENOENT || error == ENOTDIR ||
      !StatAt(dir, name.c_str(), path, &st)) {
    head->state = FileHead::State::kGone;
    return;
  }
  NotOpened(st, ErrorText(error), head);
}

// What ReadHeadPlain found behind the name, once opened.
constexpr int kNotRegular = -1;

// Reads the first block of the file `name` in `dir` with plain calls: as
// many reads as it takes to fill `buffer` (kHeadSize bytes) or reach the
// file's end (one read, where `short_read_ends`). A last link is followed
// only when `follow` is set (the name was asked for and found to lead to a
// regular file); whatever was opened is read only when it is a regular
// file. Returns 0 with the bytes read in `got`, kNotRegular, or the error.
int ReadHeadPlain(int dir, const char* name, bool follow, bool short_read_ends,
                  char* buffer, size_t* got) {
  *got = 0;
  int fd;
  do fd = openat(dir, name,
                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                     (follow ? 0 : O_NOFOLLOW));
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kNotRegular;
  }
  int error = 0;
  while (*got < kHeadSize) {
    ssize_t n = read(fd, buffer + *got, kHeadSize - *got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    *got += static_cast<size_t>(n);
    if (short_read_ends) break;
  }
  close(fd);
  return error;
}

// The first block of the file `name` in `dir` (`path` from the working
// folder) into `head`, read with plain calls; `follow` as for
// ReadHeadPlain.
void ReadHeadInto(int dir, const std::string& name, const std::string& path,
                  bool follow, bool short_read_ends, char* buffer,
                  FileHead* head) {
  size_t got = 0;
  const int error =
      ReadHeadPlain(dir, name.c_str(), follow, short_read_ends, buffer, &got);
  if (error == kNotRegular) {
    head->state = FileHead::State::kEmpty;
  } else if (error) {
    Failed(dir, name, path, error, head);
  } else if (got == 0) {
    head->state = FileHead::State::kEmpty;
  } else {
    head->state = FileHead::State::kRead;
    head->bytes = std::string_view(buffer, got);
    head->whole = got < kHeadSize;
  }
}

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

}  // namespace

bool ShortReadEnds(int dir) {
  struct statfs fs;
  if (fstatfs(dir, &fs) != 0) return false;
  const unsigned long type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
  for (unsigned long local : kLocalFileSystems)
    if (type == local) return true;
  return false;
}

std::string ErrorText(int error) {
  char buffer[256];
  // The GNU strerror_r gives its text, in `buffer` or a constant.
  return strerror_r(error, buffer, sizeof buffer);
}

// --- BatchAnswers ------------------------------------------------------------

void BatchAnswers::Complete(uint64_t tag, int32_t res) {
  if (tag < answers_.size()) answers_[tag] = res;
}

BatchAnswers::Verdict BatchAnswers::Judge(size_t k, size_t* bytes, bool* whole,
                                          int* error) const {
  const int32_t* a = &answers_[k * kSteps];
  const int32_t opened = a[kOpen], read = a[kRead], more = a[kProbe];
  *bytes = 0;
  *whole = false;
  *error = 0;
  // No answer, or an answer that says "try again", is no answer: the file
  // is read again. So is a read that stopped short of the block without
  // the probe saying the file ended there.
  auto again = [](int32_t r) {
    return r == kUnanswered || r == -EINTR || r == -EAGAIN || r == -ENOMEM ||
           r == -ECANCELED || r == -EMFILE || r == -ENFILE;
  };
  if (again(opened)) return Verdict::kAgain;
  if (opened < 0) {
    *error = -opened;
    return Verdict::kFailed;
  }
  if (again(read)) return Verdict::kAgain;
  if (read < 0) {
    *error = -read;
    return Verdict::kFailed;
  }
  if (static_cast<size_t>(read) > kHeadSize) return Verdict::kAgain;
  *bytes = static_cast<size_t>(read);
  if (!probed_) {
    // A short read is the file's end here; a full block may go on.
    *whole = *bytes < kHeadSize;
    return Verdict::kRead;
  }
  if (more == 0) {
    *whole = true;
  } else if (more < 0 || more == kUnanswered || *bytes < kHeadSize) {
    // Whether the file goes on is not known: a full block needs no more,
    // a short one is read again.
    if (*bytes < kHeadSize) return Verdict::kAgain;
  }
  return Verdict::kRead;
}

// --- PosixFolderReader -------------------------------------------------------

PosixFolderReader::~PosixFolderReader() {
  if (listed_) closedir(listed_);
}

void PosixFolderReader::ReleaseHeld() {
  if (listed_) closedir(listed_);
  listed_ = nullptr;
  listed_folder_.clear();
}

bool PosixFolderReader::FindEntries(const std::string& pattern,
                                    std::vector<FolderEntry>* entries,
                                    ReadError* error) {
  entries->clear();
  *error = ReadError();
  size_t slash = pattern.rfind('/');
  std::string folder =
      slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
  std::string mask =
      slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  const bool all = mask == "*" || mask == "*.*";
  ReleaseHeld();
  auto fail = [error](int e) {
    if (e != ENOENT && e != ENOTDIR) {
      error->kind = Starved(e)    ? ReadError::Kind::kRetry
                    : e == ENOMEM ? ReadError::Kind::kNoMemory
                                  : ReadError::Kind::kFailed;
      error->reason = ErrorText(e);
    }
    return false;
  };
  int fd;
  do fd = OpenFolder(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  DIR* dir = fdopendir(fd);
  if (!dir) {
    const int e = errno;
    close(fd);
    return fail(e);
  }
  // A listing that an interrupted call broke off is begun again; one that
  // fails is no listing: the folder is said not to be read.
  for (int attempt = 0;; ++attempt) {
    errno = 0;
    while (struct dirent* e = readdir(dir)) {
      if (!all && fnmatch(mask.c_str(), e->d_name, 0) != 0) continue;
      // The listing's type where it has one: a link or an unknown type is
      // asked, so that it is followed.
      const EntryKind kind = e->d_type == DT_REG   ? EntryKind::kFile
                             : e->d_type == DT_DIR ? EntryKind::kFolder
                                                   : EntryKind::kAsk;
      entries->push_back({e->d_name, kind});
    }
    if (errno == 0) break;
    const int e = errno;
    entries->clear();
    if (e != EINTR || attempt == 16) {
      closedir(dir);
      return fail(e == EINTR ? EIO : e);
    }
    rewinddir(dir);
  }
  // The folder stays open for the reading of its files' heads.
  listed_ = dir;
  listed_folder_ = folder;
  listed_short_read_ends_ = false;
  if (folder != asked_folder_) {
    listed_short_read_ends_ = ShortReadEnds(dirfd(dir));
  } else {
    auto known = std::find_if(
        short_read_ends_.begin(), short_read_ends_.end(),
        [this](const auto& d) { return d.first == asked_device_; });
    if (known == short_read_ends_.end()) {
      short_read_ends_.emplace_back(asked_device_, ShortReadEnds(dirfd(dir)));
      known = short_read_ends_.end() - 1;
    }
    listed_short_read_ends_ = known->second;
  }
  return !entries->empty();
}

uint32_t PosixFolderReader::FileAttributes(const std::string& path) {
  return files_->FileAttributes(path);
}

bool PosixFolderReader::GetFolderId(const std::string& path, FolderId* id) {
  asked_folder_.clear();
  if (!files_->GetFolderId(path, id)) return false;
  asked_folder_ = path;
  asked_device_ = id->volume;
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
  int dir = listed ? dirfd(listed_) : -1;
  if (!listed) {
    do dir = OpenFolder(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (dir < 0 && errno == EINTR);
  }
  if (dir < 0) {
    // The folder is gone, and its files with it; or the process has no
    // descriptor to open it with.
    const int e = errno;
    if (Starved(e))
      for (FileHead& head : *heads) {
        head.state = FileHead::State::kRetry;
        head.error = ErrorText(e);
      }
    return;
  }

  const bool short_read_ends = listed ? listed_short_read_ends_
                                      : ShortReadEnds(dir);
  // Only regular files are opened. A plain file is read with the others,
  // never through a link put in its place since: by the listing's kind, or
  // asked without following a link where the listing cannot tell (one that
  // shows no bytes is left unopened). A link is followed by a query and
  // read on its own when it leads to a regular file with bytes, that file
  // checked again once open. One batch at most, as the walk hands them
  // over; each file has its own block of the buffer, the batch's first.
  if (!buffers_) buffers_.reset(new char[kHeadBatch * kHeadSize]);
  std::vector<size_t> files;
  std::vector<size_t> links;
  for (size_t i = 0; i < names.size() && i < kHeadBatch; ++i) {
    if (names[i].kind == EntryKind::kFile) {
      files.push_back(i);
      continue;
    }
    struct stat st;
    FileHead& head = (*heads)[i];
    if (fstatat(dir, names[i].name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      Failed(dir, names[i].name, folder + names[i].name, errno, &head);
    else if (S_ISLNK(st.st_mode))
      links.push_back(i);
    else if (S_ISREG(st.st_mode) && st.st_size > 0)
      files.push_back(i);
    else
      NotOpened(st, std::string(), &head);
  }
  std::vector<std::pair<size_t, size_t>> asked;  // entry, block
  for (size_t i : links) asked.emplace_back(i, files.size() + asked.size());

  if (!plain_ && !tried_batch_) {
    tried_batch_ = true;
    batch_ = BatchedReads::Open();
  }
  const size_t n = files.size();
  const bool batched = batch_ && !batch_broken_;
  answers_.Reset(batched ? n : 0);
  if (batched && n > 0) {
    std::vector<const char*> batch_names;
    for (size_t i : files) batch_names.push_back(names[i].name.c_str());
    const BatchedReads::After after = batch_->Read(
        dir, batch_names, buffers_.get(), !short_read_ends, &answers_);
    if (after == BatchedReads::After::kAbandoned) {
      // The kernel may still write into the ring's requests' buffers: both
      // are let go, never freed, never used again.
      batch_.release();
      buffers_.release();
      buffers_.reset(new char[kHeadBatch * kHeadSize]);
      answers_.Reset(0);
    } else if (after == BatchedReads::After::kBroken) {
      // Never used again; torn down with the reader, once the walk is over.
      batch_broken_ = true;
    }
  }
  char* const buffers = buffers_.get();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = files[k];
    FileHead& head = (*heads)[i];
    char* const buffer = buffers + k * kHeadSize;
    size_t got = 0;
    bool whole = false;
    int error = 0;
    const BatchAnswers::Verdict verdict =
        k < answers_.files() ? answers_.Judge(k, &got, &whole, &error)
                             : BatchAnswers::Verdict::kAgain;
    if (verdict == BatchAnswers::Verdict::kAgain) {
      // Read with plain calls: where io_uring is refused, or gave no sure
      // answer for this file.
      error = ReadHeadPlain(dir, names[i].name.c_str(), false,
                            short_read_ends, buffer, &got);
      whole = got < kHeadSize;
    }
    if (error == ELOOP) {
      // A link put where the listing saw a plain file: asked like one.
      asked.emplace_back(i, k);
    } else if (error == kNotRegular) {
      head.state = FileHead::State::kEmpty;
    } else if (error) {
      Failed(dir, names[i].name, folder + names[i].name, error, &head);
    } else if (got == 0) {
      head.state = FileHead::State::kEmpty;
    } else {
      head.state = FileHead::State::kRead;
      head.bytes = std::string_view(buffer, got);
      head.whole = whole;
    }
  }
  for (const auto& [i, block] : asked) {
    FileHead& head = (*heads)[i];
    const std::string path = folder + names[i].name;
    struct stat st;
    head = FileHead();
    if (!StatAt(dir, names[i].name.c_str(), path, &st)) {
      Failed(dir, names[i].name, path, errno, &head);
    } else if (!S_ISREG(st.st_mode) || st.st_size == 0) {
      NotOpened(st, std::string(), &head);
    } else {
      ReadHeadInto(dir, names[i].name, path, true, short_read_ends,
                   buffers + block * kHeadSize, &head);
    }
  }
  if (!listed) close(dir);
}

// --- PosixFileSystem ---------------------------------------------------------

PosixFileSystem::~PosixFileSystem() {
  if (read_fd_ >= 0) close(read_fd_);
}

uint32_t PosixFileSystem::FileAttributes(const std::string& path) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st)) return kInvalidAttributes;
  return S_ISDIR(st.st_mode) ? kAttributeDirectory : kAttributeNormal;
}

bool PosixFileSystem::FileLength(const std::string& path, uint64_t* length) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st)) return false;
  *length = static_cast<uint64_t>(st.st_size);
  return true;
}

bool PosixFileSystem::GetFolderId(const std::string& path, FolderId* id) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st) || !S_ISDIR(st.st_mode))
    return false;
  id->volume = static_cast<uint64_t>(st.st_dev);
  id->index = static_cast<uint64_t>(st.st_ino);
  return true;
}

std::unique_ptr<FolderReader> PosixFileSystem::NewFolderReader() {
  return std::make_unique<PosixFolderReader>(this, plain_);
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

bool PosixFileSystem::ReadFile(const std::string& path, const ByteSink& sink,
                               std::string* error) {
  // Non-blocking, so that a named pipe put in the file's place cannot stall
  // the run.
  auto fail = [error](int e) {
    if (error) *error = e == ENOENT || e == ENOTDIR ? "" : ErrorText(e);
    return false;
  };
  const char* name;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    int dir = ReadFolder(path, &name);
    fd = openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno == EINTR) continue;
    if (!Starved(errno) || attempt == 8) return fail(errno);
    // Out of descriptors: let the kept folder go, then wait a little.
    if (read_fd_ >= 0) close(read_fd_);
    read_fd_ = -1;
    read_folder_.clear();
    if (attempt > 0) usleep(1000u << attempt);
  }
  // Only a regular file is read: a device, a pipe or a /proc file met
  // through a link is closed unread.
  struct stat st = {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    close(fd);
    if (error) *error = folder ? ErrorText(EISDIR) : "not a regular file";
    return false;
  }
  char buffer[16384];
  int failure = 0;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failure = errno;
    if (n <= 0) break;
    if (!sink(buffer, static_cast<size_t>(n))) break;
  }
  close(fd);
  return failure ? fail(failure) : true;
}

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
      sigaction(kEndingSignals[i], nullptr, &old_[i]);
      if (old_[i].sa_handler == SIG_DFL)
        sigaction(kEndingSignals[i], &act, nullptr);
    }
  }
  // Call with the signals held: the page has been renamed or removed.
  ~TempPageGuard() {
    temp_page_made = 0;
    for (size_t i = 0; i < kCount; ++i)
      sigaction(kEndingSignals[i], &old_[i], nullptr);
  }

 private:
  static constexpr size_t kCount = sizeof kEndingSignals / sizeof(int);
  struct sigaction old_[kCount];
};

}  // namespace

bool PosixFileSystem::WriteFileAtomic(const std::string& path,
                                      const TextSource& source,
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

  int fd;
  std::unique_ptr<TempPageGuard> guard;
  {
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
  if (close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
  {
    HeldSignals held;
    if (e == 0 && rename(temp.c_str(), path.c_str()) != 0) e = errno;
    if (e != 0) unlink(temp.c_str());
    guard.reset();
  }
  return outcome(e);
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

std::string PosixFileSystem::SpecialFolderPlace(long csidl) {
  if (csidl != kFavoritesCsidl) return std::string();
  std::string home = HomeFolder();
  if (home.empty()) return std::string();
  if (home.back() != '/') home += '/';
  return home + "Favorites";
}

std::string PosixFileSystem::SpecialFolder(long csidl) {
  const std::string path = SpecialFolderPlace(csidl);
  if (path.empty()) return path;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return std::string();
  return path;
}

bool SystemFolder(const std::string& folder) {
  for (const char* system : {"/usr", "/bin", "/sbin", "/lib", "/lib32",
                             "/lib64", "/libx32", "/opt", "/snap"}) {
    const size_t n = strlen(system);
    if (folder.compare(0, n, system) == 0 &&
        (folder.size() == n || folder[n] == '/'))
      return true;
  }
  return false;
}

std::string PosixFileSystem::PageFolder() {
  std::string folder = ProgramFolder();
  if (folder.empty() ||
      (access(folder.c_str(), W_OK) == 0 && !SystemFolder(folder)))
    return folder;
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

bool PosixFileSystem::ReadFileInside(const std::string& path,
                                     const std::string& tree,
                                     const ByteSink& sink) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  const std::string real = resolved;
  free(resolved);
  const size_t slash = real.rfind('/');
  if (!InsideFolder(slash == 0 ? "/" : real.substr(0, slash), tree))
    return false;
  int fd;
  do fd = open(real.c_str(),
               O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[16384];
  while (ok) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0 || !sink(buffer, static_cast<size_t>(n))) break;
  }
  close(fd);
  return ok;
}

bool PosixFileSystem::OutputFolderId(const std::string& path, FolderId* id) {
  std::string folder;
  const int named = OutputDescriptor(path);
  if (named >= 0) {
    // The regular file behind the descriptor, by the name the system
    // keeps for it.
    struct stat st;
    if (fstat(named, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(named);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0 || target[0] != '/') return false;
    folder.assign(target, static_cast<size_t>(n));
  } else {
    folder = path;
  }
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return false;
  folder.resize(slash == 0 ? 1 : slash);
  return GetFolderId(folder, id);
}

bool PosixFileSystem::ModifiedTime(const std::string& path, int64_t* seconds) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  *seconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

// --- The shell's side --------------------------------------------------------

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
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) return -1;
    folder = real;
    free(real);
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

void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one just found closed.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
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
