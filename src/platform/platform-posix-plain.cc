// Builds without io_uring: every file is read with plain calls.

#include "platform/platform-posix-reader.h"

std::unique_ptr<BatchedReads> BatchedReads::Open() { return nullptr; }
