// The seam between the program's logic and the disk.
//
// `FileSystem` is everything the walk and the page writer need from the
// disk: the folder search, file queries, reading and writing files, the
// program's and the user's folders. The program's settings (settings.h),
// profiles' registries (registry.h) and the window with its shell
// (window/shell.h) are seams of their own. Each is handed to the code that
// needs it; each platform implements them once (platform-posix*.cc,
// platform-win32*.cc, registry-*.cc); the unit tests use in-memory fakes.
// No exceptions cross these seams.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_H_
#define DEZIVOZ_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

/// The shell's number of the Favorites folder (its CSIDL; named apart
/// from <shlobj.h>'s macro).
constexpr long kFavoritesCsidl = 6;
/// The shell's number of the user's own folder (the home folder).
constexpr long kProfileCsidl = 40;
/// The shell's number of the user's documents folder (none on Linux).
constexpr long kDocumentsCsidl = 5;

/// Attribute bit of a folder, as the folder search reports it.
constexpr uint32_t kAttributeDirectory = 16;
/// Attribute bits of a plain file.
constexpr uint32_t kAttributeNormal = 128;
/// What an attribute query gives when it fails: every bit set.
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

/// True when `attributes` are a folder's. A failed query counts as a
/// folder, as every bit is set: the walk then tries to enter it, and a
/// folder search that cannot start leaves it empty.
inline bool IsFolder(uint32_t attributes) {
  return (attributes & kAttributeDirectory) != 0;
}

/// What a folder search tells of an entry without asking more.
enum class EntryKind {
  kFile,    ///< a plain file (no link, no device)
  kFolder,  ///< a folder (no link)
  kAsk,     ///< anything else: a link, a device, an unknown type
};

/// One entry of a folder search: the name as the system gives it.
struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::kAsk;
  /// The file's length as the search saw it, where the search tells it
  /// (Windows); kUnknownSize elsewhere. A reader that has read this many
  /// bytes need not ask again whether the file ends there.
  static constexpr uint64_t kUnknownSize = ~uint64_t{0};
  uint64_t size = kUnknownSize;
  /// A kFolder entry's file index, where the search tells it (Windows); 0
  /// where it does not, and all ones where the file system has none to
  /// give (both tell nothing). With the volume of the folder listed, it is
  /// the entry's FolderId, so that no query of its own is needed.
  uint64_t index = 0;
};

/// Identity of a folder on its volume (device and inode, or volume serial
/// and file index), used to notice a folder reached again through a link.
struct FolderId {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FolderId& o) const {
    return volume == o.volume && index == o.index;
  }
};

/// Receives a file's bytes block by block; returns false to stop reading.
using ByteSink = std::function<bool(const char* data, size_t size)>;

/// A text's destination, which takes it piece by piece (the same kind as a
/// ByteSink); returns false when it could not be written.
using TextSink = ByteSink;
/// Produces a whole text through a TextSink; returns false to give it up.
using TextSource = std::function<bool(const TextSink& put)>;

/// How much of each file the walk reads: enough for a shortcut's address.
constexpr size_t kHeadSize = 4096;
/// The most files the walk hands to one FolderReader::ReadHeads call: with
/// at most 8 walking threads, never more than 256 files open at once.
constexpr size_t kHeadBatch = 32;

/// Where an entry that is a link (a symbolic link, a junction) leads, as
/// against the tree being walked.
enum class LinkPlace {
  kNoLink,   ///< the entry is no link (or is gone)
  kInside,   ///< it leads into the tree (links resolved), or to nothing
  kOutside,  ///< it leads out of the tree, or where cannot be told
  kRetry,    ///< the process ran out of descriptors: ask again when fewer
             ///< are open
};

/// What is said of a link that leads out of the tree, which is not followed.
constexpr char kLinkOutside[] = "a link out of the folder, not followed";
/// What is said of an entry that changed between the moment it was judged
/// (listed, or read first) and its read: it is not read.
constexpr char kChangedWhileRead[] = "changed while it was read, not read";

