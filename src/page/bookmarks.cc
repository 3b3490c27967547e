#include "page/bookmarks.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "page/addresses.h"
#include "page/html.h"
#include "shortcut/shortcut.h"
#include "text/text.h"

namespace {

// One folder of the file: its name and what it holds, in order. An item is
// an entry's index times two, or a folder's index times two plus one.
struct Folder {
  std::string name;
  std::vector<uint64_t> items;
};

// The name a browser shows: the file name without its extension (a name
// that is all extension keeps it).
std::string_view EntryName(std::string_view file) {
  const size_t dot = file.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? file
                                                   : file.substr(0, dot);
}

void Indent(std::string* out, size_t depth) { out->append(4 * depth, ' '); }

}  // namespace

namespace {

// " NAME="VALUE"" for a time that is known.
void AppendTime(std::string* out, const char* name, int64_t seconds) {
  if (seconds < 0) return;
  *out += ' ';
  *out += name;
  *out += "=\"";
  *out += std::to_string(seconds);
  *out += '"';
}

}  // namespace

bool WriteBookmarks(const BookmarkTree& tree, const TextSink& put) {
  const char sep = tree.sep;
  // The folders, found from the labels and the tree's own list: folder 0
  // is the tree itself. A folder is placed where its path comes.
  std::vector<Folder> folders(1);
  std::unordered_map<std::string, size_t> by_path;  // folder path -> index
  // Makes the folders of `path` (every part before a separator) that are
  // not there yet; gives the last one.
  auto place = [&](const std::string& path) {
    size_t parent = 0, from = 0, end;
    while ((end = path.find(sep, from)) != std::string::npos) {
      auto found = by_path.emplace(path.substr(0, end), folders.size());
      if (found.second) {
        folders.push_back({path.substr(from, end - from), {}});
        folders[parent].items.push_back(2 * found.first->second + 1);
      }
      parent = found.first->second;
      from = end + 1;
    }
    return parent;
  };
  size_t next_folder = 0;
  for (size_t i = 0; i < tree.count; ++i) {
    const std::string path = tree.label(i);
    // The tree's folders that come before this entry, empty ones among
    // them.
    for (; next_folder < tree.folders.size(); ++next_folder) {
      const std::string folder = tree.folders[next_folder] + sep;
      if (!FoldedLess(folder, path)) break;
      place(folder);
    }
    folders[place(path)].items.push_back(
        2 * static_cast<uint64_t>(i));
  }
  for (; next_folder < tree.folders.size(); ++next_folder) {
    const std::string folder = tree.folders[next_folder] + sep;
    place(folder);
  }
  std::vector<std::string> paths(folders.size());
  for (const auto& f : by_path) paths[f.second] = f.first;
  std::unordered_map<std::string, size_t>().swap(by_path);

  std::string out;
  out.reserve(kPagePiece + 1024);
  out +=
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<!-- This is an automatically generated file.\n"
      "     It will be read and overwritten.\n"
      "     DO NOT EDIT! -->\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
      "charset=UTF-8\">\n"
      "<TITLE>Bookmarks</TITLE>\n"
      "<H1>Bookmarks</H1>\n"
      "<DL><p>\n";
  // Depth first, without recursion: a tree may be thousands deep.
  struct Open {
    size_t folder, next;
  };
  std::vector<Open> stack = {{0, 0}};
  BookmarkEntry entry;
  while (!stack.empty()) {
    Open& top = stack.back();
    const std::vector<uint64_t>& items = folders[top.folder].items;
    const size_t depth = stack.size();
    if (top.next == items.size()) {
      stack.pop_back();
      Indent(&out, depth - 1);
      out += "</DL><p>\n";
    } else if (const uint64_t item = items[top.next++]; item & 1) {
      const size_t f = static_cast<size_t>(item / 2);
      BookmarkFolder details;
      if (tree.folder_details) tree.folder_details(paths[f], &details);
      Indent(&out, depth);
      out += "<DT><H3";
      AppendTime(&out, "ADD_DATE", details.added);
      AppendTime(&out, "LAST_MODIFIED", details.modified);
      if (details.toolbar) out += " PERSONAL_TOOLBAR_FOLDER=\"true\"";
      out += '>';
      AppendUtf8Escaped(&out, folders[f].name);
      out += "</H3>\n";
      Indent(&out, depth);
      out += "<DL><p>\n";
      stack.push_back({f, 0});
    } else {
      const size_t i = static_cast<size_t>(item / 2);
      entry = BookmarkEntry();
      // An entry whose file cannot be read now, or that has no address, is
      // left out.
      if (!tree.details(i, &entry)) continue;
      const std::string path = tree.label(i);
      Indent(&out, depth);
      out += "<DT><A HREF=\"";
      AppendEscaped(&out, entry.address);
      out += '"';
      AppendTime(&out, "ADD_DATE", entry.added);
      AppendTime(&out, "LAST_MODIFIED", entry.modified);
      if (!entry.icon_uri.empty()) {
        out += " ICON_URI=\"";
        AppendEscaped(&out, entry.icon_uri);
        out += '"';
      }
      if (!entry.icon.empty()) {
        out += " ICON=\"";
        AppendEscaped(&out, entry.icon);
        out += '"';
      }
      out += '>';
      const size_t slash = path.rfind(sep);
      AppendUtf8Escaped(
          &out, EntryName(slash == std::string::npos
                              ? std::string_view(path)
                              : std::string_view(path).substr(slash + 1)));
      out += "</A>\n";
    }
    if (out.size() >= kPagePiece) {
      if (!put(out.data(), out.size())) return false;
      out.clear();
    }
  }
  return put(out.data(), out.size());
}

