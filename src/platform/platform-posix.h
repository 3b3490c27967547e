// The POSIX file system. Its files, by
// job: platform-posix-reader (a walking thread's listing and first blocks,
// with platform-posix-uring for io_uring), platform-posix-write (the page
// written whole or not at all), platform-posix-paths (long paths,
// descriptors, file system types), platform-posix (the rest).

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

#include "platform/platform.h"

/// The answers io_uring gave for one batch of files, and what they tell.
/// Each file is four linked requests (open, read the first block, read one
/// byte more to learn whether the file ended, close), whose completions
/// come in any order; an answer that never came, a request that was
/// interrupted or a read that stopped short before the file's end leaves
/// the file to be read again with plain calls. On a file system where a
/// short read always means the file's end (a local disk) the probe is not
/// asked for: a short read is the whole file.
class BatchAnswers {
 public:
  /// Requests per file, and the step of each in a request's tag:
  /// file * kSteps + step.
  enum Step { kOpen, kRead, kProbe, kClose, kSteps };
  /// A result no completion has set.
  static constexpr int kUnanswered = INT32_MIN;

  explicit BatchAnswers(size_t files = 0) { Reset(files); }
  /// Forgets every answer; `probed`: each file's chain holds the probe.
  void Reset(size_t files, bool probed = true) {
    answers_.assign(files * kSteps, kUnanswered);
    probed_ = probed;
  }
  size_t files() const { return answers_.size() / kSteps; }

  /// Takes the completion of the request tagged `tag` with result `res`.
  /// A tag outside the batch is ignored.
  void Complete(uint64_t tag, int32_t res);

  enum class Verdict {
    kRead,    ///< the first `bytes` bytes read; `whole`: the file ended
    kFailed,  ///< the open or the read failed with `error`
    kAgain,   ///< no sure answer: read the file again with plain calls
  };
  /// What the answers for file `k` tell.
  Verdict Judge(size_t k, size_t* bytes, bool* whole, int* error) const;

 private:
  std::vector<int32_t> answers_;
  bool probed_ = true;
};

/// The Linux page: UTF-8, declared, with ASCII addresses.
inline PageEncoding PosixPageEncoding() { return {true, "utf-8", nullptr, true}; }

/// True when a read of a regular file on the file system of the open
/// folder `dir` that gives fewer bytes than asked has reached the file's
/// end: a local disk's file systems, as their type tells; false for network
/// and FUSE file systems (and any other), which may give less at any time.
bool ShortReadEnds(int dir);

/// What the type of a file system tells the walk.
struct FileSystemFacts {
  bool short_read_ends = false;  ///< as ShortReadEnds
  /// The name of a system's pseudo file system (proc, sysfs, devpts,
  /// debugfs, cgroup2...), which is never walked or read; null for any
  /// other.
  const char* pseudo = nullptr;
};
/// The facts of the file system that the open `fd` (any descriptor, an
/// O_PATH one too) lies on; nothing known when it cannot be asked.
FileSystemFacts FileSystemOf(int fd);

/// Opens, reads and closes many files at once through io_uring
/// (platform-posix-uring.cc).
class BatchedReads {
 public:
  /// A batch reader, or null where io_uring is missing or refused (each
  /// resource it took then released once).
  static std::unique_ptr<BatchedReads> Open();
  virtual ~BatchedReads() = default;

  /// How the ring is after a batch.
  enum class After {
    kUsable,     ///< ready for the next batch
    kBroken,     ///< refused: nothing of it is in flight; use it no more
    kAbandoned,  ///< refused while requests may still be in flight: let it
                 ///< and the batch's buffers go without freeing either
  };
  /// For each name (at most kHeadBatch): opens it relative to `dir`
  /// (read-only, non-blocking), reads up to kHeadSize bytes into `buffers`
  /// + i * kHeadSize, with `probe` reads one byte more, closes it;
  /// `answers` gets what came back.
  virtual After Read(int dir, const std::vector<const char*>& names,
                     char* buffers, bool probe, BatchAnswers* answers) = 0;
};

/// A walking thread's reader on the real disk: each folder listed with its
/// entries' types and kept open until the next listing, so that the heads
/// of its files are read from it, through io_uring when the system allows
/// it, with plain calls otherwise.
class PosixFileSystem;

/// The settings of a key file's `text` ("name=value" lines, \\, \n, \r
/// and \t escaped); and the text of `settings`, in its one group.
std::map<std::string, std::string> ParseSettings(const std::string& text);
std::string SettingsText(const std::map<std::string, std::string>& settings);

/// The registry hive file `path` (a profile's NTUSER.DAT), opened read only
/// when it is a regular file (registry-hivex.cc). Returns null, with
/// `error`, when it cannot be read.
std::unique_ptr<Registry> OpenHiveFile(const std::string& path,
                                       std::string* error);

class PosixFolderReader : public FolderReader {
 public:
  /// A reader of `files`' disk (whose queries it asks); `plain`: read with
  /// plain calls only, never asking for io_uring.
  PosixFolderReader(PosixFileSystem* files, bool plain)
      : files_(files), plain_(plain) {}
  ~PosixFolderReader() override;

  bool FindEntries(const std::string& folder,
                   std::vector<FolderEntry>* entries,
                   ReadError* error) override;
  uint32_t FileAttributes(const std::string& path) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  void ReadHeads(const std::string& folder,
                 const std::vector<FolderEntry>& files,
                 std::vector<FileHead>* heads) override;
  /// By the link's target with every link resolved, and each folder above
  /// it compared by identity with the tree's top (so a bind mount of the
  /// tree counts as inside). A path too long to resolve is kOutside.
  LinkPlace PlaceOfLink(const std::string& path,
                        const std::string& tree) override;
  void ReleaseHeld() override;

