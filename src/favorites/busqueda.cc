// The folder walk: every folder below the Favorites folder, every entry
// judged, each accepted file counted and put into the link list with what
// its first block told of its address.
//
// Folders are walked by a few threads at once, each with its own reader.
// The count is the same however the threads ran, and so is the list once
// sorted: the platform's order tells every two paths apart.

#include "favorites/busqueda.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "favorites/link_list.h"
#include "shortcut/shortcut.h"
#include "text/text.h"

std::string sacoChar(const std::string& strOrigen) {
  return strOrigen.substr(0, strOrigen.find('\0'));
}


bool NombreExcluido(const std::string& strArchivo) {
  return text::EndsWithFolded(strArchivo, "index.dat") ||
         text::EndsWithFolded(strArchivo, "desktop.ini") ||
         strArchivo.find('.') == std::string::npos;
}

namespace {

// A folder's path as the user knows it: without the separator the walk
// ends it with, a root excepted.
std::string Shown(const std::string& folder) {
  return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

}  // namespace

bool Busqueda(FolderReader* reader, std::string path,
              const std::string& strBuscando, char separator, bool ascii,
              std::vector<FolderId>* walk_path, FolderScan* scan,
              std::optional<FolderId> id) {
  if (path.empty() || path.back() != separator) path += separator;

  // A folder already on the walk's own path (reached again through a link)
  // is not entered a second time. A folder whose identity cannot be had is
  // entered.
  if (!id) {
    FolderId asked;
    if (reader->GetFolderId(path, &asked)) id = asked;
  }
  if (id) {
    if (std::find(walk_path->begin(), walk_path->end(), *id) !=
        walk_path->end())
      return true;
    walk_path->push_back(*id);
  }
  // Out of descriptors: the folder is to be walked again, as if never
  // begun. Its reason is kept last, for a walk that gives up.
  auto again = [&](const std::string& what, const std::string& reason) {
    if (id) walk_path->pop_back();
    scan->not_read.push_back({what, reason});
    return false;
  };

  // One search lists the folder: "*.*" matches every entry, as "*" does.
  std::vector<FolderEntry> entries;
  ReadError error;
  if (!reader->FindEntries(path + strBuscando, &entries, &error)) {
    if (error.kind == ReadError::Kind::kRetry)
      return again(Shown(path), error.reason);
    // A folder that is there but cannot be listed is said; one that is not
    // there (or is no folder) has nothing to say.
    if (error.kind == ReadError::Kind::kFailed)
      scan->not_read.push_back({Shown(path), error.reason});
    return true;
  }

  scan->listed = true;

  // Each entry is a subfolder or, when its name passes, a file whose first
  // block is read below with the others. Whether it is a folder comes from
  // the search where it tells, else it is asked (a link is followed; a
  // failed query counts as a folder).
  std::string strArchivo;  // one buffer for every entry's path
  std::vector<FolderEntry> candidates;
  for (FolderEntry& entry : entries) {
    entry.name = sacoChar(entry.name);
    if (entry.name == "." || entry.name == "..") continue;
    strArchivo.assign(path).append(entry.name);
    const bool folder = entry.kind == EntryKind::kAsk
                            ? IsFolder(reader->FileAttributes(strArchivo))
                            : entry.kind == EntryKind::kFolder;
    if (folder) {
      // A plain folder the listing gave an index for lies on this folder's
      // volume: its identity needs no query of its own. A link is asked.
      Subfolder sub{std::move(entry.name), std::nullopt};
      if (id && entry.kind == EntryKind::kFolder && entry.index != 0)
        sub.id = FolderId{id->volume, entry.index};
      scan->subfolders.push_back(std::move(sub));
    } else if (!NombreExcluido(strArchivo)) {
      candidates.push_back(std::move(entry));
    }
  }
  // A file is counted when it has bytes: a file that vanished or is empty
  // is not; one that has bytes but cannot be read is not either, and is
  // said.
  std::vector<FolderEntry> batch;
  std::vector<FileHead> heads;
  for (size_t from = 0; from < candidates.size(); from += kHeadBatch) {
    const size_t n = std::min(kHeadBatch, candidates.size() - from);
    batch.assign(std::make_move_iterator(candidates.begin() + from),
                 std::make_move_iterator(candidates.begin() + from + n));
    reader->ReadHeads(path, batch, &heads);
    for (size_t i = 0; i < n; ++i) {
      const FileHead& head = heads[i];
      switch (head.state) {
        case FileHead::State::kGone:
        case FileHead::State::kEmpty:
          continue;
        case FileHead::State::kRetry:
          return again(path + batch[i].name, head.error);
        case FileHead::State::kUnreadable:
          scan->not_read.push_back({path + batch[i].name, head.error});
          continue;
        case FileHead::State::kRead:
          break;
      }
      FoundFile found;
      found.name = std::move(batch[i].name);
      AddressReader address(ascii);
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

namespace {

// A folder waiting to be walked, with the folders above it on the walk's
// path.
struct Pending {
  std::string path;
  std::vector<FolderId> walk_path;
  std::optional<FolderId> id;  // its identity, when its parent's listing
                               // told it
  int retries = 0;  // times it was given back for want of descriptors
};

// How often a folder is walked again for want of descriptors when it is
// the only one being walked, each time after a longer pause, before it is
// said to be unreadable.
constexpr int kAloneRetries = 6;
// How many such pauses the whole walk takes, at most.
constexpr int kPauses = 12;

}  // namespace

void WalkTree(FileSystem* files, const std::string& strRaiz,
              LinkList* List1, int64_t* lngCantLinks,
              std::vector<NotRead>* not_read,
              std::vector<std::string>* folders) {
  const char sep = files->Separator();
  const bool ascii = files->AsciiAddresses();
  const std::string strBuscando = "*.*";

  std::mutex mutex;
  std::condition_variable changed;
  // Every folder's path ends with the separator, the root's too. Every
  // path starts with the root: the list keeps it once.
  const std::string root =
      strRaiz.empty() || strRaiz.back() != sep ? strRaiz + sep : strRaiz;
  std::vector<Pending> to_walk(1);
  to_walk[0].path = root;
  List1->set_root(root);
  int walking = 0;
  // How many folders may be walked at once: fewer each time the process
  // runs out of descriptors.
  int allowed = 0;
  int pauses = 0;  // taken by a folder walked alone for want of descriptors
  std::exception_ptr failure;  // what ended a walking thread

  // Each walking thread takes a folder, walks it with its own reader, then
  // adds its files to the list and its subfolders to the folders to walk.
  auto walk = [&](FolderReader* reader) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] {
        return failure || (to_walk.empty() ? walking == 0 : walking < allowed);
      });
      if (failure || to_walk.empty()) return;  // nothing left, nobody to add
      Pending folder = std::move(to_walk.back());
      to_walk.pop_back();
      ++walking;
      // Alone and still short of descriptors: give the system a moment (a
      // few times in the whole walk).
      const bool pause = folder.retries > 0 && walking == 1 && pauses < kPauses;
      if (pause) ++pauses;
      lock.unlock();
      if (pause)
        std::this_thread::sleep_for(
            std::chrono::milliseconds(1 << (2 * std::min(folder.retries, 5))));
      FolderScan scan;
      const bool whole =
          Busqueda(reader, folder.path, strBuscando, sep, ascii,
                   &folder.walk_path, &scan, folder.id);
      if (!whole) reader->ReleaseHeld();
      const std::string& path = folder.path;
      lock.lock();
      --walking;
      if (!whole && (walking > 0 || folder.retries < kAloneRetries)) {
        // Walked again, with fewer folders at once.
        allowed = std::max(1, std::min(allowed - 1, walking));
        if (walking == 0) ++folder.retries;
        to_walk.push_back(std::move(folder));
        changed.notify_all();
        continue;
      }
      if (!whole) {
        // Even alone it cannot have what it needs: the folder is not read.
        not_read->push_back(std::move(scan.not_read.back()));
      } else {
        for (const FoundFile& found : scan.files) {
          ++*lngCantLinks;
          List1->push_back(path, found.name, found.address,
                           found.address_known);
        }
        for (NotRead& item : scan.not_read)
          not_read->push_back(std::move(item));
        if (folders && scan.listed && path != root)
          folders->push_back(path.substr(0, path.size() - 1));
        // Taken from the back: the first subfolder is walked next.
        for (auto sub = scan.subfolders.rbegin();
             sub != scan.subfolders.rend(); ++sub)
          to_walk.push_back(Pending{path + sub->name + sep, folder.walk_path,
                                    sub->id});
      }
      changed.notify_all();
    }
  };
  // A thread that fails (out of memory) stops the others; the failure is
  // given to the caller once all have ended.
  auto walker = [&](FolderReader* reader) {
    try {
      walk(reader);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      if (!failure) failure = std::current_exception();
      changed.notify_all();
    }
  };

