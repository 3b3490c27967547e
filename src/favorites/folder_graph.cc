/*
 * Carries the walk's results over to each folder's first path. Links and unread items are rebuilt
 * in new containers, folders that gain a dot by the move are walked again to add to both, and only
 * then are the caller's replaced.
 */
#include "favorites/folder_graph.h"

void MoveToFirstPaths(const std::map<std::string, std::string>& moved,
                      FolderReader* reader, const std::string& root,
                      const SearchSettings& settings, LinkList* links,
                      std::vector<NotRead>* not_read,
                      std::vector<std::string>* folders) {
  const char sep = settings.separator;
  const Relabel relabel(moved, sep);
  LinkList relabeled;
  // Before the first entry, as only an empty list takes a root.
  relabeled.set_root(root);
  for (size_t i = 0; i < links->size(); ++i) {
    const std::string path = relabel(links->path(i));
    if (!NombreExcluido(path))
      relabeled.push_back(path, links->address(i), links->address_known(i),
                          links->identity(i));
  }
  std::vector<NotRead> kept;
  for (NotRead& item : *not_read) {
    // A folder is said wherever it lies, and so is a link not followed; a
    // file only where it is listed.
    const bool folder = relabel.IsFolder(item.path);
    std::string path = relabel(item.path);
    const bool moved_file = !folder && path != item.path;
    item.path = std::move(path);
    if (!moved_file || item.reason == kLinkOutside ||
        !NombreExcluido(item.path))
      kept.push_back(std::move(item));
  }
  auto dotted = [](const std::string& path) {
    return path.find('.') != std::string::npos;
  };
  for (const auto& [was, now] : moved) {
    if (dotted(was) || !dotted(now)) continue;
    FolderScan scan;
    if (!Busqueda(reader, {now, std::nullopt}, settings, &scan)) {
      kept.push_back(
          {WithoutSeparator(now), scan.retry_reason + kNothingBelow, true});
      continue;
    }
    // Names with a dot passed under the old path too and are in the list already; adding them here
    // would list them twice.
    for (const FoundFile& found : scan.files)
      if (!dotted(found.name))
        relabeled.push_back(now, found.name, found.address,
                            found.address_known, found.id);
    for (NotRead& item : scan.not_read)
      if (item.path == WithoutSeparator(now) ||
          !dotted(item.path.substr(item.path.rfind(sep) + 1)))
        kept.push_back(std::move(item));
  }
  *links = std::move(relabeled);
  not_read->swap(kept);
  if (folders)
    for (std::string& folder : *folders) folder = relabel(folder);
}
