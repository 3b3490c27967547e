// The few text helpers every layer needs: ASCII case folding, UTF-8
// encoding and decoding, UTF-16 surrogate pairs, the characters that must
// never reach a terminal or a label as they are. The standard library only;
// below every other folder.

#ifndef DEZIVOZ_TEXT_TEXT_H_
#define DEZIVOZ_TEXT_TEXT_H_

#include <cstddef>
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

/// `s` with A-Z folded to a-z.
inline std::string Folded(std::string_view s) {
  std::string folded(s);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

/// True when `a` and `b` are the same text in any ASCII case.
inline bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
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

/// Appends the UTF-16 little-endian `bytes` (an odd last byte ignored) in
/// UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16Le(std::string* out, std::string_view bytes);

/// The length of the well-formed UTF-8 character at the start of `s`
/// (1 to 4); 0 when `s` is empty or starts with a broken or overlong
/// sequence, a surrogate or a code point past U+10FFFF.
size_t Utf8Length(std::string_view s);

/// The code point of the well-formed character of `n` bytes (as Utf8Length
/// gives it, 1 to 4) at the start of `s`.
inline uint32_t CodePoint(std::string_view s, size_t n) {
  const auto byte = [s](size_t i) { return static_cast<uint32_t>(
                                        static_cast<unsigned char>(s[i])); };
  uint32_t cp = n == 1 ? byte(0)
               : n == 2 ? byte(0) & 0x1F
               : n == 3 ? byte(0) & 0x0F
                        : byte(0) & 0x07;
  for (size_t i = 1; i < n; ++i) cp = cp << 6 | (byte(i) & 0x3F);
  return cp;
}

/// The length of the character at the start of `s` that must never reach a
/// terminal, a label or a title as it is: a C0 control (NUL to US), DEL, a
/// C1 control in UTF-8 (U+0080 to U+009F) or a bidirectional control
/// (U+202A to U+202E, U+2066 to U+2069); 0 for any other.
size_t ControlLength(std::string_view s);

/// `s` from `from` on with each character ControlLength finds replaced by
/// one space.
void BlankControls(std::string* s, size_t from = 0);

/// `name` quoted for a line on a terminal, as the shell reads it back:
/// 'name' when it holds nothing to hide, else $'...' with each control
/// character (ControlLength) and each byte that is not UTF-8 written as an
/// escape (\n, \t, \033, \u202E), and \ and ' escaped.
std::string QuoteName(std::string_view name);

/// A line for a person, made of the program's own words and, kept apart
/// from them, the names (paths, folder names) and reasons (the system's
/// words) it speaks of. The words can only be literals; each name is
/// written as QuoteName writes it and each reason with its control
/// characters escaped, so nothing a disk or a command line holds reaches
/// a terminal raw, whatever message is written.
class Message {
 public:
  Message() = default;
  template <size_t N>
  explicit Message(const char (&words)[N]) : text_(words) {}
  /// Appends the program's own words.
  template <size_t N>
  Message& operator<<(const char (&words)[N]) {
    text_ += words;
    return *this;
  }
  /// Appends `name`, quoted.
  Message& Name(std::string_view name);
  /// Appends `reason` (the system's or a reader's words), each control
  /// character and byte that is not UTF-8 written as an escape.
  Message& Reason(std::string_view reason);
  /// Appends another message whole.
  Message& Append(const Message& more) {
    text_ += more.text_;
    return *this;
  }
  const std::string& str() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

/// True when every byte of `text` is below 128.
bool IsAscii(std::string_view text);

/// True when `text` is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

/// A Windows time (a FILETIME: 100 ns steps since 1601, as NTFS and the
/// shortcuts' stamps keep it) in seconds since 1970; -1 for one before 1970
/// or past the greatest a date is made of.
int64_t UnixSeconds(uint64_t filetime);

/// The latest time a Windows time can hold, in seconds since 1970 (in the
/// year 30828).
constexpr int64_t kLatestUnixSeconds =
    static_cast<int64_t>((0x7FFFFFFFFFFFFFFFull - 116444736000000000ull) /
                         10000000);

}  // namespace text

#endif  // DEZIVOZ_TEXT_TEXT_H_
