// For the tests only: a link list's paths as a vector, to compare and print.

#ifndef DEZIVOZ_FAVORITES_LINK_LIST_TESTING_H_
#define DEZIVOZ_FAVORITES_LINK_LIST_TESTING_H_

#include <string>
#include <vector>

#include "favorites/link_list.h"

inline std::vector<std::string> Paths(const LinkList& list) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < list.size(); ++i) paths.push_back(list.path(i));
  return paths;
}

#endif  // DEZIVOZ_FAVORITES_LINK_LIST_TESTING_H_
