// The walk for the tests that look at its lists one by one.

#ifndef DEZIVOZ_FAVORITES_WALK_TESTING_H_
#define DEZIVOZ_FAVORITES_WALK_TESTING_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "favorites/walk.h"

/// Walks `root` into `links`, its size into `count` and what was not read
/// into `not_read`. Returns false when the walk was stopped.
inline bool WalkInto(FileSystem* files, const std::string& root,
                     LinkList* links, int64_t* count,
                     std::vector<NotRead>* not_read,
                     const WalkOptions& options = {}) {
  WalkResult result = WalkTree(files, root, options);
  *links = std::move(result.links);
  *not_read = std::move(result.not_read);
  *count = result.stopped ? 0 : static_cast<int64_t>(links->size());
  return !result.stopped;
}

#endif  // DEZIVOZ_FAVORITES_WALK_TESTING_H_
