/*
 * Cuts the text to its first line, decodes it if it is a file address, then applies the same path
 * checks to both forms.
 */
#include "window/dropped.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DroppedPath(const std::string& text) {
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  if (line.compare(0, 7, "file://") == 0) {
    const size_t start = line.find('/', 7);
    if (start == std::string::npos) return std::string();
    std::string path;
    for (size_t i = start; i < line.size(); ++i) {
      // Both digits must lie inside the line: "%c3" gives 12 * 16 + 3 = 195, while "%2" at the end
      // is copied as it stands.
      const int high = i + 2 < line.size() ? HexValue(line[i + 1]) : -1;
      const int low = high >= 0 ? HexValue(line[i + 2]) : -1;
      if (line[i] == '%' && low >= 0) {
        path += static_cast<char>(high * 16 + low);
        i += 2;
      } else {
        path += line[i];
      }
    }
    line = std::move(path);
  }
  // A NUL would cut the path short where the system reads it.
  if (line.empty() || line[0] != '/' || line.find('\0') != std::string::npos)
    return std::string();
  while (line.size() > 1 && line.back() == '/') line.pop_back();
  // The root "/" keeps its only slash.
  return line;
}
