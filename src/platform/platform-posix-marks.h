// What a shortcut carries besides its text, on POSIX: when it was made and
// changed, and the favicon the browser that keeps these folders stored in
// its NTFS stream, as Linux sees such a stream (an extended attribute).
// Each is asked of a descriptor already open on the file.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_MARKS_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_MARKS_H_

#include <cstddef>

#include "platform/platform.h"

/// The times of the file or folder `fd` is open on: from statx where the
/// file system keeps them (its creation time too), else from fstat; on an
/// NTFS disk through ntfs-3g, the creation time from its own attribute.
/// Returns false when none can be asked.
bool TimesOf(int fd, FileTimes* times);

/// Completes `marks` for the shortcut `fd` is open on, once read: an NTFS
/// disk's creation time where the times had none, and when `icon_limit` is
/// not 0 its favicon (`user.favicon`, else `user.DosStream.favicon:$DATA`,
/// as Samba keeps a stream), at most 64 KiB, the most an attribute gives.
void MarksOf(int fd, size_t icon_limit, FileMarks* marks);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_MARKS_H_
