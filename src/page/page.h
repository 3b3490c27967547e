// The pieces of the link page and the reading of a shortcut's second line.

#ifndef DEZIVOZ_PAGE_PAGE_H_
#define DEZIVOZ_PAGE_PAGE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

class LinkList;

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

/// Collects the second line of a file fed to it block by block. A line ends
/// at a CR; an LF right after that CR belongs to the line end; a lone LF is
/// an ordinary character.
class SecondLineReader {
 public:
  /// Takes the next block. Returns false once the second line is complete
  /// and no more bytes are wanted.
  bool Feed(const char* data, size_t size);
  /// Call at the end of the file. Returns true when the file had a second
  /// line, which is then in `line()`.
  bool Finish();
  const std::string& line() const { return line_; }

 private:
  int line_number_ = 1;  // line being read: 1, 2, or 3 when done
  bool after_cr_ = false;
  bool started_ = false;  // any character of line 2 (or its end) seen
  std::string line_;
};

/// Head, credit and list start of the page.
std::string PageStart();
/// The page's end block.
std::string PageEnd();
/// Appends one list item to `html`, with & < > " of the address and the
/// label written as character references; `files`, when given, puts the
/// label into the page's encoding.
void AppendItem(std::string* html, std::string_view address,
                std::string_view label, FileSystem* files = nullptr);
/// Appends `text` to `html` with & < > " replaced by &amp; &lt; &gt; &quot;.
void AppendEscaped(std::string* html, std::string_view text);

/// The link's address from a shortcut's second line: every "BASEURL="
/// removed, then the text from the first "http" (any case) on, or all of it
/// when there is none. `has_http`, when given, tells which.
std::string LinkAddress(const std::string& strLinea,
                        bool* has_http = nullptr);

/// The link's label: the entry `p` below `strFavoritos`, without its leading
/// separator.
std::string_view LinkLabel(std::string_view p, std::string_view strFavoritos,
                           char separator);

/// Writes the link list `List1` (each path below `strFavoritos`) to `path`
/// whole or not at all: the page, or with `bookmarks` the bookmark file.
/// Addresses the walk could not take are read from their files. `strHtml`
/// and `strLinea` hold the piece and the line being made, and are emptied
/// and given back after. Returns true when the file was written.
bool CrearHtml(FileSystem* files, const LinkList& List1,
               const std::string& strFavoritos, const std::string& path,
               bool bookmarks, std::string* strHtml, std::string* strLinea);

#endif  // DEZIVOZ_PAGE_PAGE_H_
