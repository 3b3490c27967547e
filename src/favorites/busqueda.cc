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
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <queue>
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

bool Busqueda(FolderReader* reader, const SearchTask& task,
              const SearchSettings& settings, FolderScan* scan) {
  std::string path = task.path;
  if (path.empty() || path.back() != settings.separator)
    path += settings.separator;
  const std::optional<FolderId>& id = task.id;

  // One search lists the folder, every entry of it.
  std::vector<FolderEntry> entries;
  ReadError error;
  if (!reader->FindEntries(path, &entries, &error)) {
    switch (error.kind) {
      case ReadError::Kind::kRetry:
        // Out of descriptors: walked again, as if never begun.
        scan->retry_reason = error.reason;
        return false;
      case ReadError::Kind::kNoMemory:
        throw std::bad_alloc();
      case ReadError::Kind::kFailed:
        // A folder that is there but cannot be listed is said; one that is
        // not there (or is no folder) has nothing to say.
        scan->not_read.push_back(
            {Shown(path), error.reason + kNothingBelow, true});
        break;
      case ReadError::Kind::kNone:
        break;
    }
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
    // A link out of the tree is not followed unless asked: said, where it
    // would have been walked or read.
    if (entry.kind == EntryKind::kAsk && !settings.follow_links) {
      const LinkPlace place = reader->PlaceOfLink(strArchivo, settings.tree);
      if (place == LinkPlace::kRetry) {
        // Out of descriptors: walked again, as if never begun.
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

namespace {

constexpr size_t kNoNode = ~size_t{0};

// A folder waiting to be walked.
struct Pending {
  std::string path;            // ends with the separator
  std::string name;            // its name in the folder it was found in
  size_t parent = kNoNode;     // the node of that folder; none: the root
  std::optional<FolderId> id;  // its identity, once known
  size_t node = kNoNode;       // its node, once entered
  int retries = 0;  // times it was given back for want of descriptors
};

// The folders met, as a graph: each folder a node, walked once under the
// path by which the walk first reached it; each way into a folder an edge.
// A folder with two ways in (two links, or a link and its own place) is
// given, after the walk, the path that comes first in the page's order,
// so that which thread came first never shows. Kept small: a few words a
// folder, as it lives beside the whole link list.
class FolderGraph {
 public:
  /// Gives `folder` its node, a child of its parent's. Returns false when
  /// its identity is a folder's that has one already: only the way in is
  /// kept.
  bool Enter(Pending* folder) {
    const size_t node = nodes_.size();
    if (folder->id) {
      const size_t known = Find(*folder->id);
      if (known != kNoNode) {
        AddEdge(folder->parent, known, folder->name);
        return false;
      }
    }
    // A folder without an identity is never claimed: no other way leads
    // to it as far as the walk can tell.
    nodes_.push_back({folder->id.value_or(FolderId{}),
                      static_cast<uint32_t>(edges_.size())});
    AddEdge(folder->parent, node, folder->name);
    if (folder->id) Claim(node);
    folder->node = node;
    return true;
  }

  /// True when the folder `id` was walked.
  bool Walked(const FolderId& id) const { return Find(id) != kNoNode; }

  /// For each folder reached by more than one way, the path it was walked
  /// under and the one that comes first by `less` (both ending with `sep`;
  /// the root's is `root`), where they differ. Empty where every folder
  /// has one way in.
  template <typename Less>
  std::map<std::string, std::string> Moved(const std::string& root, char sep,
                                           Less less) const {
    std::map<std::string, std::string> moved;
    const size_t nodes = nodes_.size();
    if (nodes == 0 || edges_.size() == nodes) return moved;
    // The path each was walked under: its parent's (entered before it) and
    // its name.
    std::vector<std::string> walked(nodes);
    walked[0] = root;
    for (size_t k = 1; k < nodes; ++k) {
      const Edge& by = edges_[nodes_[k].entered_by];
      walked[k] = walked[by.parent];
      walked[k].append(Name(by)).push_back(sep);
    }
    std::vector<std::vector<size_t>> out(nodes);
    for (size_t e = 0; e < edges_.size(); ++e)
      if (edges_[e].parent != kNoEdgeNode) out[edges_[e].parent].push_back(e);
    // The least path first: a path comes after every path it extends, so
    // the first time a folder comes out it comes with its first path.
    struct Way {
      std::string path;
      size_t node;
    };
    auto later = [&less](const Way& a, const Way& b) {
      return less(b.path, a.path);
    };
    std::priority_queue<Way, std::vector<Way>, decltype(later)> ways(later);
    ways.push({root, 0});
    std::vector<bool> done(nodes);
    while (!ways.empty()) {
      const Way way = ways.top();
      ways.pop();
      if (done[way.node]) continue;
      done[way.node] = true;
      if (way.path != walked[way.node]) moved[walked[way.node]] = way.path;
      for (size_t e : out[way.node])
        if (!done[edges_[e].child]) {
          std::string path = way.path;
          path.append(Name(edges_[e])).push_back(sep);
          ways.push({std::move(path), edges_[e].child});
        }
    }
    return moved;
  }

 private:
  static constexpr uint32_t kNoEdgeNode = ~uint32_t{0};
  struct Node {
    FolderId id;          // as claimed, when it had one
    uint32_t entered_by;  // the edge it was walked by
  };
  struct Edge {
    uint32_t parent, child;  // the root's own edge has no parent
    uint32_t name_at, name_size;  // in names_
  };

  void AddEdge(size_t parent, size_t child, const std::string& name) {
    edges_.push_back({parent == kNoNode ? kNoEdgeNode
                                        : static_cast<uint32_t>(parent),
                      static_cast<uint32_t>(child),
                      static_cast<uint32_t>(names_.size()),
                      static_cast<uint32_t>(name.size())});
    names_ += name;
  }
  std::string_view Name(const Edge& e) const {
    return std::string_view(names_).substr(e.name_at, e.name_size);
  }

  // The identities walked, in an open-addressed table of node + 1 (0:
  // empty), at most half full.
  static size_t Hash(const FolderId& id) {
    return static_cast<size_t>((id.index * 0x9E3779B97F4A7C15ull) ^ id.volume);
  }
  size_t Find(const FolderId& id) const {
    if (table_.empty()) return kNoNode;
    const size_t mask = table_.size() - 1;
    for (size_t at = Hash(id) & mask;; at = (at + 1) & mask) {
      if (table_[at] == 0) return kNoNode;
      if (nodes_[table_[at] - 1].id == id) return table_[at] - 1;
    }
  }
  void Claim(size_t node) {
    if (2 * (claimed_ + 1) > table_.size()) {
      std::vector<uint32_t> old(std::max<size_t>(64, 2 * table_.size()), 0);
      old.swap(table_);
      claimed_ = 0;
      for (uint32_t n : old)
        if (n != 0) Claim(n - 1);
    }
    const size_t mask = table_.size() - 1;
    size_t at = Hash(nodes_[node].id) & mask;
    while (table_[at] != 0) at = (at + 1) & mask;
    table_[at] = static_cast<uint32_t>(node + 1);
    ++claimed_;
  }

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  std::string names_;  // every edge's name, one after another
  std::vector<uint32_t> table_;
  size_t claimed_ = 0;
};

// Puts each path of the walk's results under its folder's first path.
class Relabel {
 public:
  Relabel(const std::map<std::string, std::string>& moved, char sep)
      : moved_(moved), sep_(sep) {}
  /// True when `path` (without its separator) is a moved folder's.
  bool IsFolder(const std::string& path) const {
    return moved_.count(path + sep_) != 0;
  }
  /// `path` (a folder's without its separator, or a file's) moved.
  std::string operator()(const std::string& path) const {
    auto as_folder = moved_.find(path + sep_);
    if (as_folder != moved_.end())
      return as_folder->second.substr(0, as_folder->second.size() - 1);
    const size_t cut = path.rfind(sep_) + 1;
    auto folder = moved_.find(path.substr(0, cut));
    return folder == moved_.end() ? path : folder->second + path.substr(cut);
  }

 private:
  const std::map<std::string, std::string>& moved_;
  char sep_;
};

// Puts the walk's results under each folder's first path (`moved`: the
// path walked under, the first path). The name filter looks at the whole
// path ("no dot at all"): a file it now keeps out is dropped, and a moved
// folder whose new path lets in files the old one kept out is read again
// for them with `reader`.
void MoveToFirstPaths(const std::map<std::string, std::string>& moved,
                      FolderReader* reader, const std::string& root,
                      const SearchSettings& settings, LinkList* links,
                      std::vector<NotRead>* not_read,
                      std::vector<std::string>* folders) {
  const char sep = settings.separator;
  const Relabel relabel(moved, sep);
  LinkList relabeled;
  relabeled.set_root(root);
  for (size_t i = 0; i < links->size(); ++i) {
    const std::string path = relabel(links->path(i));
    if (!NombreExcluido(path))
      relabeled.push_back(path, links->address(i), links->address_known(i));
  }
  std::vector<NotRead> kept;
  for (NotRead& item : *not_read) {
    // A folder is said wherever it lies, and so is a link not followed; a
    // file only where it is listed.
    const bool folder = relabel.IsFolder(item.path);
    std::string path = relabel(item.path);
    const bool moved_file = !folder && path != item.path;
    item.path = std::move(path);
    if (!moved_file || item.reason == kLinkOutside ||
        !NombreExcluido(item.path))
      kept.push_back(std::move(item));
  }
  auto dotted = [](const std::string& path) {
    return path.find('.') != std::string::npos;
  };
  for (const auto& [was, now] : moved) {
    if (dotted(was) || !dotted(now)) continue;
    FolderScan scan;
    if (!Busqueda(reader, {now, std::nullopt}, settings, &scan)) {
      kept.push_back({Shown(now), scan.retry_reason + kNothingBelow, true});
      continue;
    }
    for (const FoundFile& found : scan.files)
      if (!dotted(found.name))
        relabeled.push_back(now, found.name, found.address,
                            found.address_known);
    for (NotRead& item : scan.not_read)
      if (item.path == Shown(now) ||
          !dotted(item.path.substr(item.path.rfind(sep) + 1)))
        kept.push_back(std::move(item));
  }
  *links = std::move(relabeled);
  not_read->swap(kept);
  if (folders)
    for (std::string& folder : *folders) folder = relabel(folder);
}

// How often a folder is walked again for want of descriptors when it is
// the only one being walked, each time after a longer pause, before it is
// said to be unreadable.
constexpr int kAloneRetries = 6;
// How many such pauses the whole walk takes, at most.
constexpr int kPauses = 12;
// How often a waiting calling thread wakes to tell how far the walk is.
constexpr std::chrono::milliseconds kIdleEvery(50);

// The folders waiting to be walked, shared by the walking threads: a thread
// takes one, and either finishes it (with the subfolders it found) or gives
// it back for want of descriptors; then fewer are walked at once, and a
// folder that finds none even alone waits a little longer each time.
class WalkQueue {
 public:
  explicit WalkQueue(Pending root) { to_walk_.push_back(std::move(root)); }

  /// One more thread walks: one more folder may be walked at once.
  void AddThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++allowed_;
  }

  /// Waits for a folder to walk, into `folder`, calling `idle` (when
  /// given) every kIdleEvery while it waits. Returns false when the walk is
  /// over: nothing is left and nobody is walking, a thread failed, or the
  /// walk was stopped.
  bool Take(Pending* folder, const std::function<void()>& idle = {}) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto ready = [this] {
      return failure_ || stopped_ ||
             (to_walk_.empty() ? walking_ == 0 : walking_ < allowed_);
    };
    while (!ready()) {
      if (!idle) {
        changed_.wait(lock, ready);
        break;
      }
      if (changed_.wait_for(lock, kIdleEvery, ready)) break;
      lock.unlock();
      idle();
      lock.lock();
    }
    if (failure_ || stopped_ || to_walk_.empty()) return false;
    *folder = std::move(to_walk_.back());
    to_walk_.pop_back();
    ++walking_;
    // Alone and still short of descriptors: give the system a moment (a
    // few times in the whole walk).
    const bool pause = folder->retries > 0 && walking_ == 1 && pauses_ < kPauses;
    if (pause) ++pauses_;
    lock.unlock();
    if (pause)
      std::this_thread::sleep_for(
          std::chrono::milliseconds(1 << (2 * std::min(folder->retries, 5))));
    return true;
  }

  /// Gives back a folder that found no descriptor, to be walked again with
  /// fewer at once. Returns false, keeping it, when even alone it has had
  /// its tries: it is then to be given up, and finished.
  bool GiveBack(Pending* folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int others = walking_ - 1;
    if (others == 0 && folder->retries >= kAloneRetries) return false;
    --walking_;
    allowed_ = std::max(1, std::min(allowed_ - 1, walking_));
    if (walking_ == 0) ++folder->retries;
    to_walk_.push_back(std::move(*folder));
    changed_.notify_all();
    return true;
  }

  /// Finishes a folder taken, with the folders found in it (walked in
  /// their order: the first next).
  void Finish(std::vector<Pending> found) {
    std::lock_guard<std::mutex> lock(mutex_);
    --walking_;
    for (auto sub = found.rbegin(); sub != found.rend(); ++sub)
      to_walk_.push_back(std::move(*sub));
    // The thread that finishes takes the next folder itself: the others are
    // woken for more than one, or for the walk's end.
    if (to_walk_.empty() ? walking_ == 0 : found.size() > 1)
      changed_.notify_all();
  }

  /// Stops the walk for every thread; `failure` is the first kept.
  void Fail(std::exception_ptr failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = failure;
    changed_.notify_all();
  }
  /// What stopped the walk, if anything did.
  std::exception_ptr failure() const { return failure_; }

  /// Stops the walk for every thread: no folder is taken any more.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }
  bool stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Pending> to_walk_;
  int walking_ = 0;
  int allowed_ = 0;  // how many may be walked at once
  int pauses_ = 0;   // taken by a folder walked alone
  bool stopped_ = false;
  std::exception_ptr failure_;
};

// What the walk found, collected from every thread: the list, what was
// not read, the tree's folders, and the folders' graph.
class WalkResults {
 public:
  WalkResults(const std::string& root, char sep, LinkList* links,
              std::vector<NotRead>* not_read,
              std::vector<std::string>* folders)
      : root_(root), sep_(sep), links_(links), not_read_(not_read),
        folders_(folders) {}

  /// Takes the walk of `folder` (its node given here): its files, what it
  /// could not read, and the subfolders to walk next. A folder met before
  /// by another way (two threads may list it at once) adds only that way
  /// in, and nothing to walk.
  std::vector<Pending> Merge(Pending* folder, FolderScan* scan) {
    std::vector<Pending> next;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!graph_.Enter(folder)) return next;
    const std::string& path = folder->path;
    for (const FoundFile& found : scan->files)
      links_->push_back(path, found.name, found.address, found.address_known);
    for (NotRead& item : scan->not_read) not_read_->push_back(std::move(item));
    if (folders_ && scan->listed && path != root_)
      folders_->push_back(Shown(path));
    next.reserve(scan->subfolders.size());
    for (Subfolder& sub : scan->subfolders)
      next.push_back(Pending{path + sub.name + sep_, sub.name, folder->node,
                             sub.id});
    return next;
  }

  /// Gives up `folder`, which could not have what it needs even alone:
  /// named whole, as nothing below it is read.
  void GiveUp(Pending* folder, const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (graph_.Enter(folder))
      not_read_->push_back({Shown(folder->path), reason + kNothingBelow, true});
  }

  const FolderGraph& graph() const { return graph_; }

  /// How many files the walk has listed so far.
  int64_t found() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int64_t>(links_->size());
  }

 private:
  std::mutex mutex_;
  FolderGraph graph_;
  const std::string& root_;
  char sep_;
  LinkList* links_;
  std::vector<NotRead>* not_read_;
  std::vector<std::string>* folders_;
};

}  // namespace

