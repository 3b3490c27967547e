// A walking thread's reader: each folder listed, and its files' first
// blocks read, through io_uring where the system allows it.

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/platform-posix-reader.h"
#include "platform/platform-posix-paths.h"

namespace {

// What a file the walk does not open counts as, by its stat(): nothing
// when it is a folder; left out without a word when it is no regular file
// (a device, a pipe, a socket) or shows no bytes (as every /proc file);
// one that cannot be read (for `why`) when it is a regular file with bytes.
void HeadOfUnopened(const struct stat& st, const std::string& why,
                    FileHead* head) {
  head->state = S_ISDIR(st.st_mode) ? FileHead::State::kGone
                : S_ISREG(st.st_mode) && st.st_size > 0
                    ? FileHead::State::kUnreadable
                    : FileHead::State::kEmpty;
  if (head->state == FileHead::State::kUnreadable) head->error = why;
}

// Completes `head` for the file `name` in `dir` (`path` from the working
// folder) whose open or read failed with `error`: a file that vanished is
// left out; one the process has no descriptor for is to be read again;
// no memory ends the run; one that is there but cannot be read counts by
// what it is.
void HeadOfFailure(int dir, const std::string& name, const std::string& path,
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
  HeadOfUnopened(st, ErrorText(error), head);
}

// Reads the first block of the file `name` in `dir` with plain calls,
// opened through the tree's opener (`expected`: what the walk judged it
// to be): as many reads as it takes to fill `buffer` (kHeadSize bytes) or
// reach the file's end (one read, where `short_read_ends`). Returns what
// the opener gave, with the bytes read in `got` (a failed read as kFailed
// with its error).
Opened ReadHeadPlain(const TreeOpener& tree, int dir, const char* name,
                     const FileIdentity& expected, bool short_read_ends,
                     char* buffer, size_t* got) {
  *got = 0;
  Opened opened = tree.File(dir, name, &expected);
  if (!opened.open()) return opened;
  while (*got < kHeadSize) {
    ssize_t n = read(opened.fd, buffer + *got, kHeadSize - *got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      opened.why = Opened::Why::kFailed;
      opened.error = errno;
    }
    if (n <= 0) break;
    *got += static_cast<size_t>(n);
    if (short_read_ends) break;
  }
  close(opened.fd);
  opened.fd = -1;
  return opened;
}

// Completes `head` for the file `name` in `dir` (`path` from the working
// folder) that the opener gave `opened` for, with `got` bytes in `buffer`
// (`whole` when they are the whole file).
void HeadOfOpened(int dir, const std::string& name, const std::string& path,
            const Opened& opened, const char* buffer, size_t got, bool whole,
            FileHead* head) {
  switch (opened.why) {
    case Opened::Why::kNotRegular:
      // A link to a folder is no file; to a device or an empty file, left
      // out without a word.
      head->state = opened.folder ? FileHead::State::kGone
                                  : FileHead::State::kEmpty;
      return;
    case Opened::Why::kOutside:
    case Opened::Why::kPseudo:
    case Opened::Why::kChanged:
      head->state = FileHead::State::kUnreadable;
      head->error =
          opened.why == Opened::Why::kOutside ? kLinkOutside
          : opened.why == Opened::Why::kPseudo
              ? "a file of a system's pseudo file system, not read"
              : kChangedWhileRead;
      return;
    case Opened::Why::kFailed:
      HeadOfFailure(dir, name, path, opened.error, head);
      return;
    case Opened::Why::kOpen:
      break;
  }
  if (got == 0) {
    head->state = FileHead::State::kEmpty;
  } else {
    head->state = FileHead::State::kRead;
    head->bytes = std::string_view(buffer, got);
    head->whole = whole;
    head->id = opened.id;
  }
}

// True when the process may open files enough for the walking threads'
// batches (a batch's files are open at once), the rest besides: else each
// file is read with plain calls, one open at a time.
bool BatchesFit() {
  struct rlimit limit;
  return getrlimit(RLIMIT_NOFILE, &limit) == 0 &&
         limit.rlim_cur >= 16 * kHeadBatch;
}

}  // namespace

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
  CloseListed();
  if (asked_fd_ >= 0) close(asked_fd_);
  // The walk is over: the folders kept for it go.
  kept_->Forget();
}