/// Why a folder or a file could not be read, in the system's own words.
struct ReadError {
  enum class Kind {
    kNone,    ///< nothing went wrong, or the entry is simply not there
              ///< (it vanished, or is no folder)
    kFailed,  ///< it is there and cannot be read: `reason` says why
    kRetry,   ///< the process ran out of descriptors or handles: try again
              ///< when fewer are open
    kNoMemory,  ///< the system had no memory for it: the run cannot go on
    kOutside,   ///< it has become a link out of the tree: not followed
  };
  Kind kind = Kind::kNone;
  std::string reason;
};

/// What the walk learns of a file by opening it and reading its first block.
struct FileHead {
  enum class State {
    kGone,        ///< it vanished, or is no longer a file
    kEmpty,       ///< it has no bytes
    kUnreadable,  ///< it has bytes that cannot be read (no permission, not
                  ///< a regular file): `error` says why
    kRead,        ///< `bytes` holds its start
    kRetry,       ///< out of descriptors: read it again with fewer open
    kNoMemory,    ///< the system had no memory for it: the run cannot go on
  };
  State state = State::kGone;
  /// kUnreadable: the reason, in the system's words.
  std::string error;
  /// kRead: the first bytes, at most kHeadSize; valid until the reader's
  /// next ReadHeads.
  std::string_view bytes;
  bool whole = false;  ///< kRead: `bytes` are the whole file
  /// kRead: the identity of the file read, where the platform tells it
  /// (all zero elsewhere): a later read must find this very file.
  FolderId id;
};

/// One walking thread's access to folders and files. Each thread has its
/// own reader; a reader is never shared between threads.
class FolderReader {
 public:
  virtual ~FolderReader() = default;
  /// Lists every entry of the folder `folder` (its path, ending with the
  /// separator), "." and ".." included, each with its name as the
  /// find-data record's name field holds it and its kind when the search
  /// tells it. Returns false when the search cannot start (the folder is
  /// empty of both, or cannot be read); `entries` is then empty, and
  /// `error` tells whether the folder is simply not there
  /// (kNone), cannot be read (kFailed), could not be opened for want of
  /// descriptors (kRetry) or of memory (kNoMemory). A folder on a system's
  /// pseudo file system (/proc, /sys and their kin) is never listed: it is
  /// kFailed, its reason saying so.
  virtual bool FindEntries(const std::string& folder,
                           std::vector<FolderEntry>* entries,
                           ReadError* error) = 0;
  /// As FileSystem::FileAttributes.
  virtual uint32_t FileAttributes(const std::string& path) = 0;
  /// As FileSystem::GetFolderId.
  virtual bool GetFolderId(const std::string& path, FolderId* id) = 0;
  /// Whether the entry `path`, of a kind the search did not tell (kAsk),
  /// is a link, and where it leads as against the folder `tree` (its
  /// path, ending with the separator). Nothing is opened: the link and the
  /// folders above its target are only asked.
  virtual LinkPlace PlaceOfLink(const std::string& path,
                                const std::string& tree) = 0;
  /// Opens each file `folder` + `files[i].name` (`folder` ends with the
  /// separator; at most kHeadBatch files, each of kind kFile or kAsk),
  /// reads its first block and closes it, all at once where the system
  /// allows; `heads` gets one result per file, in order. Only regular files
  /// are opened: a kAsk entry is asked first (links followed), and one that
  /// is no regular file, or shows a length of 0 (as /proc files do), is
  /// kEmpty unopened; a kFile entry is opened without following a link put
  /// in its place since (such a link is kUnreadable, unfollowed); whatever
  /// turns out not to be a regular file once open is kEmpty, unread. A file
  /// reached through a link that lies on a system's pseudo file system
  /// (/proc, /sys and their kin) is kUnreadable, unread.
  virtual void ReadHeads(const std::string& folder,
                         const std::vector<FolderEntry>& files,
                         std::vector<FileHead>* heads) = 0;
  /// Lets go of every descriptor the reader keeps for later (the folder it
  /// listed last): called when the process ran short of them.
  virtual void ReleaseHeld() {}
};

