/*
 * Escapes text for HTML by copying unchanged runs whole; AppendUtf8Escaped deals with controls and
 * broken bytes itself and hands the runs between them to AppendEscaped.
 */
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
    // For "a&b" the run "a" is copied at i = 1 and the next run starts at 2, past the '&'.
    from = i + 1;
  }
  html->append(text.data() + from, text.size() - from);
}

void AppendUtf8Escaped(std::string* html, std::string_view text) {
  // Runs of printable ASCII and well-formed UTF-8 go out escaped as they
  // are; a control character becomes a space, a broken byte U+FFFD.
  size_t from = 0, i = 0;
  auto put = [&](size_t to, const char* instead) {
    AppendEscaped(html, text.substr(from, to - from));
    *html += instead;
  };
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // 0x7F is kept out of this short cut so that it reaches the control check below.
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    if (const size_t control = text::ControlLength(text.substr(i))) {
      put(i, " ");
      from = i += control;
    } else if (const size_t n = text::Utf8Length(text.substr(i))) {
      i += n;
    } else {
      put(i, "\xEF\xBF\xBD");
      from = ++i;
    }
  }
  AppendEscaped(html, text.substr(from));
}

