#include "shortcut/uri.h"

#include "text/idna.h"
#include "text/text.h"

namespace {

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The characters a host's name keeps as they are: none that would end it
// (":" a port, "@" the user before it, "/", "?", "#").
bool IsHostCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
         c == '~' || c == '!' || c == '$' || c == '&' || c == '\'' ||
         c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
         c == ';' || c == '=';
}

// The characters a path keeps as they are.
bool IsUnreserved(unsigned char c) {
  return IsHostCharacter(c) || c == '/' || c == ':' || c == '@';
}

}  // namespace

bool StartsWithScheme(std::string_view text) {
  if (text.empty() || !Letter(text[0])) return false;
  // No scheme in use is longer than this.
  constexpr size_t kLongestScheme = 32;
  for (size_t i = 1; i < text.size() && i <= kLongestScheme; ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!Letter(c) && !Digit(c) && c != '+' && c != '.' && c != '-')
      return false;
  }
  return false;
}

std::string PercentEncodeHigh(std::string_view text) {
  return PercentEncodeIf(text, [](unsigned char c) { return c >= 128; });
}

std::string PercentEncodeControls(std::string_view text) {
  return PercentEncodeIf(text,
                         [](unsigned char c) { return c < 32 || c == 127; });
}

std::string WithAsciiHost(std::string address) {
  const size_t colon = address.find(':');
  if (colon == std::string::npos || !StartsWithScheme(address)) return address;
  const std::string_view scheme = std::string_view(address).substr(0, colon);
  if (!text::EqualsFolded(scheme, "http") && !text::EqualsFolded(scheme, "https") &&
      !text::EqualsFolded(scheme, "ftp") && !text::EqualsFolded(scheme, "ws") &&
      !text::EqualsFolded(scheme, "wss"))
    return address;
  // The authority: after the slashes, up to the path, query or fragment
  // ("\\" is a slash to these schemes); the host after any user, before
  // any port.
  size_t start = colon + 1;
  while (start < address.size() && (address[start] == '/' || address[start] == '\\'))
    ++start;
  const size_t end = address.find_first_of("/\\?#", start);
  const size_t stop = end == std::string::npos ? address.size() : end;
  const size_t at = address.rfind('@', stop);
  if (at != std::string::npos && at >= start) start = at + 1;
  if (start >= stop || address[start] == '[') return address;
  const size_t port = address.find(':', start);
  const size_t host_end = port != std::string::npos && port < stop ? port : stop;
  const std::string_view host =
      std::string_view(address).substr(start, host_end - start);
  // %XX in a host are its bytes.
  auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  std::string bytes;
  for (size_t i = 0; i < host.size(); ++i) {
    if (host[i] == '%' && i + 2 < host.size() && hex(host[i + 1]) >= 0 &&
        hex(host[i + 2]) >= 0) {
      bytes += static_cast<char>(hex(host[i + 1]) * 16 + hex(host[i + 2]));
      i += 2;
    } else {
      bytes += host[i];
    }
  }
  std::string ascii;
  if (text::IsAscii(bytes) || !text::DomainToAscii(bytes, &ascii))
    return address;
  address.replace(start, host_end - start, ascii);
  return address;
}

std::string FileAddress(std::string_view path) {
  std::string rest;
  std::string address = "file://";
  if (path.size() >= 3 && path.compare(0, 2, "\\\\") == 0) {
    rest = path.substr(2);  // server\share\...
  } else if (path.size() >= 2 && path[1] == ':' &&
             ((path[0] >= 'A' && path[0] <= 'Z') ||
              (path[0] >= 'a' && path[0] <= 'z'))) {
    address += '/';
    rest = path;
  } else {
    return {};
  }
  // A network place's server is the host: up to the first separator.
  bool host = address.size() == 7;
  for (char ch : rest) {
    const unsigned char c = static_cast<unsigned char>(ch == '\\' ? '/' : ch);
    if (c == '/') host = false;
    if (host ? IsHostCharacter(c) : IsUnreserved(c))
      address += static_cast<char>(c);
    else
      AppendPercent(c, &address);
  }
  return address;
}
