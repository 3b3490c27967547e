// The bookmark file browsers import ("Import bookmarks from HTML"): the
// Favorites tree as nested lists in the Netscape bookmark file format.

#ifndef DEZIVOZ_PAGE_BOOKMARKS_H_
#define DEZIVOZ_PAGE_BOOKMARKS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

/// Entry i's path below the tree, its parts split by the separator.
using LabelOf = std::function<std::string(size_t i)>;
/// Entry i's address, and its file's modification time in seconds (-1 when
/// unknown). Returns false when the entry is to be left out (its file could
/// not be read).
using DetailsOf =
    std::function<bool(size_t i, std::string* address, int64_t* added)>;

/// Writes a bookmark file of `count` entries through `put`: a folder
/// (`<DT><H3>`) for each folder of the labels, placed where its first entry
/// comes, holding its entries and folders in the list's order; each entry
/// (`<DT><A HREF ADD_DATE>`) named by its file name without the extension.
/// Names are written as UTF-8 (see AppendUtf8Escaped); addresses escaped as
/// in the page. Returns false when `put` did.
bool WriteBookmarks(size_t count, char sep, const LabelOf& label,
                    const DetailsOf& details, const TextSink& put);

/// Appends `text` to `html` as valid UTF-8 (each byte of a broken or
/// overlong sequence, a surrogate or a code point past U+10FFFF becomes
/// U+FFFD) with & < > " escaped.
void AppendUtf8Escaped(std::string* html, std::string_view text);

#endif  // DEZIVOZ_PAGE_BOOKMARKS_H_
