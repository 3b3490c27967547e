#include "page/html.h"

#include "text/text.h"

void AppendEscaped(std::string* html, std::string_view text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* ref;
    switch (text[i]) {
      case '&': ref = "&amp;"; break;
      case '<': ref = "&lt;"; break;
      case '>': ref = "&gt;"; break;
      case '"': ref = "&quot;"; break;
      default: continue;
    }
    html->append(text.data() + from, i - from);
    *html += ref;
    from = i + 1;
  }
  html->append(text.data() + from, text.size() - from);
}

void AppendUtf8Escaped(std::string* html, std::string_view text) {
  const size_t start = html->size();
  size_t from = 0, i = 0;
  while (i < text.size()) {
    const size_t n = text::Utf8Length(text.substr(i));
    if (n > 0) {
      i += n;
      continue;
    }
    AppendEscaped(html, text.substr(from, i - from));
    *html += "\xEF\xBF\xBD";
    from = ++i;
  }
  AppendEscaped(html, text.substr(from));
  text::BlankControls(html, start);
}

