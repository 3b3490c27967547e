/*
 * Keeps a file system and registries in memory, so that tests can set up folders, files, links and
 * failures and count the calls made. Most queries first follow links with Resolve and then look
 * the real path up in the shared sets and maps. Some failure sets, such as no_attributes and
 * vanishing, are matched against the path as the caller wrote it, others, such as unlistable,
 * against the resolved one. Walking threads go through readers from NewFolderReader, which share
 * one mutex; the fake's own methods take no lock.
 */
#include "platform/fake_platform.h"

#include <algorithm>
#include <new>

#include "text/text.h"

// "/a" gives "/" and "C:\a" gives "C:\", while a root is its own parent. A name without a
// separator has the empty string as its parent.
std::string FakeFileSystem::Parent(const std::string& path) const {
  size_t cut = path.rfind(sep_);
  if (cut == std::string::npos) return std::string();
  std::string parent = path.substr(0, cut);
  // A root keeps its separator: "/" or "C:\".
  if (parent.empty() || parent.back() == ':') parent += sep_;
  return parent;
}

// With a link from "/a" to "/b", "/a/x" becomes "/b/x", but "/ab" stays, because a separator must
// follow the matched part. The result need not exist; callers look it up themselves.
std::string FakeFileSystem::Resolve(std::string path) const {
  if (path.size() > 1 && path.back() == sep_ && path[path.size() - 2] != ':')
    path.pop_back();
  // Replace the longest linked prefix, repeatedly (links may chain).
  for (int hops = 0; hops < 40; ++hops) {
    bool changed = false;
    for (const auto& link : links) {
      const std::string& from = link.first;
      if (path == from || (path.size() > from.size() &&
                           path.compare(0, from.size(), from) == 0 &&
                           path[from.size()] == sep_)) {
        // A root target ("D:\\") brings its own separator.
        const std::string& to = link.second;
        std::string rest = path.substr(from.size());
        // For a link to "D:\", the rest "\x" loses its separator, giving "D:\x" and not "D:\\x",
        // which would match no stored path.
        if (!to.empty() && to.back() == sep_ && !rest.empty()) rest.erase(0, 1);
        path = to + rest;
        changed = true;
        break;
      }
    }
    if (!changed) break;
  }
  return path;
}

// Adds the missing folders above as well and stops at the first one already known, whose own
// parents were added with it.
void FakeFileSystem::AddFolder(const std::string& path) {
  std::string p = path;
  while (!p.empty() && folders.insert(p).second) {
    std::string parent = Parent(p);
    if (parent == p) break;
    p = parent;
  }
}

void FakeFileSystem::AddFile(const std::string& path,
                           const std::string& content) {
  files[path] = content;
  AddFolder(Parent(path));
}

// The target is not created, so a test can make a link that leads nowhere. The link itself is kept
// out of `folders`.
void FakeFileSystem::AddFolderLink(const std::string& path,
                                 const std::string& target) {
  links[path] = target;
  AddFolder(Parent(path));
}

// Lists the direct children of the resolved folder. The entries are emptied even when the call
// fails, and a missing folder and a refused one both return false; Listable tells them apart.
bool FakeFileSystem::FindEntries(const std::string& path,
                               std::vector<FolderEntry>* entries) {
  ++find_calls;
  entries->clear();
  // The folder as asked, without its separator (a root keeps it).
  std::string asked = path;
  if (asked.size() > 1 && asked.back() == sep_ &&
      asked[asked.size() - 2] != ':')
    asked.pop_back();
  const std::string folder = Resolve(asked);
  if (!folders.count(folder) || unlistable.count(folder)) return false;
  entries->push_back({".", EntryKind::kFolder});
  entries->push_back({"..", EntryKind::kFolder});
  // As a real search: links and entries whose query fails are of a kind
  // to be asked.
  auto add_children = [&](const std::string& child, EntryKind kind) {
    // A root is its own parent, so without the first test it would be listed as its own child.
    if (child == folder || Parent(child) != folder) return;
    std::string name = child.substr(child.rfind(sep_) + 1);
    // The child's path as the caller would write it, through any link in `asked`, since
    // no_attributes is matched against such paths; `links` is matched against the real one.
    const std::string path =
        asked + (asked.back() == sep_ ? "" : std::string(1, sep_)) + name;
    if (no_attributes.count(path) || links.count(child)) kind = EntryKind::kAsk;
    FolderId id;
    if (lists_folder_ids && kind == EntryKind::kFolder) IdOf(child, &id);
    if (lists_no_index && kind == EntryKind::kFolder) id.index = ~uint64_t{0};
    entries->push_back(
        {std::move(name), kind, FolderEntry::kUnknownSize, id.index});
  };
  for (const std::string& f : folders) add_children(f, EntryKind::kFolder);
  for (const auto& f : files) add_children(f.first, EntryKind::kFile);
  for (const auto& l : links) add_children(l.first, EntryKind::kAsk);
  // The first two entries, "." and "..", keep their places.
  if (reverse_listings) std::reverse(entries->begin() + 2, entries->end());
  return true;
}

