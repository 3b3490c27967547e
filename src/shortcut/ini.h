// The INI-like text of a shortcut or a desktop.ini, read as Windows' own
// profile reader reads it, block by block, in bounded memory.

#ifndef DEZIVOZ_SHORTCUT_INI_H_
#define DEZIVOZ_SHORTCUT_INI_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ini {

/// What a reader tells of the text it is fed.
class Handler {
 public:
  virtual ~Handler() = default;
  /// A section header: `name` is what stands between "[" and the first
  /// "]" (or the line's end), blanks trimmed; the rest of the line is
  /// ignored.
  virtual void Section(std::string_view name) = 0;
  /// True when the value of `key` (blanks trimmed, as written), in the
  /// section last told, is wanted: only wanted values are kept.
  virtual bool Wants(std::string_view key) = 0;
  /// The value of a wanted key, blanks trimmed; `cut` when it was longer
  /// than the reader's limit and is cut there.
  virtual void Value(std::string_view key, std::string_view value,
                     bool cut) = 0;
};

/// Reads lines ending at CR LF, CR or LF (a UTF-8 byte-order mark at the
/// start ignored): a line whose first character after spaces and tabs is
/// "[" is a section header; any other line holding "=" is a key and its
/// value; every other line (a comment, a blank line) says nothing. A key
/// (or a section's name) longer than kKeyLimit, blanks trimmed, is none
/// anyone wants.
class Reader {
 public:
  static constexpr size_t kKeyLimit = 64;
  /// `handler` hears of every header and wanted value; a value is kept up
  /// to `value_limit` bytes.
  Reader(Handler* handler, size_t value_limit)
      : handler_(handler), value_limit_(value_limit) {}

  void Feed(const char* data, size_t size);
  /// Call at the end of the text: its last line ends there.
  void Finish() { EndLine(); }

 private:
  enum LineState { kLead, kHeader, kKey, kValue, kSkip };
  void Byte(char c);
  void AddNameChar(char c);
  void EndLine();

  Handler* handler_;
  size_t value_limit_;
  LineState line_ = kLead;
  size_t bom_ = 0;         // bytes of the byte-order mark matched so far
  bool after_cr_ = false;  // an LF now belongs to the line end
  std::string text_;       // the header's name, or the key, trimmed
  size_t blanks_ = 0;      // blanks after it, kept if more follows
  bool long_ = false;      // the header's name or the key went past the limit
  bool wanted_ = false;    // the value is kept
  std::string value_;
  bool cut_ = false;
};

/// Calls `value` with each key and value of the first section named
/// `section` (any case) of the whole text `text`.
void EachValue(std::string_view text, std::string_view section,
               const std::function<void(std::string_view key,
                                        std::string_view value)>& value);

}  // namespace ini

#endif  // DEZIVOZ_SHORTCUT_INI_H_
