#include "window/text_layout.h"

namespace {

bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The end of the UTF-8 character that starts at `i`.
size_t NextChar(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && Continuation(s[i])) ++i;
  return i;
}

// The length of the longest start of `word` that fits `width` (one whole
// character at least), cut after its last path separator when it has one.
size_t FitPrefix(const std::string& word, int width, const TextWidth& measure) {
  size_t fit = NextChar(word, 0);
  while (fit < word.size()) {
    size_t next = NextChar(word, fit);
    if (measure(word.substr(0, next)) > width) break;
    fit = next;
  }
  size_t sep = word.find_last_of("/\\", fit - 1);
  return sep != std::string::npos && sep + 1 < word.size() ? sep + 1 : fit;
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const TextWidth& measure) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  for (;;) {
    size_t end = text.find(' ', i);
    std::string word = text.substr(i, end == std::string::npos ? end : end - i);
    std::string joined = line.empty() ? word : line + " " + word;
    if (measure(joined) <= width) {
      line = joined;
    } else {
      if (!line.empty()) lines.push_back(line);
      while (NextChar(word, 0) < word.size() && measure(word) > width) {
        size_t cut = FitPrefix(word, width, measure);
        lines.push_back(word.substr(0, cut));
        word.erase(0, cut);
      }
      line = word;
    }
    if (end == std::string::npos) break;
    i = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> FitPath(const std::string& text,
                                 const std::string& prefix, int width,
                                 size_t room, const TextWidth& measure) {
  std::vector<std::string> lines = WrapText(text, width, measure);
  const size_t at = text.find(prefix);
  if (lines.size() <= room || prefix.empty() || at == std::string::npos)
    return lines;
  // The folder loses its middle, never the file name: the longest start of
  // the folder that still fits, found by halving.
  const std::string lead = text.substr(0, at + prefix.size());
  const std::string path = text.substr(lead.size());
  const size_t sep = path.find_last_of("/\\");
  const std::string tail = sep == std::string::npos ? path : path.substr(sep);
  const std::string head = path.substr(0, path.size() - tail.size());
  auto shortened = [&](size_t n) {
    return WrapText(lead + head.substr(0, n) + kEllipsis + tail, width,
                    measure);
  };
  size_t lo = 0, hi = head.size();
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    while (mid > lo && mid < head.size() && Continuation(head[mid])) --mid;
    if (mid == lo) {
      // No character boundary between lo and the middle: try lo's next.
      mid = NextChar(head, lo);
      if (mid > hi) break;
    }
    if (shortened(mid).size() <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return shortened(lo);
}

std::string TipText(const std::string& path, const std::string& details,
                    const char* line_end) {
  std::string tip = path;
  if (details.empty()) return tip;
  if (!tip.empty()) tip += std::string(line_end) + line_end;
  for (size_t from = 0; from < details.size();) {
    size_t end = details.find('\n', from);
    if (end == std::string::npos) end = details.size();
    tip.append(details, from, end - from);
    from = end + 1;
    if (from < details.size()) tip += line_end;
  }
  return tip;
}
