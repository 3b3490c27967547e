// The order of the page: of its links, of what could not be read, and of
// any two paths, as the platform sorts them.

#ifndef DEZIVOZ_FAVORITES_PAGE_ORDER_H_
#define DEZIVOZ_FAVORITES_PAGE_ORDER_H_

#include <functional>
#include <string_view>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"

/// The page's order of two paths: by the file system's sort keys, ties by
/// the paths' bytes, or by FoldedLess where it has none.
std::function<bool(std::string_view, std::string_view)> PageOrder(
    const FileSystem& files);

/// Puts `not_read` in the order it is said in: by path, A-Z folded.
void SortNotRead(std::vector<NotRead>* not_read);

/// Sorts `links` once into the order of `files`: by its sort keys, ties by
/// the paths' bytes, or by FoldedLess where it has none. A total order, so
/// the walk's threads cannot show in it.
void SortLinkList(LinkList* links, const FileSystem& files);

#endif  // DEZIVOZ_FAVORITES_PAGE_ORDER_H_
