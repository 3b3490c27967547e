// What a run is asked to do, and how it ends, as the exit status: shared by
// Form1, the command line and the front-ends.

#ifndef DEZIVOZ_WINDOW_RUN_OPTIONS_H_
#define DEZIVOZ_WINDOW_RUN_OPTIONS_H_

#include <string>
#include <vector>

/// The number of standard output's descriptor.
constexpr int kStandardOutputDescriptor = 1;

/// What a run is asked to do beyond the program's one job (the Linux
/// command line). Every field at its default: the program's own run.
struct RunOptions {
  enum class Format {
    kPage,      ///< the page of numbered links, mylinks.html
    kNetscape,  ///< a bookmark file browsers import, bookmarks.html
  };
  /// The tree to walk instead of the Favorites folder: an absolute path
  /// without a trailing separator.
  std::string folder;
  /// Where to write instead of the page's own place: an absolute path, or
  /// the name of a descriptor ("-" is standard output).
  std::string output;
  Format format = Format::kPage;
  /// The order of the bookmark file's folders.
  enum class Order {
    kUser,  ///< the order the user gave the menu, where a registry keeps it
    kName,  ///< by name, as the page
  };
  Order order = Order::kUser;
  /// The registry hive to read that order from: an absolute path; empty:
  /// the user's own registry, or the profile's hive beside the tree.
  std::string registry = std::string();
  /// Links (symbolic links, junctions) that lead out of the tree are
  /// followed too; by default each is named as not read.
  bool follow_links = false;
  /// The bookmark file's links carry tags.
  enum class Tags {
    kNone,     ///< none
    kFolders,  ///< the folders on each link's path (FolderTag), in order
  };
  Tags tags = Tags::kNone;
  /// The program's own files, which no output may ever be: what each is
  /// ("the program's settings") and its path. Set by the front-end.
  struct OwnFile {
    std::string what;
    std::string path;
  };
  std::vector<OwnFile> own_files = {};
  /// Set by the front end: the descriptor given at start that `output`
  /// names (kStandardOutputDescriptor for standard output), or -1 where it
  /// names a file.
  int output_descriptor = -1;
};

/// How a run ends, as its exit status.
enum ExitStatus {
  kExitWritten = 0,  ///< the page is written, with every link
  kExitFailed = 1,   ///< nothing written: an error, or no links found
  kExitUsage = 2,    ///< a wrong command line, or an output that is one
                     ///< of the run's inputs: nothing read or written
  kExitPartial = 3,  ///< the page is written, but some folders or files
                     ///< could not be read (each one said)
  kExitRunning = 4,  ///< another copy is running: nothing done
};

#endif  // DEZIVOZ_WINDOW_RUN_OPTIONS_H_
