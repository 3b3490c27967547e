// The link page: one numbered link per entry of the link list, written
// whole.

#include "favorites/link_list.h"
#include "page/bookmarks.h"
#include "page/page.h"
#include "page/reemplazar.h"
#include "page/shortcut.h"

#include <algorithm>
#include <iterator>

bool SecondLineReader::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (after_cr_) {
      after_cr_ = false;
      if (c == '\n') continue;
    }
    if (line_number_ == 2) started_ = true;
    if (c == '\r') {
      after_cr_ = true;
      if (++line_number_ > 2) return false;
      continue;
    }
    if (line_number_ == 2) {
      // Take the rest of the run up to the next CR in one piece, up to the
      // limit.
      size_t j = i;
      while (j < size && data[j] != '\r') ++j;
      const size_t room = limit_ - line_.size();
      if (j - i > room) {
        line_.append(data + i, room);
        cut_ = true;
        line_number_ = 3;
        return false;
      }
      line_.append(data + i, j - i);
      i = j - 1;
    }
  }
  return true;
}

bool SecondLineReader::Finish() { return line_number_ > 2 || started_; }

std::string PageStart(const char* charset) {
  std::string s;
  s += "<HTML>";
  s += "<head>";
  if (charset) {
    s += "<meta charset=\"";
    s += charset;
    s += "\">";
  }
  s += "<basefont size=\"2\"family=\"Times New Roman\"></head>";
  s += "<BODY bgcolor= \"black\"text= \"white\"link= \"aqua\"vlink= "
       "\"yellow\">";
  s += "<b><p align=\"center\" > Page created with <a href=\"";
  AppendEscaped(&s, texts::kMakerWeb);
  s += "\" > Dezivoz</a>";
  s += texts::kPageNotice;
  s += "</p></b>";
  s += "<hr><ol>";
  return s;
}

std::string PageEnd() { return "<br><hr></BODY></HTML>"; }

void AppendEscaped(std::string* html, std::string_view text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* ref;
    switch (text[i]) {
      case '&': ref = "&amp;"; break;
      case '<': ref = "&lt;"; break;
      case '>': ref = "&gt;"; break;
      case '"': ref = "&quot;"; break;
      default: continue;
    }
    html->append(text.data() + from, i - from);
    *html += ref;
    from = i + 1;
  }
  html->append(text.data() + from, text.size() - from);
}

void AppendItem(std::string* html, std::string_view address,
                std::string_view label, FileSystem* files) {
  *html += "<b><li type=1><A HREF=\"";
  AppendEscaped(html, address);
  *html += "\">";
  if (files && files->PageCharset()) {
    // A page in UTF-8 stays valid UTF-8 whatever bytes a name holds.
    AppendUtf8Escaped(html, label);
  } else {
    const size_t label_at = html->size();
    AppendEscaped(html, label);
    if (files) files->EncodePageLabel(html, label_at);
  }
  *html += "</A><BR>";
}

namespace {

// The length of the key of a line that is KEY=VALUE (a key being a letter,
// then letters, digits, '_', '.' or '-'), counting the '='; 0 for any other
// line.
size_t KeyLength(const std::string& line) {
  auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (line.empty() || !letter(line[0])) return 0;
  size_t i = 1;
  while (i < line.size() && (letter(line[i]) || digit(line[i]) ||
                             line[i] == '_' || line[i] == '.' || line[i] == '-'))
    ++i;
  return i < line.size() && line[i] == '=' ? i + 1 : 0;
}

}  // namespace

bool StartsWithScheme(std::string_view text) {
  auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  if (text.empty() || !letter(text[0])) return false;
  // No scheme in use is longer than this.
  constexpr size_t kLongestScheme = 32;
  for (size_t i = 1; i < text.size() && i <= kLongestScheme; ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '.' &&
        c != '-')
      return false;
  }
  return false;
}

std::string LinkAddress(const std::string& strLinea, bool* has_http) {
  // A KEY=VALUE line whose value is an address with its scheme gives that
  // value whole: "http" inside it (ftp://httpmirror/, file:///C:/http/)
  // cuts nothing.
  const size_t key = KeyLength(strLinea);
  if (key > 0 && StartsWithScheme(std::string_view(strLinea).substr(key))) {
    if (has_http) *has_http = true;
    return strLinea.substr(key);
  }
  std::string t = Module1::Reemplazar(strLinea, "BASEURL=", "", 1, -1,
                                      Module1::kModoExacto);
  size_t q = Module1::FindText(t, "http", 0, true);
  if (has_http) *has_http = q != std::string::npos;
  return q == std::string::npos ? t : t.substr(q);
}

