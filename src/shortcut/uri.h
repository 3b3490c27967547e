// Addresses: what a scheme looks like, a Windows path as a file: address,
// and bytes written as %XX.

#ifndef DEZIVOZ_SHORTCUT_URI_H_
#define DEZIVOZ_SHORTCUT_URI_H_

#include <string>
#include <string_view>

/// True when `text` starts with a URI scheme and its colon:
/// [A-Za-z][A-Za-z0-9+.-]*":", the scheme at most 32 characters long.
bool StartsWithScheme(std::string_view text);

/// Appends the byte `c` to `out` as %XX (upper-case hex digits).
inline void AppendPercent(unsigned char c, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *out += '%';
  *out += kHex[c >> 4];
  *out += kHex[c & 15];
}

/// `text` with every byte that `pick` picks written as %XX.
template <typename Pick>
std::string PercentEncodeIf(std::string_view text, Pick pick) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (pick(c))
      AppendPercent(c, &out);
    else
      out += ch;
  }
  return out;
}

/// `text` with every byte above 127 written as %XX (upper-case hex digits).
std::string PercentEncodeHigh(std::string_view text);

/// `text` with every control byte (below 32, and 127) written as %XX.
std::string PercentEncodeControls(std::string_view text);

/// `address` with its host as the URL standard writes it: for the schemes
/// whose host is a domain (http, https, ftp, ws, wss), a host holding
/// characters outside ASCII, as UTF-8 or as %XX of UTF-8, in its IDNA
/// A-label form ("xn--..."). Any other address, and a host that cannot be
/// converted, is given back as it is.
std::string WithAsciiHost(std::string address);

/// The Windows path `path` ("C:\dir\a b.txt", "\\server\share\dir") as a
/// file: address, each byte outside the unreserved and path characters as
/// %XX; empty for a path that is neither.
std::string FileAddress(std::string_view path);

#endif  // DEZIVOZ_SHORTCUT_URI_H_
