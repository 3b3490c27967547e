// Shell items: the binary names Windows gives the places of its shell (a
// file, a folder, a volume, a network place, a web address) in item ID
// lists, as shell links and the registry's menu order keep them. Read from
// bytes only, every offset checked against the item's end.

#ifndef DEZIVOZ_SHORTCUT_SHELL_ITEM_H_
#define DEZIVOZ_SHORTCUT_SHELL_ITEM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell_item {

/// The little-endian number at `at` of `d`; the caller checks the bounds.
inline uint32_t U16(std::string_view d, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8;
}
inline uint32_t U32(std::string_view d, size_t at) {
  return U16(d, at) | U16(d, at + 2) << 16;
}

/// The text at the start of `d` up to its end-of-string (one zero byte, or
/// with `wide` one zero UTF-16 unit), in UTF-8 when `wide`, its own bytes
/// otherwise. Returns false when `d` ends before the end-of-string.
bool ReadString(std::string_view d, bool wide, std::string* text);

/// The names a file entry item (a file or folder on a volume) gives: its
/// primary, short name and, from its 0xBEEF0004 extension block, its long
/// name (UTF-8; empty when the item has none).
struct FileEntryNames {
  std::string short_name;  ///< its own 8-bit bytes, or UTF-8 when wide
  std::string long_name;
};
/// Reads `item` (one shell item, its size field first). Returns false when it
/// is no file entry item or its short name runs past its end.
bool ReadFileEntry(std::string_view item, FileEntryNames* names);

/// What one item of a link's ID list adds to the place it names.
struct PathPart {
  enum Kind {
    kNone,     ///< says nothing of the place (a root folder, say)
    kVolume,   ///< a drive: "C:\"
    kName,     ///< a file or folder name below what came before
    kNetwork,  ///< a network place: "\\server" or "\\server\share"
    kAddress,  ///< a web address, whole
  };
  Kind kind = kNone;
  std::string text;  ///< UTF-8 (a code page's bytes as they are)
};
/// The part `item` gives to a path.
PathPart ReadPathPart(std::string_view item);

/// Calls `each` for every item of the ID list at the start of `list`, up to
/// its terminal zero size. Returns false when an item's size is below 3
/// (and not the terminal 0) or runs past the end of `list`, or the list has
/// no terminal; `each` returning false stops the walk early (true then).
template <typename Each>
bool EachItem(std::string_view list, Each each) {
  size_t at = 0;
  while (at + 2 <= list.size()) {
    const size_t size = U16(list, at);
    if (size == 0) return true;
    if (size < 3 || size > list.size() - at) return false;
    if (!each(list.substr(at, size))) return true;
    at += size;
  }
  return false;
}

}  // namespace shell_item

#endif  // DEZIVOZ_SHORTCUT_SHELL_ITEM_H_
