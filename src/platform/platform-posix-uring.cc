// Batched reads through io_uring: each file's open, two reads and close go
// to the kernel as one linked chain, a whole batch in one system call.
// Files are opened into the ring's own descriptor table, so no descriptor
// of the process is used and at most one batch of files is open at a time.
//
// The kernel may refuse any of it (a container's seccomp profile, a
// hardened kernel, memory pressure): set-up refused means plain calls; a
// submission refused means that batch, and every later one, is read with
// plain calls; an answer that does not come means that file is.

#include <fcntl.h>
#include <liburing.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "platform/platform-posix-uring.h"

void PrepareHeadChain(io_uring_sqe* sqes[BatchAnswers::kSteps], int dir,
                      const char* name, unsigned slot, char* buffer,
                      char* probe) {
  // The chain holds whatever happens: each request waits for the one
  // before it (a read never runs before its open is done), a read after a
  // failed open fails on the empty slot, and the close always runs. Both
  // reads go on from the file's position: the second, of one byte, tells
  // whether the first reached the file's end. Only a plain file the
  // listing saw is opened here: a link put in its place since is not
  // followed (ELOOP), and is asked about by the caller.
  const uint64_t tag = static_cast<uint64_t>(slot) * BatchAnswers::kSteps;
  io_uring_prep_openat_direct(sqes[BatchAnswers::kOpen], dir, name,
                              O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0,
                              slot);
  io_uring_prep_read(sqes[BatchAnswers::kRead], static_cast<int>(slot),
                     buffer, kHeadSize, static_cast<uint64_t>(-1));
  if (probe)
    io_uring_prep_read(sqes[BatchAnswers::kProbe], static_cast<int>(slot),
                       probe, 1, static_cast<uint64_t>(-1));
  io_uring_prep_close_direct(sqes[BatchAnswers::kClose], slot);
  for (int step = 0; step < BatchAnswers::kSteps; ++step) {
    if (step == BatchAnswers::kProbe && !probe) continue;
    if (step != BatchAnswers::kClose) sqes[step]->flags |= IOSQE_IO_HARDLINK;
    if (step == BatchAnswers::kRead || step == BatchAnswers::kProbe)
      sqes[step]->flags |= IOSQE_FIXED_FILE;
    io_uring_sqe_set_data64(sqes[step], tag + step);
  }
}

namespace {

// Slots in the ring's descriptor table: one per file of a batch.
constexpr unsigned kSlots = kHeadBatch;
// How often an interrupted submission is tried again before the batch is
// read with plain calls.
constexpr int kInterruptedTries = 16;
// How long the answers of requests already in the kernel are waited for
// once the ring has failed, in milliseconds.
constexpr int kDrainMillis = 10000;

class UringReads : public BatchedReads {
 public:
  // Takes over `ring`, which is set up and ready.
  explicit UringReads(const io_uring& ring) : ring_(ring) {}
  ~UringReads() override { io_uring_queue_exit(&ring_); }

  After Read(int dir, const std::vector<const char*>& names, char* buffers,
             bool probe, BatchAnswers* answers) override {
    const unsigned n =
        static_cast<unsigned>(std::min<size_t>(kSlots, names.size()));
    answers->Reset(n, probe);
    const unsigned steps = BatchAnswers::kSteps - (probe ? 0 : 1);
    for (unsigned k = 0; k < n; ++k) {
      io_uring_sqe* sqes[BatchAnswers::kSteps] = {};
      for (int step = 0; step < BatchAnswers::kSteps; ++step)
        if (probe || step != BatchAnswers::kProbe)
          sqes[step] = io_uring_get_sqe(&ring_);
      PrepareHeadChain(sqes, dir, names[k], k, buffers + k * kHeadSize,
                       probe ? &probe_[k] : nullptr);
    }

    // Submitted until all are in, an interrupted call tried again.
    const unsigned total = n * steps;
    unsigned submitted = 0;
    int interrupted = 0;
    bool refused = false;
    while (submitted < total) {
      const int r = io_uring_submit(&ring_);
      if (r == -EINTR && ++interrupted < kInterruptedTries) continue;
      if (r <= 0) {
        // What was not taken stays in the ring: it cannot serve again.
        refused = true;
        break;
      }
      submitted += static_cast<unsigned>(r);
    }

    // Every request taken is answered before the buffers are looked at.
    unsigned pending = submitted;
    int waited = 0;
    while (pending > 0) {
      io_uring_cqe* cqe = nullptr;
      int e = io_uring_peek_cqe(&ring_, &cqe);
      if (e != 0) e = io_uring_wait_cqe(&ring_, &cqe);
      if (e < 0 || !cqe) {
        // The wait itself was refused or interrupted: the answers still
        // come, into the ring's memory. Look again, for a while.
        refused = refused || e != -EINTR;
        if (++waited > kDrainMillis) return After::kAbandoned;
        const timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
        continue;
      }
      answers->Complete(io_uring_cqe_get_data64(cqe), cqe->res);
      io_uring_cqe_seen(&ring_, cqe);
      --pending;
    }
    return refused ? After::kBroken : After::kUsable;
  }

 private:
  io_uring ring_;
  char probe_[kSlots];  // the second reads' byte
};

}  // namespace

std::unique_ptr<BatchedReads> BatchedReads::Open() {
  io_uring ring = {};
  if (io_uring_queue_init(kSlots * BatchAnswers::kSteps, &ring, 0) != 0)
    return nullptr;  // nothing was made, nothing to release
  // The ring must take the three operations, reads from the file's
  // position, and a table of direct descriptors; where any is missing the
  // plain calls serve instead.
  struct io_uring_probe* probe = io_uring_get_probe_ring(&ring);
  bool usable = probe && io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                io_uring_opcode_supported(probe, IORING_OP_READ) &&
                io_uring_opcode_supported(probe, IORING_OP_CLOSE) &&
                (ring.features & IORING_FEAT_RW_CUR_POS);
  if (probe) io_uring_free_probe(probe);
  if (!usable || io_uring_register_files_sparse(&ring, kSlots) != 0) {
    io_uring_queue_exit(&ring);
    return nullptr;
  }
  // On a cold disk each open and read waits for the device: let as many
  // wait at once as a batch holds.
  unsigned workers[2] = {kSlots, kSlots};
  io_uring_register_iowq_max_workers(&ring, workers);
  return std::make_unique<UringReads>(ring);
}
