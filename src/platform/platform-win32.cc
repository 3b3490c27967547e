// The Windows file system: queries, reads and the page written whole, the
// program's folders and the sort order. Its text and paths are in
// platform-win32-text, a walking thread's reader in platform-win32-reader.

#include "platform/platform-win32.h"

#include <shlobj.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "text/text.h"

// True for the errors that say the process or the system has no handle to
// spare for now.
bool Starved(DWORD error) {
  return error == ERROR_TOO_MANY_OPEN_FILES ||
         error == ERROR_NO_SYSTEM_RESOURCES;
}

// True for the errors that say there is no memory: the run cannot go on.
bool NoMemory(DWORD error) {
  return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY;
}

// True for the errors that say a path is simply not there (or no folder).
bool Missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME ||
         error == ERROR_NO_MORE_FILES;
}

std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string out = n && text ? Narrow(std::wstring_view(text, n))
                              : "error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!out.empty() &&
         (out.back() == '\n' || out.back() == '\r' || out.back() == '.' ||
          out.back() == ' '))
    out.pop_back();
  return out;
}

uint32_t Win32FileSystem::FileAttributes(const std::string& path) {
  return GetFileAttributesW(LongPath(path).c_str());
}

bool Win32FileSystem::FileLength(const std::string& path, uint64_t* length) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(LongPath(path).c_str(), GetFileExInfoStandard,
                            &data))
    return false;
  *length = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
            data.nFileSizeLow;
  return true;
}

