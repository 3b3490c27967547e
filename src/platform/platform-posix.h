// The POSIX file system. Its files, by job: platform-posix-reader (a
// walking thread's listing and first blocks, with platform-posix-uring for
// io_uring), platform-posix-tree (the one way an entry of the tree is
// opened), platform-posix-write (the page written whole or not at all),
// platform-posix-marks (a shortcut's times and favicon),
// platform-posix-paths (long paths, descriptors, file system types),
// platform-posix (the file system itself, over them). Each includes only
// those below it.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_

#include <dirent.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform-posix-cursor.h"
#include "platform/platform-posix-kept.h"
#include "platform/platform-posix-tree.h"
#include "platform/platform.h"

/// The Linux page: UTF-8, declared, with ASCII addresses.
inline PageEncoding PosixPageEncoding() { return {true, "utf-8", nullptr, true}; }

class PosixFileSystem : public FileSystem {
 public:
  /// `plain`: its readers read with plain calls only, as where io_uring is
  /// refused.
  explicit PosixFileSystem(bool plain = false) : plain_(plain) {}
  ~PosixFileSystem() override;

  char Separator() const override { return '/'; }
  uint32_t FileAttributes(const std::string& path) override;
  bool FileLength(const std::string& path, uint64_t* length) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  bool ReadFile(const std::string& path, const ByteSink& sink,
                std::string* error,
                const FolderId* expected = nullptr) override;
  using FileSystem::WriteFileAtomic;
  bool WriteFileAtomic(const std::string& path, const TextSource& source,
                       std::string* error) override;
  std::unique_ptr<FolderReader> NewFolderReader() override;
  /// Opens the tree's top; every entry below it is opened through the
  /// tree's opener from now on.
  void ReadingTree(const std::string& tree, bool follow_links) override;
  /// How entries of the tree being read are opened.
  const TreeOpener& tree() const { return tree_; }
  std::string ProgramFolder() override;
  std::string SpecialFolder(long csidl) override;
  /// $HOME/Favorites, for the Favorites folder.
  std::string SpecialFolderPlace(long csidl) override;
  /// The program's folder when the user can write it and it is no system
  /// folder, else the user's home folder (an installed copy, even run by
  /// root).
  std::string PageFolder() override;
  bool InsideFolder(const std::string& path, const std::string& tree) override;
  bool ReadFileInside(const std::string& path, const std::string& tree,
                      const ByteSink& sink) override;
  bool OutputFolderId(const std::string& path, FolderId* id) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  /// Paths sort by FoldedLess: the bytes of their names, A-Z folded.
  bool SortKey(std::string_view, std::string*) const override { return false; }
  /// Creation from statx where the file system keeps it, else from an
  /// NTFS disk's own attribute (ntfs-3g's `system.ntfs_crtime`)
  /// (TimesOf).
  bool FolderTimes(const std::string& path, FileTimes* times) override;
  /// The times as FolderTimes'; the favicon from the extended attribute
  /// `user.favicon` (an NTFS disk's stream through ntfs-3g, or a copy that
  /// kept it), else `user.DosStream.favicon:$DATA` (as Samba keeps a
  /// stream), read from the descriptor open on the file: at most 64 KiB,
  /// the most an attribute gives (MarksOf).
  bool ReadFileMarks(const std::string& path, const ByteSink& sink,
                     size_t icon_limit, FileMarks* marks,
                     std::string* error,
                     const FolderId* expected = nullptr) override;
 private:
  /// Opens the regular file `path` to read through the tree's opener, not
  /// blocking on a pipe, and (when `times` is given) tells its times; with
  /// `expected` (not all zero), only that very file. Gives
  /// the descriptor, or -1 with `error` (when given) saying why, or empty
  /// when the file is gone.
  int OpenRegular(const std::string& path, std::string* error,
                  FileTimes* times = nullptr,
                  const FolderId* expected = nullptr);

  bool plain_;
  TreeOpener tree_;
  // The folders the walking threads listed last.
  KeptFolders kept_{&tree_};
  // Where the reads after the walk reach their folders from.
  FolderCursor cursor_{&tree_, &kept_};
};


/// True when `folder` is one of the system's program folders (below /usr,
/// /bin, /sbin, /lib and its kin, /opt, /snap), which a page never goes
/// into.
bool SystemFolder(const std::string& folder);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
