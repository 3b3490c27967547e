// The io_uring side of the POSIX reader, for its own file and its tests.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_URING_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_URING_H_

#include <liburing.h>

#include "platform/platform-posix-reader.h"

/// Prepares the open of `name` relative to `dir` (read-only, non-blocking,
/// no link followed), tagged for the file `slot`'s kOpen step.
void PrepareHeadOpen(io_uring_sqe* sqe, int dir, const char* name,
                     unsigned slot);

/// Prepares the linked requests that read the first block of the file open
/// as `fd`, once it was judged: in `sqes`, by BatchAnswers::Step (kOpen not
/// used), the read of up to kHeadSize bytes into `buffer`, the read of one
/// byte more into `probe` (none where `probe` is null, and sqes[kProbe] is
/// then not used), the close; each tagged with slot * kSteps + step.
void PrepareHeadReads(io_uring_sqe* sqes[BatchAnswers::kSteps], int fd,
                      unsigned slot, char* buffer, char* probe);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_URING_H_
