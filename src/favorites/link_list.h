// The link list: the full paths of the accepted files, each with the
// address the walk took from its first block (when it could), packed into
// large blocks that never move, with an index of pointers into them, so
// that a hundred thousand entries cost little more than their characters.
// The walk's root, which starts every path, is kept once. Sorted once,
// after the walk.

#ifndef DEZIVOZ_FAVORITES_LINK_LIST_H_
#define DEZIVOZ_FAVORITES_LINK_LIST_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

/// A folder or file the run could not read (or read only in part), and
/// why, in the system's words.
struct NotRead {
  std::string path;
  std::string reason;
  /// True for a folder: nothing below it was read.
  bool folder = false;
  /// True for a file that was read, its address cut at its bound: its
  /// link is written, and it is said as cut, not as not read.
  bool cut = false;
};

class LinkList {
 public:
  /// Records are packed into blocks of `block_size` bytes (one longer record
  /// gets a block of its own).
  explicit LinkList(size_t block_size = kBlockSize) : block_size_(block_size) {}

  void clear() {
    blocks_.clear();
    index_.clear();
    next_ = nullptr;
    free_ = 0;
    root_.clear();
    unrooted_ = 0;
  }
  /// Paths added from now on that start with `root` keep only the rest.
  /// Only an empty list takes a root.
  void set_root(std::string root) {
    if (index_.empty()) root_ = std::move(root);
  }
  /// Adds `path`; `address` is its link's address when `address_known`;
  /// `id` the identity of the file read, where known.
  void push_back(std::string_view path, std::string_view address = {},
                 bool address_known = false, FolderId id = {}) {
    push_back(path, std::string_view(), address, address_known, id);
  }
  /// Adds the path `folder` + `name`, without making it first.
  void push_back(std::string_view folder, std::string_view name,
                 std::string_view address, bool address_known,
                 FolderId id = {}) {
    // One record: the two lengths (the path's with the "rooted" flag in its
    // top bit, the address's with the "known" flag) and the file's
    // identity, then the path without the root, and the address.
    const bool rooted = folder.compare(0, root_.size(), root_) == 0;
    if (rooted) folder.remove_prefix(root_.size());
    else ++unrooted_;
    const size_t path_size = folder.size() + name.size();
    const size_t size = sizeof(Lengths) + path_size + address.size();
    if (size > free_) {
      const size_t block = std::max(block_size_, size);
      blocks_.emplace_back(new char[block]);
      next_ = blocks_.back().get();
      free_ = block;
    }
    Lengths lengths = {static_cast<uint32_t>(path_size) | (rooted ? kFlag : 0),
                       static_cast<uint32_t>(address.size()) |
                           (address_known ? kFlag : 0),
                       id.volume, id.index};
    std::memcpy(next_, &lengths, sizeof lengths);
    char* at = std::copy(folder.begin(), folder.end(), next_ + sizeof lengths);
    at = std::copy(name.begin(), name.end(), at);
    std::copy(address.begin(), address.end(), at);
    index_.push_back(next_);
    next_ += size;
    free_ -= size;
  }
  bool empty() const { return index_.empty(); }
  size_t size() const { return index_.size(); }
  /// Entry `i`'s full path, in list order (made anew: the list keeps the
  /// root once).
  std::string path(size_t i) const {
    const char* r = index_[i];
    return (LengthsOf(r).path & kFlag ? root_ : std::string()) +
           std::string(Path(r));
  }
  /// Entry `i`'s address, when address_known(i).
  std::string_view address(size_t i) const {
    const char* r = index_[i];
    const Lengths l = LengthsOf(r);
    return std::string_view(r + sizeof l + (l.path & ~kFlag),
                            l.address & ~kFlag);
  }
  /// The identity of the file the walk read for entry `i` (all zero where
  /// the platform told none): a later read must find this very file.
  FolderId identity(size_t i) const {
    const Lengths l = LengthsOf(index_[i]);
    return {l.volume, l.index};
  }
  /// True when the walk took entry `i`'s address; false when the file must
  /// be read for it.
  bool address_known(size_t i) const {
    return (LengthsOf(index_[i]).address & kFlag) != 0;
  }

  /// Puts the entries in the order of `less` (a strict weak order on
  /// string views of their paths). When every path starts with the root,
  /// it sees them without it: for an order that compares texts from their
  /// start, a common start changes nothing.
  template <typename Less>
  void Sort(Less less) {
    if (unrooted_ == 0) {
      std::sort(index_.begin(), index_.end(),
                [&less](const char* a, const char* b) {
                  return less(Path(a), Path(b));
                });
      return;
    }
    SortByKey([](std::string_view path) { return std::string(path); },
              [&less](const auto& a, const auto& b) {
                return less(a.first, b.first);
              });
  }

  /// The same, comparing keys made once per entry by `make_key` (for an
  /// order whose comparison is costly); `less` takes (key, path) pairs.
  template <typename MakeKey, typename Less>
  void SortByKey(MakeKey make_key, Less less) {
    using Key = decltype(make_key(std::string_view()));
    std::vector<std::pair<Key, std::string_view>> keyed;
    keyed.reserve(index_.size());
    std::vector<std::string> full;  // whole paths, when the root is not common
    if (unrooted_ != 0) {
      full.reserve(index_.size());
      for (size_t i = 0; i < index_.size(); ++i) full.push_back(path(i));
    }
    for (size_t i = 0; i < index_.size(); ++i) {
      std::string_view path = full.empty() ? Path(index_[i]) : full[i];
      keyed.emplace_back(make_key(path), path);
    }
    std::vector<size_t> order(index_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return less(keyed[a], keyed[b]); });
    std::vector<const char*> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(index_[i]);
    index_.swap(sorted);
  }

 private:
  struct Lengths {
    uint32_t path, address;
    uint64_t volume, index;  // the file's identity
  };
  static constexpr uint32_t kFlag = 0x80000000u;  // "rooted", "known"
  static Lengths LengthsOf(const char* record) {
    Lengths l;
    std::memcpy(&l, record, sizeof l);
    return l;
  }
  static std::string_view Path(const char* record) {
    return std::string_view(record + sizeof(Lengths),
                            LengthsOf(record).path & ~kFlag);
  }

  static constexpr size_t kBlockSize = 1 << 20;
  size_t block_size_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // where the last block's free room starts
  size_t free_ = 0;       // bytes left there
  std::vector<const char*> index_;  // each entry's record, in list order
  std::string root_;     // the start kept once
  size_t unrooted_ = 0;  // entries whose path does not start with it
};

#endif  // DEZIVOZ_FAVORITES_LINK_LIST_H_
