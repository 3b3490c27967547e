// The POSIX platform's own helpers, shared by its files: a folder opened or
// a file's status had past the system's limit on paths, whole writes, and
// which errors mean "try again".

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_PATHS_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_PATHS_H_

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "platform/platform.h"
#include "platform/system-posix.h"

/// True for the errors that say the process (or the system) has no
/// descriptor to spare: the thing is there, to be tried again later.
inline bool Starved(int error) { return error == EMFILE || error == ENFILE; }

/// Writes all of `data` to `fd`, as many writes as it takes. Returns 0, or
/// the error.
int WriteAll(int fd, const char* data, size_t size);

/// Opens the folder `path` with `flags`, again while interrupted. A path
/// longer than the system's limit is opened a piece at a time, each piece
/// (the most whole names that fit) relative to the folder the piece before
/// it opened. Gives the descriptor, or -1 with errno.
int OpenFolder(const std::string& path, int flags);

/// openat(`dir`, `name`, `flags`), again while interrupted. Gives the
/// descriptor, or -1 with errno.
int OpenAt(int dir, const char* name, int flags);

/// Opens `name` (from `dir`) to read, non-blocking, only when `judge`
/// passes it: it is reached first without being opened (O_PATH, with
/// `reach` added: O_NOFOLLOW, or 0 to follow links), `judge` is given its
/// status in `*st`, and only then is it opened from that very descriptor,
/// so that a device or a pipe put in its place meanwhile is never opened.
/// Gives the descriptor; -1 with errno when it cannot be reached or
/// opened, or -1 with errno 0 when `judge` refused it (`*st` says what it
/// is).
int OpenJudged(int dir, const char* name, int reach,
               bool (*judge)(const struct stat&), struct stat* st);

/// The identity (device and inode) of what `fd` is open on, into `id`.
/// Returns false when it cannot be had.
bool IdentityOf(int fd, FolderId* id);

/// `path` with every link resolved, into `real`. Returns false when it
/// cannot be resolved.
bool RealPath(const std::string& path, std::string* real);

/// Hands what is left of the open file `fd` to `sink`, a block at a time,
/// until it ends or the sink returns false. Returns 0, or the error of a
/// failed read.
int ReadInto(int fd, const ByteSink& sink);

/// stat() of `path` (following links), reached from `dir` by `name`; a path
/// too long for one call is reached from its folder, opened piecewise.
bool StatAt(int dir, const char* name, const std::string& path,
            struct stat* st);


/// True when a read of a regular file on the file system of the open
/// folder `dir` that gives fewer bytes than asked has reached the file's
/// end: a local disk's file systems, as their type tells; false for network
/// and FUSE file systems (and any other), which may give less at any time.
bool ShortReadEnds(int dir);

/// What the type of a file system tells the walk.
struct FileSystemFacts {
  bool short_read_ends = false;  ///< as ShortReadEnds
  /// The name of a system's pseudo file system (proc, sysfs, devpts,
  /// debugfs, cgroup2...), which is never walked or read; null for any
  /// other.
  const char* pseudo = nullptr;
};
/// The facts of the file system that the open `fd` (any descriptor, an
/// O_PATH one too) lies on; nothing known when it cannot be asked.
FileSystemFacts FileSystemOf(int fd);

/// As FileSystem::FileAttributes: a folder's or a plain file's, links
/// followed; kInvalidAttributes when it cannot be asked.
uint32_t AttributesOf(const std::string& path);
/// As FileSystem::GetFolderId: the device and inode of the folder `path`,
/// links followed.
bool FolderIdOf(const std::string& path, FolderId* id);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_PATHS_H_