  const int threads = std::max(1, files->WalkThreads());
  std::vector<std::unique_ptr<FolderReader>> readers;
  for (int i = 0; i < threads; ++i)
    readers.push_back(files->NewFolderReader());
  std::vector<std::thread> helpers;
  allowed = 1;
  for (int i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(walker, readers[i].get());
    } catch (const std::system_error&) {
      break;  // the system will make no more threads: walk on fewer
    }
    std::lock_guard<std::mutex> lock(mutex);
    ++allowed;
  }
  walker(readers[0].get());
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);

  // The platform's order is a total one, so the order in which the threads
  // added the files cannot show: the list is the one-thread walk's.
  SortLinkList(List1, *files);
  SortNotRead(not_read);
}

void SortNotRead(std::vector<NotRead>* not_read) {
  std::sort(not_read->begin(), not_read->end(),
            [](const NotRead& a, const NotRead& b) {
              return FoldedLess(a.path, b.path);
            });
}

void SortLinkList(LinkList* links, const FileSystem& files) {
  std::string key;
  if (links->empty() || !files.SortKey((*links)[0], &key)) {
    links->Sort(FoldedLess);
    return;
  }
  links->SortByKey(
      [&files](std::string_view path) {
        std::string key;
        files.SortKey(path, &key);
        return key;
      },
      [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
      });
}
