// The link list: the full paths of the accepted files, packed into large
// blocks of text that never move, with an index of views into them, so that
// a hundred thousand paths cost little more than their characters. Sorted
// once, after the walk.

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
  void push_back(std::string_view path) {
    if (path.size() > free_) {
      size_t size = std::max(kBlockSize, path.size());
      blocks_.emplace_back(new char[size]);
      next_ = blocks_.back().get();
      free_ = size;
    }
    std::copy(path.begin(), path.end(), next_);
    index_.emplace_back(next_, path.size());
    next_ += path.size();
    free_ -= path.size();
  }
  bool empty() const { return index_.empty(); }
  size_t size() const { return index_.size(); }
  /// Entry `i` in list order; valid until the list changes.
  std::string_view operator[](size_t i) const { return index_[i]; }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  /// Puts the entries in the order of `less` (a strict weak order on
  /// string views).
  template <typename Less>
  void Sort(Less less) {
    std::sort(index_.begin(), index_.end(), less);
  }

  /// The same, comparing keys made once per entry by `make_key` (for an
  /// order whose comparison is costly); `less` takes (key, entry) pairs.
  template <typename MakeKey, typename Less>
  void SortByKey(MakeKey make_key, Less less) {
    using Key = decltype(make_key(std::string_view()));
    std::vector<std::pair<Key, std::string_view>> keyed;
    keyed.reserve(index_.size());
    for (std::string_view entry : index_)
      keyed.emplace_back(make_key(entry), entry);
    std::sort(keyed.begin(), keyed.end(), less);
    for (size_t i = 0; i < keyed.size(); ++i) index_[i] = keyed[i].second;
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
  static constexpr size_t kBlockSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // where the last block's free room starts
  size_t free_ = 0;       // bytes left there
  std::vector<std::string_view> index_;
};

#endif  // DEZIVOZ_FAVORITES_LINK_LIST_H_
