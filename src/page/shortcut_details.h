// What a bookmark says of a shortcut and of a folder beyond their names and
// places: dates, the Favorites bar, the icon, as the files in the tree say
// them (never a file outside it).

#ifndef DEZIVOZ_PAGE_SHORTCUT_DETAILS_H_
#define DEZIVOZ_PAGE_SHORTCUT_DETAILS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "page/bookmark_entry.h"
#include "platform/platform.h"

/// The most bytes of a shortcut read for its other fields, and of an icon
/// file taken into the bookmark file.
constexpr size_t kFieldsRead = 64 * 1024;
constexpr size_t kIconLimit = 64 * 1024;

/// Completes `entry` (its address found) for the shortcut `path` in the tree
/// `root`: ADD_DATE from the file's time, LAST_MODIFIED from its Modified=
/// (else the file's time), ADD_DATE no later than LAST_MODIFIED, ICON_URI from an http(s) IconFile=, ICON from an
/// IconFile= that is an .ico or .png file inside the tree (at most
/// kIconLimit bytes; nothing is ever fetched). Returns false, with `why`,
/// when the entry has no usable address: none with a scheme, or only its
/// icon's.
bool ReadEntryDetails(FileSystem* files, const std::string& root,
                      const std::string& path, BookmarkEntry* entry,
                      std::string* why);

/// The details of the folder `label` below the tree `root`: its times, and
/// for a top-level folder whether it is the Favorites bar (named "Links" or
/// `links_name` in any case, or so named by its desktop.ini).
void ReadFolderDetails(FileSystem* files, const std::string& root,
                       const std::string& label, const std::string& links_name,
                       BookmarkFolder* folder);

/// `bytes` as a data: address of the icon they are (image/x-icon or
/// image/png, by their first bytes); the empty text when they are neither.
std::string IconDataAddress(std::string_view bytes);

#endif  // DEZIVOZ_PAGE_SHORTCUT_DETAILS_H_
