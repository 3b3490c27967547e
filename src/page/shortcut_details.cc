#include "page/shortcut_details.h"

#include <algorithm>
#include <vector>

#include "shortcut/shortcut.h"
#include "shortcut/uri.h"
#include "text/text.h"

namespace {

// Up to `limit` bytes of the regular file `path`, when it lies inside the
// tree `root`, links resolved; false when it does not, cannot be read or is
// longer. Nothing from outside the tree is ever taken into the file.
bool ReadSmallInside(FileSystem* files, const std::string& root,
                     const std::string& path, size_t limit,
                     std::string* bytes) {
  bytes->clear();
  bool longer = false;
  const bool read = files->ReadFileInside(
      path, root, [&](const char* d, size_t n) {
        const size_t room = limit - bytes->size();
        bytes->append(d, std::min(n, room));
        longer = n > room;
        return !longer;
      });
  return read && !longer;
}

// The icon file `icon_file` of the shortcut `path`, as a data: address,
// when it is a regular file inside the tree `root`, links resolved. A
// Windows path (C:\Users\...\x.ico) is looked for as the longest end of it
// that is a file below the tree; a relative one beside the shortcut.
std::string LocalIcon(FileSystem* files, const std::string& root,
                      const std::string& path, const std::string& icon_file) {
  const char sep = files->Separator();
  if (icon_file.find('%') != std::string::npos) return std::string();
  std::vector<std::string> parts;
  size_t from = icon_file.size() > 1 && icon_file[1] == ':' ? 2 : 0;
  const bool relative = from == 0 && !icon_file.empty() &&
                        icon_file[0] != '\\' && icon_file[0] != '/';
  while (from < icon_file.size()) {
    size_t end = icon_file.find_first_of("\\/", from);
    if (end == std::string::npos) end = icon_file.size();
    const std::string part = icon_file.substr(from, end - from);
    if (part == "..") return std::string();
    if (!part.empty() && part != ".") parts.push_back(part);
    from = end + 1;
  }
  std::vector<std::string> candidates;
  auto join = [&](std::string base, size_t first) {
    for (size_t k = first; k < parts.size(); ++k) base += sep + parts[k];
    return base;
  };
  if (relative)
    candidates.push_back(join(path.substr(0, path.rfind(sep)), 0));
  else
    for (size_t k = 0; k < parts.size(); ++k) candidates.push_back(join(root, k));
  std::string bytes;
  for (const std::string& candidate : candidates) {
    if (!ReadSmallInside(files, root, candidate, kIconLimit, &bytes)) continue;
    std::string data = IconDataAddress(bytes);
    if (!data.empty()) return data;
  }
  return std::string();
}

// `times` without a time no Windows file time can hold (past the year
// 30828): as a Modified= stamp past it, no time.
FileTimes Holdable(FileTimes times) {
  for (int64_t* t : {&times.created, &times.modified})
    if (*t > text::kLatestUnixSeconds) *t = -1;
  return times;
}

// The byte `i` of `b`, and its little- and big-endian numbers.
unsigned Byte(std::string_view b, size_t i) {
  return static_cast<unsigned char>(b[i]);
}
uint32_t Little(std::string_view b, size_t i, int n) {
  uint32_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = v << 8 | Byte(b, i + k);
  return v;
}
uint32_t Big(std::string_view b, size_t i, int n) {
  uint32_t v = 0;
  for (int k = 0; k < n; ++k) v = v << 8 | Byte(b, i + k);
  return v;
}

// True when the JPEG `b` holds a whole frame header (SOFn: its height and
// width), reached segment by segment.
bool JpegFrame(std::string_view b) {
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (Byte(b, i) != 0xFF) return false;
    const unsigned marker = Byte(b, i + 1);
    if (marker == 0xFF) {  // fill
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;  // no length
      continue;
    }
    const size_t length = Big(b, i + 2, 2);
    if (length < 2 || marker == 0xD9 || marker == 0xDA) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                       marker != 0xC8 && marker != 0xCC;
    if (frame) return length >= 8 && i + 2 + length <= b.size();
    i += 2 + length;
  }
  return false;
}

}  // namespace

