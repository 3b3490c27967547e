// The process's own descriptors, as the Linux programs' start and the page's
// output see them.

#ifndef DEZIVOZ_PLATFORM_PROCESS_POSIX_H_
#define DEZIVOZ_PLATFORM_PROCESS_POSIX_H_

#include <string>

/// The descriptor that the output `path` names, links followed: 1 for "-",
/// N for /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N (and any
/// link to them); -1 when it names a file of its own.
int OutputDescriptor(const std::string& path);

/// Opens /dev/null on those of the descriptors 0 to 2 that are closed, so
/// that no file the program opens takes their place. Returns which were
/// closed: bit N for descriptor N.
unsigned OpenStandardDescriptors();

/// True when the descriptor `fd` was open when the program started, by
/// `closed` (what OpenStandardDescriptors returned, called first thing):
/// for 0 to 2, not among them; for any other, open now, as nothing the
/// program opens before it reads its command line lies beyond 2.
bool GivenAtStart(int fd, unsigned closed);

#endif  // DEZIVOZ_PLATFORM_PROCESS_POSIX_H_