bool Win32FileSystem::GetFolderId(const std::string& path, FolderId* id) {
  // Opening with backup semantics follows junctions and links to the
  // folder they lead to.
  HANDLE h = CreateFileW(LongPath(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = GetFileInformationByHandle(h, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(h);
  if (!ok) return false;
  id->volume = info.dwVolumeSerialNumber;
  id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) |
              info.nFileIndexLow;
  return true;
}

void Win32FileSystem::ReadingTree(const std::string& tree, bool follow_links) {
  follow_links_ = follow_links;
  tree_final_.clear();
  HANDLE h = CreateFileW(LongPath(tree).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  if (FinalPathOf(h, &tree_final_) != 0) tree_final_.clear();
  CloseHandle(h);
}

HANDLE Win32FileSystem::OpenJudged(const std::wstring& wide, DWORD access,
                                   bool folder, uint64_t index,
                                   Judged* judged, DWORD* error) {
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const DWORD flags =
      folder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_FLAG_SEQUENTIAL_SCAN;
  *error = 0;
  auto refuse = [judged, error](HANDLE h, Judged why, DWORD e) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    *judged = why;
    *error = e;
    return INVALID_HANDLE_VALUE;
  };
  auto failed = [&refuse](HANDLE h) {
    const DWORD e = GetLastError();
    return refuse(h, Missing(e) ? Judged::kGone : Judged::kFailed, e);
  };
  // The entry itself, never what a reparse point put in its place leads to.
  HANDLE h = CreateFileW(wide.c_str(), access, share, nullptr, OPEN_EXISTING,
                         flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed(h);
  if (GetFileType(h) != FILE_TYPE_DISK)
    return refuse(h, Judged::kNotDisk, 0);
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return failed(h);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // A link or a junction: judged by where it leads, then that is opened.
    CloseHandle(h);
    h = CreateFileW(wide.c_str(), access, share, nullptr, OPEN_EXISTING, flags,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed(h);
    std::wstring final;
    if (!follow_links_ && !tree_final_.empty() &&
        (FinalPathOf(h, &final) != 0 || !FinalInside(final, tree_final_)))
      return refuse(h, Judged::kOutside, 0);
    if (GetFileType(h) != FILE_TYPE_DISK)
      return refuse(h, Judged::kNotDisk, 0);
    if (!GetFileInformationByHandle(h, &info)) return failed(h);
    index = 0;  // what a link leads to was never listed
  }
  const bool is_folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (is_folder != folder)
    return refuse(h, folder ? Judged::kGone : Judged::kChanged,
                  folder ? ERROR_DIRECTORY : 0);
  const uint64_t got =
      static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  if (index != 0 && index != ~uint64_t{0} && got != index)
    return refuse(h, Judged::kChanged, 0);
  *judged = Judged::kOpen;
  return h;
}

bool Win32FileSystem::SameFile(const std::string& a, const std::string& b) {
  auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
    HANDLE h = CreateFileW(LongPath(path).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION x, y;
  return a != "-" && b != "-" && identity(a, &x) && identity(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
         x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

bool Win32FileSystem::InsideFolder(const std::string& path,
                                   const std::string& tree) {
  std::wstring final, top;
  return FinalPath(path, &final) == 0 && FinalPath(tree, &top) == 0 &&
         FinalInside(final, top);
}

bool Win32FileSystem::OutputFolderId(const std::string& path, FolderId* id) {
  std::string folder = path;
  if (path == "-") {
    // The file standard output was given, by the name the system keeps.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::wstring final;
    if (out == nullptr || out == INVALID_HANDLE_VALUE ||
        GetFileType(out) != FILE_TYPE_DISK || FinalPathOf(out, &final) != 0)
      return false;
    folder = Narrow(PlainPath(final));
  }
  const size_t sep = folder.rfind('\\');
  if (sep == std::string::npos) return false;
  // A drive's root keeps its separator ("C:\").
  folder.resize(sep == 2 && folder[1] == ':' ? sep + 1 : sep);
  return GetFolderId(folder, id);
}

namespace {

// The words for what OpenJudged refused; empty when the file is gone.
std::string JudgedText(Win32FileSystem::Judged judged, DWORD error) {
  switch (judged) {
    case Win32FileSystem::Judged::kOpen:
    case Win32FileSystem::Judged::kGone:
      return std::string();
    case Win32FileSystem::Judged::kFailed:
      return ErrorText(error);
    case Win32FileSystem::Judged::kNotDisk:
      return "not a file on disk";
    case Win32FileSystem::Judged::kOutside:
      return kLinkOutside;
    case Win32FileSystem::Judged::kChanged:
      return kChangedWhileRead;
  }
  return std::string();
}

// The file `path` of the tree opened to read from its start to its end, as
// it was judged (the file `expected` names, when it names one), when it is
// a file on disk; else INVALID_HANDLE_VALUE with
// `error` (when given) saying why, or empty when it is gone.
HANDLE OpenToRead(Win32FileSystem* files, const std::string& path,
                  const FolderId* expected, std::string* error) {
  Win32FileSystem::Judged judged;
  DWORD e = 0;
  HANDLE h = files->OpenJudged(LongPath(path), GENERIC_READ, false,
                               expected ? expected->index : 0, &judged, &e);
  if (h == INVALID_HANDLE_VALUE && error) *error = JudgedText(judged, e);
  return h;
}

// Hands the rest of the open file `h` to `sink`, a block at a time, until
// it ends or the sink returns false. Returns 0, or the error of a failed
// read.
DWORD ReadInto(HANDLE h, const ByteSink& sink) {
  char buffer[16384];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) return GetLastError();
    if (n == 0 || !sink(buffer, n)) return 0;
  }
}

// A FILETIME in seconds since 1970; -1 for none (0) or one before 1970.
int64_t Seconds(const FILETIME& t) {
  return text::UnixSeconds(static_cast<uint64_t>(t.dwHighDateTime) << 32 |
                           t.dwLowDateTime);
}

// The times of the file or folder `h` is open on.
void TimesOf(HANDLE h, FileTimes* times) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return;
  times->created = Seconds(info.ftCreationTime);
  times->modified = Seconds(info.ftLastWriteTime);
}

// The favicon stream of the file `path`, at most `limit` bytes.
void FaviconOf(const std::string& path, size_t limit, FileMarks* marks) {
  // The link's own stream, where the shortcut is a link: never one of the
  // file it leads to.
  HANDLE h = CreateFileW(StreamPath(path, "favicon").c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    // None there, or a file system without streams (FAT, some shares).
    if (Missing(e) || e == ERROR_INVALID_NAME || e == ERROR_INVALID_PARAMETER ||
        e == ERROR_NOT_SUPPORTED || e == ERROR_BAD_NETPATH)
      return;
    marks->icon_state = FileMarks::Icon::kFailed;
    marks->error = ErrorText(e);
    return;
  }
  LARGE_INTEGER size;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    return;
  }
  // Read only when it fits; one that grew since is cut, and so too large.
  std::string& icon = marks->icon;
  bool longer = static_cast<uint64_t>(size.QuadPart) > limit;
  const DWORD failure = longer ? 0 : ReadInto(h, [&](const char* d, size_t n) {
    const size_t room = limit - icon.size();
    icon.append(d, std::min(n, room));
    longer = n > room;
    return !longer;
  });
  CloseHandle(h);
  if (failure || longer) {
    icon.clear();
    marks->icon_state = failure ? FileMarks::Icon::kFailed
                                : FileMarks::Icon::kTooLarge;
    marks->error = failure ? ErrorText(failure)
                           : "larger than " + std::to_string(limit / 1024) + " KiB";
  } else if (!icon.empty()) {
    marks->icon_state = FileMarks::Icon::kRead;
  }
}

}  // namespace

bool Win32FileSystem::ReadFile(const std::string& path, const ByteSink& sink,
                               std::string* error, const FolderId* expected) {
  HANDLE h = OpenToRead(this, path, expected, error);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD failure = ReadInto(h, sink);
  CloseHandle(h);
  if (failure && error) *error = ErrorText(failure);
  return failure == 0;
}

bool Win32FileSystem::ReadFileInside(const std::string& path,
                                     const std::string& tree,
                                     const ByteSink& sink) {
  std::wstring top, final;
  if (FinalPath(tree, &top) != 0) return false;
  // Every name as it stands: no name stands for a device.
  HANDLE h = CreateFileW(VerbatimPath(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Judged by what is open, whatever its name led through.
  BY_HANDLE_FILE_INFORMATION info;
  const bool inside =
      GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
      FinalPathOf(h, &final) == 0 && FinalInside(final, top);
  const bool read = inside && ReadInto(h, sink) == 0;
  CloseHandle(h);
  return read;
}

bool Win32FileSystem::ReadFileMarks(const std::string& path,
                                    const ByteSink& sink, size_t icon_limit,
                                    FileMarks* marks, std::string* error,
                                    const FolderId* expected) {
  *marks = FileMarks();
  HANDLE h = OpenToRead(this, path, expected, error);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD failure = ReadInto(h, sink);
  if (!failure) TimesOf(h, &marks->times);
  CloseHandle(h);
  if (failure) {
    if (error) *error = ErrorText(failure);
    return false;
  }
  if (icon_limit > 0) FaviconOf(path, icon_limit, marks);
  return true;
}

bool Win32FileSystem::FolderTimes(const std::string& path, FileTimes* times) {
  *times = FileTimes();
  // Backup semantics opens a folder, following junctions and links.
  HANDLE h = CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  TimesOf(h, times);
  CloseHandle(h);
  return true;
}

bool Win32FileSystem::WriteFileAtomic(const std::string& path,
                                      const TextSource& source,
                                      std::string* error) {
  auto fail = [error](DWORD e) {
    if (error) *error = e ? ErrorText(e) : std::string();
    return false;
  };
  // The temporary file is made here rather than by GetTempFileName, which
  // cannot reach folders with long paths.
  size_t cut = path.rfind('\\');
  std::string folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temp;
  for (unsigned attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE;
       ++attempt) {
    char name[40];
    snprintf(
        name, sizeof name, "dzv%x%x.tmp",
        static_cast<unsigned>(GetCurrentProcessId()),
        static_cast<unsigned>(GetTickCount() + attempt * 7919u) & 0xFFFFFu);
    temp = LongPath(folder + name);
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return fail(GetLastError());
  }
  if (h == INVALID_HANDLE_VALUE) return fail(ERROR_FILE_EXISTS);
  // Every write is checked, the last one too; the first failure is the
  // reason given.
  DWORD failure = 0;
  bool ok = source([h, &failure](const char* data, size_t size) {
    while (size > 0) {
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
      DWORD n = 0;
      if (!::WriteFile(h, data, chunk, &n, nullptr) || n == 0) {
        failure = n == 0 && GetLastError() == 0 ? ERROR_WRITE_FAULT
                                                : GetLastError();
        return false;
      }
      data += n;
      size -= n;
    }
    return true;
  });
  if (!FlushFileBuffers(h) && ok) {
    failure = GetLastError();
    ok = false;
  }
  if (!CloseHandle(h) && ok) {
    failure = GetLastError();
    ok = false;
  }
  if (ok && !MoveFileExW(temp.c_str(), LongPath(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure = GetLastError();
    ok = false;
  }
  if (!ok) DeleteFileW(temp.c_str());
  return ok || fail(failure);
}

std::string Win32FileSystem::ProgramFolder() {
  std::wstring exe = PlainPath(ModulePath());
  size_t cut = exe.rfind(L'\\');
  if (cut == std::wstring::npos) return std::string();
  std::wstring folder = exe.substr(0, cut);
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';  // a drive root
  return Narrow(folder);
}

std::string Win32FileSystem::SpecialFolder(long csidl) {
  LPITEMIDLIST list = nullptr;
  SHGetSpecialFolderLocation(reinterpret_cast<HWND>(100),
                             static_cast<int>(csidl), &list);
  if (!list) return std::string();
  std::wstring buffer(512, L' ');
  SHGetPathFromIDListW(list, &buffer[0]);
  CoTaskMemFree(list);
  size_t nul = buffer.find(L'\0');
  return nul == std::wstring::npos ? std::string()
                                   : Narrow(buffer.substr(0, nul));
}

std::string Win32FileSystem::SpecialFolderPlace(long csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr,
                              static_cast<int>(csidl) | CSIDL_FLAG_DONT_VERIFY,
                              nullptr, SHGFP_TYPE_CURRENT, path)))
    return std::string();
  return Narrow(path);
}

bool Win32FileSystem::SortKey(std::string_view path, std::string* key) const {
  // The system's sort key, then the text in the system code page: comparing
  // two such keys byte by byte orders them as the list box compares the
  // texts, and texts it finds equal by their code-page bytes. (A sort key
  // ends in its only zero byte, so what follows it only ever breaks ties.)
  const std::wstring w = Widen(path);
  const int size = static_cast<int>(w.size());
  const int n =
      LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE,
                   w.data(), size, nullptr, 0);
  key->assign(n > 0 ? n : 0, '\0');
  if (n > 0)
    LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, w.data(),
                 size, reinterpret_cast<LPWSTR>(&(*key)[0]), n);
  const int m = WideCharToMultiByte(CP_ACP, 0, w.data(), size, nullptr, 0,
                                    nullptr, nullptr);
  if (m > 0) {
    const size_t at = key->size();
    key->resize(at + m);
    WideCharToMultiByte(CP_ACP, 0, w.data(), size, &(*key)[at], m, nullptr,
                        nullptr);
  }
  return true;
}

std::wstring ModulePath() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    DWORD n =
        GetModuleFileNameW(nullptr, &exe[0], static_cast<DWORD>(exe.size()));
    if (n == 0) return std::wstring();
    if (n < exe.size()) {
      exe.resize(n);
      return exe;
    }
    exe.resize(exe.size() * 2);
  }
}
