/*
 * Turns a listed path into its label below the tree, and gets each entry's address from the list
 * when known there, else by feeding the file through an AddressReader.
 */
#include "page/addresses.h"

#include <iterator>

#include "shortcut/address_reader.h"

std::string_view LinkLabel(std::string_view p, std::string_view strFavoritos,
                           char separator) {
  size_t s = p.find(strFavoritos);
  size_t start = (s == std::string_view::npos ? 0 : s) + strFavoritos.size();
  // With "C:\F" the rest is "\a.url" and loses its separator; "C:\" has already taken it, so
  // "a.url" stays whole.
  if (start < p.size() && p[start] == separator) ++start;
  return start < p.size() ? p.substr(start) : std::string_view();
}

bool LinkAddresses::Take(size_t i, const std::string& p,
                         std::string* address) {
  if (list_.address_known(i)) {
    address->assign(list_.address(i));
    return true;
  }
  AddressReader reader(ascii_, shell_links_);
  std::string why;
  const FolderId id = list_.identity(i);
  const bool read = files_->ReadFile(
      p, [&reader](const char* d, size_t n) { return reader.Feed(d, n); },
      &why, &id);
  if (!read) {
    missed_.push_back({p, why.empty() ? "it is gone" : why});
    return false;
  }
  *address = reader.Finish(true);
  // A cut address still counts as taken: the entry is kept, unlike one whose read failed.
  if (reader.cut())
    missed_.push_back({p,
                       "its address is longer than " +
                           std::to_string(kMaxAddress) + " bytes: cut there",
                       false, true});
  return true;
}
