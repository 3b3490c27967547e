// The address of a file the walk found: a shortcut's, read block by block,
// or the target of a shell link, where asked.

#ifndef DEZIVOZ_SHORTCUT_ADDRESS_READER_H_
#define DEZIVOZ_SHORTCUT_ADDRESS_READER_H_

#include <cstddef>
#include <string>

#include "shortcut/shell_link.h"
#include "shortcut/shortcut.h"

/// Finds the link's address while a shortcut file is read block by block.
/// First the second-line rule (LinkAddress on the file's second line, lines
/// ending at CR). When that finds no "http", the [InternetShortcut] URL=
/// value takes its place, if there is a non-empty one. With `ascii` set, an
/// address that is not valid UTF-8 (a code page's bytes) is replaced by the
/// [InternetShortcut.W] URL= value when that decodes as UTF-7 (to UTF-8),
/// and then every byte above 127, and every control byte, is written as
/// %XX. A shell link, where asked for, gives its target instead. Reading
/// stops as
/// soon as the address is settled: right after the second line for a file
/// the rule serves; and after kReadLimit bytes whatever the file holds, so
/// that time and memory stay bounded. An address longer than kMaxAddress,
/// as read or as written out, is cut there.
class AddressReader {
 public:
  /// The most bytes of a file read for its address.
  static constexpr size_t kReadLimit = 2 * kMaxAddress;

  /// `shell_links`: a shell link (.lnk) gives the address it points at
  /// (ShellLinkAddress), read up to kShellLinkRead bytes.
  explicit AddressReader(bool ascii, bool shell_links = false)
      : ascii_(ascii), shell_links_(shell_links) {}
  /// Takes the next block. Returns false once no more bytes are wanted.
  bool Feed(const char* data, size_t size);
  /// The address. `read_ok` false (the file could not be read) gives the
  /// empty address.
  std::string Finish(bool read_ok);
  /// After Finish: true when the address was cut at kMaxAddress.
  bool cut() const { return cut_; }

 private:
  /// True when more bytes cannot change the address.
  bool Settled();
  /// True when `address` may need the Unicode form (ASCII wanted, and it
  /// is not, or it holds a `?` a code page may have written); `known`
  /// caches the answer.
  bool NeedsWide(const std::string& address, int* known) const;

  bool ascii_;
  bool shell_links_;
  // A file's first bytes until they tell whether it is a shell link; then
  // all of a link.
  enum { kUnknown, kLink, kText } link_state_ = kUnknown;
  char magic_[kShellLinkMagicSize];
  size_t magic_size_ = 0;
  std::string link_;
  size_t fed_ = 0;
  bool cut_ = false;
  SecondLineReader second_;
  SectionReader sections_;
  bool line_done_ = false;
  bool line_has_http_ = false;
  std::string line_address_;
  int line_needs_wide_ = -1, main_needs_wide_ = -1;  // -1: not yet known
};

#endif  // DEZIVOZ_SHORTCUT_ADDRESS_READER_H_
