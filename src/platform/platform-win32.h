// The Windows platform: the wide (UTF-16) Win32 calls, so that no name is
// lost whatever the system code page; paths and texts cross the seam as
// UTF-8. The page is written in the system code page.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_
#define DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

/// UTF-16 from UTF-8. A lone surrogate, as a name may hold one, travels in
/// UTF-8's three-byte form (WTF-8) and comes back as it was; any other byte
/// that is not UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
/// UTF-8 from UTF-16, lone surrogates in WTF-8's form.
std::string Narrow(std::wstring_view wide);
/// An absolute `path` in the "\\?\" form (or "\\?\UNC\"): every name as it
/// stands, at any length. Any other path as it is.
std::wstring VerbatimPath(const std::string& path);
/// `path` for the wide file calls: in the "\\?\" form (or "\\?\UNC\")
/// when it is too long for the plain form.
std::wstring LongPath(const std::string& path);
/// The stream `stream` of the file `path` ("...\a.url:favicon"), in the
/// form LongPath gives for the whole.
std::wstring StreamPath(const std::string& path, const char* stream);
/// The path `path` leads to with every link and junction resolved
/// ("\\?\C:\..."), opened without reading anything (backup semantics open a
/// folder too). Gives 0 with it in `final`, or the error.
DWORD FinalPath(const std::string& path, std::wstring* final);
/// The final path of what `h` is open on ("\\?\C:\..."), into `final`.
/// Gives 0, or the error.
DWORD FinalPathOf(HANDLE h, std::wstring* final);
/// True when the final path `path` ("\\?\C:\...", every link resolved) is
/// the folder `tree` (a final path too) or lies below it, in any case.
bool FinalInside(const std::wstring& path, const std::wstring& tree);
/// True when `attributes` (INVALID_FILE_ATTRIBUTES for none) are a reparse
/// point's: a symbolic link, a junction, a mount point.
bool IsReparsePoint(DWORD attributes);
/// Where an entry of the tree with `attributes` leads: no link when it is
/// no reparse point; else, by `error` (0, or why its target could not be
/// resolved) and `final` (the final path of its target), against
/// `tree_final` (the tree's): a link that leads nowhere is inside (nothing
/// is read through it), one that leads out is outside.
LinkPlace PlaceOfReparsePoint(DWORD attributes, DWORD error,
                              const std::wstring& final,
                              const std::wstring& tree_final);
/// Appends `wide` in the system code page; each character the code page
/// cannot hold exactly is written as "&#N;", one per code point.
void AppendInCodePage(std::string* out, std::wstring_view wide);

class Win32FileSystem : public FileSystem {
 public:
  char Separator() const override { return '\\'; }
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
  std::string ProgramFolder() override;
  std::string SpecialFolder(long csidl) override;
  /// The list box's order: case-insensitive in the user's locale, by the
  /// system's sort key; texts it finds equal by their bytes in the system
  /// code page.
  bool SortKey(std::string_view path, std::string* key) const override;
  /// From the folder's own record, its links followed.
  bool FolderTimes(const std::string& path, FileTimes* times) override;
  /// The times from the file's record, asked of the handle already open;
  /// the favicon from its NTFS stream `favicon`, its own (a link's stream,
  /// never its target's).
  bool ReadFileMarks(const std::string& path, const ByteSink& sink,
                     size_t icon_limit, FileMarks* marks,
                     std::string* error,
                     const FolderId* expected = nullptr) override;
  /// The tree's final path, for the judging of links met later.
  void ReadingTree(const std::string& tree, bool follow_links) override;
  /// By the files' volume serial numbers and file indexes.
  bool SameFile(const std::string& a, const std::string& b) override;
  /// By the final paths of both, every link and junction resolved.
  bool InsideFolder(const std::string& path, const std::string& tree) override;
  /// The file is opened (links followed), then judged by what is open: a
  /// file on disk, no folder, whose final path lies inside the tree's.
  bool ReadFileInside(const std::string& path, const std::string& tree,
                      const ByteSink& sink) override;
  /// The folder of `path`, or for "-" of the file standard output is.
  bool OutputFolderId(const std::string& path, FolderId* id) override;
  /// The shell alone knows where the Favorites folder is.
  /// Where the shell keeps the folder, there or not.
  std::string SpecialFolderPlace(long csidl) override;

  /// What an open of an entry of the tree gave.
  enum class Judged { kOpen, kGone, kFailed, kNotDisk, kOutside, kChanged };
  /// Opens the entry `wide` of the tree with `access` as it was judged: a
  /// folder (`folder`) or a file on disk, never through a reparse point put
  /// in its place unjudged. A reparse point met (a link, a junction) is
  /// judged by the final path of what it leads to: out of the tree it is
  /// kOutside unless links are followed; else what it leads to is opened.
  /// A device or a pipe is kNotDisk; a file where a folder was asked, or a
  /// file whose index is not `index` (when not 0), kChanged. Gives the
  /// handle, or INVALID_HANDLE_VALUE with why in `*judged` and the
  /// system's error in `*error`.
  HANDLE OpenJudged(const std::wstring& wide, DWORD access, bool folder,
                    uint64_t index, Judged* judged, DWORD* error);

 private:
  std::wstring tree_final_;  // empty: no tree told
  bool follow_links_ = false;
};

/// Puts the end of `page` from `from` on (UTF-8) into the system code page,
/// each character it lacks as "&#N;".
void EncodePageLabelInCodePage(std::string* page, size_t from);

/// The Windows page: in the system code page, its head as it always was,
/// addresses as the shortcuts hold them.
inline PageEncoding Win32PageEncoding() {
  return {false, nullptr, &EncodePageLabelInCodePage, false};
}

/// The system's words for the error `error` (a GetLastError value), without
/// the line end and full stop the system ends them with.
std::string ErrorText(DWORD error);

/// The full path of this program's own file; empty when it cannot be had.
std::wstring ModulePath();

/// `w` without the "\\?\" or "\\?\UNC\" the system may give.
std::wstring PlainPath(std::wstring w);

/// True for the errors that say the process or the system has no handle to
/// spare for now.
bool Starved(DWORD error);
/// True for the errors that say there is no memory: the run cannot go on.
bool NoMemory(DWORD error);
/// True for the errors that say a path is simply not there (or no folder).
bool Missing(DWORD error);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_
