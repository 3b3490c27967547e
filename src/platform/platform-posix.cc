// The POSIX file system's queries and reads, its folders, and the system's
// side of the Linux shells: the single-instance lock and the desktop's
// opener.

#include "platform/platform-posix.h"

#include "platform/platform-posix-reader.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform-posix-marks.h"
#include "platform/platform-posix-paths.h"
#include "platform/platform-posix-write.h"
#include "platform/process-posix.h"

extern char** environ;

// --- PosixFileSystem ---------------------------------------------------------

PosixFileSystem::~PosixFileSystem() = default;

uint32_t PosixFileSystem::FileAttributes(const std::string& path) {
  return AttributesOf(path);
}

bool PosixFileSystem::FileLength(const std::string& path, uint64_t* length) {
  struct stat st;
  if (!StatAt(AT_FDCWD, path.c_str(), path, &st)) return false;
  *length = static_cast<uint64_t>(st.st_size);
  return true;
}

bool PosixFileSystem::GetFolderId(const std::string& path, FolderId* id) {
  return FolderIdOf(path, id);
}

void PosixFileSystem::ReadingTree(const std::string& tree, bool follow_links) {
  cursor_.Drop();
  kept_.Forget();
  tree_.Set(tree, follow_links);
}

std::unique_ptr<FolderReader> PosixFileSystem::NewFolderReader() {
  return std::make_unique<PosixFolderReader>(&tree_, &kept_, plain_);
}



namespace {

// The words for what the tree's opener refused.
std::string Refused(const Opened& opened) {
  switch (opened.why) {
    case Opened::Why::kOpen:
      return std::string();
    case Opened::Why::kFailed:
      return opened.error == ENOENT || opened.error == ENOTDIR
                 ? std::string()
                 : ErrorText(opened.error);
    case Opened::Why::kOutside:
      return kLinkOutside;
    case Opened::Why::kPseudo:
      return "a file of a system's pseudo file system, not read";
    case Opened::Why::kChanged:
      return kChangedWhileRead;
    case Opened::Why::kNotRegular:
      return opened.folder ? ErrorText(EISDIR) : "not a regular file";
  }
  return std::string();
}

}  // namespace

int PosixFileSystem::OpenRegular(const std::string& path, std::string* error,
                                 FileTimes* times, const FolderId* expected) {
  // Non-blocking, so that a named pipe put in the file's place cannot stall
  // the run; only a regular file is read: a device, a pipe or a /proc file
  // met through a link is closed unread. (Its times, when asked, come with
  // its kind.)
  const char* name;
  Opened opened;
  for (int attempt = 0; !opened.open(); ++attempt) {
    const int dir = cursor_.At(path, &name, &opened);
    const FileIdentity judged = {expected ? expected->volume : 0,
                                 expected ? expected->index : 0};
    if (dir != -1)
      opened = tree_.File(dir, name, judged.inode ? &judged : nullptr, false,
                          times);
    if (opened.open() || (opened.why == Opened::Why::kFailed &&
                          opened.error == EINTR))
      continue;
    if (opened.why != Opened::Why::kFailed || !Starved(opened.error) ||
        attempt == 8) {
      if (error) *error = Refused(opened);
      return -1;
    }
    // Out of descriptors: let the kept folders go, then wait a little.
    cursor_.Drop();
    if (attempt > 0) usleep(1000u << attempt);
  }
  return opened.fd;
}

bool PosixFileSystem::ReadFile(const std::string& path, const ByteSink& sink,
                               std::string* error, const FolderId* expected) {
  const int fd = OpenRegular(path, error, nullptr, expected);
  if (fd < 0) return false;
  const int failure = ReadInto(fd, sink);
  close(fd);
  if (failure && error) *error = ErrorText(failure);
  return failure == 0;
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

std::string PosixFileSystem::SpecialFolderPlace(long csidl) {
  if (csidl == kProfileCsidl) return HomeFolder();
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
  std::string at;
  if (!RealPath(path, &at)) return false;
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
  // Folder by folder from the tree's top, no link followed that leads out
  // of it, whatever the run follows.
  const std::string top = tree.empty() || tree.back() != '/' ? tree + '/' : tree;
  const size_t slash = path.rfind('/');
  if (path.compare(0, top.size(), top) != 0 || slash == std::string::npos ||
      slash + 1 < top.size())
    return false;
  TreeOpener own;
  const TreeOpener* opener = &tree_;
  if (tree_.tree() != top) {
    if (!own.Set(top, false)) return false;
    opener = &own;
  }
  const Opened folder = opener->FolderByPath(path.substr(0, slash + 1), true);
  if (!folder.open()) return false;
  const Opened file = opener->File(folder.fd, path.c_str() + slash + 1,
                                   nullptr, true);
  close(folder.fd);
  if (!file.open()) return false;
  const bool ok = ReadInto(file.fd, sink) == 0;
  close(file.fd);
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


bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  // Asked without opening either: a device or a pipe is never opened here.
  auto identity = [](const std::string& path, struct stat* st) {
    const int named = OutputDescriptor(path);
    return named >= 0 ? fstat(named, st) == 0
                      : StatAt(AT_FDCWD, path.c_str(), path, st);
  };
  struct stat x, y;
  return identity(a, &x) && identity(b, &y) && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

bool PosixFileSystem::FolderTimes(const std::string& path, FileTimes* times) {
  *times = FileTimes();
  const char* name;
  Opened refused;
  const int dir = cursor_.At(path, &name, &refused);
  if (dir == -1) return false;
  // Reached as the walk reached it, then opened as a folder only (never a
  // device or a pipe put in its place).
  const Opened at = tree_.Folder(dir, *name ? name : ".");
  if (!at.open()) return false;
  const int fd =
      OpenAt(at.fd, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  close(at.fd);
  if (fd < 0) return false;
  TimesOf(fd, times);
  close(fd);
  return true;
}

bool PosixFileSystem::ReadFileMarks(const std::string& path,
                                    const ByteSink& sink, size_t icon_limit,
                                    FileMarks* marks, std::string* error,
                                    const FolderId* expected) {
  *marks = FileMarks();
  const int fd = OpenRegular(path, error, &marks->times, expected);
  if (fd < 0) return false;
  const int failure = ReadInto(fd, sink);
  if (failure == 0) MarksOf(fd, icon_limit, marks);
  close(fd);
  if (failure && error) *error = ErrorText(failure);
  return failure == 0;
}

bool PosixFileSystem::WriteFileAtomic(const std::string& path,
                                      const TextSource& source,
                                      std::string* error) {
  return WriteWholeOrNothing(path, source, error);
}
