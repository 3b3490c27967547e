// Builders of shell items, Order values and shell links, laid out as
// Windows writes them, for the tests and the fuzz seeds.

#ifndef DEZIVOZ_SHORTCUT_SHELL_ITEM_TESTING_H_
#define DEZIVOZ_SHORTCUT_SHELL_ITEM_TESTING_H_

#include <cstdint>
#include <string>
#include <vector>

namespace testing_items {

inline void Put16(std::string* s, uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(std::string* s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
/// `latin1` (each byte one code point) in UTF-16LE with its end-of-string.
inline std::string Wide(const std::string& latin1) {
  std::string w;
  for (char c : latin1) Put16(&w, static_cast<unsigned char>(c));
  Put16(&w, 0);
  return w;
}

/// A file entry item: its 8.3 name and, with `version` above 0, a
/// 0xBEEF0004 block of that version holding `long_name` (UTF-16LE bytes
/// with end-of-string, as Wide gives).
inline std::string FileEntry(const std::string& short_name,
                             const std::string& long_wide, int version,
                             bool folder = false) {
  std::string body;  // from the class type on
  body.push_back(static_cast<char>(folder ? 0x31 : 0x32));
  body.push_back(0);
  Put32(&body, 1234);            // file size
  Put32(&body, 0x5A215A21);      // FAT time
  Put16(&body, folder ? 16 : 32);  // attributes
  body += short_name;
  body.push_back(0);
  if (body.size() % 2) body.push_back(0);  // 16-bit aligned, from offset 0
  size_t block_at = 0;
  if (version > 0) {
    block_at = 2 + body.size();
    std::string block;
    const size_t name_at =
        version >= 9 ? 46 : version == 8 ? 42 : version == 7 ? 38 : 20;
    block.resize(name_at - 8, '\x01');  // dates, references, sizes
    block += long_wide;
    Put16(&block, static_cast<uint32_t>(block_at));  // its own offset
    std::string head;
    Put16(&head, static_cast<uint32_t>(8 + block.size()));
    Put16(&head, static_cast<uint32_t>(version));
    Put32(&head, 0xBEEF0004);
    body += head + block;  // its last two bytes are the item's
  } else {
    Put16(&body, 0);
  }
  std::string item;
  Put16(&item, static_cast<uint32_t>(2 + body.size()));
  return item + body;
}

/// An Order value: each item with its sort index, and `tail` extra bytes
/// after each item's ID list (counted in its size), as real values carry.
struct OrderEntry {
  uint32_t index;
  std::string item;
};
inline std::string OrderValue(const std::vector<OrderEntry>& entries,
                              size_t tail = 4) {
  std::string blob;
  Put32(&blob, 8);  // header words seen in real values
  Put32(&blob, 2);
  Put32(&blob, 0);
  Put32(&blob, 0);
  Put32(&blob, static_cast<uint32_t>(entries.size()));
  for (const OrderEntry& e : entries) {
    const size_t size = 8 + e.item.size() + 2 + tail;
    Put32(&blob, static_cast<uint32_t>(size));
    Put32(&blob, e.index);
    blob += e.item;
    Put16(&blob, 0);  // the list's terminal
    blob.append(tail, '\0');
  }
  return blob;
}

/// A shell link header with `flags`.
inline std::string LinkHeader(uint32_t flags) {
  std::string h("\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 20);
  Put32(&h, flags);
  h.resize(76, '\0');
  return h;
}
/// An ID list of `items`, its size first.
inline std::string IdList(const std::vector<std::string>& items) {
  std::string list;
  for (const std::string& i : items) list += i;
  Put16(&list, 0);
  std::string sized;
  Put16(&sized, static_cast<uint32_t>(list.size()));
  return sized + list;
}
/// A volume item naming `drive` ("C:\").
inline std::string VolumeItem(const std::string& drive) {
  std::string body("\x2F", 1);
  body += drive;
  body.resize(1 + 20, '\0');
  std::string item;
  Put16(&item, static_cast<uint32_t>(2 + body.size()));
  return item + body;
}
/// A network location item naming `unc` ("\\server\share").
inline std::string NetworkItem(const std::string& unc, char type = 0x42) {
  std::string body;
  body.push_back(type);
  body.push_back(0);
  body.push_back(0);  // flags
  body += unc;
  body.push_back(0);
  body.append(2, '\0');
  std::string item;
  Put16(&item, static_cast<uint32_t>(2 + body.size()));
  return item + body;
}
/// A URI item holding `uri` in UTF-16, with no data of its own.
inline std::string UriItem(const std::string& uri) {
  std::string body("\x61\x80", 2);
  Put16(&body, 0);
  body += Wide(uri);
  std::string item;
  Put16(&item, static_cast<uint32_t>(2 + body.size()));
  return item + body;
}
/// A root folder item (My Computer, Network).
inline std::string RootItem() {
  std::string item;
  Put16(&item, 20);
  item += std::string("\x1F\x50", 2);
  item.append(16, '\x11');
  return item;
}
/// Link information with a local base path, or a network share, and a
/// suffix (8-bit strings).
inline std::string LinkInfo(const std::string& base, const std::string& share,
                            const std::string& suffix) {
  std::string info;
  const uint32_t header = 28;
  std::string strings;
  uint32_t base_at = 0, net_at = 0, suffix_at;
  std::string net;
  if (!base.empty()) {
    base_at = header + static_cast<uint32_t>(strings.size());
    strings += base;
    strings.push_back(0);
  }
  if (!share.empty()) {
    net_at = header + static_cast<uint32_t>(strings.size());
    Put32(&net, 0);  // size, set below
    Put32(&net, 2);  // ValidNetType
    Put32(&net, 20);  // NetNameOffset
    Put32(&net, 0);
    Put32(&net, 0x20000);
    net += share;
    net.push_back(0);
    const uint32_t n = static_cast<uint32_t>(net.size());
    for (int k = 0; k < 4; ++k) net[k] = static_cast<char>((n >> (8 * k)) & 0xFF);
    strings += net;
  }
  suffix_at = header + static_cast<uint32_t>(strings.size());
  strings += suffix;
  strings.push_back(0);
  Put32(&info, header + static_cast<uint32_t>(strings.size()));
  Put32(&info, header);
  Put32(&info, (base.empty() ? 0 : 1) | (share.empty() ? 0 : 2));
  Put32(&info, 0);  // no volume id
  Put32(&info, base_at);
  Put32(&info, net_at);
  Put32(&info, suffix_at);
  return info + strings;
}

/// Link information with a local base path and a suffix in both forms, as
/// Windows writes it for names outside the code page: the 8-bit ones and
/// then the Unicode ones (`base_wide`, `suffix_wide`: Latin-1 text).
inline std::string LinkInfoWide(const std::string& base,
                                const std::string& suffix,
                                const std::string& base_wide,
                                const std::string& suffix_wide) {
  const uint32_t header = 0x24;
  std::string strings;
  const auto add = [&](const std::string& bytes) {
    const uint32_t at = header + static_cast<uint32_t>(strings.size());
    strings += bytes;
    return at;
  };
  const uint32_t base_at = add(base + std::string(1, '\0'));
  const uint32_t suffix_at = add(suffix + std::string(1, '\0'));
  const uint32_t base_wide_at = add(Wide(base_wide));
  const uint32_t suffix_wide_at = add(Wide(suffix_wide));
  std::string info;
  Put32(&info, header + static_cast<uint32_t>(strings.size()));
  Put32(&info, header);
  Put32(&info, 1);  // a local base path
  Put32(&info, 0);  // no volume id
  Put32(&info, base_at);
  Put32(&info, 0);
  Put32(&info, suffix_at);
  Put32(&info, base_wide_at);
  Put32(&info, suffix_wide_at);
  return info + strings;
}

}  // namespace testing_items

#endif  // DEZIVOZ_SHORTCUT_SHELL_ITEM_TESTING_H_