// --- What the files say ------------------------------------------------------

namespace {

// Up to `limit` bytes of the regular file `path`, when it lies inside the
// tree `root`, links resolved; false when it does not, cannot be read or is
// longer. Nothing from outside the tree is ever taken into the file.
bool ReadSmallInside(FileSystem* files, const std::string& root,
                     const std::string& path, size_t limit,
                     std::string* bytes) {
  bytes->clear();
  bool longer = false;
  const bool read = files->ReadFileInside(
      path, root, [&](const char* d, size_t n) {
        const size_t room = limit - bytes->size();
        bytes->append(d, std::min(n, room));
        longer = n > room;
        return !longer;
      });
  return read && !longer;
}

// The icon file `icon_file` of the shortcut `path`, as a data: address,
// when it is a regular file inside the tree `root`, links resolved. A Windows path (C:\Users\...\x.ico)
// is looked for as the longest end of it that is a file below the tree; a
// relative one beside the shortcut.
std::string LocalIcon(FileSystem* files, const std::string& root,
                      const std::string& path, const std::string& icon_file) {
  const char sep = files->Separator();
  if (icon_file.find('%') != std::string::npos) return std::string();
  std::vector<std::string> parts;
  size_t from = icon_file.size() > 1 && icon_file[1] == ':' ? 2 : 0;
  const bool relative = from == 0 && !icon_file.empty() &&
                        icon_file[0] != '\\' && icon_file[0] != '/';
  while (from < icon_file.size()) {
    size_t end = icon_file.find_first_of("\\/", from);
    if (end == std::string::npos) end = icon_file.size();
    const std::string part = icon_file.substr(from, end - from);
    if (part == "..") return std::string();
    if (!part.empty() && part != ".") parts.push_back(part);
    from = end + 1;
  }
  std::vector<std::string> candidates;
  auto join = [&](std::string base, size_t first) {
    for (size_t k = first; k < parts.size(); ++k) base += sep + parts[k];
    return base;
  };
  if (relative)
    candidates.push_back(join(path.substr(0, path.rfind(sep)), 0));
  else
    for (size_t k = 0; k < parts.size(); ++k) candidates.push_back(join(root, k));
  std::string bytes;
  for (const std::string& candidate : candidates) {
    if (!ReadSmallInside(files, root, candidate, kIconLimit, &bytes)) continue;
    std::string data = IconDataAddress(bytes);
    if (!data.empty()) return data;
  }
  return std::string();
}

}  // namespace

