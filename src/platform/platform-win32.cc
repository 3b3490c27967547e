#include "platform/platform-win32.h"

#include <shlobj.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "text/text.h"

// --- Text and paths ----------------------------------------------------------

std::wstring Widen(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F;
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F;
      n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07;
      n = 4;
    } else {
      out += L'\xFFFD';
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < n && i + k < s.size(); ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) break;
      cp = (cp << 6) | (d & 0x3F);
    }
    const bool whole = k == n && !(n == 3 && cp < 0x800) &&
                       !(n == 4 && (cp < 0x10000 || cp > 0x10FFFF));
    if (!whole) {
      out += L'\xFFFD';
      i += k;
      continue;
    }
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<wchar_t>(cp);
    }
  }
  return out;
}

std::string Narrow(std::wstring_view w) {
  std::string out;
  out.reserve(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    uint32_t cp = static_cast<uint16_t>(w[i]);
    if (text::IsHighSurrogate(cp) && i + 1 < w.size()) {
      const uint32_t low = static_cast<uint16_t>(w[i + 1]);
      if (text::IsLowSurrogate(low)) {
        cp = text::FromSurrogates(cp, low);
        ++i;
      }
    }
    text::AppendUtf8(&out, cp);
  }
  return out;
}

namespace {

std::wstring Verbatim(std::wstring w) {
  if (w.compare(0, 4, L"\\\\?\\") == 0) return w;
  if (w.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + w.substr(2);
  if (w.size() > 2 && w[1] == L':' && w[2] == L'\\') return L"\\\\?\\" + w;
  return w;
}

}  // namespace

std::wstring VerbatimPath(const std::string& path) {
  return Verbatim(Widen(path));
}

std::wstring LongPath(const std::string& path) {
  // Below this length every call takes the plain form (folders are limited
  // to MAX_PATH - 12, files to MAX_PATH).
  std::wstring w = Widen(path);
  return w.size() < MAX_PATH - 12 ? w : Verbatim(std::move(w));
}

namespace {

/// The folder path without the "\\?\" or "\\?\UNC\" the system may give.
std::wstring PlainPath(std::wstring w) {
  if (w.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + w.substr(8);
  if (w.compare(0, 4, L"\\\\?\\") == 0) return w.substr(4);
  return w;
}


/// `wide` in the system code page, when every character of it can be had
/// there exactly (no default character, no best-fit near letter).
bool ToCodePage(std::wstring_view wide, std::string* bytes) {
  if (wide.empty()) {
    bytes->clear();
    return true;
  }
  const int len = static_cast<int>(wide.size());
  BOOL used = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), len,
                              nullptr, 0, nullptr, &used);
  if (n <= 0 || used) return false;
  bytes->resize(n);
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), len,
                      &(*bytes)[0], n, nullptr, &used);
  if (used) return false;
  // And back again: the same characters, or it was not exact.
  std::wstring back(wide.size(), L'\0');
  int m = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes->data(), n,
                              &back[0], len);
  return m == len && back == wide;
}

}  // namespace

void AppendInCodePage(std::string* out, std::wstring_view wide) {
  std::string bytes;
  if (ToCodePage(wide, &bytes)) {
    *out += bytes;
    return;
  }
  for (size_t i = 0; i < wide.size();) {
    size_t n = 1;
    uint32_t cp = static_cast<uint16_t>(wide[i]);
    if (text::IsHighSurrogate(cp) && i + 1 < wide.size()) {
      const uint32_t low = static_cast<uint16_t>(wide[i + 1]);
      if (text::IsLowSurrogate(low)) {
        cp = text::FromSurrogates(cp, low);
        n = 2;
      }
    }
    if (ToCodePage(wide.substr(i, n), &bytes))
      *out += bytes;
    else
      *out += "&#" + std::to_string(cp) + ";";
    i += n;
  }
}

// --- The file system ---------------------------------------------------------

