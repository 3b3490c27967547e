// The pieces of the link page and the reading of a shortcut's second line.

#ifndef DEZIVOZ_PAGE_PAGE_H_
#define DEZIVOZ_PAGE_PAGE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"

namespace texts {

// The maker's web address (also the About box's and a contact label's) and
// notice, in the page's credit line. A reserved example domain until the
// project has its own.
constexpr const char kMakerWeb[] = "http://www.example.com";
constexpr const char kPageNotice[] = " - your favorites on one page";

}  // namespace texts

/// The page and the bookmark file go to their file in pieces of about
/// this size, so that the whole never counts in memory.
constexpr size_t kPagePiece = 64 * 1024;

/// The longest address a link keeps (Chromium's own limit): a longer one
/// is cut there, and the cut is said.
constexpr size_t kMaxAddress = 2 * 1024 * 1024;

/// Collects the second line of a file fed to it block by block. A line ends
/// at a CR; an LF right after that CR belongs to the line end; a lone LF is
/// an ordinary character. A line longer than `limit` is cut there.
class SecondLineReader {
 public:
  explicit SecondLineReader(size_t limit = kMaxAddress) : limit_(limit) {}
  /// Takes the next block. Returns false once the second line is complete
  /// (or cut) and no more bytes are wanted.
  bool Feed(const char* data, size_t size);
  /// Call at the end of the file. Returns true when the file had a second
  /// line, which is then in `line()`.
  bool Finish();
  const std::string& line() const { return line_; }
  /// True when the second line went on past the limit and was cut there.
  bool cut() const { return cut_; }

 private:
  size_t limit_;
  int line_number_ = 1;  // line being read: 1, 2, or 3 when done
  bool after_cr_ = false;
  bool started_ = false;  // any character of line 2 (or its end) seen
  bool cut_ = false;
  std::string line_;
};

/// Head, credit and list start of the page; `charset`, when given, is
/// declared first in the head.
std::string PageStart(const char* charset = nullptr);
/// The page's end block.
std::string PageEnd();
/// Appends one list item to `html`, with & < > " of the address and the
/// label written as character references; `files`, when given, puts the
/// label into the page's encoding.
void AppendItem(std::string* html, std::string_view address,
                std::string_view label, FileSystem* files = nullptr);
/// Appends `text` to `html` with & < > " replaced by &amp; &lt; &gt; &quot;.
void AppendEscaped(std::string* html, std::string_view text);

/// The link's address from a shortcut's second line. When the line is
/// KEY=VALUE and VALUE starts with a URI scheme ("ftp:", "mailto:"), VALUE
/// whole. Otherwise every "BASEURL=" removed, then the text from the first
/// "http" (any case) on, or all of it when there is none. `has_http`, when
/// given, tells whether the line gave an address (a VALUE, or an "http").
std::string LinkAddress(const std::string& strLinea,
                        bool* has_http = nullptr);

/// True when `text` starts with a URI scheme and its colon:
/// [A-Za-z][A-Za-z0-9+.-]*":", the scheme at most 32 characters long.
bool StartsWithScheme(std::string_view text);

/// The link's label: the entry `p` below `strFavoritos`, without its leading
/// separator.
std::string_view LinkLabel(std::string_view p, std::string_view strFavoritos,
                           char separator);

/// Writes the link list `List1` (each path below `strFavoritos`) to `path`
/// whole or not at all: the page, or with `bookmarks` the bookmark file.
/// Addresses the walk could not take are read from their files; a file
/// that cannot be read then is left out, and an address cut at
/// kMaxAddress is kept cut: each is added to `not_read`. `strHtml` and
/// `strLinea` hold the piece and the line being made, and are emptied and
/// given back after. Returns true when the file was written; false with
/// the system's reason in `error` when it was not. `folders` (full paths),
/// when given, are the tree's folders for the bookmark file, so that empty
/// ones are kept; an entry with no usable address is left out of it and
/// added to `not_read`.
bool CrearHtml(FileSystem* files, const LinkList& List1,
               const std::string& strFavoritos, const std::string& path,
               bool bookmarks, std::string* strHtml, std::string* strLinea,
               std::vector<NotRead>* not_read, std::string* error,
               const std::vector<std::string>* folders = nullptr);

#endif  // DEZIVOZ_PAGE_PAGE_H_
