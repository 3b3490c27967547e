// A run apart from any window: the tree read into the link list, then the
// page (or the bookmark file) written from it into the target the front end
// resolved. It reaches the disk through a FileSystem and a profile's order
// through Registries, and says how it ended; Form1 drives its steps and
// shows what they do.

#ifndef DEZIVOZ_WINDOW_RUN_H_
#define DEZIVOZ_WINDOW_RUN_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "text/text.h"
#include "window/run_options.h"

/// How a run ended: the label texts and the exit status both come from
/// it (and from what could not be read); no label write changes it.
struct Outcome {
  enum class Kind {
    kNone,          ///< nothing has ended yet
    kWritten,       ///< the page is written; `shown` is its place as shown
    kNoTree,        ///< no folder to read; `shown` is where it was looked
                    ///< for, when known
    kNothingFound,  ///< no links in the tree: nothing written
    kFailed,        ///< nothing written: the page's place is refused, it
                    ///< cannot be written, or memory ran out
    kCancelled,     ///< the user closed the window before the page was
                    ///< written: nothing written
    kAnotherCopy,   ///< another copy is running: nothing done
    kHandedOver,    ///< another copy is running, and took the folder asked
                    ///< for to walk it itself; `shown` is that folder
    kOutputIsInput, ///< nothing written: the output is one of the run's
                    ///< inputs (a registry hive, the program's own files)
  };
  Kind kind = Kind::kNone;
  std::string shown;
};

/// Where the page goes, resolved once by the front end.
struct PageTarget {
  enum class Into {
    kFile,           ///< a file, replaced whole: the page to open after
    kStandardOutput, ///< the standard output the program was given
    kDescriptor,     ///< another descriptor the program was given
  };
  /// The path written: a file's, or the name of the descriptor.
  std::string path;
  Into into = Into::kFile;
  /// True when the user named it; false for the page's own place.
  bool asked = false;
  /// Appends how the texts name it: the path quoted, or "standard output".
  text::Message &NameInto(text::Message &message) const;
  /// How a label shows it.
  std::string Shown() const;
};

/// What a run reads and where it writes, resolved.
struct RunInputs {
  /// The folder read: a full path.
  std::string tree;
  PageTarget target;
  RunOptions::Format format = RunOptions::Format::kPage;
  RunOptions::Order order = RunOptions::Order::kUser;
  RunOptions::Tags tags = RunOptions::Tags::kNone;
  bool follow_links = false;
  /// The hive the user named for the order; empty: the user's live
  /// registry when `own_favorites`, else NTUSER.DAT beside the tree.
  std::string registry;
  /// True when the tree is the user's own Favorites folder, found by the
  /// program rather than named.
  bool own_favorites = false;
  /// The program's own files, which the page never is.
  std::vector<RunOptions::OwnFile> own_files;
};

/// How a step of a run ended it, and what is to be said of it.
struct RunEnd {
  Outcome outcome;
  text::Message problem;
};

/// What a run found and did, step by step.
struct RunReport {
  /// The link list: full paths of the accepted files, sorted.
  LinkList links;
  /// Everything that could not be read, the walk's and the page's.
  std::vector<NotRead> not_read;
  /// The tree's folders, for the bookmark file (empty ones are kept).
  std::vector<std::string> folders;
  /// True when the walk went through the folder the page goes to.
  bool output_walked = false;
  /// True when the walk was stopped: the lists are a part of the tree's.
  bool stopped = false;
};

class Run {
public:
  /// A run with nothing to read.
  Run() = default;
  /// None of `files`, `registries` is owned; `encoding` is the platform's
  /// page's.
  Run(FileSystem *files, Registries *registries, PageEncoding encoding,
      RunInputs inputs)
      : files_(files), registries_(registries), encoding_(encoding),
        inputs_(std::move(inputs)) {}

  /// Before anything is read: how the run ends when its page would be one
  /// of its inputs (a hive, the program's own files) or would land inside
  /// the tree; nothing when it may go on.
  std::optional<RunEnd> Refusal() const;
  /// Walks the tree into the report; `progress` as WalkOptions'.
  void Walk(std::function<bool(int64_t found)> progress);
  /// After the walk: writes the page into the target, unless the walk went
  /// through the page's folder or found nothing; `say` hears each remark
  /// that does not end the run (a hive that cannot be read). `strHtml` and
  /// `strLinea` are the page's piece and line (CrearHtml).
  RunEnd Write(const std::function<void(const text::Message &)> &say,
               std::string *strHtml, std::string *strLinea);

  const RunInputs &inputs() const { return inputs_; }
  RunReport &report() { return report_; }
  const RunReport &report() const { return report_; }
  /// The number of links a finished walk found; 0 for one stopped.
  int64_t count() const {
    return report_.stopped ? 0 : static_cast<int64_t>(report_.links.size());
  }

private:
  /// The hive the bookmark file's order would be read from: the one named,
  /// else NTUSER.DAT beside the tree; empty for none.
  std::string HivePath() const;
  /// The registry that keeps the user's order of the tree, when there is
  /// one to read; one that cannot be read is said (`say`).
  std::unique_ptr<Registry>
  ProfileRegistry(const std::function<void(const text::Message &)> &say) const;
  /// Refuses to write the page into the tree read, or (`through_link`)
  /// into a folder the walk reached through a link or a mount; `hint` ends
  /// the line.
  RunEnd RefusePage(bool hint, bool through_link) const;
  /// True when the page's folder lies inside the tree (by its path, links
  /// resolved), or the page goes to a descriptor, whose folder only the
  /// walk can tell.
  bool PageFolderInsideTree() const;

  FileSystem *files_ = nullptr;
  Registries *registries_ = nullptr;
  PageEncoding encoding_;
  RunInputs inputs_;
  RunReport report_;
};

#endif // DEZIVOZ_WINDOW_RUN_H_
