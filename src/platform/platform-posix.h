// The POSIX platform: the real disk, and a headless window that prints the
// caption and each label text on a line of its own as it changes.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_

#include <dirent.h>

#include <cstdio>
#include <memory>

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
  /// For each name: opens it relative to `dir` (read-only, non-blocking),
  /// reads up to kHeadSize bytes into `buffers` + i * kHeadSize, closes it.
  /// `results` gets one entry per name, in order.
  virtual void Read(int dir, const std::vector<const char*>& names,
                    char* buffers, std::vector<Result>* results) = 0;
};

/// A walking thread's reader on the real disk. Lists a folder once for the
/// walk's two passes and answers attribute queries for plain files and
/// folders from the listing's entry types; reads the heads of a folder's
/// files through io_uring when the system allows it, with plain calls
/// otherwise.
class PosixFolderReader : public FolderReader {
 public:
  PosixFolderReader();
  ~PosixFolderReader() override;

  bool FindEntries(const std::string& pattern,
                   std::vector<std::string>* names) override;
  uint32_t FileAttributes(const std::string& path) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  void ReadHeads(const std::string& folder,
                 const std::vector<std::string>& names,
                 std::vector<FileHead>* heads) override;
  /// As Platform::FileLength.
  bool FileLength(const std::string& path, uint64_t* length);

  /// From now on (`plain`) or no longer, readers that have not read yet read
  /// with plain calls, as
  /// where io_uring is refused. For the tests and the benchmark only.
  static void UsePlainCalls(bool plain);
  /// True when this reader reads through io_uring.
  bool batched() const { return batch_ != nullptr; }

 private:
  /// The folder descriptor to reach `path` from, and the name to use with
  /// it: the folder listed last when `path` lies in it (a short lookup),
  /// the working folder and the whole path otherwise.
  int Locate(const std::string& path, const char** name) const;
  /// The entry type the last listing gave for `name`, or DT_UNKNOWN.
  unsigned char ListedType(const char* name);
  /// Completes `head` for a file whose open or read failed with `error`.
  void Failed(int dir, const std::string& name, const std::string& path,
              int error, FileHead* head);

  // What the last folder listing told: its folder (ending in '/'), kept
  // open; its names, given again to one more search of the same folder (the
  // walk lists each folder twice in a row); and each entry's type, which
  // answers attribute queries for plain files and folders without a call.
  DIR* listed_dir_ = nullptr;
  std::string listed_folder_;
  std::vector<std::string> entry_names_;
  std::vector<unsigned char> entry_types_;
  size_t entry_cursor_ = 0;
  bool listing_reusable_ = false;
  std::unique_ptr<BatchedReads> batch_;  // null: plain calls
  bool tried_batch_ = false;             // io_uring asked for once
  std::unique_ptr<char[]> buffers_;      // one batch's first blocks
};

class PosixPlatform : public Platform {
 public:
  /// `out` receives the headless window's texts.
  explicit PosixPlatform(FILE* out = stdout) : out_(out) {}
  ~PosixPlatform() override;

  char Separator() const override { return '/'; }
  bool FindEntries(const std::string& pattern,
                   std::vector<std::string>* names) override;
  uint32_t FileAttributes(const std::string& path) override;
  bool FileLength(const std::string& path, uint64_t* length) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  bool ReadFile(const std::string& path, const ByteSink& sink) override;
  using Platform::WriteFileAtomic;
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
  void SortLinkList(LinkList* links) override;

  bool PreviousInstance() override;
  void VersionNumbers(int* major, int* minor) override;
  void SetCaption(const std::string& text) override;
  void SetLabel(Label label, const std::string& text) override;
  void SetCursor(MouseCursor) override {}
  void ShowWindow() override {}
  void DoEvents() override {}
  const char* LineEnd() const override { return "\n"; }
  void MessageBoxInfo(const std::string& text, const std::string& title) override;
  void ShellOpen(const char* operation, const std::string& file,
                 const char* parameters, const char* folder) override;
  /// Writes "dezivoz: `text`" on standard error.
  void ReportProblem(const std::string& text) override;
  /// Ends with status 1 once a problem was reported, else 0.
  void EndProgram() override;

  /// The user's home folder ($HOME, else the password entry's), or the
  /// empty text when neither is an absolute path.
  static std::string HomeFolder();

  /// Path of the per-user lock file that keeps a second copy out.
  static std::string LockPath();

 private:
  void Print(std::string* shown, const std::string& text);
  /// The folder descriptor to read `path` from, and the name to use with
  /// it: the folder of the file read last, kept open, when `path` lies in
  /// it (opening it when it does not).
  int ReadFolder(const std::string& path, const char** name);

  FILE* out_;
  int exit_status_ = 0;
  std::string caption_, label1_, label2_;
  // The platform's own queries go through a reader of its own.
  PosixFolderReader disk_;
  // The folder of the file read last, kept open for the next read.
  int read_fd_ = -1;
  std::string read_folder_;
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
