#include "page/bookmarks.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "favorites/page_order.h"
#include "page/addresses.h"
#include "page/html.h"
#include "page/shortcut_details.h"
#include "page/user_order.h"
#include "shortcut/shortcut.h"
#include "text/text.h"

namespace {

// An item of a folder: one of the tree's entries or one of the laid-out
// folders, by its number, in eight bytes (a folder may hold many).
class Item {
 public:
  static Item Entry(size_t i) { return Item(2 * static_cast<uint64_t>(i)); }
  static Item Subfolder(size_t f) {
    return Item(2 * static_cast<uint64_t>(f) + 1);
  }
  bool folder() const { return (bits_ & 1) != 0; }
  /// The entry's number, or the folder's.
  size_t index() const { return static_cast<size_t>(bits_ / 2); }

 private:
  explicit Item(uint64_t bits) : bits_(bits) {}
  uint64_t bits_;
};

// One folder of the file: its name, the folder it lies in, and what it
// holds, in order.
struct Folder {
  std::string name;
  size_t parent = 0;
  std::vector<Item> items;
};

// The name a browser shows: the file name without its extension (a name
// that is all extension keeps it).
std::string_view EntryName(std::string_view file) {
  const size_t dot = file.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? file
                                                   : file.substr(0, dot);
}

// Four blanks a level, up to a depth no real tree reaches: a tree thousands
// deep would otherwise give a file of its depth squared in blanks.
constexpr size_t kDeepestIndent = 64;
void Indent(std::string* out, size_t depth) {
  out->append(4 * std::min(depth, kDeepestIndent), ' ');
}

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
// folder 0 is the tree itself.
using Layout = std::vector<Folder>;

// A folder's way down from the one it lies in: that folder and its name.
struct Step {
  size_t parent;
  std::string name;
  bool operator==(const Step& o) const {
    return parent == o.parent && name == o.name;
  }
};
struct StepHash {
  size_t operator()(const Step& s) const {
    return std::hash<std::string>()(s.name) ^ (s.parent * 0x9E3779B97F4A7C15ull);
  }
};

// Calls `visit(f, path)` for each folder but the tree's own, parents
// before their folders, with its path below the tree; depth first, without
// recursion, the path kept as one text (a tree may be thousands deep).
template <typename Visit>
void EachFolderPath(const Layout& folders, char sep, Visit visit) {
  struct Open {
    size_t folder, next, path_size;
  };
  std::vector<Open> stack = {{0, 0, 0}};
  std::string path;
  while (!stack.empty()) {
    Open& top = stack.back();
    const std::vector<Item>& items = folders[top.folder].items;
    while (top.next < items.size() && !items[top.next].folder()) ++top.next;
    if (top.next == items.size()) {
      stack.pop_back();
      continue;
    }
    const size_t f = items[top.next++].index();
    path.resize(top.path_size);
    if (!path.empty()) path += sep;
    path += folders[f].name;
    visit(f, path);
    stack.push_back({f, 0, path.size()});
  }
}

// Lays the tree out: each entry in its folder, each folder (from the
// labels and the tree's own list, empty ones too) placed where its path
// comes among the labels, by the tree's order. Linear in the length of the
// labels: a folder is found by its name in the one above it, and the
// folders a label shares with the label before it are not looked for.
Layout ArrangeTree(const BookmarkTree& tree) {
  const char sep = tree.sep;
  Layout folders(1);
  std::unordered_map<Step, size_t, StepHash> steps;
  std::string last;  // the path placed last
  // Its folders: where each one's name ends in it, and the folder.
  std::vector<std::pair<size_t, size_t>> chain;
  // Makes the folders of `path` (every part before a separator) that are
  // not there yet; gives the last one.
  auto place = [&](const std::string& path) {
    const size_t common = static_cast<size_t>(
        std::mismatch(last.begin(),
                      last.begin() + std::min(last.size(), path.size()),
                      path.begin())
            .first -
        last.begin());
    while (!chain.empty() && chain.back().first >= common) chain.pop_back();
    size_t parent = chain.empty() ? 0 : chain.back().second;
    size_t from = chain.empty() ? 0 : chain.back().first + 1, end;
    while ((end = path.find(sep, from)) != std::string::npos) {
      Step step{parent, path.substr(from, end - from)};
      auto found = steps.emplace(step, folders.size());
      if (found.second) {
        folders.push_back({std::move(step.name), parent, {}});
        folders[parent].items.push_back(Item::Subfolder(found.first->second));
      }
      parent = found.first->second;
      chain.emplace_back(end, parent);
      from = end + 1;
    }
    last = path;
    return parent;
  };
  const auto before = [&tree](std::string_view a, std::string_view b) {
    return tree.less ? tree.less(a, b) : FoldedLess(a, b);
  };
  size_t next_folder = 0;
  std::string folder;
  for (size_t i = 0; i < tree.count; ++i) {
    const std::string path = tree.label(i);
    // The tree's folders that come before this entry, empty ones among
    // them.
    for (; next_folder < tree.folders.size(); ++next_folder) {
      folder.assign(tree.folders[next_folder]).push_back(sep);
      if (!before(folder, path)) break;
      place(folder);
    }
    folders[place(path)].items.push_back(Item::Entry(i));
  }
  for (; next_folder < tree.folders.size(); ++next_folder)
    place(tree.folders[next_folder] + sep);
  if (tree.ranks) {
    // The user's own order, where there is one: ranked items first, the
    // rest after them as they were.
    std::vector<std::pair<uint64_t, Item>> ranked;
    auto rank = [&](size_t f, const std::string& path) {
      const std::unique_ptr<MenuRanks> ranks = tree.ranks(path);
      if (!ranks) return;
      ranked.clear();
      for (const Item item : folders[f].items) {
        std::string name;
        if (item.folder()) {
          name = folders[item.index()].name;
        } else {
          name = tree.label(item.index());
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
    };
    // The tree's own first: its folders are then taken in their new order.
    rank(0, std::string());
    EachFolderPath(folders, sep, rank);
  }
  return folders;
}

// The TAGS text of a folder inside the one whose text is `outer` (of the
// folders `open`, their tags): `tag` added when it is not empty and not
// among them in any ASCII case.
std::string TagsInside(const std::string& outer,
                       const std::vector<std::string>& open,
                       const std::string& tag) {
  if (tag.empty()) return outer;
  for (const std::string& other : open)
    if (text::SameFolded(other, tag)) return outer;
  return outer.empty() ? tag : outer + ',' + tag;
}

// The length of the character at the start of `s` when it is a blank or a
// line or paragraph separator past ASCII, or an invisible format character
// (a zero-width space or joiner, a byte-order mark, a soft hyphen): each is
// a gap in a tag, as a control is; 0 for any other.
size_t FormatOrSpaceLength(std::string_view s) {
  const size_t n = text::Utf8Length(s);
  if (n < 2) return 0;
  const uint32_t cp = text::CodePoint(s, n);
  const bool space = cp == 0xA0 || cp == 0x1680 ||
                     (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
                     cp == 0x205F || cp == 0x3000 || cp == 0x2028 ||
                     cp == 0x2029 || cp == 0x85;
  const bool format = cp == 0xAD || cp == 0x61C || cp == 0x180E ||
                      (cp >= 0x200B && cp <= 0x200F) ||
                      (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
                      (cp >= 0xFFF9 && cp <= 0xFFFB);
  return space || format ? n : 0;
}

}  // namespace

std::string FolderTag(std::string_view name) {
  std::string tag;
  bool gap = false;  // blanks, commas or controls since the last kept
  size_t characters = 0;
  for (size_t i = 0; i < name.size() && characters < kTagLength;) {
    const std::string_view rest = name.substr(i);
    if (const size_t control = std::max(text::ControlLength(rest),
                                        FormatOrSpaceLength(rest))) {
      gap = true;
      i += control;
      continue;
    }
    if (rest[0] == ' ' || rest[0] == ',') {
      gap = true;
      ++i;
      continue;
    }
    if (gap && !tag.empty()) {
      if (characters + 2 > kTagLength) break;  // no room for what follows
      tag += '-';
      ++characters;
    }
    gap = false;
    // A character whole, or a broken byte alone (written as U+FFFD).
    const size_t n = std::max<size_t>(1, text::Utf8Length(rest));
    tag.append(rest.substr(0, n));
    ++characters;
    i += n;
  }
  return tag;
}

bool WriteBookmarks(const BookmarkTree& tree, const TextSink& put) {
  const char sep = tree.sep;
  const Layout folders = ArrangeTree(tree);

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
  // Depth first, without recursion: a tree may be thousands deep. The
  // open folders' path is kept as one text.
  struct Open {
    size_t folder, next, path_size;
  };
  std::vector<Open> stack = {{0, 0, 0}};
  std::string folder_path;
  // With tags: the tag of each open folder but the top's, and the TAGS
  // text of each, made once as the folder opens.
  std::vector<std::string> open_tags, open_texts;
  BookmarkEntry entry;
  while (!stack.empty()) {
    Open& top = stack.back();
    const std::vector<Item>& items = folders[top.folder].items;
    const size_t depth = stack.size();
    if (top.next == items.size()) {
      stack.pop_back();
      if (tree.folder_tags && !open_tags.empty() && !stack.empty()) {
        open_tags.pop_back();
        open_texts.pop_back();
      }
      Indent(&out, depth - 1);
      out += "</DL><p>\n";
    } else if (const Item item = items[top.next++]; item.folder()) {
      const size_t f = item.index();
      folder_path.resize(top.path_size);
      if (!folder_path.empty()) folder_path += sep;
      folder_path += folders[f].name;
      BookmarkFolder details;
      if (tree.folder_details) tree.folder_details(folder_path, &details);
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
      stack.push_back({f, 0, folder_path.size()});
      if (tree.folder_tags) {
        std::string tag = FolderTag(folders[f].name);
        open_texts.push_back(TagsInside(
            open_texts.empty() ? std::string() : open_texts.back(), open_tags,
            tag));
        open_tags.push_back(std::move(tag));
      }
    } else {
      const size_t i = item.index();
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
      if (!open_texts.empty() && !open_texts.back().empty()) {
        out += " TAGS=\"";
        AppendUtf8Escaped(&out, open_texts.back());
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

bool WriteBookmarkFile(const PageLinks& in, const BookmarkChoices& choices,
                       const TextSink& put, std::vector<NotRead>* missed) {
  FileSystem* files = in.files;
  const LinkList& List1 = in.links;
  const std::string& root = in.tree;
  UserOrder* order = choices.order;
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
    std::string why, lost;
    const bool written =
        ReadEntryDetails(files, root, p, entry, &why, &lost, List1.identity(i));
    if (!written) addresses.missed().push_back({p, why});
    else if (!lost.empty()) addresses.missed().push_back({p, lost});
    return written;
  };
  // Folders among the labels in the list's own order: each as a label's
  // folder part, with its separator, while sorted.
  for (const std::string& folder : choices.folders)
    tree.folders.emplace_back(LinkLabel(folder, root, sep)).push_back(sep);
  tree.less = PageOrder(*files);
  tree.folder_tags = choices.folder_tags;
  std::sort(tree.folders.begin(), tree.folders.end(), tree.less);
  for (std::string& folder : tree.folders) folder.pop_back();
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
  const bool written = WriteBookmarks(tree, put);
  missed->swap(addresses.missed());
  return written;
}