  /// True when this reader reads through io_uring.
  bool batched() const { return batch_ != nullptr && !batch_broken_; }

 private:
  void CloseListed();

  PosixFileSystem* files_;
  bool plain_;
  DIR* listed_ = nullptr;      // the folder listed last, kept open
  std::string listed_folder_;  // its path, as FindEntries was given it
  bool listed_short_read_ends_ = false;  // ShortReadEnds for it
  int asked_fd_ = -1;  // the folder last asked for its identity (O_PATH),
                       // kept for its listing
  // The device of the folder last asked for its identity (the walk asks
  // just before it lists), and the facts of each device met: one statfs
  // per device, not per folder.
  std::string asked_folder_;
  uint64_t asked_device_ = 0;
  std::vector<std::pair<uint64_t, FileSystemFacts>> devices_;
  // The tree PlaceOfLink was last asked about (empty: none yet), and its
  // top's identity.
  std::string tree_;
  FolderId tree_id_;
  std::unique_ptr<BatchedReads> batch_;  // null: plain calls
  bool tried_batch_ = false;             // io_uring asked for once
  bool batch_broken_ = false;            // refused: plain calls from now on
  std::unique_ptr<char[]> buffers_;      // one batch's first blocks
  BatchAnswers answers_;
};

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
                std::string* error) override;
  using FileSystem::WriteFileAtomic;
  bool WriteFileAtomic(const std::string& path, const TextSource& source,
                       std::string* error) override;
  std::unique_ptr<FolderReader> NewFolderReader() override;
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
  bool ModifiedTime(const std::string& path, int64_t* seconds) override;
  /// Opens the folder `path` (ending with '/') with O_PATH: by its one
  /// last name from its parent where a recent listing kept the parent
  /// open (so a deep tree costs no whole-path lookup a folder), else by
  /// the whole path. Gives the descriptor, or -1 with errno.
  int OpenFolderNear(const std::string& path);
  /// Keeps `fd` (an O_PATH descriptor of the folder `path`, ending with
  /// '/'), for the opening of its subfolders; the oldest kept is let go.
  /// Takes `fd` over.
  void KeepFolder(const std::string& path, int fd);
  /// Lets go of every folder kept: called when descriptors run short.
  void ForgetFolders();

  /// A hive file; there is no live registry here.
  std::unique_ptr<Registry> OpenRegistry(const std::string& hive,
                                         std::string* error) override {
    error->clear();
    return hive.empty() ? nullptr : OpenHiveFile(hive, error);
  }
  /// The page's labels are the names' bytes made valid UTF-8.

  /// The user's home folder ($HOME, else the password entry's), or the
  /// empty text when neither is an absolute path.
  static std::string HomeFolder();
  /// The settings file: $XDG_CONFIG_HOME/dezivoz/dezivoz.conf, or
  /// ~/.config/dezivoz/dezivoz.conf (platform-posix-settings.cc); empty
  /// when there is no home folder.
  static std::string SettingsPath();
  std::string Setting(const std::string& name) override;
  /// Written whole or not at all; its folder made private to the user.
  bool KeepSetting(const std::string& name, const std::string& value) override;

 private:
  /// The folder descriptor to read `path` from, and the name to use with
  /// it: the folder of the file read last, kept open, when `path` lies in
  /// it (else opened from a folder kept on its way); AT_FDCWD with the
  /// whole path when it cannot be opened so.
  int ReadFolder(const std::string& path, const char** name);
  /// Lets go of every folder ReadFolder kept.
  void DropReadFolders();

  bool plain_;
  // The folder of the file read last, kept open for the next reads, and
  // the folders on the way down to it from the one opened by its path:
  // each by the size of its path (with its separator) and its identity.
  std::string read_folder_;
  int read_fd_ = -1;
  std::vector<std::pair<size_t, FolderId>> read_chain_;
  // The folders the walking threads listed last (KeepFolder), shared by
  // them: a descriptor is closed when its last user lets it go.
  struct KeptFolder {
    std::string path;
    std::shared_ptr<const int> fd;
  };
  std::mutex kept_mutex_;
  std::vector<KeptFolder> kept_;
  size_t kept_next_ = 0;  // the slot replaced next
  size_t kept_limit_ = ~size_t{0};  // how many are kept; unset
};

/// True when `folder` is one of the system's program folders (below /usr,
/// /bin, /sbin, /lib and its kin, /opt, /snap), which a page never goes
/// into.
bool SystemFolder(const std::string& folder);

/// The descriptor that the output `path` names, links followed: 1 for "-",
/// N for /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N (and any
/// link to them); -1 when it names a file of its own.
int OutputDescriptor(const std::string& path);

/// Opens /dev/null on those of the descriptors 0 to 2 that are closed, so
/// that no file the program opens takes their place. Returns which were
/// closed: bit N for descriptor N.
unsigned OpenStandardDescriptors();

/// True when the descriptor `fd` was open when the program started, by
/// `closed` (what OpenStandardDescriptors returned, called first thing):
/// for 0 to 2, not among them; for any other, open now, as nothing the
/// program opens before it reads its command line lies beyond 2.
bool GivenAtStart(int fd, unsigned closed);

/// The system's words for the error `error` (an errno value).
std::string ErrorText(int error);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
