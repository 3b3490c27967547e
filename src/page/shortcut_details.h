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

/// The most bytes of a shortcut read for its other fields, of an icon file
/// taken into the bookmark file, and of a shortcut's own favicon.
constexpr size_t kFieldsRead = 64 * 1024;
constexpr size_t kIconLimit = 64 * 1024;
constexpr size_t kFaviconLimit = 256 * 1024;

/// Completes `entry` (its address found) for the shortcut `path` in the tree
/// `root`: ADD_DATE from the file's times (the earlier of its creation and
/// its last change), LAST_MODIFIED from its Modified= (else the file's last
/// change), ADD_DATE no later than LAST_MODIFIED, ICON_URI from an http(s)
/// IconFile=, ICON from the favicon kept with the shortcut (at most
/// kFaviconLimit bytes), else from an IconFile= that is an image file inside
/// the tree (at most kIconLimit bytes); nothing is ever fetched. Returns
/// false, with `why`, when the entry has no usable address: none with a
/// scheme, or only its icon's. Returns true, with `lost` saying so, when the
/// favicon kept with it is there but could not be taken, or when the
/// shortcut cannot be read again (it changed since the walk read it, or is
/// no longer the file `id` names, where it names one): its address is then
/// written without anything else of it.
bool ReadEntryDetails(FileSystem* files, const std::string& root,
                      const std::string& path, BookmarkEntry* entry,
                      std::string* why, std::string* lost, FolderId id = {});

/// The details of the folder `label` below the tree `root`: its times (as
/// an entry's, from the folder's own), and
/// for a top-level folder whether it is the Favorites bar (named "Links" or
/// `links_name` in any case, or so named by its desktop.ini).
void ReadFolderDetails(FileSystem* files, const std::string& root,
                       const std::string& label, const std::string& links_name,
                       BookmarkFolder* folder);

/// The type ("image/png") of the image `bytes` are, told by their first
/// bytes (ICO, PNG, GIF, JPEG or BMP) and whole enough to give its header
/// and size: an ICO's directory, a PNG's IHDR, a GIF's logical screen, a
/// JPEG's frame header, a bitmap's info header. Null for anything else.
const char* ImageType(std::string_view bytes);

/// `bytes` as a data: address of the image they are (ImageType); the empty
/// text when they are none.
std::string IconDataAddress(std::string_view bytes);

#endif  // DEZIVOZ_PAGE_SHORTCUT_DETAILS_H_
