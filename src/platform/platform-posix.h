// The POSIX platform: the real disk, and a headless window that prints the
// caption and each label text on a line of its own as it changes.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_

#include <dirent.h>

#include <cstdio>

#include "platform/platform.h"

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
  bool WriteFileAtomic(const std::string& path,
                       const std::string& text) override;
  std::string ProgramFolder() override;
  std::string SpecialFolder(long csidl) override;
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
  void EndProgram() override;

  /// Path of the per-user lock file that keeps a second copy out.
  static std::string LockPath();

 private:
  void Print(std::string* shown, const std::string& text);
  /// The folder descriptor to reach `path` from, and the name to use with
  /// it: the folder listed last when `path` lies in it (a short lookup),
  /// the working folder and the whole path otherwise.
  int Locate(const std::string& path, const char** name) const;
  /// The same for the file reader: the folder of the file read last, kept
  /// open, when `path` lies in it (opening it when it does not).
  int ReadFolder(const std::string& path, const char** name);
  /// The entry type the last listing gave for `name`, or DT_UNKNOWN.
  unsigned char ListedType(const char* name);

  FILE* out_;
  std::string caption_, label1_, label2_;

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
  // The folder of the file read last, kept open for the next read.
  int read_fd_ = -1;
  std::string read_folder_;
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_H_