const char* ImageType(std::string_view b) {
  auto starts = [b](std::string_view magic) {
    return b.substr(0, magic.size()) == magic;
  };
  // Each as far as its header and size: an ICO's whole directory; a PNG's
  // IHDR; a GIF's logical screen; a JPEG's frame header; a bitmap's info
  // header.
  if (starts(std::string_view("\0\0\1\0", 4)))
    return b.size() >= 6 && Little(b, 4, 2) > 0 &&
                   b.size() >= 6 + 16 * size_t{Little(b, 4, 2)}
               ? "image/x-icon"
               : nullptr;
  if (starts("\x89PNG\r\n\x1A\n"))
    return b.size() >= 33 && Big(b, 8, 4) == 13 && b.substr(12, 4) == "IHDR" &&
                   Big(b, 16, 4) > 0 && Big(b, 20, 4) > 0
               ? "image/png"
               : nullptr;
  if (starts("GIF87a") || starts("GIF89a"))
    return b.size() >= 13 ? "image/gif" : nullptr;
  if (starts("\xFF\xD8\xFF")) return JpegFrame(b) ? "image/jpeg" : nullptr;
  if (starts("BM"))
    return b.size() >= 18 && Little(b, 14, 4) >= 12 &&
                   b.size() >= uint64_t{14} + Little(b, 14, 4)
               ? "image/bmp"
               : nullptr;
  return nullptr;
}

std::string IconDataAddress(std::string_view bytes) {
  const char* type = ImageType(bytes);
  if (!type) return std::string();
  static const char kBase64[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = std::string("data:") + type + ";base64,";
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kBase64[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
  }
  return out;
}

bool ReadEntryDetails(FileSystem* files, const std::string& root,
                      const std::string& path, BookmarkEntry* entry,
                      std::string* why, std::string* lost, FolderId id) {
  std::string head;
  FileMarks marks;
  std::string unread;
  if (!files->ReadFileMarks(
          path,
          [&head](const char* d, size_t n) {
            head.append(d, std::min(n, kFieldsRead - head.size()));
            return head.size() < kFieldsRead;
          },
          kFaviconLimit, &marks, &unread, &id) &&
      !unread.empty()) {
    // Read once, it cannot be read again (it changed meanwhile): its
    // address stands, nothing else of it is taken.
    if (!StartsWithScheme(entry->address)) {
      *why = "it holds no address";
      return false;
    }
    *lost = unread + ": the link is written without its dates and icon";
    return true;
  }
  const ShortcutFields fields = ReadShortcutFields(head);
  if (!StartsWithScheme(entry->address) ||
      (!fields.icon_file.empty() && entry->address == fields.icon_file)) {
    *why = "it holds no address";
    return false;
  }
  const FileTimes times = Holdable(marks.times);
  entry->added = times.Earliest();
  if (!FiletimeSeconds(fields.modified, &entry->modified))
    entry->modified = times.modified;
  // A copied file is newer than the shortcut's own stamp; a bookmark is
  // never added after its last change (browsers drop both times then).
  if (entry->modified >= 0 &&
      (entry->added < 0 || entry->added > entry->modified))
    entry->added = entry->modified;
  // The favicon kept with the shortcut is what the owner's menu showed: it
  // wins over the file its IconFile= names.
  if (marks.icon_state == FileMarks::Icon::kRead) {
    // Each kept in turn, until one is an image.
    entry->icon = IconDataAddress(marks.icon);
    for (size_t i = 0; entry->icon.empty() && i < marks.more_icons.size(); ++i)
      entry->icon = IconDataAddress(marks.more_icons[i]);
  } else if (marks.icon_state == FileMarks::Icon::kTooLarge)
    *lost = "its favicon is " + marks.error + ": the link is written without it";
  else if (marks.icon_state == FileMarks::Icon::kFailed)
    *lost = "its favicon could not be read (" + marks.error +
            "): the link is written without it";
  if (text::StartsWithFolded(fields.icon_file, "http://") ||
      text::StartsWithFolded(fields.icon_file, "https://"))
    entry->icon_uri = AsciiAddress(fields.icon_file, fields.icon_file_wide);
  else if (entry->icon.empty() && !fields.icon_file.empty())
    entry->icon = LocalIcon(files, root, path, fields.icon_file);
  return true;
}

void ReadFolderDetails(FileSystem* files, const std::string& root,
                       const std::string& label, const std::string& links_name,
                       BookmarkFolder* folder) {
  const char sep = files->Separator();
  const std::string path = root + sep + label;
  FileTimes times;
  if (files->FolderTimes(path, &times)) {
    times = Holdable(times);
    folder->added = times.Earliest();
    folder->modified = times.modified;
  }
  if (label.find(sep) != std::string::npos) return;
  std::string ini;
  folder->toolbar =
      text::EqualsFolded(label, "links") ||
      (!links_name.empty() && text::SameFolded(label, links_name)) ||
      (ReadSmallInside(files, root, path + sep + "desktop.ini", kFieldsRead,
                       &ini) &&
       NamesLinksFolder(ini));
}

