#include "favorites/walk_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

Pending Folder(const std::string& path) {
  Pending folder;
  folder.path = path;
  return folder;
}

TEST(WalkQueueTest, FoldersInTheirOrderUntilNoneIsLeftOrWalked) {
  WalkQueue queue(Folder("/F/"));
  queue.AddThread();
  Pending taken;
  ASSERT_TRUE(queue.Take(&taken));
  EXPECT_EQ("/F/", taken.path);
  queue.Finish({Folder("/F/a/"), Folder("/F/b/")});
  ASSERT_TRUE(queue.Take(&taken));
  EXPECT_EQ("/F/a/", taken.path) << "the first found is walked first";
  queue.Finish({});
  ASSERT_TRUE(queue.Take(&taken));
  EXPECT_EQ("/F/b/", taken.path);
  queue.Finish({});
  EXPECT_FALSE(queue.Take(&taken)) << "nothing left, nobody walking";
}

TEST(WalkQueueTest, OutOfDescriptorsFewerAreWalkedAtOnce) {
  // Two threads walk two folders; one finds no descriptor and gives its
  // folder back: it is not taken again while the other is still walked.
  WalkQueue queue(Folder("/F/"));
  queue.AddThread();
  queue.AddThread();
  Pending root, a, b;
  ASSERT_TRUE(queue.Take(&root));
  queue.Finish({Folder("/F/a/"), Folder("/F/b/")});
  ASSERT_TRUE(queue.Take(&a));
  ASSERT_TRUE(queue.Take(&b));
  EXPECT_TRUE(queue.GiveBack(&b));
  int waits = 0;
  Pending again;
  ASSERT_TRUE(queue.Take(&again, [&] {
    if (++waits == 2) queue.Finish({});  // the other thread finishes "a"
  }));
  EXPECT_GE(waits, 2) << "taken while another was walked";
  if (waits < 2) queue.Finish({});  // "a", still walked
  EXPECT_EQ("/F/b/", again.path);
  EXPECT_EQ(0, again.retries) << "others were walking: no pause owed";
  queue.Finish({});
  EXPECT_FALSE(queue.Take(&again));
}

TEST(WalkQueueTest, AloneAndStillShortTheFolderIsGivenUpAfterItsTries) {
  WalkQueue queue(Folder("/F/"));
  queue.AddThread();
  Pending folder;
  const auto start = std::chrono::steady_clock::now();
  int tries = 0;
  while (queue.Take(&folder)) {
    ++tries;
    if (!queue.GiveBack(&folder)) {
      queue.Finish({});  // given up, as the walk names it
      continue;
    }
  }
  EXPECT_EQ(kAloneRetries + 1, tries);
  EXPECT_EQ(kAloneRetries, folder.retries);
  // Each try after the first waited longer: 4, 16, 64 ms... in all more
  // than a second, so that the system may close what it holds.
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(WalkQueueTest, AStopOrAFailureEndsEveryTake) {
  WalkQueue stopped(Folder("/F/"));
  stopped.AddThread();
  stopped.Stop();
  Pending folder;
  EXPECT_FALSE(stopped.Take(&folder));
  EXPECT_TRUE(stopped.stopped());

  WalkQueue failed(Folder("/F/"));
  failed.AddThread();
  failed.AddThread();
  ASSERT_TRUE(failed.Take(&folder));
  failed.Finish({Folder("/F/a/"), Folder("/F/b/")});
  failed.Fail(std::make_exception_ptr(std::runtime_error("first")));
  failed.Fail(std::make_exception_ptr(std::runtime_error("second")));
  EXPECT_FALSE(failed.Take(&folder)) << "folders left, but the walk failed";
  try {
    std::rethrow_exception(failed.failure());
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("first", e.what());
  }
}

}  // namespace
