// The folders waiting to be walked, shared by the walking threads
// (internal to the walk).

#ifndef DEZIVOZ_FAVORITES_WALK_QUEUE_H_
#define DEZIVOZ_FAVORITES_WALK_QUEUE_H_

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "favorites/folder_graph.h"

// How often a folder is walked again for want of descriptors when it is
// the only one being walked, each time after a longer pause, before it is
// said to be unreadable.
inline constexpr int kAloneRetries = 6;
// How many such pauses the whole walk takes, at most.
inline constexpr int kPauses = 12;
// How often a waiting calling thread wakes to tell how far the walk is.
inline constexpr std::chrono::milliseconds kIdleEvery(50);

// The folders waiting to be walked, shared by the walking threads: a thread
// takes one, and either finishes it (with the subfolders it found) or gives
// it back for want of descriptors; then fewer are walked at once, and a
// folder that finds none even alone waits a little longer each time.
class WalkQueue {
 public:
  explicit WalkQueue(Pending root) { to_walk_.push_back(std::move(root)); }

  /// One more thread walks: one more folder may be walked at once.
  void AddThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++allowed_;
  }

  /// Waits for a folder to walk, into `folder`, calling `idle` (when
  /// given) every kIdleEvery while it waits. Returns false when the walk is
  /// over: nothing is left and nobody is walking, a thread failed, or the
  /// walk was stopped.
  bool Take(Pending* folder, const std::function<void()>& idle = {}) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto ready = [this] {
      return failure_ || stopped_ ||
             (to_walk_.empty() ? walking_ == 0 : walking_ < allowed_);
    };
    while (!ready()) {
      if (!idle) {
        changed_.wait(lock, ready);
        break;
      }
      if (changed_.wait_for(lock, kIdleEvery, ready)) break;
      lock.unlock();
      idle();
      lock.lock();
    }
    if (failure_ || stopped_ || to_walk_.empty()) return false;
    *folder = std::move(to_walk_.back());
    to_walk_.pop_back();
    ++walking_;
    // Alone and still short of descriptors: give the system a moment (a
    // few times in the whole walk).
    const bool pause = folder->retries > 0 && walking_ == 1 && pauses_ < kPauses;
    if (pause) ++pauses_;
    lock.unlock();
    if (pause)
      std::this_thread::sleep_for(
          std::chrono::milliseconds(1 << (2 * std::min(folder->retries, 5))));
    return true;
  }

  /// Gives back a folder that found no descriptor, to be walked again with
  /// fewer at once. Returns false, keeping it, when even alone it has had
  /// its tries: it is then to be given up, and finished.
  bool GiveBack(Pending* folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int others = walking_ - 1;
    if (others == 0 && folder->retries >= kAloneRetries) return false;
    --walking_;
    allowed_ = std::max(1, std::min(allowed_ - 1, walking_));
    if (walking_ == 0) ++folder->retries;
    to_walk_.push_back(std::move(*folder));
    changed_.notify_all();
    return true;
  }

  /// Finishes a folder taken, with the folders found in it (walked in
  /// their order: the first next).
  void Finish(std::vector<Pending> found) {
    std::lock_guard<std::mutex> lock(mutex_);
    --walking_;
    for (auto sub = found.rbegin(); sub != found.rend(); ++sub)
      to_walk_.push_back(std::move(*sub));
    // The thread that finishes takes the next folder itself: the others are
    // woken for more than one, or for the walk's end.
    if (to_walk_.empty() ? walking_ == 0 : found.size() > 1)
      changed_.notify_all();
  }

  /// Stops the walk for every thread; `failure` is the first kept.
  void Fail(std::exception_ptr failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = failure;
    changed_.notify_all();
  }
  /// What stopped the walk, if anything did.
  std::exception_ptr failure() const { return failure_; }

  /// Stops the walk for every thread: no folder is taken any more.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }
  bool stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Pending> to_walk_;
  int walking_ = 0;
  int allowed_ = 0;  // how many may be walked at once
  int pauses_ = 0;   // taken by a folder walked alone
  bool stopped_ = false;
  std::exception_ptr failure_;
};

#endif  // DEZIVOZ_FAVORITES_WALK_QUEUE_H_