void PosixFolderReader::CloseListed() {
  if (listed_) closedir(listed_);
  listed_ = nullptr;
  listed_folder_.clear();
}

void PosixFolderReader::ReleaseHeld() {
  CloseListed();
  if (asked_fd_ >= 0) close(asked_fd_);
  asked_fd_ = -1;
  asked_folder_.clear();
  kept_->Forget();
}

bool PosixFolderReader::FindEntries(const std::string& asked,
                                    std::vector<FolderEntry>* entries,
                                    ReadError* error) {
  entries->clear();
  *error = ReadError();
  const std::string folder =
      asked.empty() ? "./" : asked.back() == '/' ? asked : asked + '/';
  CloseListed();
  auto fail = [error](int e) {
    if (e != ENOENT && e != ENOTDIR) {
      error->kind = Starved(e)    ? ReadError::Kind::kRetry
                    : e == ENOMEM ? ReadError::Kind::kNoMemory
                                  : ReadError::Kind::kFailed;
      error->reason = ErrorText(e);
    }
    return false;
  };
  // The folder reached without being opened: as the walk asked its
  // identity just before (its device known), else now.
  const bool identified = folder == asked_folder_ && asked_fd_ >= 0;
  int at = -1;
  if (identified) {
    at = asked_fd_;
    asked_fd_ = -1;
    asked_folder_.clear();
  } else {
    const Opened opened = kept_->OpenNear(folder);
    if (opened.why == Opened::Why::kOutside) {
      error->kind = ReadError::Kind::kOutside;
      error->reason = kLinkOutside;
      return false;
    }
    if (!opened.open()) return fail(opened.error);
    at = opened.fd;
  }
  // The facts of its file system: one statfs per device met.
  FileSystemFacts facts;
  auto known = devices_.end();
  if (identified)
    known = std::find_if(
        devices_.begin(), devices_.end(),
        [this](const auto& d) { return d.first == asked_device_; });
  if (known != devices_.end()) {
    facts = known->second;
  } else {
    facts = FileSystemOf(at);
    if (identified) devices_.emplace_back(asked_device_, facts);
  }
  if (facts.pseudo) {
    // Made up by the kernel as it is read: never opened, never walked.
    close(at);
    error->kind = ReadError::Kind::kFailed;
    error->reason = std::string("a system's pseudo file system (") +
                    facts.pseudo + "), not followed";
    return false;
  }
  const int fd = OpenAt(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    close(at);
    return fail(e);
  }
  // Kept for the opening of its subfolders.
  kept_->Keep(folder, at);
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
      // The listing's type where it has one: a link or an unknown type is
      // asked, so that it is followed.
      const EntryKind kind = e->d_type == DT_REG   ? EntryKind::kFile
                             : e->d_type == DT_DIR ? EntryKind::kFolder
                                                   : EntryKind::kAsk;
      entries->push_back({e->d_name, kind});
      // A plain file must still be this one when it is opened.
      if (kind == EntryKind::kFile) entries->back().index = e->d_ino;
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
  listed_short_read_ends_ = facts.short_read_ends;
  return !entries->empty();
}

const TreeOpener& PosixFolderReader::Tree(const std::string& tree) {
  const TreeOpener& walked = *tree_;
  if (walked.tree() == tree) return walked;
  // A tree the walk was not told of (a reader asked by itself).
  if (!own_tree_ || own_tree_->tree() != tree) {
    own_tree_ = std::make_unique<TreeOpener>();
    own_tree_->Set(tree, false);
  }
  return *own_tree_;
}

