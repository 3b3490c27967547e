// The link list: the full paths of the accepted files, each with the
// address the walk took from its first block (when it could), packed into
// large blocks of text that never move, with an index of views into them,
// so that a hundred thousand entries cost little more than their
// characters. Sorted once, after the walk.

#ifndef DEZIVOZ_FAVORITES_LINK_LIST_H_
#define DEZIVOZ_FAVORITES_LINK_LIST_H_

#include <algorithm>
#include <cstdint>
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
    Entry e;
    e.path = Store(path);
    e.address = Store(address);
    e.address_known = address_known;
    index_.push_back(e);
  }
  bool empty() const { return index_.empty(); }
  size_t size() const { return index_.size(); }
  /// Entry `i`'s path in list order; valid until the list changes.
  std::string_view operator[](size_t i) const { return index_[i].path; }
  /// Entry `i`'s address, when address_known(i).
  std::string_view address(size_t i) const { return index_[i].address; }
  /// True when the walk took entry `i`'s address; false when the file must
  /// be read for it.
  bool address_known(size_t i) const { return index_[i].address_known; }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  /// Puts the entries in the order of `less` (a strict weak order on
  /// string views).
  template <typename Less>
  void Sort(Less less) {
    std::sort(index_.begin(), index_.end(),
              [&less](const Entry& a, const Entry& b) {
                return less(a.path, b.path);
              });
  }

  /// The same, comparing keys made once per entry by `make_key` (for an
  /// order whose comparison is costly); `less` takes (key, entry) pairs.
  template <typename MakeKey, typename Less>
  void SortByKey(MakeKey make_key, Less less) {
    using Key = decltype(make_key(std::string_view()));
    std::vector<std::pair<Key, std::string_view>> keyed;
    keyed.reserve(index_.size());
    for (const Entry& e : index_) keyed.emplace_back(make_key(e.path), e.path);
    std::vector<size_t> order(index_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return less(keyed[a], keyed[b]); });
    std::vector<Entry> sorted;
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
  struct Entry {
    std::string_view path, address;
    bool address_known = false;
  };
  /// A copy of `text` in the blocks.
  std::string_view Store(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > free_) {
      size_t size = std::max(kBlockSize, text.size());
      blocks_.emplace_back(new char[size]);
      next_ = blocks_.back().get();
      free_ = size;
    }
    std::copy(text.begin(), text.end(), next_);
    std::string_view stored(next_, text.size());
    next_ += text.size();
    free_ -= text.size();
    return stored;
  }

  static constexpr size_t kBlockSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // where the last block's free room starts
  size_t free_ = 0;       // bytes left there
  std::vector<Entry> index_;
};

#endif  // DEZIVOZ_FAVORITES_LINK_LIST_H_
