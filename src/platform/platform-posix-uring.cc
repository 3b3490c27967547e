// Batched reads through io_uring, in two rounds of one system call each:
// every file of a batch opened; then, once each descriptor was checked to
// be the regular file the listing saw (the caller's judge), its two reads
// and close go to the kernel as one linked chain. At most one batch of
// files is open at a time.
//
// The kernel may refuse any of it (a container's seccomp profile, a
// hardened kernel, memory pressure): set-up refused means plain calls; a
// submission refused means that batch, and every later one, is read with
// plain calls; an answer that does not come means that file is.

#include <fcntl.h>
#include <liburing.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/platform-posix-uring.h"

void PrepareHeadOpen(io_uring_sqe* sqe, int dir, const char* name,
                     unsigned slot) {
  // Only a plain file the listing saw is opened here: a link put in its
  // place since is not followed (ELOOP), and is asked about by the caller.
  io_uring_prep_openat(sqe, dir, name,
                       O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW |
                           O_CLOEXEC,
                       0);
  io_uring_sqe_set_data64(
      sqe, static_cast<uint64_t>(slot) * BatchAnswers::kSteps +
               BatchAnswers::kOpen);
}

void PrepareHeadReads(io_uring_sqe* sqes[BatchAnswers::kSteps], int fd,
                      unsigned slot, char* buffer, char* probe) {
  // The chain holds whatever happens: each request waits for the one
  // before it, and the close always runs. Both reads go on from the
  // file's position: the second, of one byte, tells whether the first
  // reached the file's end.
  const uint64_t tag = static_cast<uint64_t>(slot) * BatchAnswers::kSteps;
  io_uring_prep_read(sqes[BatchAnswers::kRead], fd, buffer, kHeadSize,
                     static_cast<uint64_t>(-1));
  if (probe)
    io_uring_prep_read(sqes[BatchAnswers::kProbe], fd, probe, 1,
                       static_cast<uint64_t>(-1));
  io_uring_prep_close(sqes[BatchAnswers::kClose], fd);
  for (int step = BatchAnswers::kRead; step < BatchAnswers::kSteps; ++step) {
    if (step == BatchAnswers::kProbe && !probe) continue;
    if (step != BatchAnswers::kClose) sqes[step]->flags |= IOSQE_IO_HARDLINK;
    io_uring_sqe_set_data64(sqes[step], tag + step);
  }
}