namespace {

// What the find data's attributes tell of an entry: a reparse point (a
// link, a junction) or a device is asked, so that it is followed.
EntryKind KindOf(DWORD attributes) {
  if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
    return EntryKind::kAsk;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::kFolder
                                               : EntryKind::kFile;
}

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

// A folder's listing is read in batches of this many bytes.
constexpr DWORD kListingBatch = 64 * 1024;

// Lists the folder `asked` (ending with the separator) from one handle, in
// large batches: each entry's kind and length, and a folder's file index,
// which spares the walk a query of its own.
bool Search(const std::string& asked, std::vector<FolderEntry>* entries,
            ReadError* error) {
  entries->clear();
  *error = ReadError();
  auto fail = [error](DWORD e) {
    if (!Missing(e)) {
      error->kind = Starved(e)    ? ReadError::Kind::kRetry
                    : NoMemory(e) ? ReadError::Kind::kNoMemory
                                  : ReadError::Kind::kFailed;
      error->reason = ErrorText(e);
    }
    return false;
  };
  const std::string folder =
      asked.empty() ? std::string(".\\")
                    : asked.back() == '\\' ? asked : asked + '\\';
  // Backup semantics open a folder (and follow a link to one); the folder
  // is only listed, never changed.
  HANDLE h = CreateFileW(LongPath(folder).c_str(), FILE_LIST_DIRECTORY,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
  std::unique_ptr<char[]> batch(new char[kListingBatch]);
  DWORD e = 0;
  bool begun = false;  // a batch came
  for (;; begun = true) {
    if (!GetFileInformationByHandleEx(h, FileIdBothDirectoryInfo, batch.get(),
                                      kListingBatch)) {
      e = GetLastError();
      // A file where the folder was: no folder to list.
      if (!begun && (e == ERROR_INVALID_PARAMETER ||
                     e == ERROR_INVALID_FUNCTION))
        e = ERROR_DIRECTORY;
      break;
    }
    const char* at = batch.get();
    for (;;) {
      const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      FolderEntry entry;
      entry.name = Narrow(std::wstring_view(
          info->FileName, info->FileNameLength / sizeof(wchar_t)));
      entry.kind = KindOf(info->FileAttributes);
      entry.size = static_cast<uint64_t>(info->EndOfFile.QuadPart);
      // No index (0) or one too wide for the field (all ones) tells
      // nothing; the walk asks such a folder for its identity.
      if (entry.kind == EntryKind::kFolder)
        entry.index = static_cast<uint64_t>(info->FileId.QuadPart);
      entries->push_back(std::move(entry));
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
  }
  CloseHandle(h);
  // A listing that ends in anything but its end is no listing; one that
  // ends so before it began found no folder, or nothing in it, as a search
  // that cannot start.
  if (e != ERROR_NO_MORE_FILES || !begun) {
    entries->clear();
    return fail(begun && Missing(e) ? ERROR_READ_FAULT : e);
  }
  return true;
}

}  // namespace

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

bool Win32FileSystem::ReadFile(const std::string& path, const ByteSink& sink,
                               std::string* error) {
  auto fail = [error](DWORD e) {
    if (error) *error = Missing(e) ? std::string() : ErrorText(e);
    return false;
  };
  HANDLE h = CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    if (error) *error = "not a file on disk";
    return false;
  }
  char buffer[16384];
  DWORD failure = 0;
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      failure = GetLastError();
      break;
    }
    if (n == 0 || !sink(buffer, n)) break;
  }
  CloseHandle(h);
  return failure ? fail(failure) : true;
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

