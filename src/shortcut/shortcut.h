// The Internet Shortcut format: the second line and the address it gives,
// the [InternetShortcut] section's URL= value for the files whose second
// line does not give one, read in one streaming pass; the exact Unicode
// form Windows keeps in [InternetShortcut.W] for pages whose addresses must
// be ASCII; a shortcut's other fields; UTF-7, UTF-8 and the %XX form. The
// INI-like text itself is read by shortcut/ini.h.

#ifndef DEZIVOZ_SHORTCUT_SHORTCUT_H_
#define DEZIVOZ_SHORTCUT_SHORTCUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shortcut/ini.h"


/// The longest address a link keeps (Chromium's own limit): a longer one
/// is cut there, and the cut is said.
constexpr size_t kMaxAddress = 2 * 1024 * 1024;

/// Collects the second line of a file fed to it block by block. A line ends
/// at a CR; an LF right after that CR belongs to the line end; a lone LF is
/// an ordinary character. A line longer than `limit` is cut there.
class SecondLineReader {
 public:
  explicit SecondLineReader(size_t limit = kMaxAddress) : limit_(limit) {}
  /// Takes the next block. Returns false once the second line is complete
  /// (or cut) and no more bytes are wanted.
  bool Feed(const char* data, size_t size);
  /// Call at the end of the file. Returns true when the file had a second
  /// line, which is then in `line()`.
  bool Finish();
  const std::string& line() const { return line_; }
  /// True when the second line went on past the limit and was cut there.
  bool cut() const { return cut_; }

 private:
  size_t limit_;
  int line_number_ = 1;  // line being read: 1, 2, or 3 when done
  bool after_cr_ = false;
  bool started_ = false;  // any character of line 2 (or its end) seen
  bool cut_ = false;
  std::string line_;
};

/// The link's address from a shortcut's second line. When the line is
/// KEY=VALUE and VALUE starts with a URI scheme ("ftp:", "mailto:"), VALUE
/// whole. Otherwise every "BASEURL=" removed, then the text from the first
/// "http" (any case) on, or all of it when there is none. `has_http`, when
/// given, tells whether the line gave an address (a VALUE, or an "http").
std::string LinkAddress(const std::string& strLinea,
                        bool* has_http = nullptr);

/// Finds the URL= values of the [InternetShortcut] and [InternetShortcut.W]
/// sections of a file fed block by block, read as ini::Reader reads it:
/// the first section of each name (any case) counts, and in it the first
/// key "URL" (any case, blanks around it trimmed) gives its value, trimmed
/// of spaces and tabs. Only the values are kept: memory does not grow with
/// the file.
class SectionReader : private ini::Handler {
 public:
  enum Section { kMain, kWide, kSections };

  SectionReader() : reader_(this, kMaxAddress) {}
  void Feed(const char* data, size_t size) { reader_.Feed(data, size); }
  /// Call at the end of the file.
  void Finish();

  /// True once the section's URL= line has been read, or the section has
  /// ended without one: more bytes cannot change `url(section)`.
  bool settled(Section s) const { return state_[s] == kClosed; }
  /// The section's URL= value; empty when there is none. A value longer
  /// than kMaxAddress is cut there.
  const std::string& url(Section s) const { return url_[s]; }
  /// True when the section's value was cut.
  bool cut(Section s) const { return cut_[s]; }

 private:
  enum SectionState { kNotSeen, kOpen, kClosed };

  void Section(std::string_view name) override;
  bool Wants(std::string_view key) override;
  void Value(std::string_view key, std::string_view value, bool cut) override;

  ini::Reader reader_;
  SectionState state_[kSections] = {kNotSeen, kNotSeen};
  std::string url_[kSections];
  bool cut_[kSections] = {false, false};
};

/// What a shortcut says of itself beyond its address, for a bookmark file:
/// the IconFile= and Modified= values of its [InternetShortcut] section
/// (found as the section's URL= is, by ini::Reader: the first section of
/// that name, keys in any case, blanks trimmed).
struct ShortcutFields {
  std::string icon_file;
  std::string icon_file_wide;  ///< of [InternetShortcut.W], UTF-7
  std::string modified;
};
/// The fields of the shortcut `text`.
ShortcutFields ReadShortcutFields(std::string_view text);

/// The time a Modified= value gives, in seconds since 1970: its first 8
/// bytes (16 hex digits) are a FILETIME, little-endian, in 100 ns since
/// 1601. Returns false for anything else, a time before 1970, or one past
/// 0x7FFFFFFFFFFFFFFF (no date holds it).
bool FiletimeSeconds(std::string_view hex, int64_t* seconds);

/// True when the desktop.ini `text` (UTF-16 with its byte-order mark, or
/// 8-bit) names the folder the Favorites bar: a LocalizedResourceName of
/// Internet Explorer's resource (ieframe.dll or ieframe.dll.mui, -12385) or
/// the shell's (shell32.dll, -21810).
bool NamesLinksFolder(std::string_view text);

/// Decodes `text` as UTF-7 (RFC 2152) into UTF-8. Returns false when it is
/// not valid UTF-7: non-zero leftover bits, an unpaired surrogate, or a
/// byte above 127.
bool DecodeUtf7(std::string_view text, std::string* utf8);

/// `address` (a URL= value, or IconFile=) as the ASCII a UTF-8 file can
/// hold whatever the shortcut's code page: replaced by `wide`, its
/// [InternetShortcut.W] form, when that decodes as UTF-7 and `address` is
/// in a code page (not UTF-8), or is that form with '?' for the characters
/// its code page could not hold; then a host outside ASCII in its A-label
/// form (WithAsciiHost), every other byte above 127, and every control
/// byte, written as %XX.
std::string AsciiAddress(std::string address, std::string_view wide);

#endif  // DEZIVOZ_SHORTCUT_SHORTCUT_H_
