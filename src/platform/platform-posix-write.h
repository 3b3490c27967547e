// The page written whole or not at all: an unnamed temporary file in its
// folder (a named one where the file system makes none), flushed, named and
// renamed over it; a named one removed by a signal that ends the program
// first.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_WRITE_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_WRITE_H_

#include <string>

#include "platform/platform.h"

/// As FileSystem::WriteFileAtomic: what `source` produces as the whole
/// content of `path`, or, where `path` names a descriptor, a pipe, a
/// device or a terminal, written into it directly.
bool WriteWholeOrNothing(const std::string& path, const TextSource& source,
                         std::string* error);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_WRITE_H_
