// The link list: the full paths of the accepted files, kept in one block of
// text with an index, so that a hundred thousand paths cost little more
// than their characters. Sorted once, after the walk.

#ifndef DEZIVOZ_FAVORITES_LINK_LIST_H_
#define DEZIVOZ_FAVORITES_LINK_LIST_H_

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class LinkList {
 public:
  void clear() {
    text_.clear();
    index_.clear();
  }
  void push_back(std::string_view path) {
    index_.push_back({text_.size(), path.size()});
    text_.append(path);
  }
  bool empty() const { return index_.empty(); }
  size_t size() const { return index_.size(); }
  /// Entry `i` in list order; valid until the list changes.
  std::string_view operator[](size_t i) const {
    return std::string_view(text_).substr(index_[i].offset, index_[i].length);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  /// Puts the entries in the order of `less` (a strict weak order on
  /// string views).
  template <typename Less>
  void Sort(Less less) {
    std::string_view text(text_);
    std::sort(index_.begin(), index_.end(),
              [&](const Slot& a, const Slot& b) {
                return less(text.substr(a.offset, a.length),
                            text.substr(b.offset, b.length));
              });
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
  struct Slot {
    size_t offset;
    size_t length;
  };
  std::string text_;
  std::vector<Slot> index_;
};

#endif  // DEZIVOZ_FAVORITES_LINK_LIST_H_
