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

}  // namespace

std::string IconDataAddress(std::string_view bytes) {
  auto starts = [bytes](std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
  };
  const char* type =
      starts(std::string_view("\0\0\1\0", 4)) ? "image/x-icon"
      : starts("\x89PNG\r\n\x1A\n")             ? "image/png"
      : starts("GIF87a") || starts("GIF89a")     ? "image/gif"
      : starts("\xFF\xD8\xFF")                   ? "image/jpeg"
      : starts("BM") && bytes.size() > 14        ? "image/bmp"
                                                 : nullptr;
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
  entry->added = marks.times.Earliest();
  if (!FiletimeSeconds(fields.modified, &entry->modified))
    entry->modified = marks.times.modified;
  // A copied file is newer than the shortcut's own stamp; a bookmark is
  // never added after its last change (browsers drop both times then).
  if (entry->modified >= 0 &&
      (entry->added < 0 || entry->added > entry->modified))
    entry->added = entry->modified;
  // The favicon kept with the shortcut is what the owner's menu showed: it
  // wins over the file its IconFile= names.
  if (marks.icon_state == FileMarks::Icon::kRead)
    entry->icon = IconDataAddress(marks.icon);
  else if (marks.icon_state == FileMarks::Icon::kTooLarge)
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

