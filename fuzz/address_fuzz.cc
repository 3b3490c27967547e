// Finding a shortcut's address block by block: the streaming reader must
// give what the rules give applied to the whole file at once, for any block
// size, and addresses for an ASCII page must be ASCII.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shortcut/address_reader.h"
#include "shortcut/shortcut.h"
#include "shortcut/uri.h"
#include "text/text.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The section rule on the whole file: lines end at CR LF, CR or LF.
bool SectionUrl(const std::string& file, std::string_view header,
                std::string* url) {
  std::string_view s(file);
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      lines.push_back(s.substr(start, i - start));
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < s.size()) lines.push_back(s.substr(start));
  // The first section of that name (what follows its "]" is no part of
  // it); in it, the first key "url", keys and values trimmed.
  bool in = false, seen = false;
  for (std::string_view line : lines) {
    std::string_view lead = line;
    while (!lead.empty() && (lead[0] == ' ' || lead[0] == '\t'))
      lead.remove_prefix(1);
    if (!lead.empty() && lead[0] == '[') {
      if (in) return false;
      std::string_view name = lead.substr(1);
      name = Trim(name.substr(0, name.find(']')));
      in = !seen && EqualFolded(name, header);
      seen = seen || in;
      continue;
    }
    const size_t eq = lead.find('=');
    if (in && eq != std::string_view::npos &&
        EqualFolded(Trim(lead.substr(0, eq)), "url")) {
      *url = std::string(Trim(lead.substr(eq + 1)));
      return true;
    }
  }
  return false;
}

std::string Reference(const std::string& file, bool ascii) {
  // The second line: lines end at CR, an LF right after it included.
  std::string address;
  bool has_http = false;
  size_t cr = file.find('\r');
  if (cr != std::string::npos) {
    size_t start = cr + 1;
    if (start < file.size() && file[start] == '\n') ++start;
    if (start < file.size()) {
      size_t end = file.find('\r', start);
      address = LinkAddress(
          file.substr(start, end == std::string::npos ? std::string::npos
                                                      : end - start),
          &has_http);
    }
  }
  std::string url;
  if (!has_http && SectionUrl(file, "InternetShortcut", &url) &&
      !url.empty())
    address = url;
  // The ASCII form from the whole Unicode section (what makes it, tested on
  // its own, is the same for both: here the reader's reading of the
  // sections in pieces is what is compared).
  if (ascii) {
    std::string wide;
    SectionUrl(file, "InternetShortcut.W", &wide);
    address = AsciiAddress(address, wide);
  }
  return address;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block size and the page's kind; the rest is
  // the file.
  const size_t block = data[0] % 31 + 1;
  const bool ascii = data[0] & 0x80;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);

  AddressReader reader(ascii);
  for (size_t i = 0; i < file.size(); i += block)
    if (!reader.Feed(file.data() + i, std::min(block, file.size() - i)))
      break;
  const std::string got = reader.Finish(true);
  if (got != Reference(file, ascii)) abort();
  if (ascii && !text::IsAscii(got)) abort();
  return 0;
}
