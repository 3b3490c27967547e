/*
 * Compares paths in place, with no folded copies made, and derives the walk's thread count from
 * the processors.
 */
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "text/text.h"

bool FoldedLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  const char* p = a.data();
  const char* q = b.data();
  size_t i = 0;
  while (i < n) {
    // Equal bytes are equal folded too: skip them eight at a time (link
    // paths share long prefixes).
    while (i + 8 <= n) {
      uint64_t x, y;
      // memcpy allows any alignment; only equality is tested, so byte order is irrelevant.
      memcpy(&x, p + i, 8);
      memcpy(&y, q + i, 8);
      if (x != y) break;
      i += 8;
    }
    while (i < n && p[i] == q[i]) ++i;
    if (i == n) break;
    const unsigned char x = static_cast<unsigned char>(text::FoldAscii(p[i]));
    const unsigned char y = static_cast<unsigned char>(text::FoldAscii(q[i]));
    if (x != y) return x < y;
    ++i;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Equal when folded: "B" (0x42) precedes "b" (0x62), and identical texts give false, as sorting
  // requires.
  return a < b;
}

int FileSystem::WalkThreads() const {
  // May be 0 when unknown; the lower bound then gives 2.
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::min(8, std::max(2, 2 * processors));
}
