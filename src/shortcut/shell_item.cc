#include "shortcut/shell_item.h"

#include "text/text.h"

namespace shell_item {

bool ReadString(std::string_view d, bool wide, std::string* text) {
  text->clear();
  if (!wide) {
    const size_t end = d.find('\0');
    if (end == std::string_view::npos) return false;
    text->assign(d.substr(0, end));
    return true;
  }
  for (size_t i = 0; i + 1 < d.size(); i += 2)
    if (d[i] == 0 && d[i + 1] == 0) {
      text::AppendUtf16Le(text, d.substr(0, i));
      return true;
    }
  return false;
}

namespace {

constexpr uint32_t kFileEntryBlock = 0xBEEF0004;

// The long name in the file entry extension block `block` (its bytes, from
// its size field to the item's end); empty when it has none. Where the name
// lies depends on the block's version.
std::string LongName(std::string_view block) {
  if (block.size() < 8) return {};
  const size_t size = U16(block, 0), version = U16(block, 2);
  if (U32(block, 4) != kFileEntryBlock || size < 8 || size > block.size() ||
      version < 3)
    return {};
  const size_t at = version >= 9 ? 46 : version == 8 ? 42 : version == 7 ? 38
                                                                          : 20;
  std::string name;
  if (at >= size || !ReadString(block.substr(at, size - at), true, &name))
    return {};
  return name;
}

}  // namespace

bool ReadFileEntry(std::string_view item, FileEntryNames* names) {
  *names = FileEntryNames();
  if (item.size() < 15 || (static_cast<unsigned char>(item[2]) & 0x70) != 0x30)
    return false;
  const bool wide = item[2] & 0x04;
  if (!ReadString(item.substr(14), wide, &names->short_name)) return false;
  // The first extension block's offset is kept in the item's last two
  // bytes, the block's own last two; a pre-XP item has none there.
  const size_t block = U16(item, item.size() - 2);
  if (block >= 14 && block + 8 <= item.size())
    names->long_name = LongName(item.substr(block));
  return true;
}

namespace {

bool IsDriveRoot(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' &&
         ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// The web address of a URI item: after its optional data, as a string in
// the item's own form (UTF-16 when flag 0x80 is set).
PathPart UriPart(std::string_view item) {
  PathPart part;
  if (item.size() < 6) return part;
  const bool wide = static_cast<unsigned char>(item[3]) & 0x80;
  const size_t data = U16(item, 4);
  // With no data its size field is followed by the string, sometimes after
  // two more zero bytes.
  for (size_t at : {data > 2 ? 4 + data : size_t{6}, data > 2 ? 6 + data : 8}) {
    std::string text;
    if (at >= item.size() || !ReadString(item.substr(at), wide, &text))
      continue;
    if (!text.empty()) {
      part.kind = PathPart::kAddress;
      part.text = std::move(text);
      return part;
    }
  }
  return part;
}

}  // namespace

PathPart ReadPathPart(std::string_view item) {
  PathPart part;
  if (item.size() < 3) return part;
  const unsigned type = static_cast<unsigned char>(item[2]);
  switch (type & 0x70) {
    case 0x20:  // a volume: its name when it has one ("C:\")
      if ((type & 0x01) && item.size() > 3 &&
          ReadString(item.substr(3), false, &part.text) &&
          IsDriveRoot(part.text)) {
        part.kind = PathPart::kVolume;
        if (part.text.back() != '\\') part.text += '\\';
      }
      return part;
    case 0x30: {
      FileEntryNames names;
      if (!ReadFileEntry(item, &names)) return part;
      part.kind = PathPart::kName;
      part.text = names.long_name.empty() ? names.short_name : names.long_name;
      if (part.text.empty()) part.kind = PathPart::kNone;
      return part;
    }
    case 0x40:  // a network place: "\\server" or "\\server\share"
      if (item.size() > 5 && ReadString(item.substr(5), false, &part.text) &&
          part.text.size() > 2 && part.text.compare(0, 2, "\\\\") == 0)
        part.kind = PathPart::kNetwork;
      else
        part.text.clear();
      return part;
    case 0x60:
      if (type == 0x61) return UriPart(item);
      return part;
    default:
      return part;
  }
}

}  // namespace shell_item
