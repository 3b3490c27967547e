// The walk's record of the folders it met (internal to the walk): each
// folder a node, walked once under the path by which the walk first reached
// it, each way into it an edge; and the move, after the walk, of every
// result under each folder's first path in the page's order.

#ifndef DEZIVOZ_FAVORITES_FOLDER_GRAPH_H_
#define DEZIVOZ_FAVORITES_FOLDER_GRAPH_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "favorites/busqueda.h"
#include "favorites/link_list.h"
#include "platform/platform.h"

inline constexpr size_t kNoNode = ~size_t{0};

/// A folder waiting to be walked.
struct Pending {
  std::string path;            // ends with the separator
  std::string name;            // its name in the folder it was found in
  size_t parent = kNoNode;     // the node of that folder; none: the root
  std::optional<FolderId> id;  // its identity, once known
  size_t node = kNoNode;       // its node, once entered
  int retries = 0;  // times it was given back for want of descriptors
};

// The folders met, as a graph: each folder a node, walked once under the
// path by which the walk first reached it; each way into a folder an edge.
// A folder with two ways in (two links, or a link and its own place) is
// given, after the walk, the path that comes first in the page's order,
// so that which thread came first never shows. Kept small: a few words a
// folder, as it lives beside the whole link list.
class FolderGraph {
 public:
  /// Gives `folder` its node, a child of its parent's. Returns false when
  /// its identity is a folder's that has one already: only the way in is
  /// kept.
  bool Enter(Pending* folder) {
    const size_t node = nodes_.size();
    if (folder->id) {
      const size_t known = Find(*folder->id);
      if (known != kNoNode) {
        AddEdge(folder->parent, known, folder->name);
        return false;
      }
    }
    // A folder without an identity is never claimed: no other way leads
    // to it as far as the walk can tell.
    nodes_.push_back({folder->id.value_or(FolderId{}),
                      static_cast<uint32_t>(edges_.size())});
    AddEdge(folder->parent, node, folder->name);
    if (folder->id) Claim(node);
    folder->node = node;
    return true;
  }

  /// True when the folder `id` was walked.
  bool Walked(const FolderId& id) const { return Find(id) != kNoNode; }

  /// For each folder reached by more than one way, the path it was walked
  /// under and the one that comes first by `less` (both ending with `sep`;
  /// the root's is `root`), where they differ. Empty where every folder
  /// has one way in.
  template <typename Less>
  std::map<std::string, std::string> Moved(const std::string& root, char sep,
                                           Less less) const {
    std::map<std::string, std::string> moved;
    const size_t nodes = nodes_.size();
    if (nodes == 0 || edges_.size() == nodes) return moved;
    // The path each was walked under: its parent's (entered before it) and
    // its name.
    std::vector<std::string> walked(nodes);
    walked[0] = root;
    for (size_t k = 1; k < nodes; ++k) {
      const Edge& by = edges_[nodes_[k].entered_by];
      walked[k] = walked[by.parent];
      walked[k].append(Name(by)).push_back(sep);
    }
    std::vector<std::vector<size_t>> out(nodes);
    for (size_t e = 0; e < edges_.size(); ++e)
      if (edges_[e].parent != kNoEdgeNode) out[edges_[e].parent].push_back(e);
    // The least path first: a path comes after every path it extends, so
    // the first time a folder comes out it comes with its first path.
    struct Way {
      std::string path;
      size_t node;
    };
    auto later = [&less](const Way& a, const Way& b) {
      return less(b.path, a.path);
    };
    std::priority_queue<Way, std::vector<Way>, decltype(later)> ways(later);
    ways.push({root, 0});
    std::vector<bool> done(nodes);
    while (!ways.empty()) {
      const Way way = ways.top();
      ways.pop();
      if (done[way.node]) continue;
      done[way.node] = true;
      if (way.path != walked[way.node]) moved[walked[way.node]] = way.path;
      for (size_t e : out[way.node])
        if (!done[edges_[e].child]) {
          std::string path = way.path;
          path.append(Name(edges_[e])).push_back(sep);
          ways.push({std::move(path), edges_[e].child});
        }
    }
    return moved;
  }

