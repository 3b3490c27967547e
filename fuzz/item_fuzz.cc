// One page item from arbitrary address and label bytes: nothing from the
// input may open or close a tag or an attribute, and the text the browser
// reads back is exactly the input (the label's control characters each a
// space, and none left).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/html.h"
#include "page/crear_html.h"
#include "text/text.h"

namespace {

// Undoes the four character references the page writer uses; aborts on a
// stray '&' or any character that would end markup.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '<' || c == '>' || c == '"') abort();
    if (c != '&') {
      out += c;
      continue;
    }
    static const struct { const char* ref; char c; } refs[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    bool found = false;
    for (const auto& r : refs) {
      size_t n = std::char_traits<char>::length(r.ref);
      if (s.compare(i, n, r.ref) == 0) {
        out += r.c;
        i += n - 1;
        found = true;
        break;
      }
    }
    if (!found) abort();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  size_t cut = in.find('\0');
  std::string address = in.substr(0, cut);
  std::string label = cut == std::string::npos ? "" : in.substr(cut + 1);

  std::string html;
  AppendItem(&html, address, label);

  static const std::string head = "<b><li type=1><A HREF=\"";
  static const std::string middle = "\">";
  static const std::string tail = "</A><BR>";
  if (html.compare(0, head.size(), head) != 0) abort();
  if (html.size() < head.size() + middle.size() + tail.size()) abort();
  if (html.compare(html.size() - tail.size(), tail.size(), tail) != 0) abort();
  std::string body =
      html.substr(head.size(), html.size() - head.size() - tail.size());
  // The attribute ends at the first quote: it must be the one we wrote.
  size_t end = body.find('"');
  if (end == std::string::npos || body.compare(end, 2, middle) != 0) abort();
  if (Unescape(body.substr(0, end)) != address) abort();
  std::string shown = label;
  text::BlankControls(&shown);
  const std::string read_back = Unescape(body.substr(end + middle.size()));
  if (read_back != shown) abort();
  for (size_t i = 0; i < read_back.size(); ++i)
    if (text::ControlLength(std::string_view(read_back).substr(i)) != 0) abort();
  // The item's markup is the template's: five tags, two quotes.
  size_t tags = 0, quotes = 0;
  for (char c : html) {
    tags += c == '<';
    quotes += c == '"';
  }
  if (tags != 5 || quotes != 2) abort();
  return 0;
}
