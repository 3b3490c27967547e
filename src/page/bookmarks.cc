#include "page/bookmarks.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "favorites/busqueda.h"
#include "page/addresses.h"
#include "page/html.h"
#include "page/shortcut_details.h"
#include "page/user_order.h"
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

namespace {

// The tree's folders, each holding its entries and folders in order:
// folder 0 is the tree itself, and `paths` each folder's path (the tree's
// own empty).
struct Layout {
  std::vector<Folder> folders;
  std::vector<std::string> paths;
};

// Lays the tree out: each entry in its folder, each folder (from the
// labels and the tree's own list, empty ones too) placed where its path
// comes among the labels, by the tree's order.
Layout LayOut(const BookmarkTree& tree) {
  const char sep = tree.sep;
  Layout layout;
  std::vector<Folder>& folders = layout.folders;
  folders.resize(1);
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
  const auto before = [&tree](std::string_view a, std::string_view b) {
    return tree.less ? tree.less(a, b) : FoldedLess(a, b);
  };
  size_t next_folder = 0;
  for (size_t i = 0; i < tree.count; ++i) {
    const std::string path = tree.label(i);
    // The tree's folders that come before this entry, empty ones among
    // them.
    for (; next_folder < tree.folders.size(); ++next_folder) {
      const std::string folder = tree.folders[next_folder] + sep;
      if (!before(folder, path)) break;
      place(folder);
    }
    folders[place(path)].items.push_back(2 * static_cast<uint64_t>(i));
  }
  for (; next_folder < tree.folders.size(); ++next_folder)
    place(tree.folders[next_folder] + sep);
  layout.paths.resize(folders.size());
  for (const auto& f : by_path) layout.paths[f.second] = f.first;
  if (tree.ranks) {
    // The user's own order, where there is one: ranked items first, the
    // rest after them as they were.
    std::vector<std::pair<uint64_t, uint64_t>> ranked;
    for (size_t f = 0; f < folders.size(); ++f) {
      const std::unique_ptr<MenuRanks> ranks = tree.ranks(layout.paths[f]);
      if (!ranks) continue;
      ranked.clear();
      for (const uint64_t item : folders[f].items) {
        std::string name;
        if (item & 1) {
          name = folders[item / 2].name;
        } else {
          name = tree.label(static_cast<size_t>(item / 2));
          name.erase(0, name.rfind(sep) + 1);
        }
        ranked.emplace_back(ranks->Rank(name), item);
      }
      std::stable_sort(ranked.begin(), ranked.end(),
                       [](const auto& a, const auto& b) {
                         return a.first < b.first;
                       });
      for (size_t k = 0; k < ranked.size(); ++k)
        folders[f].items[k] = ranked[k].second;
    }
  }
  return layout;
}

}  // namespace

bool WriteBookmarks(const BookmarkTree& tree, const TextSink& put) {
  const char sep = tree.sep;
  const Layout layout = LayOut(tree);
  const std::vector<Folder>& folders = layout.folders;
  const std::vector<std::string>& paths = layout.paths;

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

bool WriteBookmarkFile(FileSystem* files, const LinkList& List1,
                       const std::string& root, const std::string& path,
                       const std::vector<std::string>& folders,
                       UserOrder* order, std::vector<NotRead>* not_read,
                       std::string* error) {
  const char sep = files->Separator();
  // The file declares UTF-8: every address in it is ASCII. A shell link
  // gives its target, whatever the page does.
  LinkAddresses addresses(files, List1, true, true);
  BookmarkTree tree;
  tree.count = List1.size();
  tree.sep = sep;
  tree.label = [&](size_t i) {
    return std::string(LinkLabel(List1.path(i), root, sep));
  };
  tree.details = [&](size_t i, BookmarkEntry* entry) {
    const std::string p = List1.path(i);
    if (!addresses.Take(i, p, &entry->address)) return false;
    std::string why;
    if (ReadEntryDetails(files, root, p, entry, &why)) return true;
    addresses.missed().push_back({p, why});
    return false;
  };
  for (const std::string& folder : folders)
    tree.folders.emplace_back(LinkLabel(folder, root, sep));
  // Folders among the labels in the list's own order.
  tree.less = PageOrder(*files);
  std::sort(tree.folders.begin(), tree.folders.end(),
            [&tree, sep](const std::string& a, const std::string& b) {
              return tree.less(a + sep, b + sep);
            });
  const std::string links_name = order ? order->LinksFolderName() : "";
  tree.folder_details = [&](const std::string& label, BookmarkFolder* folder) {
    ReadFolderDetails(files, root, label, links_name, folder);
  };
  if (order)
    tree.ranks = [order, sep](const std::string& label) {
      std::vector<std::string> parts;
      for (size_t from = 0; from < label.size();) {
        size_t end = label.find(sep, from);
        if (end == std::string::npos) end = label.size();
        parts.push_back(label.substr(from, end - from));
        from = end + 1;
      }
      return order->Ranks(parts);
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
