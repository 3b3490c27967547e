// One folder's scan, for the walk: what it lists, what it accepts, and what
// it could not read.

#ifndef DEZIVOZ_FAVORITES_BUSQUEDA_H_
#define DEZIVOZ_FAVORITES_BUSQUEDA_H_

#include <optional>
#include <string>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"

/// The characters of `strOrigen` before its first NUL, or all of it when it
/// has none.
std::string sacoChar(const std::string& strOrigen);

/// True when the walk leaves the file `strArchivo` out for its name: it
/// ends in "index.dat" or "desktop.ini" (any case), or has no "." at all.
bool NombreExcluido(const std::string& strArchivo);

/// A folder's path as the user knows it: without the separator the walk
/// ends it with, a root excepted.
std::string WithoutSeparator(const std::string& folder);

/// A file the walk accepted, and its address when its first block held it.
struct FoundFile {
  std::string name;
  std::string address;
  bool address_known = false;  ///< false: the page reads the file again
  FolderId id;  ///< the file read, where the platform tells it: a later
                ///< read must find this very file
};

/// A folder found in a folder, and its identity where the listing told it.
struct Subfolder {
  std::string name;
  std::optional<FolderId> id;
};

/// What the walk found in one folder.
struct FolderScan {
  std::vector<Subfolder> subfolders;  ///< in listing order
  std::vector<FoundFile> files;       ///< accepted files, in listing order
  std::vector<NotRead> not_read;      ///< the folder or files that could
                                      ///< not be read, and why
  bool listed = false;                ///< the folder was entered and listed
  std::string retry_reason;           ///< why it is to be walked again
};

/// One folder for Busqueda to walk.
struct SearchTask {
  std::string path;  ///< ends with the separator (one is added if not)
  /// The folder's identity, when known: with it, a subfolder the listing
  /// gives an index for gets its identity without a query.
  std::optional<FolderId> id;
};

/// What ends the reason of a folder that could not be read.
constexpr char kNothingBelow[] = "; nothing below it was read";

/// How Busqueda walks any folder.
struct SearchSettings {
  char separator = '\\';
  bool ascii = true;  ///< addresses written as ASCII
  bool shell_links = true;  ///< a shell link gives its target's address
  /// The tree walked (its path, ending with the separator): a link whose
  /// target lies out of it is not followed, and is said, unless
  /// `follow_links`.
  std::string tree;
  bool follow_links = false;
};

/// Walks the one folder of `task` with `reader`: every entry, its
/// subfolders and accepted files into `scan`. Returns false when the folder
/// must be walked again with fewer descriptors open (`scan` is then to be
/// thrown away, but for its `retry_reason`); true when `scan` is the
/// folder's whole answer. Throws std::bad_alloc when the system has no
/// memory for a listing or a read.
bool Busqueda(FolderReader* reader, const SearchTask& task,
              const SearchSettings& settings, FolderScan* scan);

#endif  // DEZIVOZ_FAVORITES_BUSQUEDA_H_