std::string_view LinkLabel(std::string_view p, std::string_view strFavoritos,
                           char separator) {
  size_t s = p.find(strFavoritos);
  size_t start = (s == std::string_view::npos ? 0 : s) + strFavoritos.size();
  if (start < p.size() && p[start] == separator) ++start;
  return start < p.size() ? p.substr(start) : std::string_view();
}

bool CrearHtml(FileSystem* files, const LinkList& List1,
               const std::string& strFavoritos, const std::string& path,
               bool bookmarks, std::string* strHtml, std::string* strLinea,
               std::vector<NotRead>* not_read, std::string* error,
               const std::vector<std::string>* folders) {
  const char sep = files->Separator();
  const bool ascii = files->AsciiAddresses();
  // What the page's own reads could not take, kept apart until the page is
  // written: a page that is given up says nothing of its entries.
  std::vector<NotRead> missed;

  // Entry i's address into `strLinea`: the one the walk took from the
  // file's first block, or else read from the whole file. Returns false
  // when the file cannot be read now: its entry is left out.
  auto take_address = [&](size_t i, const std::string& p) {
    if (List1.address_known(i)) {
      strLinea->assign(List1.address(i));
      return true;
    }
    AddressReader reader(ascii);
    std::string why;
    const bool read = files->ReadFile(
        p, [&reader](const char* d, size_t n) { return reader.Feed(d, n); },
        &why);
    if (!read) {
      missed.push_back({p, why.empty() ? "it is gone" : why});
      return false;
    }
    *strLinea = reader.Finish(true);
    if (reader.cut())
      missed.push_back({p, "its address is longer than " +
                               std::to_string(kMaxAddress) +
                               " bytes: cut there"});
    return true;
  };

  // The page goes to its file a piece at a time, `strHtml` holding the
  // piece being made.
  const char* charset = files->PageCharset();
  TextSource page = [&](const TextSink& put) {
    missed.clear();
    strHtml->clear();
    strHtml->reserve(kPagePiece + 1024);
    *strHtml += PageStart(charset);
    for (size_t i = 0; i < List1.size(); ++i) {
      const std::string p = List1[i];
      if (!take_address(i, p)) continue;
      AppendItem(strHtml, *strLinea, LinkLabel(p, strFavoritos, sep), files);
      if (strHtml->size() >= kPagePiece) {
        if (!put(strHtml->data(), strHtml->size())) return false;
        strHtml->clear();
      }
    }
    *strHtml += PageEnd();
    return put(strHtml->data(), strHtml->size());
  };
  // The bookmark file: the tree's folders, and what each file says of
  // itself besides its address.
  BookmarkTree tree;
  tree.count = List1.size();
  tree.sep = sep;
  tree.label = [&](size_t i) {
    return std::string(LinkLabel(List1[i], strFavoritos, sep));
  };
  tree.details = [&](size_t i, BookmarkEntry* entry) {
    const std::string p = List1[i];
    if (!take_address(i, p)) return false;
    entry->address.swap(*strLinea);
    std::string why;
    if (ReadEntryDetails(files, strFavoritos, p, entry, &why)) return true;
    missed.push_back({p, why});
    return false;
  };
  if (folders) {
    for (const std::string& folder : *folders)
      tree.folders.emplace_back(LinkLabel(folder, strFavoritos, sep));
    std::sort(tree.folders.begin(), tree.folders.end(),
              [sep](const std::string& a, const std::string& b) {
                return FoldedLess(a + sep, b + sep);
              });
  }
  tree.folder_details = [&](const std::string& label, BookmarkFolder* folder) {
    ReadFolderDetails(files, strFavoritos, label, folder);
  };
  TextSource bookmark_file = [&](const TextSink& put) {
    missed.clear();
    return WriteBookmarks(tree, put);
  };
  const bool written =
      !path.empty() && files->WriteFileAtomic(
                           path, bookmarks ? bookmark_file : page, error);
  if (written)
    not_read->insert(not_read->end(), std::make_move_iterator(missed.begin()),
                     std::make_move_iterator(missed.end()));
  // The window then idles for as long as the user keeps it: give the
  // memory back.
  std::string().swap(*strHtml);
  std::string().swap(*strLinea);
  return written;
}
