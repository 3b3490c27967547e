// One folder's scan: every entry of a folder judged, its subfolders and the
// accepted files with what their first block told of their addresses.

#include "favorites/busqueda.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "shortcut/address_reader.h"
#include "text/text.h"

std::string sacoChar(const std::string& strOrigen) {
  return strOrigen.substr(0, strOrigen.find('\0'));
}


bool NombreExcluido(const std::string& strArchivo) {
  return text::EndsWithFolded(strArchivo, "index.dat") ||
         text::EndsWithFolded(strArchivo, "desktop.ini") ||
         strArchivo.find('.') == std::string::npos;
}

std::string WithoutSeparator(const std::string& folder) {
  return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

namespace {

// How the listing of a folder ended.
enum class Listing {
  kListed,   // its entries are at hand
  kNothing,  // nothing to walk: it is gone, or it was said why
  kRetry,    // out of descriptors: walked again, as if never begun
};

// Lists every entry of the folder `path` into `entries`.
Listing ListEntries(FolderReader* reader, const std::string& path,
                    std::vector<FolderEntry>* entries, FolderScan* scan) {
  ReadError error;
  if (reader->FindEntries(path, entries, &error)) {
    scan->listed = true;
    return Listing::kListed;
  }
  switch (error.kind) {
    case ReadError::Kind::kRetry:
      scan->retry_reason = error.reason;
      return Listing::kRetry;
    case ReadError::Kind::kNoMemory:
      throw std::bad_alloc();
    case ReadError::Kind::kFailed:
      // A folder that is there but cannot be listed is said; one that is
      // not there (or is no folder) has nothing to say.
      scan->not_read.push_back(
          {WithoutSeparator(path), error.reason + kNothingBelow, true});
      break;
    case ReadError::Kind::kOutside:
      // Listed as a folder, it has become a link out of the tree since.
      scan->not_read.push_back({WithoutSeparator(path), kLinkOutside, true});
      break;
    case ReadError::Kind::kNone:
      break;
  }
  return Listing::kNothing;
}

// Sorts the entries of the folder `path` (identity `id`, when known): each
// is a subfolder, into the scan, or, when its name passes, a file whose
// first block is to be read, into `files`. Whether it is a folder comes
// from the search where it tells, else it is asked (a link is followed; a
// failed query counts as a folder). A link out of the tree is not followed
// unless asked: said, where it would have been walked or read. Returns
// false when the process ran out of descriptors.
bool SortEntries(FolderReader* reader, const std::string& path,
                 const std::optional<FolderId>& id,
                 const SearchSettings& settings,
                 std::vector<FolderEntry>* entries,
                 std::vector<FolderEntry>* files, FolderScan* scan) {
  std::string strArchivo;  // one buffer for every entry's path
  for (FolderEntry& entry : *entries) {
    entry.name = sacoChar(entry.name);
    if (entry.name == "." || entry.name == "..") continue;
    strArchivo.assign(path).append(entry.name);
    const bool folder = entry.kind == EntryKind::kAsk
                            ? IsFolder(reader->FileAttributes(strArchivo))
                            : entry.kind == EntryKind::kFolder;
    if (entry.kind == EntryKind::kAsk && !settings.follow_links) {
      const LinkPlace place = reader->PlaceOfLink(strArchivo, settings.tree);
      if (place == LinkPlace::kRetry) {
        scan->retry_reason = "Too many open files";
        return false;
      }
      if (place == LinkPlace::kOutside) {
        if (folder || !NombreExcluido(strArchivo))
          scan->not_read.push_back({strArchivo, kLinkOutside, folder});
        continue;
      }
    }
    if (folder) {
      // A plain folder the listing gave an index for lies on this folder's
      // volume: its identity needs no query of its own. A link is asked.
      Subfolder sub{std::move(entry.name), std::nullopt};
      if (id && entry.kind == EntryKind::kFolder && entry.index != 0 &&
          entry.index != ~uint64_t{0})
        sub.id = FolderId{id->volume, entry.index};
      scan->subfolders.push_back(std::move(sub));
    } else if (!NombreExcluido(strArchivo)) {
      files->push_back(std::move(entry));
    }
  }
  return true;
}

// Reads the first block of each of `files` in the folder `path`, kHeadBatch
// at a time. A file is counted when it has bytes: a file that vanished or
// is empty is not; one that has bytes but cannot be read is not either,
// and is said. Returns false when the process ran out of descriptors.
bool ReadFirstBlocks(FolderReader* reader, const std::string& path,
                     const SearchSettings& settings,
                     std::vector<FolderEntry>* files, FolderScan* scan) {
  std::vector<FolderEntry> batch;
  std::vector<FileHead> heads;
  for (size_t from = 0; from < files->size(); from += kHeadBatch) {
    const size_t n = std::min(kHeadBatch, files->size() - from);
    batch.assign(std::make_move_iterator(files->begin() + from),
                 std::make_move_iterator(files->begin() + from + n));
    reader->ReadHeads(path, batch, &heads);
    for (size_t i = 0; i < n; ++i) {
      const FileHead& head = heads[i];
      switch (head.state) {
        case FileHead::State::kGone:
        case FileHead::State::kEmpty:
          continue;
        case FileHead::State::kRetry:
          scan->retry_reason = head.error;
          return false;
        case FileHead::State::kNoMemory:
          throw std::bad_alloc();
        case FileHead::State::kUnreadable:
          scan->not_read.push_back({path + batch[i].name, head.error});
          continue;
        case FileHead::State::kRead:
          break;
      }
      FoundFile found;
      found.name = std::move(batch[i].name);
      found.id = head.id;
      AddressReader address(settings.ascii, settings.shell_links);
      const bool more = address.Feed(head.bytes.data(), head.bytes.size());
      // An address that needs bytes past the first block is read by the
      // page, which reads the file again.
      found.address_known = !more || head.whole;
      if (found.address_known) found.address = address.Finish(true);
      scan->files.push_back(std::move(found));
    }
  }
  return true;
}

}  // namespace

bool Busqueda(FolderReader* reader, const SearchTask& task,
              const SearchSettings& settings, FolderScan* scan) {
  std::string path = task.path;
  if (path.empty() || path.back() != settings.separator)
    path += settings.separator;
  // One search lists the folder, every entry of it; then its entries are
  // sorted into subfolders and files, and the files' first blocks read.
  std::vector<FolderEntry> entries, files;
  switch (ListEntries(reader, path, &entries, scan)) {
    case Listing::kRetry:
      return false;
    case Listing::kNothing:
      return true;
    case Listing::kListed:
      break;
  }
  return SortEntries(reader, path, task.id, settings, &entries, &files,
                     scan) &&
         ReadFirstBlocks(reader, path, settings, &files, scan);
}