bool WalkTree(FileSystem* files, const std::string& strRaiz,
              LinkList* List1, int64_t* lngCantLinks,
              std::vector<NotRead>* not_read, const WalkOptions& options) {
  std::vector<std::string>* const folders = options.folders;
  const char sep = files->Separator();
  // Every folder's path ends with the separator, the root's too. Every
  // path starts with the root: the list keeps it once.
  const std::string root =
      strRaiz.empty() || strRaiz.back() != sep ? strRaiz + sep : strRaiz;
  const SearchSettings settings{sep, options.ascii_addresses,
                                options.shell_links, root,
                                options.follow_links};
  List1->set_root(root);
  Pending start;
  start.path = root;
  WalkQueue queue(std::move(start));
  WalkResults results(root, sep, List1, not_read, folders);

  // Each walking thread takes a folder, learns its identity, walks it with
  // its own reader, and hands what it found to the results and the
  // folders found to the queue. A thread that fails (out of memory) stops
  // the others; the failure is given to the caller once all have ended.
  // The calling thread tells how far the walk is, a few times a second,
  // and stops it when asked to.
  auto last_told = std::chrono::steady_clock::now();
  const std::function<void()> tell = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_told < options.progress_every) return;
    last_told = now;
    if (!options.progress(results.found())) queue.Stop();
  };
  auto walker = [&](FolderReader* reader, bool calling) {
    const std::function<void()> idle =
        calling && options.progress ? tell : std::function<void()>();
    try {
      Pending folder;
      while (queue.Take(&folder, idle)) {
        if (idle) idle();
        // A folder whose identity cannot be had is entered.
        if (!folder.id) {
          FolderId asked;
          if (reader->GetFolderId(folder.path, &asked)) folder.id = asked;
        }
        FolderScan scan;
        if (Busqueda(reader, {folder.path, folder.id}, settings, &scan)) {
          queue.Finish(results.Merge(&folder, &scan));
          continue;
        }
        reader->ReleaseHeld();
        if (queue.GiveBack(&folder)) continue;
        results.GiveUp(&folder, scan.retry_reason);
        queue.Finish({});
      }
    } catch (...) {
      queue.Fail(std::current_exception());
    }
  };

  // Told once before anything is walked: a walk may be stopped before it
  // begins, whatever the threads do.
  if (options.progress && !options.progress(0)) return false;
  const int threads = std::max(1, files->WalkThreads());
  std::vector<std::unique_ptr<FolderReader>> readers;
  for (int i = 0; i < threads; ++i)
    readers.push_back(files->NewFolderReader());
  std::vector<std::thread> helpers;
  queue.AddThread();
  for (int i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(walker, readers[i].get(), false);
    } catch (const std::system_error&) {
      break;  // the system will make no more threads: walk on fewer
    }
    queue.AddThread();
  }
  walker(readers[0].get(), true);
  for (std::thread& t : helpers) t.join();
  if (queue.failure()) std::rethrow_exception(queue.failure());
  if (queue.stopped()) return false;

  // A folder with several ways in takes the first of them in the page's
  // order, whatever way a thread walked it by.
  const std::map<std::string, std::string> moved =
      results.graph().Moved(root, sep, PageOrder(*files));
  if (!moved.empty())
    MoveToFirstPaths(moved, readers[0].get(), root, settings, List1, not_read,
                     folders);
  *lngCantLinks = static_cast<int64_t>(List1->size());
  if (options.watched && options.watched_walked)
    *options.watched_walked = results.graph().Walked(*options.watched);

  // The platform's order is a total one, so the order in which the threads
  // added the files cannot show: the list is the one-thread walk's.
  SortLinkList(List1, *files);
  SortNotRead(not_read);
  return true;
}

std::function<bool(std::string_view, std::string_view)> PageOrder(
    const FileSystem& files) {
  return [&files](std::string_view a, std::string_view b) {
    std::string ka, kb;
    if (!files.SortKey(a, &ka) || !files.SortKey(b, &kb))
      return FoldedLess(a, b);
    return ka != kb ? ka < kb : a < b;
  };
}

void SortNotRead(std::vector<NotRead>* not_read) {
  std::sort(not_read->begin(), not_read->end(),
            [](const NotRead& a, const NotRead& b) {
              return FoldedLess(a.path, b.path);
            });
}

void SortLinkList(LinkList* links, const FileSystem& files) {
  std::string key;
  if (links->empty() || !files.SortKey(links->path(0), &key)) {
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
