// An in-memory platform for the unit tests: a file system of folders and
// files (FakeFileSystem).

#ifndef DEZIVOZ_PLATFORM_FAKE_PLATFORM_H_
#define DEZIVOZ_PLATFORM_FAKE_PLATFORM_H_

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/settings.h"

class FakeFileSystem : public FileSystem, public Settings, public Registries {
 public:
  /// `separator` is '\\' to play Windows, '/' to play POSIX.
  explicit FakeFileSystem(char separator = '\\') : sep_(separator) {}

  /// Adds a file with `content` (its folders are created too).
  void AddFile(const std::string& path, const std::string& content);
  /// Adds a folder (its parents are created too).
  void AddFolder(const std::string& path);
  /// Makes `path` a link to the folder (or file) `target`.
  void AddFolderLink(const std::string& path, const std::string& target);

  // Files and folders.
  char Separator() const override { return sep_; }
  /// A search, as a FolderReader's: false (with no reason) where the
  /// folder is not there or cannot be listed.
  bool FindEntries(const std::string& folder,
                   std::vector<FolderEntry>* entries);
  /// For the folder `folder`: -1 when it is not there, 0 when it cannot be
  /// listed, 1 when it can.
  int Listable(const std::string& folder) const;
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
  int WalkThreads() const override { return walk_threads; }
  /// The walk's first-block reads, as a FolderReader gives them: the first
  /// `head_size` bytes of each file.
  void ReadHeads(const std::string& folder,
                 const std::vector<FolderEntry>& files,
                 std::vector<FileHead>* heads);
  std::string ProgramFolder() override { return program_folder; }
  std::string SpecialFolder(long csidl) override {
    return csidl == kFavoritesCsidl ? favorites
           : csidl == kProfileCsidl ? profile
                                    : std::string();
  }
  std::string SpecialFolderPlace(long csidl) override {
    return csidl == kFavoritesCsidl ? favorites_place : std::string();
  }
  std::string PageFolder() override {
    return page_folder.empty() ? program_folder : page_folder;
  }
  /// Nothing is opened here: every path is resolved by `links` as asked.
  void ReadingTree(const std::string&, bool) override {}
  /// Paths sort by FoldedLess.
  bool SortKey(std::string_view, std::string*) const override { return false; }
  /// By the paths, links resolved.
  bool InsideFolder(const std::string& path, const std::string& tree) override;
  /// As a FolderReader's: by `links`, and InsideFolder.
  LinkPlace PlaceOfLink(const std::string& path, const std::string& tree);
  /// The identity of the resolved folder of `path`; for "-" and
  /// "/dev/stdout", `standard_output_folder`'s, when set.
  bool OutputFolderId(const std::string& path, FolderId* id) override;
  /// One file when both are the same path of a file there, or of a hive.
  bool SameFile(const std::string& a, const std::string& b) override {
    return a == b && (files.count(a) || registries.count(a));
  }
  /// By the paths, links resolved: a file of `files` whose folder is inside.
  bool ReadFileInside(const std::string& path, const std::string& tree,
                      const ByteSink& sink) override;
  /// By `created` and `modified`.
  bool FolderTimes(const std::string& path, FileTimes* times) override;
  /// ReadFile, the times as FolderTimes, and the favicon of `favicons`, or
  /// the failure of `favicon_errors`.
  bool ReadFileMarks(const std::string& path, const ByteSink& sink,
                     size_t icon_limit, FileMarks* marks,
                     std::string* error,
                     const FolderId* expected = nullptr) override;
  /// A registry of `registries` ("" the live one); "not a registry hive"
  /// for a file of `files` that is not one of them.
  std::unique_ptr<Registry> OpenRegistry(const std::string& hive,
                                         std::string* error) override;

  std::string Setting(const std::string& name) override {
    const auto found = settings.find(name);
    return found == settings.end() ? std::string() : found->second;
  }
  bool KeepSetting(const std::string& name, const std::string& value) override {
    if (fail_settings) return false;
    settings[name] = value;
    return true;
  }

  /// The key of a registry value: its key's parts and its name, joined by
  /// backslashes, in lower case.
  static std::string RegistryPath(const std::vector<std::string>& key,
                                  const std::string& name);

  // --- What the disk holds, and how its searches answer ---
  std::map<std::string, std::string> files;  // path -> content
  std::set<std::string> folders;
  std::map<std::string, std::string> links;  // folder link -> target
  std::map<std::string, FolderId> folder_ids;  // folder -> its identity,
                                               // else one volume for all
  std::map<std::string, int64_t> modified;   // path -> seconds
  std::map<std::string, int64_t> created;    // path -> seconds
  std::map<std::string, std::string> favicons;  // shortcut -> its stream
  /// shortcut -> the favicons it keeps under other names, after its stream
  std::map<std::string, std::vector<std::string>> more_favicons;
  // hive ("": the live registry) -> RegistryPath -> data
  std::map<std::string, std::map<std::string, std::string>> registries;
  std::map<std::string, std::string> settings;  // the program's own
  bool reverse_listings = false;  // a search gives its entries in reverse
                                  // order
  bool lists_no_index = false;    // the search's indexes are all ones
  bool lists_folder_ids = false;  // the search gives the folders' indexes
  size_t head_size = kHeadSize;   // the first block a walk reads

  // --- Faults: what fails, and how ---
  std::set<std::string> unreadable;     // ReadFile and ReadHeads fail
                                        // ("Permission denied")
  std::set<std::string> unlistable;     // FindEntries fails (folder):
                                        // "Permission denied"
  std::set<std::string> vanishing;      // FileLength fails
  std::set<std::string> no_attributes;  // FileAttributes fails
  int starved_head_reads = 0;  // so many ReadHeads calls find no descriptor
  int starved_listings = 0;    // so many FindEntries calls find none
  bool out_of_memory = false;  // ReadHeads finds no memory (kNoMemory)
  bool fail_writes = false;
  int fail_writes_after = -1;  // >= 0: a write fails after that many pieces
  bool fail_settings = false;
  std::map<std::string, std::string> favicon_errors;  // shortcut -> why its
                                                      // stream is unreadable

  // --- The platform's places ---
  std::string favorites;
  std::string favorites_place;  // where the Favorites folder is looked for
  std::string profile;          // the user's own folder
  std::string program_folder;
  std::string page_folder;  // empty: the program's folder
  std::string standard_output_folder;  // where standard output's file lies;
                                       // empty: no file (a pipe)
  int walk_threads = 2;

  // --- What the program asked, counted ---
  int find_calls = 0, attribute_calls = 0, length_calls = 0, read_calls = 0,
      head_reads = 0, folder_id_calls = 0, favicon_reads = 0;
  std::vector<std::string> opened_registries;

 private:
  /// `path` without a trailing separator (roots excepted), with folder
  /// links replaced by their targets.
  std::string Resolve(std::string path) const;
  std::string Parent(const std::string& path) const;
  /// The identity of the folder `folder` (resolved); false when none.
  bool IdOf(const std::string& folder, FolderId* id) const;
  char sep_;
  std::mutex mutex_;  // the walking threads' readers take turns
};

#endif  // DEZIVOZ_PLATFORM_FAKE_PLATFORM_H_
