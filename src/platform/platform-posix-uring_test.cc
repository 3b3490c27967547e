#include "platform/platform-posix-uring.h"

#include <gtest/gtest.h>

namespace {

TEST(UringChainTest, ReadsWaitForEachOtherAndTheCloseAlwaysRuns) {
  // A file is opened on its own, never followed through a link; once it was
  // judged, its reads and close are one chain: every request but the last
  // hard-linked to the next, each on the descriptor judged, each tagged for
  // its answer.
  io_uring_sqe open = {};
  PrepareHeadOpen(&open, 7, "a.url", 3);
  EXPECT_EQ(IORING_OP_OPENAT, open.opcode);
  EXPECT_EQ(0u, static_cast<unsigned>(open.flags));
  EXPECT_NE(0u, open.open_flags & O_NOFOLLOW);
  EXPECT_NE(0u, open.open_flags & O_NONBLOCK);
  EXPECT_EQ(3u * BatchAnswers::kSteps + BatchAnswers::kOpen, open.user_data);

  io_uring_sqe sqe[BatchAnswers::kSteps] = {};
  io_uring_sqe* sqes[BatchAnswers::kSteps];
  for (int i = 0; i < BatchAnswers::kSteps; ++i) sqes[i] = &sqe[i];
  char buffer[kHeadSize], probe;
  PrepareHeadReads(sqes, 41, 3, buffer, &probe);
  const struct {
    int opcode;
    unsigned flags;
  } want[BatchAnswers::kSteps] = {
      {0, 0},
      {IORING_OP_READ, IOSQE_IO_HARDLINK},
      {IORING_OP_READ, IOSQE_IO_HARDLINK},
      {IORING_OP_CLOSE, 0},
  };
  for (int step = BatchAnswers::kRead; step < BatchAnswers::kSteps; ++step) {
    EXPECT_EQ(want[step].opcode, sqe[step].opcode) << step;
    EXPECT_EQ(want[step].flags, static_cast<unsigned>(sqe[step].flags)) << step;
    EXPECT_EQ(41, sqe[step].fd) << step;
    EXPECT_EQ(3u * BatchAnswers::kSteps + step, sqe[step].user_data) << step;
  }
  EXPECT_EQ(reinterpret_cast<uint64_t>(buffer), sqe[1].addr);
  EXPECT_EQ(kHeadSize, sqe[1].len);
  EXPECT_EQ(1u, sqe[2].len);

  // Without the probe (a local disk): read, close, still chained.
  io_uring_sqe three[BatchAnswers::kSteps] = {};
  io_uring_sqe* some[BatchAnswers::kSteps] = {nullptr, &three[1], nullptr,
                                              &three[3]};
  PrepareHeadReads(some, 41, 3, buffer, nullptr);
  EXPECT_EQ(IOSQE_IO_HARDLINK, static_cast<unsigned>(three[1].flags));
  EXPECT_EQ(IORING_OP_CLOSE, three[3].opcode);
  EXPECT_EQ(3u * BatchAnswers::kSteps + BatchAnswers::kClose,
            three[3].user_data);
}

}  // namespace