// Gives -1 for no such folder, 0 for one that refuses listing and 1 for one that can be listed.
int FakeFileSystem::Listable(const std::string& path) const {
  const std::string folder = Resolve(path);
  if (!folders.count(folder)) return -1;
  return unlistable.count(folder) ? 0 : 1;
}

uint32_t FakeFileSystem::FileAttributes(const std::string& path) {
  ++attribute_calls;
  if (no_attributes.count(path)) return kInvalidAttributes;
  std::string p = Resolve(path);
  if (folders.count(p)) return kAttributeDirectory;
  if (files.count(p)) return kAttributeNormal;
  return kInvalidAttributes;
}

bool FakeFileSystem::FileLength(const std::string& path, uint64_t* length) {
  ++length_calls;
  auto it = files.find(Resolve(path));
  // A vanishing file is still listed by FindEntries but fails here, as if it had been deleted
  // between the two calls.
  if (it == files.end() || vanishing.count(path)) return false;
  *length = it->second.size();
  return true;
}

bool FakeFileSystem::GetFolderId(const std::string& path, FolderId* id) {
  ++folder_id_calls;
  return IdOf(Resolve(path), id);
}

// Expects a resolved path, so a folder and a link to it get the same id. An id set in folder_ids
// wins; otherwise the first folder in the set gets index 1, the second 2. Adding a folder can
// shift these numbers, so ids are comparable only while the set stays unchanged.
bool FakeFileSystem::IdOf(const std::string& folder, FolderId* id) const {
  auto it = folders.find(folder);
  if (it == folders.end()) return false;
  auto given = folder_ids.find(*it);
  if (given != folder_ids.end()) {
    *id = given->second;
    return true;
  }
  id->volume = 1;
  id->index = static_cast<uint64_t>(std::distance(folders.begin(), it)) + 1;
  return true;
}

bool FakeFileSystem::ReadFile(const std::string& path, const ByteSink& sink,
                            std::string* error, const FolderId* /*expected*/) {
  ++read_calls;
  auto it = files.find(Resolve(path));
  if (it == files.end() || unreadable.count(path)) {
    // An empty reason means the file is gone, a text that it is there but refused.
    // ReadEntryDetails acts on that difference.
    if (error)
      *error = it == files.end() ? std::string() : "Permission denied";
    return false;
  }
  // Hand the content over in small blocks, so that block edges are tested.
  const std::string& c = it->second;
  // Five bytes arrive as blocks of three and two; an empty file never calls the sink. A sink that
  // stops early still makes a successful read.
  for (size_t i = 0; i < c.size(); i += 3)
    if (!sink(c.data() + i, std::min<size_t>(3, c.size() - i))) break;
  return true;
}

bool FakeFileSystem::WriteFileAtomic(const std::string& path,
                                   const TextSource& source,
                                   std::string* error) {
  // Set in advance so that each failing return below carries a reason; only success clears it.
  if (error) *error = "No space left on device";
  if (fail_writes || folders.count(path)) return false;
  std::string text;
  size_t pieces = 0;
  bool ok = source([&](const char* data, size_t size) {
    // With fail_writes_after at 2, two pieces pass and the third fails; a negative value turns
    // this off.
    if (fail_writes_after >= 0 &&
        pieces++ >= static_cast<size_t>(fail_writes_after))
      return false;
    text.append(data, size);
    return true;
  });
  if (!ok) return false;
  // Stored only once the source has finished, so a write that fails midway leaves the earlier
  // content in place.
  files[path] = text;
  if (error) error->clear();
  return true;
}