LinkPlace PosixFolderReader::PlaceOfLink(const std::string& path,
                                         const std::string& tree) {
  // The link, from the folder listed last where it lies there.
  int dir = AT_FDCWD;
  std::string name = path;
  const size_t n = listed_folder_.size();
  if (listed_ && path.size() > n && path.compare(0, n, listed_folder_) == 0 &&
      path.find('/', n) == std::string::npos) {
    dir = dirfd(listed_);
    name = path.substr(n);
  }
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENAMETOOLONG ? LinkPlace::kOutside : LinkPlace::kNoLink;
  if (!S_ISLNK(st.st_mode)) return LinkPlace::kNoLink;
  const TreeOpener& opener = Tree(tree);
  if (opener.tree().empty())
    return Starved(errno) ? LinkPlace::kRetry : LinkPlace::kOutside;
  // Where it leads, reached without being opened. A link that leads
  // nowhere reachable leads nowhere: nothing is read through it.
  const int at = OpenAt(dir, name.c_str(), O_PATH | O_CLOEXEC);
  if (at < 0) return Starved(errno) ? LinkPlace::kRetry : LinkPlace::kInside;
  const LinkPlace place = opener.PlaceOf(at);
  close(at);
  return place;
}

uint32_t PosixFolderReader::FileAttributes(const std::string& path) {
  return AttributesOf(path);
}

bool PosixFolderReader::GetFolderId(const std::string& path, FolderId* id) {
  asked_folder_.clear();
  if (asked_fd_ >= 0) close(asked_fd_);
  asked_fd_ = -1;
  const std::string folder =
      path.empty() ? "./" : path.back() == '/' ? path : path + '/';
  const Opened opened = kept_->OpenNear(folder);
  // Without a descriptor to spare, asked by its path.
  if (!opened.open())
    return opened.why == Opened::Why::kFailed && Starved(opened.error) &&
           FolderIdOf(path, id);
  const int at = opened.fd;
  // A folder, as it was opened as one.
  *id = opened.id;
  // Kept for the listing that follows.
  asked_fd_ = at;
  asked_folder_ = folder;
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
  if (!buffers_) buffers_.reset(new char[kHeadBatch * kHeadSize]);
  std::vector<size_t> files, links;
  SortHeads(dir, folder, names, &files, &links, heads);
  ReadFileHeads(dir, folder, names, files, short_read_ends, heads);
  ReadLinkHeads(dir, folder, names, links, files.size(), short_read_ends,
                heads);
  if (!listed) close(dir);
}

