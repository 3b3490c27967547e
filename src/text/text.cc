/*
 * Walks text character by character: Utf8Length and ControlLength measure what stands at the
 * front, 0 meaning no valid character or no control, and the loops advance by these lengths.
 * QuoteName uses both to choose between plain quotes and escapes, and Message appends its result
 * to text_. The UTF-16LE and file time conversions stand apart from this.
 */
#include "text/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace text {

size_t Utf8Length(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t n;
  unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
  // C0 and C1 could only start overlong forms of ASCII, so they fall through to 0, as a stray
  // continuation byte does.
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c == 0xE0) n = 3, lo = 0xA0;
  else if (c == 0xED) n = 3, hi = 0x9F;  // no surrogates
  else if (c >= 0xE1 && c <= 0xEF) n = 3;
  else if (c == 0xF0) n = 4, lo = 0x90;
  else if (c == 0xF4) n = 4, hi = 0x8F;  // nothing past U+10FFFF
  else if (c >= 0xF1 && c <= 0xF3) n = 4;
  else return 0;
  // The size is tested first, so a character cut short gives 0 without a read past the end.
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return n;
}

size_t ControlLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (b(0) < 0x20 || b(0) == 0x7F) return 1;
  if (s.size() >= 2 && b(0) == 0xC2 && b(1) >= 0x80 && b(1) <= 0x9F) return 2;
  // The bidirectional controls U+202A to U+202E and U+2066 to U+2069; E2 80 AE is U+202E.
  if (s.size() >= 3 && b(0) == 0xE2 &&
      ((b(1) == 0x80 && b(2) >= 0xAA && b(2) <= 0xAE) ||
       (b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9)))
    return 3;
  return 0;
}

namespace {

// True when a control character may start with the byte `c`.
bool MayStartControl(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || b == 0xC2 || b == 0xE2;
}

}  // namespace

// Works in place: a control of one to three bytes becomes one space, so the write position never
// passes the read position. The four bytes 61 C2 85 62 end as "a b".
void BlankControls(std::string* s, size_t from) {
  // Runs of bytes that start no control are moved as one (not at all while
  // nothing has been blanked); only a byte that may start one is asked.
  char* const text = &(*s)[0];
  const size_t size = s->size();
  size_t i = std::min(from, size), to = i;
  while (i < size) {
    size_t run = i;
    while (run < size && !MayStartControl(text[run])) ++run;
    if (to != i) std::memmove(text + to, text + i, run - i);
    to += run - i;
    i = run;
    if (i == size) break;
    const size_t n = ControlLength(std::string_view(text + i, size - i));
    // C2 or E2 began an ordinary character, such as C2 A9. Its continuation bytes start no control
    // and go with the next run.
    if (n == 0) {
      text[to++] = text[i++];
    } else {
      text[to++] = ' ';
      i += n;
    }
  }
  s->resize(to);
}

std::string QuoteName(std::string_view name) {
  bool plain = true;
  for (size_t i = 0; i < name.size() && plain;) {
    const size_t n = Utf8Length(name.substr(i));
    // At an invalid byte n is 0 and i stands still; plain turning false is what ends the loop.
    plain = n > 0 && ControlLength(name.substr(i)) == 0;
    i += n;
  }
  if (plain) return "'" + std::string(name) + "'";
  std::string out = "$'";
  char escape[16];
  for (size_t i = 0; i < name.size();) {
    const std::string_view rest = name.substr(i);
    const size_t control = ControlLength(rest);
    const size_t n = Utf8Length(rest);
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (control == 0 && n > 0) {
      if (c == '\\' || c == '\'') out += '\\';
      out.append(rest.substr(0, n));
      i += n;
      continue;
    }
    if (control > 1) {
      // A C1 or bidirectional control: its code point.
      uint32_t cp = control == 2 ? ((c & 0x1Fu) << 6 | (rest[1] & 0x3Fu))
                                 : ((c & 0x0Fu) << 12 | (rest[1] & 0x3Fu) << 6 |
                                    (rest[2] & 0x3Fu));
      snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
      i += control;
    } else {
      static const char kNamed[] = "\a\b\t\n\v\f\r";
      static const char kLetters[] = "abtnvfr";
      const char* named = c != 0 ? std::char_traits<char>::find(kNamed, 7,
                                                                static_cast<char>(c))
                                 : nullptr;
      // Invalid bytes come here as well as controls. Octal is always three digits, so a digit
      // following in the name stays apart: byte 1 before "2" gives \0012.
      if (named)
        snprintf(escape, sizeof escape, "\\%c", kLetters[named - kNamed]);
      else
        snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(c));
      i += 1;
    }
    out += escape;
  }
  return out + "'";
}

void AppendUtf16Le(std::string* out, std::string_view bytes) {
  const auto unit = [&bytes](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1]))
               << 8;
  };
  // An odd last byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint32_t u = unit(i);
    // A pair needs four bytes: 3D D8 A9 DC is D83D DCA9, giving U+1F4A9.
    if (IsHighSurrogate(u) && i + 3 < bytes.size() &&
        IsLowSurrogate(unit(i + 2))) {
      u = FromSurrogates(u, unit(i + 2));
      i += 2;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      // A surrogate without its partner becomes the replacement character, keeping the output
      // valid UTF-8.
      u = 0xFFFD;
    }
    AppendUtf8(out, u);
  }
}

}  // namespace text

namespace text {

Message& Message::Name(std::string_view name) {
  text_ += QuoteName(name);
  return *this;
}

Message& Message::Reason(std::string_view reason) {
  // As it is when it holds nothing to hide; else quoted, with escapes.
  const std::string quoted = QuoteName(reason);
  if (quoted.compare(0, 2, "$'") == 0)
    text_ += quoted;
  else
    text_.append(reason);
  return *this;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Length(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127) return false;
  return true;
}

int64_t UnixSeconds(uint64_t filetime) {
  // 100 ns steps from 1601 to 1970.
  constexpr uint64_t kTo1970 = 116444736000000000ull;
  // Tested before the unsigned subtraction, which would wrap for times before 1970.
  if (filetime < kTo1970 || filetime > 0x7FFFFFFFFFFFFFFFull) return -1;
  return static_cast<int64_t>((filetime - kTo1970) / 10000000);
}

}  // namespace text
