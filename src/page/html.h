// What both files a run writes share: the HTML escaping of texts, and the
// size of the pieces they go to their file in.

#ifndef DEZIVOZ_PAGE_HTML_H_
#define DEZIVOZ_PAGE_HTML_H_

#include <cstddef>
#include <string>
#include <string_view>

/// The page and the bookmark file go to their file in pieces of about
/// this size, so that the whole never counts in memory.
constexpr size_t kPagePiece = 64 * 1024;

/// Appends `text` to `html` with & < > " replaced by &amp; &lt; &gt; &quot;.
void AppendEscaped(std::string* html, std::string_view text);

/// Appends `text` to `html` as valid UTF-8 (each byte of a broken or
/// overlong sequence, a surrogate or a code point past U+10FFFF becomes
/// U+FFFD) with & < > " escaped, and each control character (see
/// text::ControlLength) as a space: a name is shown on one line, in its
/// own direction.
void AppendUtf8Escaped(std::string* html, std::string_view text);

#endif  // DEZIVOZ_PAGE_HTML_H_
