// The walk's helpers.

#ifndef DEZIVOZ_FAVORITES_BUSQUEDA_H_
#define DEZIVOZ_FAVORITES_BUSQUEDA_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
  std::string retry_reason;           ///< why it is to be walked again
};

/// One folder for Busqueda to walk.
struct SearchTask {
  std::string path;  ///< ends with the separator (one is added if not)
  /// The folder's identity, when known: with it, a subfolder the listing
  /// gives an index for gets its identity without a query.
  std::optional<FolderId> id;
};

/// What is said of a link that leads out of the tree, which is not followed.
constexpr char kLinkOutside[] = "a link out of the folder, not followed";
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

/// What a walk is asked besides its tree, and what it tells besides its
/// links.
struct WalkOptions {
  /// Addresses made ASCII (the page's PageEncoding::ascii_addresses).
  bool ascii_addresses = true;
  /// A shell link gives the address it points at (PageEncoding::shell_links).
  bool shell_links = true;
  /// Links (symbolic links, junctions) out of the tree are followed too;
  /// by default they are said and left out.
  bool follow_links = false;
  /// When given, gets the full path of every folder listed below the root
  /// (in no set order).
  std::vector<std::string>* folders = nullptr;
  /// A folder to look out for (the page's), and where to say whether it
  /// was among those walked (a link or a bind mount may lead there).
  std::optional<FolderId> watched;
  bool* watched_walked = nullptr;
  /// When given, called on the calling thread a few times a second with
  /// the number of files found so far; returning false stops the walk.
  std::function<bool(int64_t found)> progress;
  /// How often `progress` is called, at most.
  std::chrono::milliseconds progress_every{200};
};

/// Walks the tree below `strRaiz` on the file system's walking threads, a
/// folder at a time by Busqueda: each accepted file counted in
/// `lngCantLinks` and added to `List1` with what its first block told,
/// then the list sorted by SortLinkList. Each folder (by its identity) is
/// walked once, whatever links lead to it, and listed under the path that
/// comes first in the page's order. A link out of the tree is followed
/// only when `options.follow_links`. What could not be read goes to
/// `not_read`, by path; a folder given up is named as the folder. Where
/// the process runs out of descriptors, fewer folders are walked at once;
/// where a thread cannot be made, the walk runs on fewer. Returns false,
/// the list incomplete, when `options.progress` stopped it. Throws
/// std::bad_alloc when memory runs out.
bool WalkTree(FileSystem* files, const std::string& strRaiz, LinkList* List1,
              int64_t* lngCantLinks, std::vector<NotRead>* not_read,
              const WalkOptions& options = {});


/// The page's order of two paths: by the file system's sort keys, ties by
/// the paths' bytes, or by FoldedLess where it has none.
std::function<bool(std::string_view, std::string_view)> PageOrder(
    const FileSystem& files);

/// Puts `not_read` in the order it is said in: by path, A-Z folded.
void SortNotRead(std::vector<NotRead>* not_read);

/// Sorts `links` once into the order of `files`: by its sort keys, ties by
/// the paths' bytes, or by FoldedLess where it has none. A total order, so
/// the walk's threads cannot show in it.
void SortLinkList(LinkList* links, const FileSystem& files);

#endif  // DEZIVOZ_FAVORITES_BUSQUEDA_H_