namespace {

// The most files of one batch.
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
             bool probe, const std::function<bool(size_t, int)>& keep,
             BatchAnswers* answers) override {
    const unsigned n =
        static_cast<unsigned>(std::min<size_t>(kSlots, names.size()));
    answers->Reset(n, probe);
    BatchAnswers opens(n);
    bool refused = false;

    // First round: the opens.
    for (unsigned k = 0; k < n; ++k)
      PrepareHeadOpen(io_uring_get_sqe(&ring_), dir, names[k], k);
    unsigned taken = Submit(n, &refused);
    if (!Drain(taken, &opens, &refused)) return After::kAbandoned;

    // Each file opened is judged before a byte of it is read: one not kept
    // is closed unread, unanswered, and read again by the caller.
    std::vector<int> fds;
    std::vector<unsigned> slots;
    for (unsigned k = 0; k < n; ++k) {
      const int fd = opens.Result(k, BatchAnswers::kOpen);
      if (fd < 0) {
        answers->Complete(k * BatchAnswers::kSteps + BatchAnswers::kOpen, fd);
      } else if (!keep(k, fd)) {
        Close(fd);
      } else {
        answers->Complete(k * BatchAnswers::kSteps + BatchAnswers::kOpen, fd);
        fds.push_back(fd);
        slots.push_back(k);
      }
    }
    if (fds.empty()) return refused ? After::kBroken : After::kUsable;
    if (refused) {
      // The ring failed: the files are read with plain calls.
      for (size_t j = 0; j < fds.size(); ++j) {
        Close(fds[j]);
        answers->Complete(slots[j] * BatchAnswers::kSteps + BatchAnswers::kOpen,
                          BatchAnswers::kUnanswered);
      }
      return After::kBroken;
    }

    // Second round: each kept file's reads and close, one chain each.
    const unsigned steps = BatchAnswers::kSteps - (probe ? 1 : 2);
    for (size_t j = 0; j < fds.size(); ++j) {
      io_uring_sqe* sqes[BatchAnswers::kSteps] = {};
      for (int step = BatchAnswers::kRead; step < BatchAnswers::kSteps; ++step)
        if (probe || step != BatchAnswers::kProbe)
          sqes[step] = io_uring_get_sqe(&ring_);
      PrepareHeadReads(sqes, fds[j], slots[j], buffers + slots[j] * kHeadSize,
                       probe ? &probe_[slots[j]] : nullptr);
    }
    taken = Submit(static_cast<unsigned>(fds.size()) * steps, &refused);
    if (!Drain(taken, answers, &refused)) return After::kAbandoned;
    // A file whose close the ring did not take is closed here, every
    // request taken being answered; its read, never sure, is done again.
    for (size_t j = 0; j < fds.size(); ++j) {
      if ((j + 1) * steps <= taken) continue;
      Close(fds[j]);
      answers->Complete(slots[j] * BatchAnswers::kSteps + BatchAnswers::kRead,
                        BatchAnswers::kUnanswered);
    }
    return refused ? After::kBroken : After::kUsable;
  }

 private:
  // Closes a descriptor the ring opened, by the system call itself: the
  // thread sanitizer never saw it opened, and must not see it closed.
  static void Close(int fd) { syscall(SYS_close, fd); }

  // Submits the `total` requests prepared, an interrupted call tried again.
  // Gives how many the kernel took; sets `*refused` when it took no more.
  unsigned Submit(unsigned total, bool* refused) {
    unsigned submitted = 0;
    int interrupted = 0;
    while (submitted < total) {
      const int r = io_uring_submit(&ring_);
      if (r == -EINTR && ++interrupted < kInterruptedTries) continue;
      if (r <= 0) {
        // What was not taken stays in the ring: it cannot serve again.
        *refused = true;
        break;
      }
      submitted += static_cast<unsigned>(r);
    }
    return submitted;
  }

  // Every request taken is answered before the buffers are looked at.
  // Returns false when the answers stopped coming: requests may still be
  // in flight.
  bool Drain(unsigned pending, BatchAnswers* answers, bool* refused) {
    int waited = 0;
    while (pending > 0) {
      io_uring_cqe* cqe = nullptr;
      int e = io_uring_peek_cqe(&ring_, &cqe);
      if (e != 0) e = io_uring_wait_cqe(&ring_, &cqe);
      if (e < 0 || !cqe) {
        // The wait itself was refused or interrupted: the answers still
        // come, into the ring's memory. Look again, for a while.
        *refused = *refused || e != -EINTR;
        if (++waited > kDrainMillis) return false;
        const timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
        continue;
      }
      answers->Complete(io_uring_cqe_get_data64(cqe), cqe->res);
      io_uring_cqe_seen(&ring_, cqe);
      --pending;
    }
    return true;
  }

  io_uring ring_;
  char probe_[kSlots];  // the second reads' byte
};

}  // namespace

std::unique_ptr<BatchedReads> BatchedReads::Open() {
  io_uring ring = {};
  if (io_uring_queue_init(kSlots * BatchAnswers::kSteps, &ring, 0) != 0)
    return nullptr;  // nothing was made, nothing to release
  // The ring must take the three operations and reads from the file's
  // position; where any is missing the plain calls serve instead.
  struct io_uring_probe* probe = io_uring_get_probe_ring(&ring);
  bool usable = probe && io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                io_uring_opcode_supported(probe, IORING_OP_READ) &&
                io_uring_opcode_supported(probe, IORING_OP_CLOSE) &&
                (ring.features & IORING_FEAT_RW_CUR_POS);
  if (probe) io_uring_free_probe(probe);
  if (!usable) {
    io_uring_queue_exit(&ring);
    return nullptr;
  }
  // On a cold disk each open and read waits for the device: let as many
  // wait at once as a batch holds.
  unsigned workers[2] = {kSlots, kSlots};
  io_uring_register_iowq_max_workers(&ring, workers);
  return std::make_unique<UringReads>(ring);
}
