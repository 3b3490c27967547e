#include "platform/platform-posix-uring.h"

#include <gtest/gtest.h>

namespace {

TEST(UringChainTest, EachRequestWaitsForTheOneBefore) {
  // A read must never run before its open is done, nor the close before
  // the reads: every request but the last is hard-linked to the next, the
  // reads use the slot the open filled, and each is tagged for its answer.
  io_uring_sqe sqe[BatchAnswers::kSteps] = {};
  io_uring_sqe* sqes[BatchAnswers::kSteps];
  for (int i = 0; i < BatchAnswers::kSteps; ++i) sqes[i] = &sqe[i];
  char buffer[kHeadSize], probe;
  PrepareHeadChain(sqes, 7, "a.url", 3, buffer, &probe);
  const struct {
    int opcode;
    unsigned flags;
  } want[BatchAnswers::kSteps] = {
      {IORING_OP_OPENAT, IOSQE_IO_HARDLINK},
      {IORING_OP_READ, IOSQE_IO_HARDLINK | IOSQE_FIXED_FILE},
      {IORING_OP_READ, IOSQE_IO_HARDLINK | IOSQE_FIXED_FILE},
      {IORING_OP_CLOSE, 0},
  };
  for (int step = 0; step < BatchAnswers::kSteps; ++step) {
    EXPECT_EQ(want[step].opcode, sqe[step].opcode) << step;
    EXPECT_EQ(want[step].flags, static_cast<unsigned>(sqe[step].flags)) << step;
    EXPECT_EQ(3u * BatchAnswers::kSteps + step, sqe[step].user_data) << step;
  }
  EXPECT_EQ(reinterpret_cast<uint64_t>(buffer), sqe[1].addr);
  EXPECT_EQ(kHeadSize, sqe[1].len);
  EXPECT_EQ(1u, sqe[2].len);

  // Without the probe (a local disk): open, read, close, still chained.
  io_uring_sqe three[BatchAnswers::kSteps] = {};
  io_uring_sqe* some[BatchAnswers::kSteps] = {&three[0], &three[1], nullptr,
                                              &three[3]};
  PrepareHeadChain(some, 7, "a.url", 3, buffer, nullptr);
  EXPECT_EQ(IOSQE_IO_HARDLINK, static_cast<unsigned>(three[0].flags));
  EXPECT_EQ(IOSQE_IO_HARDLINK | IOSQE_FIXED_FILE,
            static_cast<unsigned>(three[1].flags));
  EXPECT_EQ(IORING_OP_CLOSE, three[3].opcode);
  EXPECT_EQ(3u * BatchAnswers::kSteps + BatchAnswers::kClose,
            three[3].user_data);
}

}  // namespace
