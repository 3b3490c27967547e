// Domain names as the URL standard writes them: a host outside ASCII in its
// IDNA A-label form ("xn--..."), as browsers make it.

#ifndef DEZIVOZ_TEXT_IDNA_H_
#define DEZIVOZ_TEXT_IDNA_H_

#include <string>
#include <string_view>

namespace text {

/// The domain `host` (UTF-8) in ASCII, as browsers write it: UTS #46
/// non-transitional processing, each label outside ASCII as "xn--" and its
/// Punycode. A label the IDNA library refuses only for its pictographs and
/// symbols (an emoji, which UTS #46 takes and IDNA2008 does not) is written
/// as browsers write it: ASCII folded, variation selectors dropped, then
/// Punycode. Returns false when the host cannot be converted.
bool DomainToAscii(std::string_view host, std::string* ascii);

/// The build's IDNA library (libidn2; on Windows, the system's IdnToAscii)
/// on the whole `host`. Returns false when it refuses it.
bool LibraryDomainToAscii(std::string_view host, std::string* ascii);

/// RFC 3492 Punycode of the UTF-8 `label` (no "xn--"). Returns false for
/// text that is not UTF-8 or a label past 63 characters written out.
bool Punycode(std::string_view label, std::string* out);

}  // namespace text

#endif  // DEZIVOZ_TEXT_IDNA_H_
