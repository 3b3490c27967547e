// A walking thread's reader on Windows: a folder listed in large batches
// from one handle, each file's first block read with one open, and a
// link's place by the final path it leads to.

#include "platform/platform-win32.h"

#include <algorithm>

namespace {

// What the find data's attributes tell of an entry: a reparse point (a
// link, a junction) or a device is asked, so that it is followed.
EntryKind KindOf(DWORD attributes) {
  if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
    return EntryKind::kAsk;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::kFolder
                                               : EntryKind::kFile;
}

// A folder's listing is read in batches of this many bytes.
constexpr DWORD kListingBatch = 64 * 1024;

// Lists the folder `asked` (ending with the separator) from one handle, in
// large batches: each entry's kind and length, and a folder's file index,
// which spares the walk a query of its own.
bool Search(Win32FileSystem* files, const std::string& asked,
            std::vector<FolderEntry>* entries, ReadError* error) {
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
  // Opened as it was judged (a link or a junction put in its place since
  // is judged as one); only listed, never changed.
  Win32FileSystem::Judged judged;
  DWORD opened = 0;
  HANDLE h = files->OpenJudged(LongPath(folder), FILE_LIST_DIRECTORY, true, 0,
                               &judged, &opened);
  if (judged == Win32FileSystem::Judged::kOutside) {
    error->kind = ReadError::Kind::kOutside;
    error->reason = kLinkOutside;
    return false;
  }
  if (h == INVALID_HANDLE_VALUE)
    return fail(opened ? opened : ERROR_PATH_NOT_FOUND);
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
      // A plain file's index, too: it must still be this file when it is
      // opened.
      if (entry.kind != EntryKind::kAsk)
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

DWORD FinalPath(const std::string& path, std::wstring* final) {
  HANDLE h = CreateFileW(LongPath(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  const DWORD error = FinalPathOf(h, final);
  CloseHandle(h);
  return error;
}

DWORD FinalPathOf(HANDLE h, std::wstring* final) {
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
  return error;
}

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

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

LinkPlace PlaceOfReparsePoint(DWORD attributes, DWORD error,
                              const std::wstring& final,
                              const std::wstring& tree_final) {
  if (!IsReparsePoint(attributes)) return LinkPlace::kNoLink;
  if (error)  // leads nowhere that can be reached: nothing read through it
    return Starved(error) ? LinkPlace::kRetry : LinkPlace::kInside;
  return FinalInside(final, tree_final) ? LinkPlace::kInside
                                        : LinkPlace::kOutside;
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
    return Search(files_, folder, entries, error);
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
    if (!IsReparsePoint(attributes)) return LinkPlace::kNoLink;
    if (tree != tree_) {
      tree_final_.clear();
      const DWORD error = FinalPath(tree, &tree_final_);
      if (error) return Starved(error) ? LinkPlace::kRetry : LinkPlace::kOutside;
      tree_ = tree;
    }
    std::wstring final;
    const DWORD error = FinalPath(path, &final);
    return PlaceOfReparsePoint(attributes, error, final, tree_final_);
  }
  void ReadHeads(const std::string& folder,
                 const std::vector<FolderEntry>& files,
                 std::vector<FileHead>* heads) override {
    heads->assign(files.size(), FileHead());
    if (!buffers_) buffers_.reset(new char[kHeadBatch * kHeadSize]);
    for (size_t i = 0; i < files.size() && i < kHeadBatch; ++i)
      ReadHead(folder + files[i].name, files[i].kind == EntryKind::kFile,
               files[i].size, files[i].index, buffers_.get() + i * kHeadSize,
               &(*heads)[i]);
  }

 private:
  void ReadHead(const std::string& path, bool plain_file, uint64_t listed,
                uint64_t index, char* buffer, FileHead* head) {
    // A plain file is opened by its name as it stands ("\\?\"), so that no
    // name can stand for a device ("con.url") and no read need be checked;
    // anything else is checked to be a file on disk before it is read.
    std::wstring wide = plain_file ? VerbatimPath(path) : LongPath(path);
    if (wide.compare(0, 4, L"\\\\?\\") != 0) plain_file = false;  // relative
    // Opened as it was judged: a plain file still the one listed, a link
    // judged where it leads.
    Win32FileSystem::Judged judged;
    DWORD error = 0;
    HANDLE h = files_->OpenJudged(wide, GENERIC_READ, false,
                                  plain_file ? index : 0, &judged, &error);
    if (judged == Win32FileSystem::Judged::kNotDisk) {
      // A device or a pipe behind a name is never waited on, and is left
      // out without a word.
      head->state = FileHead::State::kEmpty;
      return;
    }
    if (judged == Win32FileSystem::Judged::kOutside ||
        judged == Win32FileSystem::Judged::kChanged) {
      head->state = FileHead::State::kUnreadable;
      head->error = judged == Win32FileSystem::Judged::kOutside
                        ? kLinkOutside
                        : kChangedWhileRead;
      return;
    }
    if (h == INVALID_HANDLE_VALUE) {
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
    // The block is read whole, as many reads as it takes (a network share
    // may give less than asked).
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

