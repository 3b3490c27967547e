/*
 * Compares paths by keys asked of the file system: PageOrder asks for two at each comparison,
 * SortLinkList hands key-making to the list's own sort.
 */
#include "favorites/page_order.h"

#include <algorithm>
#include <string>

std::function<bool(std::string_view, std::string_view)> PageOrder(
    const FileSystem& files) {
  // Holds `files` by reference, so the file system must outlive the returned function.
  return [&files](std::string_view a, std::string_view b) {
    std::string ka, kb;
    if (!files.SortKey(a, &ka) || !files.SortKey(b, &kb))
      return FoldedLess(a, b);
    return ka != kb ? ka < kb : a < b;
  };
}

void SortNotRead(std::vector<NotRead>* not_read) {
  std::sort(not_read->begin(), not_read->end(),
            [](const NotRead& a, const NotRead& b) {
              return FoldedLess(a.path, b.path);
            });
}

void SortLinkList(LinkList* links, const FileSystem& files) {
  std::string key;
  // The first path answers for all: below, SortKey's result goes unchecked, so keys must exist for
  // every path or none.
  if (links->empty() || !files.SortKey(links->path(0), &key)) {
    links->Sort(FoldedLess);
    return;
  }
  links->SortByKey(
      [&files](std::string_view path) {
        std::string key;
        files.SortKey(path, &key);
        return key;
      },
      [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
      });
}
