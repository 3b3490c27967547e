#include "shortcut/uri.h"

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
