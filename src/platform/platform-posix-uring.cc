// Batched reads through io_uring: each file's open, read and close go to
// the kernel as one linked chain, a whole batch in one system call. Files
// are opened into the ring's own descriptor table, so no descriptor of the
// process is used and at most one batch of files is open at a time.

#include <fcntl.h>
#include <liburing.h>

#include <algorithm>

#include <cerrno>

#include "platform/platform-posix.h"

namespace {

// Slots in the ring's descriptor table: one per file of a batch.
constexpr unsigned kSlots = kHeadBatch;

class UringReads : public BatchedReads {
 public:
  ~UringReads() override { io_uring_queue_exit(&ring_); }

  bool Init() {
    if (io_uring_queue_init(kSlots * 4, &ring_, 0) != 0) return false;
    // The ring must take the three operations, and a table of direct
    // descriptors; where any is missing the plain calls serve instead.
    struct io_uring_probe* probe = io_uring_get_probe_ring(&ring_);
    bool usable = probe && io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                  io_uring_opcode_supported(probe, IORING_OP_READ) &&
                  io_uring_opcode_supported(probe, IORING_OP_CLOSE);
    if (probe) io_uring_free_probe(probe);
    if (!usable || io_uring_register_files_sparse(&ring_, kSlots) != 0) {
      io_uring_queue_exit(&ring_);
      return false;
    }
    // On a cold disk each open and read waits for the device: let as many
    // wait at once as a batch holds.
    unsigned workers[2] = {kSlots, kSlots};
    io_uring_register_iowq_max_workers(&ring_, workers);
    return true;
  }

  void Read(int dir, const std::vector<const char*>& names, char* buffers,
            std::vector<Result>* results) override {
    const unsigned n =
        static_cast<unsigned>(std::min<size_t>(kSlots, names.size()));
    for (unsigned k = 0; k < n; ++k) {
      // The chain holds whatever happens: a read after a failed open fails
      // on the empty slot, and the close always runs.
      io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
      io_uring_prep_openat_direct(sqe, dir, names[k],
                                  O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, k);
      sqe->flags |= IOSQE_IO_HARDLINK;
      io_uring_sqe_set_data64(sqe, k * 3);
      sqe = io_uring_get_sqe(&ring_);
      io_uring_prep_read(sqe, static_cast<int>(k), buffers + k * kHeadSize,
                         kHeadSize, 0);
      sqe->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
      io_uring_sqe_set_data64(sqe, k * 3 + 1);
      sqe = io_uring_get_sqe(&ring_);
      io_uring_prep_close_direct(sqe, k);
      io_uring_sqe_set_data64(sqe, k * 3 + 2);
    }
    unsigned pending = n * 3;
    io_uring_submit_and_wait(&ring_, pending);
    while (pending > 0) {
      io_uring_cqe* cqe;
      int error = io_uring_wait_cqe(&ring_, &cqe);
      if (error == -EINTR) continue;
      if (error < 0) break;
      const uint64_t tag = io_uring_cqe_get_data64(cqe);
      Result& r = (*results)[tag / 3];
      if (tag % 3 == 0) r.opened = cqe->res < 0 ? cqe->res : 0;
      else if (tag % 3 == 1) r.read = cqe->res;
      io_uring_cqe_seen(&ring_, cqe);
      --pending;
    }
  }

 private:
  io_uring ring_ = {};
};

}  // namespace

std::unique_ptr<BatchedReads> BatchedReads::Open() {
  auto reads = std::make_unique<UringReads>();
  if (!reads->Init()) return nullptr;
  return reads;
}
