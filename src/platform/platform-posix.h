// The POSIX file system, and the system's side of the program's shell on
// POSIX: the single-instance lock and the desktop's opener.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_

#include <dirent.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

/// Opens, reads and closes many files at once through io_uring
/// (platform-posix-uring.cc).
class BatchedReads {
 public:
  struct Result {
    int opened;    ///< 0, or the open's error as -errno
    ssize_t read;  ///< bytes read, or the read's error as -errno
  };
  /// A batch reader, or null where io_uring is missing or refused.
  static std::unique_ptr<BatchedReads> Open();
  virtual ~BatchedReads() = default;
  /// For each name (at most kHeadBatch): opens it relative to `dir`
  /// (read-only, non-blocking), reads up to kHeadSize bytes into `buffers`
  /// + i * kHeadSize, closes it. `results` holds one entry per name, in
  /// order.
  virtual void Read(int dir, const std::vector<const char*>& names,
                    char* buffers, std::vector<Result>* results) = 0;
};

/// A walking thread's reader on the real disk: each folder listed with its
/// entries' types and kept open until the next listing, so that the heads
/// of its files are read from it, through io_uring when the system allows
/// it, with plain calls otherwise.
class PosixFolderReader : public FolderReader {
 public:
  PosixFolderReader();
  ~PosixFolderReader() override;

  bool FindEntries(const std::string& pattern,
                   std::vector<FolderEntry>* entries) override;
  uint32_t FileAttributes(const std::string& path) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  void ReadHeads(const std::string& folder,
                 const std::vector<FolderEntry>& files,
                 std::vector<FileHead>* heads) override;
  /// As FileSystem::FileLength.
  bool FileLength(const std::string& path, uint64_t* length);

  /// From now on (`plain`) or no longer, readers that have not read yet read
  /// with plain calls, as where io_uring is refused. For the tests and the
  /// benchmark only.
  static void UsePlainCalls(bool plain);
  /// True when this reader reads through io_uring.
  bool batched() const { return batch_ != nullptr; }

 private:
  DIR* listed_ = nullptr;      // the folder listed last, kept open
  std::string listed_folder_;  // its path, as FindEntries was given it
  std::unique_ptr<BatchedReads> batch_;  // null: plain calls
  bool tried_batch_ = false;             // io_uring asked for once
  std::unique_ptr<char[]> buffers_;      // one batch's first blocks
};

class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() = default;
  ~PosixFileSystem() override;

  char Separator() const override { return '/'; }
  bool FindEntries(const std::string& pattern,
                   std::vector<FolderEntry>* entries) override;
  uint32_t FileAttributes(const std::string& path) override;
  bool FileLength(const std::string& path, uint64_t* length) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  bool ReadFile(const std::string& path, const ByteSink& sink) override;
  using FileSystem::WriteFileAtomic;
  bool WriteFileAtomic(const std::string& path,
                       const TextSource& source) override;
  std::unique_ptr<FolderReader> NewFolderReader() override;
  std::string ProgramFolder() override;
  std::string SpecialFolder(long csidl) override;
  /// The program's folder when the user can write it, else the user's home
  /// folder (an installed copy).
  std::string PageFolder() override;
  bool InsideFolder(const std::string& path, const std::string& tree) override;
  bool ModifiedTime(const std::string& path, int64_t* seconds) override;

  /// The user's home folder ($HOME, else the password entry's), or the
  /// empty text when neither is an absolute path.
  static std::string HomeFolder();

 private:
  /// The folder descriptor to read `path` from, and the name to use with
  /// it: the folder of the file read last, kept open, when `path` lies in
  /// it (opening it when it does not).
  int ReadFolder(const std::string& path, const char** name);

  // Its own queries go through a reader of its own.
  PosixFolderReader disk_;
  // The folder of the file read last, kept open for the next read.
  int read_fd_ = -1;
  std::string read_folder_;
};

/// Path of the per-user lock file that keeps a second copy out:
/// $XDG_RUNTIME_DIR/dezivoz.lock, or /tmp/dezivoz-UID.lock.
std::string InstanceLockPath();

/// Takes the per-user lock, held for the program's whole life. Returns true
/// when another copy holds it. A file at the lock's place that is not this
/// user's plain file (a planted link) is never followed and keeps nobody
/// out.
bool AnotherInstanceRunning();

/// Writes "dezivoz: `text`" as a line on standard error.
void ReportOnStandardError(const std::string& text);

/// Hands `file` to the desktop's opener (xdg-open), started without a
/// shell; never waits for it.
void OpenWithDesktop(const std::string& file);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
