// The shortcut format: the second line, the address, the [InternetShortcut] section, its
// Unicode twin, UTF-7 and the %XX form of bytes above 127.

#include "shortcut/shortcut.h"

#include "shortcut/reemplazar.h"
#include "shortcut/uri.h"
#include "text/text.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kSectionNames[SectionReader::kSections] = {
    "internetshortcut", "internetshortcut.w"};

bool Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool Digit(char c) { return c >= '0' && c <= '9'; }

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// --- The second line ---------------------------------------------------------

bool SecondLineReader::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (after_cr_) {
      after_cr_ = false;
      if (c == '\n') continue;
    }
    if (line_number_ == 2) started_ = true;
    if (c == '\r') {
      after_cr_ = true;
      if (++line_number_ > 2) return false;
      continue;
    }
    if (line_number_ == 2) {
      // Take the rest of the run up to the next CR in one piece, up to the
      // limit.
      size_t j = i;
      while (j < size && data[j] != '\r') ++j;
      const size_t room = limit_ - line_.size();
      if (j - i > room) {
        line_.append(data + i, room);
        cut_ = true;
        line_number_ = 3;
        return false;
      }
      line_.append(data + i, j - i);
      i = j - 1;
    }
  }
  return true;
}

bool SecondLineReader::Finish() { return line_number_ > 2 || started_; }

namespace {

// The length of the key of a line that is KEY=VALUE (a key being a letter,
// then letters, digits, '_', '.' or '-'), counting the '='; 0 for any other
// line.
size_t KeyLength(const std::string& line) {
  if (line.empty() || !Letter(line[0])) return 0;
  size_t i = 1;
  while (i < line.size() && (Letter(line[i]) || Digit(line[i]) ||
                             line[i] == '_' || line[i] == '.' || line[i] == '-'))
    ++i;
  return i < line.size() && line[i] == '=' ? i + 1 : 0;
}

}  // namespace


std::string LinkAddress(const std::string& strLinea, bool* has_http) {
  // A KEY=VALUE line whose value is an address with its scheme gives that
  // value whole: "http" inside it (ftp://httpmirror/, file:///C:/http/)
  // cuts nothing.
  const size_t key = KeyLength(strLinea);
  if (key > 0 && StartsWithScheme(std::string_view(strLinea).substr(key))) {
    if (has_http) *has_http = true;
    return strLinea.substr(key);
  }
  std::string t = Module1::Reemplazar(strLinea, "BASEURL=", "", 1, -1,
                                      Module1::kModoExacto);
  size_t q = Module1::FindText(t, "http", 0, true);
  if (has_http) *has_http = q != std::string::npos;
  return q == std::string::npos ? t : t.substr(q);
}

// --- SectionReader -----------------------------------------------------------

void SectionReader::Finish() {
  reader_.Finish();
  for (SectionState& s : state_) s = kClosed;
}

void SectionReader::Section(std::string_view name) {
  // Any header ends the open section; only the first of each name opens.
  for (SectionState& s : state_)
    if (s == kOpen) s = kClosed;
  for (int s = 0; s < kSections; ++s)
    if (state_[s] == kNotSeen && text::EqualsFolded(name, kSectionNames[s]))
      state_[s] = kOpen;
}

bool SectionReader::Wants(std::string_view key) {
  for (SectionState s : state_)
    if (s == kOpen) return text::EqualsFolded(key, "url");
  return false;
}

void SectionReader::Value(std::string_view, std::string_view value,
                          bool cut) {
  for (int s = 0; s < kSections; ++s)
    if (state_[s] == kOpen) {
      url_[s] = std::string(value);
      cut_[s] = cut;
      state_[s] = kClosed;
    }
}

namespace {

// True when `plain` is `exact` as a code page wrote it that lacks some of
// its characters: each run of characters outside ASCII in `exact` written
// as one or more '?' (Windows writes one for each character it cannot
// hold, two for a surrogate pair), each other character the same.
bool LostToQuestionMarks(std::string_view plain, std::string_view exact) {
  size_t i = 0, j = 0;
  bool lost = false;
  while (j < exact.size()) {
    if (static_cast<unsigned char>(exact[j]) < 0x80) {
      if (i >= plain.size() || plain[i] != exact[j]) return false;
      ++i, ++j;
      continue;
    }
    size_t characters = 0;
    for (; j < exact.size() && static_cast<unsigned char>(exact[j]) >= 0x80; ++j)
      if ((static_cast<unsigned char>(exact[j]) & 0xC0) != 0x80) ++characters;
    size_t marks = 0;
    while (i + marks < plain.size() && plain[i + marks] == '?') ++marks;
    // The question marks that follow the run in `exact` are its own.
    size_t own = 0;
    while (j + own < exact.size() && exact[j + own] == '?' && own + 1 < marks)
      ++own;
    const size_t for_run = marks - own;
    if (marks == 0 || for_run > 2 * characters) return false;
    i += for_run;
    lost = true;
  }
  return lost && i == plain.size();
}

}  // namespace

