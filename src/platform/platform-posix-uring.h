// The io_uring side of the POSIX reader, for its own file and its tests.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_URING_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_URING_H_

#include <liburing.h>

#include "platform/platform-posix-reader.h"

/// Prepares the linked requests that read one file's first block: in
/// `sqes`, by BatchAnswers::Step, the open of `name` relative to `dir` into
/// the ring's slot `slot`, the read of up to kHeadSize bytes into `buffer`,
/// the read of one byte more into `probe` (none where `probe` is null, and
/// sqes[kProbe] is then not used), the close; each tagged with
/// slot * kSteps + step.
void PrepareHeadChain(io_uring_sqe* sqes[BatchAnswers::kSteps], int dir,
                      const char* name, unsigned slot, char* buffer,
                      char* probe);

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_URING_H_