 private:
  static constexpr uint32_t kNoEdgeNode = ~uint32_t{0};
  struct Node {
    FolderId id;          // as claimed, when it had one
    uint32_t entered_by;  // the edge it was walked by
  };
  struct Edge {
    uint32_t parent, child;  // the root's own edge has no parent
    uint32_t name_at, name_size;  // in names_
  };

  void AddEdge(size_t parent, size_t child, const std::string& name) {
    edges_.push_back({parent == kNoNode ? kNoEdgeNode
                                        : static_cast<uint32_t>(parent),
                      static_cast<uint32_t>(child),
                      static_cast<uint32_t>(names_.size()),
                      static_cast<uint32_t>(name.size())});
    names_ += name;
  }
  std::string_view Name(const Edge& e) const {
    return std::string_view(names_).substr(e.name_at, e.name_size);
  }

  // The identities walked, in an open-addressed table of node + 1 (0:
  // empty), at most half full.
  static size_t Hash(const FolderId& id) {
    return static_cast<size_t>((id.index * 0x9E3779B97F4A7C15ull) ^ id.volume);
  }
  size_t Find(const FolderId& id) const {
    if (table_.empty()) return kNoNode;
    const size_t mask = table_.size() - 1;
    for (size_t at = Hash(id) & mask;; at = (at + 1) & mask) {
      if (table_[at] == 0) return kNoNode;
      if (nodes_[table_[at] - 1].id == id) return table_[at] - 1;
    }
  }
  void Claim(size_t node) {
    if (2 * (claimed_ + 1) > table_.size()) {
      std::vector<uint32_t> old(std::max<size_t>(64, 2 * table_.size()), 0);
      old.swap(table_);
      claimed_ = 0;
      for (uint32_t n : old)
        if (n != 0) Claim(n - 1);
    }
    const size_t mask = table_.size() - 1;
    size_t at = Hash(nodes_[node].id) & mask;
    while (table_[at] != 0) at = (at + 1) & mask;
    table_[at] = static_cast<uint32_t>(node + 1);
    ++claimed_;
  }

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  std::string names_;  // every edge's name, one after another
  std::vector<uint32_t> table_;
  size_t claimed_ = 0;
};

// Puts each path of the walk's results under its folder's first path.
class Relabel {
 public:
  Relabel(const std::map<std::string, std::string>& moved, char sep)
      : moved_(moved), sep_(sep) {}
  /// True when `path` (without its separator) is a moved folder's.
  bool IsFolder(const std::string& path) const {
    return moved_.count(path + sep_) != 0;
  }
  /// `path` (a folder's without its separator, or a file's) moved.
  std::string operator()(const std::string& path) const {
    auto as_folder = moved_.find(path + sep_);
    if (as_folder != moved_.end())
      return as_folder->second.substr(0, as_folder->second.size() - 1);
    const size_t cut = path.rfind(sep_) + 1;
    auto folder = moved_.find(path.substr(0, cut));
    return folder == moved_.end() ? path : folder->second + path.substr(cut);
  }

 private:
  const std::map<std::string, std::string>& moved_;
  char sep_;
};

/// Puts the walk's results under each folder's first path (`moved`: the
/// path walked under, the first path). The name filter looks at the whole
/// path ("no dot at all"): a file it now keeps out is dropped, and a moved
/// folder whose new path lets in files the old one kept out is read again
/// for them with `reader`.
void MoveToFirstPaths(const std::map<std::string, std::string>& moved,
                      FolderReader* reader, const std::string& root,
                      const SearchSettings& settings, LinkList* links,
                      std::vector<NotRead>* not_read,
                      std::vector<std::string>* folders);

#endif  // DEZIVOZ_FAVORITES_FOLDER_GRAPH_H_