/// When a file was made and last changed, in seconds since 1970; -1 where
/// the file system keeps no such time.
struct FileTimes {
  int64_t created = -1;
  int64_t modified = -1;
  /// The earlier of the two kept; -1 when neither is. A copied file's
  /// creation is the copy's, later than the change it kept: the earlier
  /// is the owner's.
  int64_t Earliest() const {
    return created < 0 ? modified
           : modified < 0 ? created
                          : (created < modified ? created : modified);
  }
};

/// What a shortcut carries besides its text.
struct FileMarks {
  FileTimes times;
  enum class Icon {
    kNone,      ///< no favicon kept with the file (or the system has none)
    kRead,      ///< `icon` holds its bytes
    kTooLarge,  ///< longer than the limit asked: not read
    kFailed,    ///< it is there and cannot be read: `error` says why
  };
  Icon icon_state = Icon::kNone;
  std::string icon;
  /// With kRead: the favicons the file keeps under its other names, in
  /// order, for where `icon` is no image.
  std::vector<std::string> more_icons;
  std::string error;
};

/// The disk, as the walk and the page writer need it.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// The path separator: '\\' on Windows, '/' elsewhere.
  virtual char Separator() const = 0;

  /// Attribute bits of `path`, following links; kInvalidAttributes when the
  /// query fails.
  virtual uint32_t FileAttributes(const std::string& path) = 0;

  /// Length in bytes of the file `path`, following links. Returns false when
  /// it cannot be had (the file vanished, or cannot be reached).
  virtual bool FileLength(const std::string& path, uint64_t* length) = 0;

  /// Identity of the folder `path`, following links. Returns false when it
  /// cannot be had.
  virtual bool GetFolderId(const std::string& path, FolderId* id) = 0;

  /// Opens `path` read-only (never creating it) and hands its bytes to
  /// `sink` until the file ends or the sink returns false. Returns false
  /// when the file cannot be opened or a read fails; `error` (when given)
  /// then holds the reason, or is empty when the file is gone. With
  /// `expected` (an identity a first read gave, not all zero), a file that
  /// is not that very one is not read: `error` says it changed.
  virtual bool ReadFile(const std::string& path, const ByteSink& sink,
                        std::string* error,
                        const FolderId* expected = nullptr) = 0;

  /// Writes what `source` produces as the whole content of `path`,
  /// atomically: the text goes into a new temporary file in the same
  /// folder, which reaches the disk and then replaces `path` (keeping the
  /// mode of the file it replaces). Where `path` is no plain file but a
  /// pipe, a device or a terminal, or is "-" (standard output), the text
  /// is written into it directly. Returns true on success; on failure (or
  /// when `source` gives up) `path` is as it was, no temporary file
  /// remains, and `error` (when given) holds the reason, or is empty when
  /// `source` gave up.
  virtual bool WriteFileAtomic(const std::string& path,
                               const TextSource& source,
                               std::string* error) = 0;
  /// The same for a text at hand.
  bool WriteFileAtomic(const std::string& path, const std::string& text,
                       std::string* error = nullptr) {
    return WriteFileAtomic(
        path,
        [&text](const TextSink& put) { return put(text.data(), text.size()); },
        error);
  }

  /// A reader for one walking thread.
  virtual std::unique_ptr<FolderReader> NewFolderReader() = 0;
  /// How many threads the walk runs on: twice the processors (a walking
  /// thread often waits for the disk), from 2 to 8.
  virtual int WalkThreads() const;

  /// The tree read from now on, until the next call (the walk tells it
  /// before it begins): every later listing and read below it (a folder, a
  /// shortcut read again, an icon, a folder's times) opens its entries as
  /// the walk judges them, never through a link out of it unless
  /// `follow_links`.
  virtual void ReadingTree(const std::string& tree, bool follow_links) = 0;

  /// Full path of the folder holding the program's executable, ending with
  /// the separator only when that folder is a root.
  virtual std::string ProgramFolder() = 0;

  /// Full path of the shell's special folder `csidl` (6 is the Favorites
  /// folder), or the empty text when it cannot be had.
  virtual std::string SpecialFolder(long csidl) = 0;

  /// Where the special folder `csidl` is looked for, to name it when it is
  /// not there; the empty text where the shell alone knows.
  virtual std::string SpecialFolderPlace(long csidl) = 0;

  /// The folder a page goes to when no other is asked for: the program's
  /// own. A platform where programs are installed into folders their users
  /// cannot write gives the user's home folder for such a copy.
  virtual std::string PageFolder() { return ProgramFolder(); }

  /// True when the folder `path` is `tree` or lies below it, links
  /// followed; false when it does not or either cannot be resolved.
  virtual bool InsideFolder(const std::string& path,
                            const std::string& tree) = 0;

  /// As ReadFile, but only when `path`, links resolved, is a regular file
  /// that lies inside the folder `tree` (checked as InsideFolder does); the
  /// file is opened without following a link put in its place since, and
  /// checked to be a regular file before it is read. Returns false, with
  /// nothing read, otherwise.
  virtual bool ReadFileInside(const std::string& path, const std::string& tree,
                              const ByteSink& sink) = 0;

  /// True when the paths `a` and `b` are one file, links followed (and for
  /// an output that names a descriptor, "-" among them, the file behind
  /// it); false when either is not there or cannot be asked.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;

  /// Identity of the folder a page written to `path` lands in: the folder
  /// of `path`, or for "-" (and other names of a descriptor) the folder of
  /// the regular file behind it. Returns false when the page lands in no
  /// folder (a pipe, a terminal) or it cannot be had.
  virtual bool OutputFolderId(const std::string& path, FolderId* id) = 0;

  /// The times of the folder `path`, following links. Returns false when
  /// it cannot be reached.
  virtual bool FolderTimes(const std::string& path, FileTimes* times) = 0;

  /// As ReadFile, and while the file is open: its times, and when
  /// `icon_limit` is not 0 its favicon (the shortcut's own `favicon`
  /// stream, as the browser that keeps these folders stores it), into
  /// `marks`. kTooLarge says in `marks->error` which bound the favicon
  /// passed ("larger than 256 KiB"). `expected` as ReadFile's.
  virtual bool ReadFileMarks(const std::string& path, const ByteSink& sink,
                             size_t icon_limit, FileMarks* marks,
                             std::string* error,
                             const FolderId* expected = nullptr) = 0;

  /// The platform's case-insensitive order of paths (the list box's).
  /// Returns true with `key` when paths sort by such keys, made once per
  /// path and compared byte by byte, ties by the paths' own bytes; false
  /// when they sort by FoldedLess.
  virtual bool SortKey(std::string_view path, std::string* key) const = 0;
};

/// How a platform's page is written: a small value handed to the walk and
/// to the writers (each platform gives its own; the default is the fake's).
struct PageEncoding {
  /// True when every address in the page must be ASCII: the page's labels
  /// are the file names' own bytes (UTF-8), so an address in a code page
  /// would garble the page. False where the page is written in the code
  /// page that the shortcuts' addresses are written in.
  bool ascii_addresses = true;
  /// The character set the page declares in its head, or null where the
  /// page keeps its head as it always was (written in the code page of the
  /// system that reads it). A page that declares one is kept valid in it.
  const char* charset = nullptr;
  /// Puts the end of `page` from `from` on, a link's label escaped for the
  /// page, into the page's encoding; null where the file names' bytes are
  /// that encoding already.
  void (*encode_label)(std::string* page, size_t from) = nullptr;
  /// True when a shell link (.lnk) gives the page the address it points at;
  /// false where the page reads it as any other file, by its second line.
  bool shell_links = true;
};

/// Orders two texts by bytes after folding A-Z to a-z, ties broken by plain
/// byte order. Returns true when `a` sorts before `b`.
bool FoldedLess(std::string_view a, std::string_view b);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_H_
