// The link list: the full paths of the accepted files, each with the
// address the walk took from its first block (when it could), packed into
// large blocks that never move, with an index of pointers into them, so
// that a hundred thousand entries cost little more than their characters. Sorted once, after the walk.

#ifndef DEZIVOZ_FAVORITES_LINK_LIST_H_
#define DEZIVOZ_FAVORITES_LINK_LIST_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LinkList {
 public:
  void clear() {
    blocks_.clear();
    index_.clear();
    next_ = nullptr;
    free_ = 0;
  }
  /// Adds `path`; `address` is its link's address when `address_known`.
  void push_back(std::string_view path, std::string_view address = {},
                 bool address_known = false) {
    // One record: the two lengths (the address's with the "known" flag in
    // its top bit), then the path and the address.
    const size_t size = sizeof(Lengths) + path.size() + address.size();
    if (size > free_) {
      const size_t block = std::max(kBlockSize, size);
      blocks_.emplace_back(new char[block]);
      next_ = blocks_.back().get();
      free_ = block;
    }
    Lengths lengths = {static_cast<uint32_t>(path.size()),
                       static_cast<uint32_t>(address.size()) |
                           (address_known ? kKnown : 0)};
    std::memcpy(next_, &lengths, sizeof lengths);
    std::copy(path.begin(), path.end(), next_ + sizeof lengths);
    std::copy(address.begin(), address.end(),
              next_ + sizeof lengths + path.size());
    index_.push_back(next_);
    next_ += size;
    free_ -= size;
  }
  bool empty() const { return index_.empty(); }
  size_t size() const { return index_.size(); }
  /// Entry `i`'s path in list order; valid until the list changes.
  std::string_view operator[](size_t i) const { return Path(index_[i]); }
  /// Entry `i`'s address, when address_known(i).
  std::string_view address(size_t i) const {
    const char* r = index_[i];
    const Lengths l = LengthsOf(r);
    return std::string_view(r + sizeof l + l.path, l.address & ~kKnown);
  }
  /// True when the walk took entry `i`'s address; false when the file must
  /// be read for it.
  bool address_known(size_t i) const {
    return (LengthsOf(index_[i]).address & kKnown) != 0;
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  /// Puts the entries in the order of `less` (a strict weak order on
  /// string views).
  template <typename Less>
  void Sort(Less less) {
    std::sort(index_.begin(), index_.end(),
              [&less](const char* a, const char* b) {
                return less(Path(a), Path(b));
              });
  }

  /// The same, comparing keys made once per entry by `make_key` (for an
  /// order whose comparison is costly); `less` takes (key, entry) pairs.
  template <typename MakeKey, typename Less>
  void SortByKey(MakeKey make_key, Less less) {
    using Key = decltype(make_key(std::string_view()));
    std::vector<std::pair<Key, std::string_view>> keyed;
    keyed.reserve(index_.size());
    for (const char* r : index_) keyed.emplace_back(make_key(Path(r)), Path(r));
    std::vector<size_t> order(index_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return less(keyed[a], keyed[b]); });
    std::vector<const char*> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(index_[i]);
    index_.swap(sorted);
  }

  bool operator==(const std::vector<std::string>& other) const {
    if (other.size() != size()) return false;
    for (size_t i = 0; i < size(); ++i)
      if ((*this)[i] != other[i]) return false;
    return true;
  }
  friend bool operator==(const std::vector<std::string>& a,
                         const LinkList& b) {
    return b == a;
  }
  friend std::ostream& operator<<(std::ostream& out, const LinkList& list) {
    out << "{";
    for (size_t i = 0; i < list.size(); ++i)
      out << (i ? ", \"" : " \"") << list[i] << "\"";
    return out << " }";
  }

 private:
  struct Lengths {
    uint32_t path, address;
  };
  static constexpr uint32_t kKnown = 0x80000000u;
  static Lengths LengthsOf(const char* record) {
    Lengths l;
    std::memcpy(&l, record, sizeof l);
    return l;
  }
  static std::string_view Path(const char* record) {
    return std::string_view(record + sizeof(Lengths), LengthsOf(record).path);
  }

  static constexpr size_t kBlockSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // where the last block's free room starts
  size_t free_ = 0;       // bytes left there
  std::vector<const char*> index_;  // each entry's record, in list order
};

#endif  // DEZIVOZ_FAVORITES_LINK_LIST_H_