// Gives one head for each entry of `files_read`, in the same order. `folder` must end with its
// separator, because the names are appended to it directly.
void FakeFileSystem::ReadHeads(const std::string& folder,
                             const std::vector<FolderEntry>& files_read,
                             std::vector<FileHead>* heads) {
  heads->assign(files_read.size(), FileHead());
  if (out_of_memory) {
    for (FileHead& head : *heads) head.state = FileHead::State::kNoMemory;
    return;
  }
  // A count of 2 makes the next two calls ask for a retry and lets the third one read, so that
  // retrying can be tested to its end.
  if (starved_head_reads > 0) {
    --starved_head_reads;
    for (FileHead& head : *heads) {
      head.state = FileHead::State::kRetry;
      head.error = "Too many open files";
    }
    return;
  }
  for (size_t i = 0; i < files_read.size(); ++i) {
    const std::string path = folder + files_read[i].name;
    FileHead& head = (*heads)[i];
    uint64_t length;
    ++head_reads;
    if (!FileLength(path, &length)) continue;  // gone
    if (length == 0) {
      head.state = FileHead::State::kEmpty;
    } else if (unreadable.count(path)) {
      head.state = FileHead::State::kUnreadable;
      head.error = "Permission denied";
    } else {
      // The lookup cannot miss: FileLength has just found the same path.
      const std::string& content = files.find(Resolve(path))->second;
      head.state = FileHead::State::kRead;
      head.bytes = std::string_view(content).substr(0, head_size);
      // A file of exactly head_size bytes does not count as whole, since a read that fills the
      // head does not show whether more follows.
      head.whole = head.bytes.size() < head_size;
    }
  }
}

namespace {

// The fake's disk for one walking thread: the fake's own calls, one thread
// at a time.
class FakeFolderReader : public FolderReader {
 public:
  // Both pointers are borrowed, so the fake must outlive its readers.
  FakeFolderReader(FakeFileSystem* fake, std::mutex* mutex)
      : fake_(fake), mutex_(mutex) {}
  bool FindEntries(const std::string& folder,
                   std::vector<FolderEntry>* entries,
                   ReadError* error) override {
    std::lock_guard<std::mutex> lock(*mutex_);
    *error = ReadError();
    if (fake_->starved_listings > 0) {
      --fake_->starved_listings;
      entries->clear();
      error->kind = ReadError::Kind::kRetry;
      error->reason = "Too many open files";
      return false;
    }
    if (fake_->FindEntries(folder, entries)) return true;
    // Only a folder that exists but refuses listing is a failure with a reason. For a missing one
    // the error stays as it was reset above.
    if (fake_->Listable(folder) == 0) {
      error->kind = ReadError::Kind::kFailed;
      error->reason = "Permission denied";
    }
    return false;
  }
  uint32_t FileAttributes(const std::string& path) override {
    std::lock_guard<std::mutex> lock(*mutex_);
    return fake_->FileAttributes(path);
  }
  bool GetFolderId(const std::string& path, FolderId* id) override {
    std::lock_guard<std::mutex> lock(*mutex_);
    return fake_->GetFolderId(path, id);
  }
  void ReadHeads(const std::string& folder,
                 const std::vector<FolderEntry>& files,
                 std::vector<FileHead>* heads) override {
    std::lock_guard<std::mutex> lock(*mutex_);
    fake_->ReadHeads(folder, files, heads);
  }
  LinkPlace PlaceOfLink(const std::string& path,
                        const std::string& tree) override {
    std::lock_guard<std::mutex> lock(*mutex_);
    return fake_->PlaceOfLink(path, tree);
  }

 private:
  FakeFileSystem* fake_;
  std::mutex* mutex_;
};

}  // namespace

std::unique_ptr<FolderReader> FakeFileSystem::NewFolderReader() {
  return std::make_unique<FakeFolderReader>(this, &mutex_);
}

// A folder counts as inside itself. "/a/bc" is not inside "/a/b", as no separator follows the
// shared part; a root such as "/" already ends in one, hence the last test.
bool FakeFileSystem::InsideFolder(const std::string& path,
                                const std::string& tree) {
  const std::string p = Resolve(path), t = Resolve(tree);
  if (!folders.count(p) || !folders.count(t)) return false;
  return p == t || (p.size() > t.size() && p.compare(0, t.size(), t) == 0 &&
                    (p[t.size()] == sep_ || t.back() == sep_));
}

LinkPlace FakeFileSystem::PlaceOfLink(const std::string& path,
                                      const std::string& tree) {
  std::string link = path;
  if (link.size() > 1 && link.back() == sep_) link.pop_back();
  // The link itself, in its folder reached by any links above it.
  const std::string parent = Resolve(Parent(link));
  link = parent + (parent.back() == sep_ ? "" : std::string(1, sep_)) +
         link.substr(link.rfind(sep_) + 1);
  if (!links.count(link)) return LinkPlace::kNoLink;
  const std::string real = Resolve(link);
  // A link to a file is judged by the folder that holds the file.
  const std::string folder = folders.count(real) ? real
                             : files.count(real) ? Parent(real)
                                                 : std::string();
  if (folder.empty()) return LinkPlace::kInside;  // leads nowhere
  return InsideFolder(folder, tree) ? LinkPlace::kInside : LinkPlace::kOutside;
}

