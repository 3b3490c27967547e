// The link page (CrearHtml): its pieces, and its writing.

#ifndef DEZIVOZ_PAGE_CREAR_HTML_H_
#define DEZIVOZ_PAGE_CREAR_HTML_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "favorites/link_list.h"
#include "page/addresses.h"
#include "platform/platform.h"

namespace texts {

// The maker's web address (also the About box's and a contact label's) and
// notice, in the page's credit line. A reserved example domain until the
// project has its own.
constexpr const char kMakerWeb[] = "http://www.example.com";
constexpr const char kPageNotice[] = " - your favorites on one page";

}  // namespace texts

/// Head, credit and list start of the page; `charset`, when given, is
/// declared first in the head.
std::string PageStart(const char* charset = nullptr);
/// The page's end block.
std::string PageEnd();
/// Appends one list item to `html`, with & < > " of the address and the
/// label written as character references, and the label in the page's
/// `encoding` (controls blanked).
void AppendItem(std::string* html, std::string_view address,
                std::string_view label, const PageEncoding& encoding = {});
/// Writes the page of the links `in` through `put`, a piece at a time, in
/// the platform's `encoding`. Addresses the walk could not take are read
/// from their files; a file that cannot be read then is left out, and an
/// address cut at kMaxAddress is kept cut: each is put into `missed` (its
/// old content dropped). `strHtml` and `strLinea` hold the piece and the
/// line being made, and are emptied and given back after. Returns false
/// when `put` did.
bool CrearHtml(const PageLinks& in, const PageEncoding& encoding,
               const TextSink& put, std::vector<NotRead>* missed,
               std::string* strHtml, std::string* strLinea);

#endif  // DEZIVOZ_PAGE_CREAR_HTML_H_
