#include "page/bookmarks.h"

#include <unordered_map>
#include <vector>

#include "page/page.h"
#include "page/shortcut.h"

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

void AppendUtf8Escaped(std::string* html, std::string_view text) {
  size_t from = 0, i = 0;
  while (i < text.size()) {
    const size_t n = Utf8Length(text.substr(i));
    if (n > 0) {
      i += n;
      continue;
    }
    AppendEscaped(html, text.substr(from, i - from));
    *html += "\xEF\xBF\xBD";
    from = ++i;
  }
  AppendEscaped(html, text.substr(from));
}

bool WriteBookmarks(size_t count, char sep, const LabelOf& label,
                    const DetailsOf& details, const TextSink& put) {
  // The folders, found from the labels: folder 0 is the tree itself.
  std::vector<Folder> folders(1);
  std::unordered_map<std::string, size_t> by_path;  // folder path -> index
  for (size_t i = 0; i < count; ++i) {
    const std::string path = label(i);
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
    folders[parent].items.push_back(2 * static_cast<uint64_t>(i));
  }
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
  std::string address;
  while (!stack.empty()) {
    Open& top = stack.back();
    const std::vector<uint64_t>& items = folders[top.folder].items;
    const size_t depth = stack.size();
    if (top.next == items.size()) {
      stack.pop_back();
      Indent(&out, depth - 1);
      out += "</DL><p>\n";
    } else {
      const uint64_t item = items[top.next++];
      int64_t added = -1;
      address.clear();
      // An entry whose file cannot be read now is left out.
      if (!(item & 1) &&
          !details(static_cast<size_t>(item / 2), &address, &added))
        continue;
      Indent(&out, depth);
      if (item & 1) {
        const size_t f = static_cast<size_t>(item / 2);
        out += "<DT><H3>";
        AppendUtf8Escaped(&out, folders[f].name);
        out += "</H3>\n";
        Indent(&out, depth);
        out += "<DL><p>\n";
        stack.push_back({f, 0});
      } else {
        const size_t i = static_cast<size_t>(item / 2);
        const std::string path = label(i);
        out += "<DT><A HREF=\"";
        AppendEscaped(&out, address);
        out += '"';
        if (added >= 0) {
          out += " ADD_DATE=\"";
          out += std::to_string(added);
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
    }
    if (out.size() >= kPagePiece) {
      if (!put(out.data(), out.size())) return false;
      out.clear();
    }
  }
  return put(out.data(), out.size());
}
