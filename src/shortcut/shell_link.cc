/*
 * Finds the target of a shell link in its bytes and returns it as an address. ShellLinkAddress
 * checks the header, then moves a cursor over the optional ID list and link information, whose
 * presence the header's flags tell. LinkInfoPath is tried first; IdListTarget serves when that
 * yields no address. Paths go through FileAddress, while a web address from the list is returned
 * as it stands if it has a scheme.
 */
#include "shortcut/shell_link.h"

#include <cstdint>

#include "shortcut/shell_item.h"
#include "shortcut/uri.h"

using shell_item::U16;
using shell_item::U32;

namespace {

// The bytes contain zeros, so a comparison must pass the length; the extra element holds the
// literal's own terminator.
constexpr char kMagic[kShellLinkMagicSize + 1] =
    "\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46";
constexpr size_t kHeaderSize = 76;
constexpr uint32_t kHasIdList = 0x1, kHasLinkInfo = 0x2;
constexpr uint32_t kLocalPath = 0x1, kNetworkPath = 0x2;

// The string at `offset` of the structure `s`, when it lies inside it.
bool StringAt(std::string_view s, size_t offset, bool wide, std::string* out) {
  return offset != 0 && offset < s.size() &&
         shell_item::ReadString(s.substr(offset), wide, out);
}

// The target the link information `info` gives: the local base path and
// the common suffix, or the network share and the suffix. Empty when none.
std::string LinkInfoPath(std::string_view info) {
  if (info.size() < 28) return {};
  const size_t header = U32(info, 4);
  const uint32_t flags = U32(info, 8);
  if (header < 28 || header > info.size()) return {};
  // A header of 36 bytes or more covers the Unicode offsets at 28 and 32. It was just checked to
  // fit in `info`, so both can be read.
  const bool has_wide = header >= 0x24;
  std::string suffix;
  if (!(has_wide && StringAt(info, U32(info, 32), true, &suffix)))
    StringAt(info, U32(info, 24), false, &suffix);
  std::string base;
  if (flags & kLocalPath) {
    if ((has_wide && StringAt(info, U32(info, 28), true, &base)) ||
        StringAt(info, U32(info, 16), false, &base))
      return base + suffix;
  }
  if (flags & kNetworkPath) {
    const size_t at = U32(info, 20);
    if (at == 0 || at > info.size() || info.size() - at < 20) return {};
    std::string_view net = info.substr(at);
    const size_t size = U32(net, 0);
    if (size < 20 || size > net.size()) return {};
    net = net.substr(0, size);
    const size_t name_at = U32(net, 8);
    // The Unicode name's offset at 20 exists only when the name starts beyond 20; at exactly 20
    // those bytes are the name itself.
    const bool net_wide = name_at > 0x14 && size >= 28;
    if (!((net_wide && StringAt(net, U32(net, 20), true, &base)) ||
          StringAt(net, name_at, false, &base)))
      return {};
    // A share needs a separator: "\\nas\docs" and "plans" give "\\nas\docs\plans". The local base
    // above is joined as stored.
    if (!suffix.empty() && (base.empty() || base.back() != '\\')) base += '\\';
    return base + suffix;
  }
  return {};
}

// The target the item ID list `list` names: a web address, or a path made
// of its volume or network place and the names below it.
std::string IdListTarget(std::string_view list, bool* address) {
  std::string path;
  bool rooted = false;
  *address = false;
  // The result is ignored, so parts read before a damaged item still count.
  shell_item::EachItem(list, [&](std::string_view item) {
    shell_item::PathPart part = shell_item::ReadPathPart(item);
    switch (part.kind) {
      case shell_item::PathPart::kAddress:
        path = std::move(part.text);
        *address = true;
        return false;
      case shell_item::PathPart::kVolume:
      case shell_item::PathPart::kNetwork:
        // Replaces the path instead of extending it: "\\server\share" after "\\server" already
        // holds the server.
        path = std::move(part.text);
        rooted = true;
        break;
      case shell_item::PathPart::kName:
        if (!rooted) break;
        if (path.empty() || path.back() != '\\') path += '\\';
        path += part.text;
        break;
      case shell_item::PathPart::kNone:
        break;
    }
    return true;
  });
  return *address || rooted ? path : std::string();
}

}  // namespace

bool IsShellLink(std::string_view head) {
  return head.size() >= kShellLinkMagicSize &&
         head.compare(0, kShellLinkMagicSize,
                      std::string_view(kMagic, kShellLinkMagicSize)) == 0;
}


std::string ShellLinkAddress(std::string_view data) {
  if (data.size() < kHeaderSize || !IsShellLink(data)) return {};
  const uint32_t flags = U32(data, 20);
  size_t at = kHeaderSize;
  std::string_view list;
  if (flags & kHasIdList) {
    if (data.size() - at < 2) return {};
    const size_t size = U16(data, at);
    // A bad list size ends the search, because the link information starts right after the list.
    // Bad link information merely falls back to the list.
    if (size > data.size() - at - 2) return {};
    list = data.substr(at + 2, size);
    at += 2 + size;
  }
  if (flags & kHasLinkInfo) {
    if (data.size() - at >= 4) {
      const size_t size = U32(data, at);
      if (size >= 4 && size <= data.size() - at) {
        const std::string path = LinkInfoPath(data.substr(at, size));
        const std::string address = FileAddress(path);
        if (!address.empty()) return address;
      }
    }
  }
  bool web = false;
  const std::string target = IdListTarget(list, &web);
  if (web) return StartsWithScheme(target) ? target : std::string();
  return FileAddress(target);
}