std::string AsciiAddress(std::string address, std::string_view wide) {
  // An address in UTF-8 is taken as it is; one in a code page gives way to
  // the exact Unicode form where the file has one: one whose bytes are not
  // UTF-8, or one where the code page wrote '?' for what it could not hold.
  std::string exact;
  if (!text::IsAscii(address)) {
    if (!text::IsValidUtf8(address) && DecodeUtf7(wide, &exact) && !exact.empty())
      address.swap(exact);
  } else if (address.find('?') != std::string::npos && DecodeUtf7(wide, &exact) &&
             LostToQuestionMarks(address, exact)) {
    address.swap(exact);
  }
  if (!text::IsAscii(address))
    address = PercentEncodeHigh(WithAsciiHost(std::move(address)));
  else if (address.find('%') != std::string::npos)
    address = WithAsciiHost(std::move(address));
  return PercentEncodeControls(address);
}

// --- A shortcut's other fields ----------------------------------------------

ShortcutFields ReadShortcutFields(std::string_view text) {
  ShortcutFields fields;
  bool icon = false, modified = false, icon_wide = false;
  ini::EachValue(text, "internetshortcut.w",
            [&](std::string_view key, std::string_view value) {
              if (!icon_wide && text::EqualsFolded(key, "iconfile")) {
                fields.icon_file_wide = std::string(value);
                icon_wide = true;
              }
            });
  ini::EachValue(text, "internetshortcut",
            [&](std::string_view key, std::string_view value) {
              if (!icon && text::EqualsFolded(key, "iconfile")) {
                fields.icon_file = std::string(value);
                icon = true;
              } else if (!modified && text::EqualsFolded(key, "modified")) {
                fields.modified = std::string(value);
                modified = true;
              }
            });
  return fields;
}

bool FiletimeSeconds(std::string_view hex, int64_t* seconds) {
  if (hex.size() < 16) return false;
  uint64_t filetime = 0;
  for (int byte = 7; byte >= 0; --byte) {
    int value = 0;
    for (int half = 0; half < 2; ++half) {
      const char c = hex[2 * byte + half];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    filetime = filetime << 8 | static_cast<uint64_t>(value);
  }
  *seconds = text::UnixSeconds(filetime);
  return *seconds >= 0;
}

bool NamesLinksFolder(std::string_view text) {
  // UTF-16 (as Windows writes these files), or 8-bit.
  std::string narrow;
  if (text.substr(0, 2) == "\xFF\xFE") {
    text::AppendUtf16Le(&narrow, text.substr(2));
    text = narrow;
  }
  bool links = false;
  ini::EachValue(text, ".shellclassinfo",
            [&](std::string_view key, std::string_view value) {
              if (!text::EqualsFolded(key, "localizedresourcename")) return;
              // Internet Explorer's name for the bar, or the shell's.
              links = text::EndsWithFolded(value, "ieframe.dll,-12385") ||
                      text::EndsWithFolded(value, "ieframe.dll.mui,-12385") ||
                      text::EndsWithFolded(value, "shell32.dll,-21810");
            });
  return links;
}

// --- Encodings ---------------------------------------------------------------

bool DecodeUtf7(std::string_view text, std::string* utf8) {
  utf8->clear();
  uint32_t high = 0;  // a high surrogate waiting for its low half
  auto unit = [&](uint32_t u) {
    if (text::IsHighSurrogate(u)) {
      if (high) return false;
      high = u;
    } else if (text::IsLowSurrogate(u)) {
      if (!high) return false;
      text::AppendUtf8(utf8, text::FromSurrogates(high, u));
      high = 0;
    } else {
      if (high) return false;
      text::AppendUtf8(utf8, u);
    }
    return true;
  };
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c > 127) return false;
    if (c != '+') {
      if (!unit(c)) return false;
      continue;
    }
    if (i < text.size() && text[i] == '-') {
      ++i;
      if (!unit('+')) return false;
      continue;
    }
    uint32_t bits = 0;
    int count = 0;
    int v;
    while (i < text.size() && (v = Base64Value(text[i])) >= 0) {
      ++i;
      bits = (bits << 6) | static_cast<uint32_t>(v);
      count += 6;
      if (count >= 16) {
        count -= 16;
        if (!unit((bits >> count) & 0xFFFF)) return false;
      }
      bits &= (1u << count) - 1;
    }
    if (bits != 0) return false;  // leftover bits must be zero
    if (i < text.size() && text[i] == '-') ++i;
  }
  return high == 0;
}


