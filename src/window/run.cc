#include "window/run.h"

#include <memory>
#include <utility>

#include "favorites/walk.h"
#include "page/bookmarks.h"
#include "page/crear_html.h"
#include "page/user_order.h"
#include "window/texts.h"

text::Message &PageTarget::NameInto(text::Message &message) const {
  if (into == Into::kStandardOutput)
    return message << "standard output";
  return message.Name(path);
}

std::string PageTarget::Shown() const {
  return into == Into::kStandardOutput ? texts::kStandardOutput : path;
}

std::optional<RunEnd> Run::Refusal() const {
  const PageTarget &target = inputs_.target;
  // Whatever the format, a hive beside the tree is never overwritten: it
  // is the owner's, and the bookmark file reads it.
  std::vector<RunOptions::OwnFile> inputs = inputs_.own_files;
  const std::string hive = HivePath();
  if (!hive.empty())
    inputs.push_back({"the registry hive", hive});
  for (const RunOptions::OwnFile &input : inputs) {
    if (input.path.empty() || !files_->SameFile(target.path, input.path))
      continue;
    RunEnd end{{Outcome::Kind::kOutputIsInput, ""},
               text::Message("will not write ")};
    (target.NameInto(end.problem) << ": it is ").Reason(input.what) << " ";
    end.problem.Name(input.path)
        << ": an output is never one of the run's inputs";
    if (target.asked)
      end.problem << "; name another file with -o";
    return end;
  }
  // The page's folder inside the tree, which is only ever read.
  const std::string &path = target.path;
  const size_t sep = path.rfind(files_->Separator());
  if (sep != std::string::npos &&
      files_->InsideFolder(sep == 0 ? path.substr(0, 1) : path.substr(0, sep),
                           inputs_.tree))
    return RefusePage(!target.asked, false);
  return std::nullopt;
}

bool Run::PageFolderInsideTree() const {
  const std::string &path = inputs_.target.path;
  const size_t sep = path.rfind(files_->Separator());
  // A descriptor's file is only known by the walk: said as inside.
  if (inputs_.target.into != PageTarget::Into::kFile || sep == std::string::npos)
    return true;
  return files_->InsideFolder(sep == 0 ? path.substr(0, 1) : path.substr(0, sep),
                              inputs_.tree);
}

RunEnd Run::RefusePage(bool hint, bool through_link) const {
  RunEnd end{{Outcome::Kind::kFailed, ""}, text::Message("will not write ")};
  inputs_.target.NameInto(end.problem);
  if (through_link) {
    // Not inside the tree by its path: a link or a mount in the tree
    // leads to its folder (or its folder is one of the tree's by another
    // path).
    end.problem << ": its folder is read by this run, reached from ";
    end.problem.Name(inputs_.tree)
        << " through a link or a mount, and a folder being read is never "
           "written to";
  } else {
    end.problem << " inside ";
    end.problem.Name(inputs_.tree)
        << ": the folder being read is never written to";
  }
  if (hint)
    end.problem << "; name another file with -o";
  return end;
}

void Run::Walk(std::function<bool(int64_t found)> progress) {
  WalkOptions walk;
  walk.ascii_addresses = encoding_.ascii_addresses;
  walk.shell_links = encoding_.shell_links;
  walk.follow_links = inputs_.follow_links;
  if (inputs_.format == RunOptions::Format::kNetscape) {
    walk.list_folders = true;
    walk.ascii_addresses = walk.shell_links = true; // as the file reads them
  }
  FolderId output_folder;
  if (files_->OutputFolderId(inputs_.target.path, &output_folder))
    walk.page_folder = output_folder;
  walk.progress = std::move(progress);
  WalkResult result = WalkTree(files_, inputs_.tree, walk);
  report_.links = std::move(result.links);
  report_.not_read = std::move(result.not_read);
  report_.folders = std::move(result.folders);
  report_.output_walked = result.page_folder_walked;
  report_.stopped = result.stopped;
}

RunEnd Run::Write(const std::function<void(const text::Message &)> &say,
                  std::string *strHtml, std::string *strLinea) {
  // The walk looked out for the page's folder among the folders it went
  // through, so that a page reached by another name (a link, a bind mount,
  // standard output redirected into the tree) is still caught.
  if (!report_.links.empty() && report_.output_walked)
    return RefusePage(false, !PageFolderInsideTree());
  if (report_.links.empty()) {
    // Nothing to write is no success: the old page is left alone.
    RunEnd end;
    end.outcome = {Outcome::Kind::kNothingFound, inputs_.tree};
    (end.problem = text::Message("no links found below ")).Name(inputs_.tree)
        << ": no page was written";
    return end;
  }
  const PageLinks links{files_, report_.links, inputs_.tree};
  std::vector<NotRead> missed;
  std::unique_ptr<Registry> registry;
  std::unique_ptr<UserOrder> order;
  if (inputs_.format == RunOptions::Format::kNetscape &&
      (registry = ProfileRegistry(say)))
    order = std::make_unique<UserOrder>(registry.get(), say);
  const BookmarkChoices choices{report_.folders, order.get(),
                                inputs_.tags == RunOptions::Tags::kFolders};
  const TextSource text = [&](const TextSink &put) {
    return inputs_.format == RunOptions::Format::kNetscape
               ? WriteBookmarkFile(links, choices, put, &missed)
               : CrearHtml(links, encoding_, put, &missed, strHtml, strLinea);
  };
  std::string error;
  const PageTarget &target = inputs_.target;
  if (!target.path.empty() &&
      files_->WriteFileAtomic(target.path, text, &error)) {
    // What the page could not take is said once it is written.
    report_.not_read.insert(report_.not_read.end(),
                            std::make_move_iterator(missed.begin()),
                            std::make_move_iterator(missed.end()));
    return {{Outcome::Kind::kWritten, target.Shown()}, {}};
  }
  RunEnd end{{Outcome::Kind::kFailed, ""}, text::Message("cannot write ")};
  end.problem.Name(target.path);
  if (!error.empty())
    (end.problem << ": ").Reason(error);
  return end;
}

std::string Run::HivePath() const {
  if (!inputs_.registry.empty())
    return inputs_.registry;
  // The profile's own hive, beside its Favorites folder.
  const size_t sep = inputs_.tree.rfind(files_->Separator());
  if (sep == std::string::npos)
    return std::string();
  return inputs_.tree.substr(0, sep + 1) + "NTUSER.DAT";
}

std::unique_ptr<Registry> Run::ProfileRegistry(
    const std::function<void(const text::Message &)> &say) const {
  if (inputs_.order == RunOptions::Order::kName)
    return nullptr;
  std::string error;
  std::string hive = inputs_.registry;
  if (hive.empty()) {
    if (inputs_.own_favorites)
      if (std::unique_ptr<Registry> live =
              registries_->OpenRegistry("", &error))
        return live;
    hive = HivePath();
    if (hive.empty())
      return nullptr;
    const uint32_t attributes = files_->FileAttributes(hive);
    if (attributes == kInvalidAttributes || IsFolder(attributes))
      return nullptr;
  }
  std::unique_ptr<Registry> registry = registries_->OpenRegistry(hive, &error);
  if (!registry && !error.empty())
    say((text::Message("cannot read the registry hive ").Name(hive) << ": ")
            .Reason(error)
        << "; the bookmark file is sorted by name");
  return registry;
}
