// The few text helpers every layer needs: ASCII case folding, UTF-8
// encoding, UTF-16 surrogate pairs. The standard library only; below every
// other folder.

#ifndef DEZIVOZ_TEXT_TEXT_H_
#define DEZIVOZ_TEXT_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

/// `c` with A-Z folded to a-z; any other byte as it is.
constexpr char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// True when `s` folded is `lower` (lower-case ASCII).
inline bool EqualsFolded(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (FoldAscii(s[i]) != lower[i]) return false;
  return true;
}

/// True when `s` starts with `lower` (lower-case ASCII), folded.
inline bool StartsWithFolded(std::string_view s, std::string_view lower) {
  return s.size() >= lower.size() && EqualsFolded(s.substr(0, lower.size()), lower);
}

/// True when `s` ends with `lower` (lower-case ASCII), folded.
inline bool EndsWithFolded(std::string_view s, std::string_view lower) {
  return s.size() >= lower.size() &&
         EqualsFolded(s.substr(s.size() - lower.size()), lower);
}

/// True for the two halves of a UTF-16 surrogate pair.
constexpr bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
/// The code point of the pair `high`, `low`.
constexpr uint32_t FromSurrogates(uint32_t high, uint32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

/// Appends the code point `cp` in UTF-8 (a lone surrogate in its
/// three-byte form, as WTF-8 keeps it).
inline void AppendUtf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace text

#endif  // DEZIVOZ_TEXT_TEXT_H_