void PosixFolderReader::SortHeads(int dir, const std::string& folder,
                                  const std::vector<FolderEntry>& names,
                                  std::vector<size_t>* files,
                                  std::vector<size_t>* links,
                                  std::vector<FileHead>* heads) {
  // Only regular files are opened. A plain file is read with the others,
  // never through a link put in its place since, and only while it is the
  // file the listing saw: by the listing's kind and inode, or asked
  // without following a link where the listing cannot tell (one that
  // shows no bytes is left unopened). A link is followed by a query and
  // read on its own. One batch at most, as the walk hands them over.
  expected_.assign(names.size(), FileIdentity());
  read_ids_.assign(names.size(), FolderId());
  for (size_t i = 0; i < names.size() && i < kHeadBatch; ++i) {
    if (names[i].kind == EntryKind::kFile) {
      expected_[i].inode = names[i].index;
      files->push_back(i);
      continue;
    }
    struct stat st;
    FileHead& head = (*heads)[i];
    if (fstatat(dir, names[i].name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      HeadOfFailure(dir, names[i].name, folder + names[i].name, errno, &head);
    } else if (S_ISLNK(st.st_mode)) {
      links->push_back(i);
    } else if (S_ISREG(st.st_mode) && st.st_size > 0) {
      expected_[i] = {static_cast<uint64_t>(st.st_dev),
                      static_cast<uint64_t>(st.st_ino)};
      files->push_back(i);
    } else {
      HeadOfUnopened(st, std::string(), &head);
    }
  }
}

bool PosixFolderReader::StillJudged(size_t i, int fd) {
  // Asked by the system call itself: the descriptor came from the ring,
  // which the thread sanitizer's view of descriptors does not see (its
  // number may have been another thread's a moment before).
  struct statx sx = {};
  const FileIdentity& want = expected_[i];
  if (syscall(SYS_statx, fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO,
              &sx) != 0 ||
      !(sx.stx_mask & STATX_TYPE) || !S_ISREG(sx.stx_mode))
    return false;
  const FolderId id = {makedev(sx.stx_dev_major, sx.stx_dev_minor),
                       sx.stx_ino};
  if (want.inode != 0 && (id.index != want.inode ||
                          (want.device != 0 && id.volume != want.device)))
    return false;
  read_ids_[i] = id;
  return true;
}

void PosixFolderReader::ReadFileHeads(int dir, const std::string& folder,
                                      const std::vector<FolderEntry>& names,
                                      const std::vector<size_t>& files,
                                      bool short_read_ends,
                                      std::vector<FileHead>* heads) {
  if (!plain_ && !tried_batch_) {
    tried_batch_ = true;
    if (BatchesFit()) batch_ = BatchedReads::Open();
  }
  const size_t n = files.size();
  const bool batched = batch_ && !batch_broken_;
  answers_.Reset(batched ? n : 0);
  if (batched && n > 0) {
    std::vector<const char*> batch_names;
    for (size_t i : files) batch_names.push_back(names[i].name.c_str());
    // Each file opened is read only while it is a regular file and the one
    // the listing saw; any other is read again with plain calls, which
    // tell what it has become.
    const BatchedReads::After after = batch_->Read(
        dir, batch_names, buffers_.get(), !short_read_ends,
        [this, &files](size_t k, int fd) { return StillJudged(files[k], fd); },
        &answers_);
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
  // Each file has its own block of the buffer, in the batch's order.
  for (size_t k = 0; k < n; ++k) {
    const size_t i = files[k];
    char* const buffer = buffers_.get() + k * kHeadSize;
    size_t got = 0;
    bool whole = false;
    int error = 0;
    const BatchAnswers::Verdict verdict =
        k < answers_.files() ? answers_.Judge(k, &got, &whole, &error)
                             : BatchAnswers::Verdict::kAgain;
    Opened opened;
    if (verdict == BatchAnswers::Verdict::kAgain) {
      // Read with plain calls: where io_uring is refused, or gave no sure
      // answer for this file.
      opened = ReadHeadPlain(*tree_, dir, names[i].name.c_str(),
                             expected_[i], short_read_ends, buffer, &got);
      whole = got < kHeadSize;
    } else if (verdict == BatchAnswers::Verdict::kFailed) {
      opened.error = error;
    } else {
      opened.why = Opened::Why::kOpen;
      opened.id = read_ids_[i];
    }
    HeadOfOpened(dir, names[i].name, folder + names[i].name, opened, buffer,
                 got, whole, &(*heads)[i]);
  }
}

void PosixFolderReader::ReadLinkHeads(int dir, const std::string& folder,
                                      const std::vector<FolderEntry>& names,
                                      const std::vector<size_t>& links,
                                      size_t first_block, bool short_read_ends,
                                      std::vector<FileHead>* heads) {
  // A link is followed when it leads to a regular file with bytes, judged
  // again where it leads as it is opened; its block comes after the plain
  // files'.
  size_t block = first_block;
  for (size_t i : links) {
    FileHead& head = (*heads)[i];
    const std::string path = folder + names[i].name;
    head = FileHead();
    char* const buffer = buffers_.get() + block++ * kHeadSize;
    size_t got = 0;
    const Opened opened =
        ReadHeadPlain(*tree_, dir, names[i].name.c_str(),
                      FileIdentity(), short_read_ends, buffer, &got);
    HeadOfOpened(dir, names[i].name, path, opened, buffer, got,
                 got < kHeadSize, &head);
  }
}
