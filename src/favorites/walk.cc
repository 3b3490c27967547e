// The walk of a whole tree. Folders are walked by a few threads at once,
// each with its own reader: a thread takes a folder from the queue, scans
// it (Busqueda), and hands what it found to the results, which keep the
// folders' graph. The count is the same however the threads ran, and so is
// the list once sorted: the platform's order tells every two paths apart.

#include "favorites/walk.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "favorites/busqueda.h"
#include "favorites/folder_graph.h"
#include "favorites/page_order.h"
#include "favorites/walk_queue.h"

namespace {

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
      links_->push_back(path, found.name, found.address, found.address_known,
                        found.id);
    for (NotRead& item : scan->not_read) not_read_->push_back(std::move(item));
    if (folders_ && scan->listed && path != root_)
      folders_->push_back(WithoutSeparator(path));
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
      not_read_->push_back(
          {WithoutSeparator(folder->path), reason + kNothingBelow, true});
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

// One walking thread: takes a folder, learns its identity, walks it with
// its own `reader`, and hands what it found to the results and the folders
// found to the queue; a folder it ran out of descriptors for goes back to
// the queue, or is given up when no thread can take it. A failure (out of
// memory) stops the others, and is given to the caller once all have
// ended. `idle`, when given, is called while it waits and after each take.
void WalkFolders(FolderReader* reader, const SearchSettings& settings,
                 WalkQueue* queue, WalkResults* results,
                 const std::function<void()>& idle) {
  try {
    Pending folder;
    while (queue->Take(&folder, idle)) {
      if (idle) idle();
      // A folder whose identity cannot be had is entered.
      if (!folder.id) {
        FolderId asked;
        if (reader->GetFolderId(folder.path, &asked)) folder.id = asked;
      }
      FolderScan scan;
      if (Busqueda(reader, {folder.path, folder.id}, settings, &scan)) {
        queue->Finish(results->Merge(&folder, &scan));
        continue;
      }
      reader->ReleaseHeld();
      if (queue->GiveBack(&folder)) continue;
      results->GiveUp(&folder, scan.retry_reason);
      queue->Finish({});
    }
  } catch (...) {
    queue->Fail(std::current_exception());
  }
}

}  // namespace

WalkResult WalkTree(FileSystem* files, const std::string& tree,
                    const WalkOptions& options) {
  WalkResult result;
  LinkList* const links = &result.links;
  std::vector<NotRead>* const not_read = &result.not_read;
  std::vector<std::string>* const folders =
      options.list_folders ? &result.folders : nullptr;
  const char sep = files->Separator();
  // Every folder's path ends with the separator, the root's too. Every
  // path starts with the root: the list keeps it once.
  const std::string root =
      tree.empty() || tree.back() != sep ? tree + sep : tree;
  const SearchSettings settings{sep, options.ascii_addresses,
                                options.shell_links, root,
                                options.follow_links};
  links->set_root(root);
  files->ReadingTree(root, options.follow_links);
  Pending start;
  start.path = root;
  WalkQueue queue(std::move(start));
  WalkResults results(root, sep, links, not_read, folders);

  // The walking threads (WalkFolders); the calling thread, one of them,
  // tells how far the walk is, a few times a second, and stops it when
  // asked to.
  auto last_told = std::chrono::steady_clock::now();
  const std::function<void()> tell = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_told < options.progress_every) return;
    last_told = now;
    if (!options.progress(results.found())) queue.Stop();
  };
  const std::function<void()> none;

  // Told once before anything is walked: a walk may be stopped before it
  // begins, whatever the threads do.
  if (options.progress && !options.progress(0)) {
    result.stopped = true;
    return result;
  }
  const int threads = std::max(1, files->WalkThreads());
  std::vector<std::unique_ptr<FolderReader>> readers;
  for (int i = 0; i < threads; ++i)
    readers.push_back(files->NewFolderReader());
  std::vector<std::thread> helpers;
  queue.AddThread();
  for (int i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(WalkFolders, readers[i].get(), std::cref(settings),
                           &queue, &results, std::cref(none));
    } catch (const std::system_error&) {
      break;  // the system will make no more threads: walk on fewer
    }
    queue.AddThread();
  }
  WalkFolders(readers[0].get(), settings, &queue, &results,
              options.progress ? tell : none);
  for (std::thread& t : helpers) t.join();
  if (queue.failure()) std::rethrow_exception(queue.failure());
  if (queue.stopped()) {
    result.stopped = true;
    return result;
  }

  // A folder with several ways in takes the first of them in the page's
  // order, whatever way a thread walked it by.
  const std::map<std::string, std::string> moved =
      results.graph().Moved(root, sep, PageOrder(*files));
  if (!moved.empty())
    MoveToFirstPaths(moved, readers[0].get(), root, settings, links, not_read,
                     folders);
  if (options.page_folder)
    result.page_folder_walked = results.graph().Walked(*options.page_folder);

  // The platform's order is a total one, so the order in which the threads
  // added the files cannot show: the list is the one-thread walk's.
  SortLinkList(links, *files);
  SortNotRead(not_read);
  return result;
}