namespace {

// The path `path` leads to with every link and junction resolved ("\\?\C:\..."),
// opened without reading anything (backup semantics open a folder too).
// Gives 0 with it in `final`, or the error.
DWORD FinalPath(const std::string& path, std::wstring* final) {
  HANDLE h = CreateFileW(LongPath(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  DWORD error = 0;
  final->assign(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(
        h, &(*final)[0], static_cast<DWORD>(final->size()), VOLUME_NAME_DOS);
    if (n == 0) {
      error = GetLastError();
      break;
    }
    if (n < final->size()) {
      final->resize(n);
      break;
    }
    final->resize(n);  // the room it asks for, its end included
  }
  CloseHandle(h);
  return error;
}

}  // namespace

bool FinalInside(const std::wstring& path, const std::wstring& tree) {
  std::wstring top = tree;
  while (!top.empty() && top.back() == L'\\') top.pop_back();
  if (path.size() < top.size() ||
      CompareStringOrdinal(path.data(), static_cast<int>(top.size()),
                           top.data(), static_cast<int>(top.size()),
                           TRUE) != CSTR_EQUAL)
    return false;
  return path.size() == top.size() || path[top.size()] == L'\\';
}

namespace {

// A walking thread's reader: the entries' kinds come from the find data,
// and each file's first block is read with one open.
class Win32FolderReader : public FolderReader {
 public:
  explicit Win32FolderReader(Win32FileSystem* files) : files_(files) {}
  bool FindEntries(const std::string& folder,
                   std::vector<FolderEntry>* entries,
                   ReadError* error) override {
    return Search(folder, entries, error);
  }
  uint32_t FileAttributes(const std::string& path) override {
    return files_->FileAttributes(path);
  }
  bool GetFolderId(const std::string& path, FolderId* id) override {
    return files_->GetFolderId(path, id);
  }
  /// A reparse point (a symbolic link, a junction; a cloud file leads to
  /// itself) by the final path of what it leads to, against the tree's.
  LinkPlace PlaceOfLink(const std::string& path,
                        const std::string& tree) override {
    const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return LinkPlace::kNoLink;
    if (tree != tree_) {
      tree_final_.clear();
      const DWORD error = FinalPath(tree, &tree_final_);
      if (error) return Starved(error) ? LinkPlace::kRetry : LinkPlace::kOutside;
      tree_ = tree;
    }
    std::wstring final;
    const DWORD error = FinalPath(path, &final);
    if (error)  // leads nowhere that can be reached: nothing read through it
      return Starved(error) ? LinkPlace::kRetry : LinkPlace::kInside;
    return FinalInside(final, tree_final_) ? LinkPlace::kInside
                                           : LinkPlace::kOutside;
  }
  void ReadHeads(const std::string& folder,
                 const std::vector<FolderEntry>& files,
                 std::vector<FileHead>* heads) override {
    heads->assign(files.size(), FileHead());
    if (!buffers_) buffers_.reset(new char[kHeadBatch * kHeadSize]);
    for (size_t i = 0; i < files.size() && i < kHeadBatch; ++i)
      ReadHead(folder + files[i].name, files[i].kind == EntryKind::kFile,
               files[i].size, buffers_.get() + i * kHeadSize, &(*heads)[i]);
  }

 private:
  void ReadHead(const std::string& path, bool plain_file, uint64_t listed,
                char* buffer, FileHead* head) {
    // A plain file is opened by its name as it stands ("\\?\"), so that no
    // name can stand for a device ("con.url") and no read need be checked;
    // anything else is checked to be a file on disk before it is read.
    std::wstring wide = plain_file ? VerbatimPath(path) : LongPath(path);
    if (wide.compare(0, 4, L"\\\\?\\") != 0) plain_file = false;  // relative
    HANDLE h =
        CreateFileW(wide.c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (Starved(error)) {
        head->state = FileHead::State::kRetry;
        head->error = ErrorText(error);
      } else if (NoMemory(error)) {
        head->state = FileHead::State::kNoMemory;
      } else if (error != ERROR_FILE_NOT_FOUND &&
                 error != ERROR_PATH_NOT_FOUND) {
        ByLength(path, ErrorText(error), head);
      }
      return;
    }
    // Only a file on disk is read: a device or a pipe behind a name is
    // never waited on, and is left out without a word. The block is read
    // whole, as many reads as it takes (a network share may give less than
    // asked).
    if (!plain_file && GetFileType(h) != FILE_TYPE_DISK) {
      head->state = FileHead::State::kEmpty;
      CloseHandle(h);
      return;
    }
    // Read until the block is full or the file ends; a file that gave the
    // length its listing showed has ended (no further read to learn it).
    DWORD got = 0, failure = 0;
    while (got < kHeadSize && (got == 0 || got < listed)) {
      DWORD n = 0;
      if (!::ReadFile(h, buffer + got, static_cast<DWORD>(kHeadSize - got), &n,
                      nullptr)) {
        failure = GetLastError();
        break;
      }
      if (n == 0) break;
      got += n;
    }
    if (failure) {
      ByLength(path, ErrorText(failure), head);
    } else {
      head->state = got == 0 ? FileHead::State::kEmpty : FileHead::State::kRead;
      head->bytes = std::string_view(buffer, got);
      head->whole = got < kHeadSize;
    }
    CloseHandle(h);
  }

  // A file that is there but cannot be read (for `why`) counts when its
  // length says it has bytes.
  void ByLength(const std::string& path, const std::string& why,
                FileHead* head) {
    uint64_t length = 0;
    if (!files_->FileLength(path, &length)) return;  // gone
    head->state = length > 0 ? FileHead::State::kUnreadable
                             : FileHead::State::kEmpty;
    if (length > 0) head->error = why;
  }

  Win32FileSystem* files_;
  std::unique_ptr<char[]> buffers_;
  // The tree PlaceOfLink was last asked about, and its final path.
  std::string tree_;
  std::wstring tree_final_;
};

}  // namespace

std::unique_ptr<FolderReader> Win32FileSystem::NewFolderReader() {
  return std::make_unique<Win32FolderReader>(this);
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

void EncodePageLabelInCodePage(std::string* page, size_t from) {
  // Plain ASCII is the same in every code page.
  const size_t n = page->size();
  size_t i = from;
  while (i < n && static_cast<unsigned char>((*page)[i]) < 0x80) ++i;
  if (i == n) return;
  std::wstring wide = Widen(std::string_view(*page).substr(i));
  page->resize(i);
  if (GetACP() == CP_UTF8)
    *page += Narrow(wide);
  else
    AppendInCodePage(page, wide);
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