std::string IconDataAddress(std::string_view bytes) {
  const char* type = bytes.substr(0, 4) == std::string_view("\0\0\1\0", 4)
                         ? "image/x-icon"
                     : bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n" ? "image/png"
                                                                : nullptr;
  if (!type) return std::string();
  static const char kBase64[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = std::string("data:") + type + ";base64,";
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kBase64[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
  }
  return out;
}

bool ReadEntryDetails(FileSystem* files, const std::string& root,
                      const std::string& path, BookmarkEntry* entry,
                      std::string* why) {
  std::string head;
  files->ReadFile(
      path,
      [&head](const char* d, size_t n) {
        head.append(d, std::min(n, kFieldsRead - head.size()));
        return head.size() < kFieldsRead;
      },
      nullptr);
  const ShortcutFields fields = ReadShortcutFields(head);
  if (!StartsWithScheme(entry->address) ||
      (!fields.icon_file.empty() && entry->address == fields.icon_file)) {
    *why = "it holds no address";
    return false;
  }
  if (!files->ModifiedTime(path, &entry->added)) entry->added = -1;
  if (!FiletimeSeconds(fields.modified, &entry->modified))
    entry->modified = entry->added;
  // A copied file is newer than the shortcut's own stamp; a bookmark is
  // never added after its last change (browsers drop both times then).
  if (entry->modified >= 0 &&
      (entry->added < 0 || entry->added > entry->modified))
    entry->added = entry->modified;
  if (text::StartsWithFolded(fields.icon_file, "http://") ||
      text::StartsWithFolded(fields.icon_file, "https://"))
    entry->icon_uri = AsciiAddress(fields.icon_file, fields.icon_file_wide);
  else if (!fields.icon_file.empty())
    entry->icon = LocalIcon(files, root, path, fields.icon_file);
  return true;
}

void ReadFolderDetails(FileSystem* files, const std::string& root,
                       const std::string& label, BookmarkFolder* folder) {
  const char sep = files->Separator();
  const std::string path = root + sep + label;
  int64_t seconds;
  if (files->ModifiedTime(path, &seconds))
    folder->added = folder->modified = seconds;
  if (label.find(sep) != std::string::npos) return;
  std::string ini;
  folder->toolbar =
      text::EqualsFolded(label, "links") ||
      (ReadSmallInside(files, root, path + sep + "desktop.ini", kFieldsRead,
                       &ini) &&
       NamesLinksFolder(ini));
}

bool WriteBookmarkFile(FileSystem* files, const LinkList& List1,
                       const std::string& root, const std::string& path,
                       const std::vector<std::string>& folders,
                       std::vector<NotRead>* not_read, std::string* error) {
  const char sep = files->Separator();
  LinkAddresses addresses(files, List1);
  BookmarkTree tree;
  tree.count = List1.size();
  tree.sep = sep;
  tree.label = [&](size_t i) {
    return std::string(LinkLabel(List1[i], root, sep));
  };
  tree.details = [&](size_t i, BookmarkEntry* entry) {
    const std::string p = List1[i];
    if (!addresses.Take(i, p, &entry->address)) return false;
    std::string why;
    if (ReadEntryDetails(files, root, p, entry, &why)) return true;
    addresses.missed().push_back({p, why});
    return false;
  };
  for (const std::string& folder : folders)
    tree.folders.emplace_back(LinkLabel(folder, root, sep));
  std::sort(tree.folders.begin(), tree.folders.end(),
            [sep](const std::string& a, const std::string& b) {
              return FoldedLess(a + sep, b + sep);
            });
  tree.folder_details = [&](const std::string& label, BookmarkFolder* folder) {
    ReadFolderDetails(files, root, label, folder);
  };
  const bool written =
      !path.empty() &&
      files->WriteFileAtomic(
          path,
          [&](const TextSink& put) {
            addresses.missed().clear();
            return WriteBookmarks(tree, put);
          },
          error);
  if (written) addresses.HandOver(not_read);
  return written;
}
