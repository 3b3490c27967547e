// The walk's helpers.

#ifndef DEZIVOZ_FAVORITES_BUSQUEDA_H_
#define DEZIVOZ_FAVORITES_BUSQUEDA_H_

#include <cstdint>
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

/// A file the walk accepted, and its address when its first block held it.
struct FoundFile {
  std::string name;
  std::string address;
  bool address_known = false;  ///< false: the page reads the file again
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
};

/// Walks the one folder `path` with `reader`: its subfolders and accepted
/// files into `scan`. `walk_path` holds the folders above it on the walk's
/// path; a folder already there is not entered again, and this folder is
/// added for the folders below it. `id`, when given, is the folder's
/// identity as its parent's listing told it; otherwise the folder is asked.
/// `ascii` asks for ASCII addresses. Returns false when the folder must be
/// walked again with fewer descriptors open (`scan` and `walk_path` are then
/// to be thrown away); true when `scan` is the folder's whole answer.
bool Busqueda(FolderReader* reader, std::string path,
              const std::string& strBuscando, char separator, bool ascii,
              std::vector<FolderId>* walk_path, FolderScan* scan,
              std::optional<FolderId> id = std::nullopt);

/// Walks the tree below `strRaiz` on the file system's walking threads, a
/// folder at a time by Busqueda: each accepted file counted in
/// `lngCantLinks` and added to `List1` with what its first block told,
/// then the list sorted by SortLinkList. What could not be read goes to
/// `not_read`, by path. Where the process runs out of descriptors, fewer
/// folders are walked at once; where a thread cannot be made, the walk
/// runs on fewer. Throws std::bad_alloc when memory runs out. `folders`,
/// when given, gets the full path of every folder listed below the root
/// (in no set order).
void WalkTree(FileSystem* files, const std::string& strRaiz, LinkList* List1,
              int64_t* lngCantLinks, std::vector<NotRead>* not_read,
              std::vector<std::string>* folders = nullptr);

/// Puts `not_read` in the order it is said in: by path, A-Z folded.
void SortNotRead(std::vector<NotRead>* not_read);

/// Sorts `links` once into the order of `files`: by its sort keys, ties by
/// the paths' bytes, or by FoldedLess where it has none. A total order, so
/// the walk's threads cannot show in it.
void SortLinkList(LinkList* links, const FileSystem& files);

#endif  // DEZIVOZ_FAVORITES_BUSQUEDA_H_
