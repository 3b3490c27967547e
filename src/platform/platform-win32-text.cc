// Windows text and paths: UTF-8 and UTF-16 (with WTF-8 for unpaired
// surrogates), the code page the page is written in, long and verbatim
// paths.

#include "platform/platform-win32.h"

#include "text/text.h"

std::wstring Widen(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F;
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F;
      n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07;
      n = 4;
    } else {
      out += L'\xFFFD';
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < n && i + k < s.size(); ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) break;
      cp = (cp << 6) | (d & 0x3F);
    }
    const bool whole = k == n && !(n == 3 && cp < 0x800) &&
                       !(n == 4 && (cp < 0x10000 || cp > 0x10FFFF));
    if (!whole) {
      out += L'\xFFFD';
      i += k;
      continue;
    }
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<wchar_t>(cp);
    }
  }
  return out;
}

std::string Narrow(std::wstring_view w) {
  std::string out;
  out.reserve(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    uint32_t cp = static_cast<uint16_t>(w[i]);
    if (text::IsHighSurrogate(cp) && i + 1 < w.size()) {
      const uint32_t low = static_cast<uint16_t>(w[i + 1]);
      if (text::IsLowSurrogate(low)) {
        cp = text::FromSurrogates(cp, low);
        ++i;
      }
    }
    text::AppendUtf8(&out, cp);
  }
  return out;
}

namespace {

std::wstring Verbatim(std::wstring w) {
  if (w.compare(0, 4, L"\\\\?\\") == 0) return w;
  if (w.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + w.substr(2);
  if (w.size() > 2 && w[1] == L':' && w[2] == L'\\') return L"\\\\?\\" + w;
  return w;
}

}  // namespace

std::wstring VerbatimPath(const std::string& path) {
  return Verbatim(Widen(path));
}

std::wstring LongPath(const std::string& path) {
  // Below this length every call takes the plain form (folders are limited
  // to MAX_PATH - 12, files to MAX_PATH).
  std::wstring w = Widen(path);
  return w.size() < MAX_PATH - 12 ? w : Verbatim(std::move(w));
}

std::wstring StreamPath(const std::string& path, const char* stream) {
  return LongPath(path + ":" + stream);
}

/// The folder path without the "\\?\" or "\\?\UNC\" the system may give.
std::wstring PlainPath(std::wstring w) {
  if (w.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + w.substr(8);
  if (w.compare(0, 4, L"\\\\?\\") == 0) return w.substr(4);
  return w;
}

namespace {



/// `wide` in the system code page, when every character of it can be had
/// there exactly (no default character, no best-fit near letter).
bool ToCodePage(std::wstring_view wide, std::string* bytes) {
  if (wide.empty()) {
    bytes->clear();
    return true;
  }
  const int len = static_cast<int>(wide.size());
  BOOL used = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), len,
                              nullptr, 0, nullptr, &used);
  if (n <= 0 || used) return false;
  bytes->resize(n);
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), len,
                      &(*bytes)[0], n, nullptr, &used);
  if (used) return false;
  // And back again: the same characters, or it was not exact.
  std::wstring back(wide.size(), L'\0');
  int m = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes->data(), n,
                              &back[0], len);
  return m == len && back == wide;
}

}  // namespace

void AppendInCodePage(std::string* out, std::wstring_view wide) {
  std::string bytes;
  if (ToCodePage(wide, &bytes)) {
    *out += bytes;
    return;
  }
  for (size_t i = 0; i < wide.size();) {
    size_t n = 1;
    uint32_t cp = static_cast<uint16_t>(wide[i]);
    if (text::IsHighSurrogate(cp) && i + 1 < wide.size()) {
      const uint32_t low = static_cast<uint16_t>(wide[i + 1]);
      if (text::IsLowSurrogate(low)) {
        cp = text::FromSurrogates(cp, low);
        n = 2;
      }
    }
    if (ToCodePage(wide.substr(i, n), &bytes))
      *out += bytes;
    else
      *out += "&#" + std::to_string(cp) + ";";
    i += n;
  }
}

void EncodePageLabelInCodePage(std::string* page, size_t from) {
  // Plain ASCII is the same in every code page.
  const size_t n = page->size();
  size_t i = from;
  while (i < n && static_cast<unsigned char>((*page)[i]) < 0x80) ++i;
  if (i == n) return;
  std::wstring wide = Widen(std::string_view(*page).substr(i));
  page->resize(i);
  if (GetACP() == CP_UTF8)
    *page += Narrow(wide);
  else
    AppendInCodePage(page, wide);
}