bool FakeFileSystem::ReadFileInside(const std::string& path,
                                  const std::string& tree,
                                  const ByteSink& sink) {
  // Links are followed before the place is checked, so a link in the tree to a file outside it is
  // refused.
  const std::string real = Resolve(path);
  if (!files.count(real) || !InsideFolder(Parent(real), tree)) return false;
  return ReadFile(real, sink, nullptr);
}

// Standard output has an id only when a test gives it a folder. For other paths the id is that of
// the folder above, so the output file need not exist yet.
bool FakeFileSystem::OutputFolderId(const std::string& path, FolderId* id) {
  if (path == "-" || path == "/dev/stdout")
    return !standard_output_folder.empty() &&
           IdOf(Resolve(standard_output_folder), id);
  return IdOf(Resolve(Parent(path)), id);
}

// A time that was not set is -1, and one set time is enough for true. ReadFileMarks uses this for
// files too.
bool FakeFileSystem::FolderTimes(const std::string& path, FileTimes* times) {
  const std::string real = Resolve(path);
  const auto made = created.find(real);
  const auto changed = modified.find(real);
  times->created = made == created.end() ? -1 : made->second;
  times->modified = changed == modified.end() ? -1 : changed->second;
  return made != created.end() || changed != modified.end();
}

// Only a failed read of the content returns false. Trouble with the favicon still returns true and
// is told in `marks`.
bool FakeFileSystem::ReadFileMarks(const std::string& path,
                                   const ByteSink& sink, size_t icon_limit,
                                   FileMarks* marks, std::string* error,
                                   const FolderId* /*expected*/) {
  *marks = FileMarks();
  if (!ReadFile(path, sink, error)) return false;
  FolderTimes(path, &marks->times);
  if (icon_limit == 0) return true;
  const std::string real = Resolve(path);
  ++favicon_reads;
  // A favicon error wins over a stored favicon, and an empty favicon counts as none. One of
  // exactly icon_limit bytes is still taken; beyond a limit of 262144 the error says "larger than
  // 256 KiB".
  const auto failed = favicon_errors.find(real);
  const auto icon = favicons.find(real);
  if (failed != favicon_errors.end()) {
    marks->icon_state = FileMarks::Icon::kFailed;
    marks->error = failed->second;
  } else if (icon != favicons.end() && icon->second.size() > icon_limit) {
    marks->icon_state = FileMarks::Icon::kTooLarge;
    marks->error = "larger than " + std::to_string(icon_limit / 1024) + " KiB";
  } else if (icon != favicons.end() && !icon->second.empty()) {
    marks->icon_state = FileMarks::Icon::kRead;
    marks->icon = icon->second;
    const auto more = more_favicons.find(real);
    if (more != more_favicons.end()) marks->more_icons = more->second;
  }
  return true;
}

namespace {

class FakeRegistry : public Registry {
 public:
  explicit FakeRegistry(const std::map<std::string, std::string>* values)
      : values_(values) {}
  bool Value(const std::vector<std::string>& key, const std::string& name,
             size_t limit, std::string* data) override {
    const auto found = values_->find(FakeFileSystem::RegistryPath(key, name));
    // A value over the limit looks the same to the caller as a missing one, and `data` is left
    // untouched.
    if (found == values_->end() || found->second.size() > limit) return false;
    *data = found->second;
    return true;
  }

 private:
  const std::map<std::string, std::string>* values_;
};

}  // namespace

// Flattens key and name into one folded string, such as that of "Software\Microsoft\Order". Values
// must be stored under strings made the same way, or the lookup misses them.
std::string FakeFileSystem::RegistryPath(const std::vector<std::string>& key,
                                         const std::string& name) {
  std::string path;
  for (const std::string& part : key) path += part + "\\";
  path += name;
  return text::Folded(path);
}

// Each attempt is recorded, failed ones too. With an empty `hive` and no registry stored for it,
// the result is null with no error text, which sets it apart from a named hive that cannot be
// opened. The returned registry points into `registries`, so that entry must outlive it.
std::unique_ptr<Registry> FakeFileSystem::OpenRegistry(
    const std::string& hive, std::string* error) {
  error->clear();
  opened_registries.push_back(hive);
  const auto found = registries.find(hive);
  if (found != registries.end())
    return std::make_unique<FakeRegistry>(&found->second);
  if (!hive.empty())
    *error = files.count(hive) ? "not a registry hive"
                               : "No such file or directory";
  return nullptr;
}
