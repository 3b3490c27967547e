// The folder walk: every folder below the Favorites folder, every entry
// judged, each accepted file counted and put into the link list with what
// its first block told of its address.
//
// Folders are walked by a few threads at once, each with its own reader;
// each folder's findings are kept in a tree of folders and put into the
// list in the one-thread walk's order (depth first, in listing order) once
// the whole tree is walked, so the list, the count and the page are the
// same however the threads ran.

#include "favorites/busqueda.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "page/shortcut.h"
#include "window/form1.h"

std::string sacoChar(const std::string& strOrigen) {
  return strOrigen.substr(0, strOrigen.find('\0'));
}

namespace {

bool EndsWithFolded(const std::string& s, const char* tail, size_t n) {
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

}  // namespace

bool NombreExcluido(const std::string& strArchivo) {
  return EndsWithFolded(strArchivo, "index.dat", 9) ||
         EndsWithFolded(strArchivo, "desktop.ini", 11) ||
         strArchivo.find('.') == std::string::npos;
}

void Busqueda(FolderReader* reader, std::string path,
              const std::string& strBuscando, char separator, bool ascii,
              std::vector<FolderId>* walk_path, FolderScan* scan) {
  if (path.empty() || path.back() != separator) path += separator;

  // A folder already on the walk's own path (reached again through a link)
  // is not entered a second time.
  FolderId id;
  if (reader->GetFolderId(path, &id)) {
    if (std::find(walk_path->begin(), walk_path->end(), id) !=
        walk_path->end())
      return;
    walk_path->push_back(id);
  }

  std::vector<std::string> names;

  // Subfolder pass.
  if (reader->FindEntries(path + "*", &names)) {
    for (const std::string& entry : names) {
      std::string name = sacoChar(entry);
      if (name == "." || name == "..") continue;
      if (reader->FileAttributes(path + name) & kAttributeDirectory)
        scan->subfolders.push_back(name);
    }
  }

  // File pass: the names that pass, then their first blocks all at once.
  std::vector<std::string> candidates;
  names.clear();
  if (reader->FindEntries(path + strBuscando, &names)) {
    for (const std::string& entry : names) {
      std::string name = sacoChar(entry);
      if (name == "." || name == "..") continue;
      const std::string strArchivo = path + name;
      bool blnSaltar;
      if (reader->FileAttributes(strArchivo) & kAttributeDirectory)
        blnSaltar = true;
      else
        blnSaltar = NombreExcluido(strArchivo);
      if (!blnSaltar) candidates.push_back(std::move(name));
    }
  }
  std::vector<FileHead> heads;
  reader->ReadHeads(path, candidates, &heads);

  // A file is counted when it has bytes: a file that vanished or is empty
  // is not; one that has bytes but cannot be read is, with an empty
  // address.
  for (size_t i = 0; i < candidates.size(); ++i) {
    const FileHead& head = heads[i];
    if (head.state == FileHead::State::kGone ||
        head.state == FileHead::State::kEmpty)
      continue;
    FoundFile found;
    found.path = path + candidates[i];
    if (head.state == FileHead::State::kRead) {
      AddressReader address(ascii);
      const bool more = address.Feed(head.bytes.data(), head.bytes.size());
      // The address needs bytes beyond the first block: the page reads the
      // file again.
      found.address_known = !more || head.whole;
      if (found.address_known) found.address = address.Finish(true);
    } else {
      found.address = AddressReader(ascii).Finish(false);
    }
    scan->files.push_back(std::move(found));
  }
}

namespace {

// A folder of the walk: where it is, what the walk found there, and the
// folders found below it, in the order the one-thread walk visits them.
struct Folder {
  std::string path;
  std::vector<FolderId> walk_path;  // folders above it on the walk's path
  FolderScan scan;
  std::vector<size_t> children;
};

}  // namespace

void Form1::subBuscar() {
  const char sep = platform_->Separator();
  const bool ascii = platform_->AsciiAddresses();
  const std::string strBuscando = "*.*";

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Folder> folders(1);  // elements stay put as it grows
  folders[0].path = strRaiz;
  std::vector<size_t> to_walk = {0};
  int walking = 0;

  auto walker = [&](FolderReader* reader) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return !to_walk.empty() || walking == 0; });
      if (to_walk.empty()) return;  // nothing left, nobody to add more
      Folder& folder = folders[to_walk.back()];
      to_walk.pop_back();
      ++walking;
      lock.unlock();
      std::vector<FolderId> walk_path = folder.walk_path;
      Busqueda(reader, folder.path, strBuscando, sep, ascii, &walk_path,
               &folder.scan);
      std::string path = folder.path;
      if (path.empty() || path.back() != sep) path += sep;
      lock.lock();
      for (const std::string& name : folder.scan.subfolders) {
        folder.children.push_back(folders.size());
        folders.emplace_back();
        folders.back().path = path + name + sep;
        folders.back().walk_path = walk_path;
      }
      // Taken from the back: the first subfolder is walked next.
      to_walk.insert(to_walk.end(), folder.children.rbegin(),
                     folder.children.rend());
      std::vector<std::string>().swap(folder.scan.subfolders);
      --walking;
      changed.notify_all();
    }
  };

  const int threads = std::max(1, platform_->WalkThreads());
  std::vector<std::unique_ptr<FolderReader>> readers;
  for (int i = 0; i < threads; ++i)
    readers.push_back(platform_->NewFolderReader());
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i)
    helpers.emplace_back(walker, readers[i].get());
  walker(readers[0].get());
  for (std::thread& t : helpers) t.join();

  // Into the list in the one-thread walk's order: a folder's files, then
  // each of its subfolders in turn.
  std::vector<size_t> stack = {0};
  while (!stack.empty()) {
    Folder& folder = folders[stack.back()];
    stack.pop_back();
    for (FoundFile& found : folder.scan.files) {
      ++lngCantLinks;
      List1.push_back(found.path, found.address, found.address_known);
    }
    std::vector<FoundFile>().swap(folder.scan.files);
    stack.insert(stack.end(), folder.children.rbegin(),
                 folder.children.rend());
  }
  platform_->SortLinkList(&List1);
}
