// The start-up sequence, the search driver, the walk and the page, the menu
// and the contact links.

#include "window/form1.h"

#include <new>

#include "favorites/carpeta_especial.h"
#include "favorites/page_order.h"
#include "text/text.h"
#include "window/text_layout.h"
#include "window/texts.h"

namespace {

// The setting that keeps the folder a window walked last.
constexpr char kLastFolderSetting[] = "last-folder";

}  // namespace

void Form1::SetLabel(Label label, const std::string& text) {
  (label == Label::kLabel1 ? label1_ : label2_) = text;
  Present();
}

bool Form1::failed() const {
  return exit_status() == kExitFailed;
}

ExitStatus Form1::exit_status() const {
  switch (outcome_.kind) {
    case Outcome::Kind::kNone:
    case Outcome::Kind::kWritten:
      return not_read().empty() ? kExitWritten : kExitPartial;
    case Outcome::Kind::kAnotherCopy:
      return kExitRunning;
    case Outcome::Kind::kHandedOver:
      return kExitWritten;
    case Outcome::Kind::kOutputIsInput:
      return kExitUsage;
    case Outcome::Kind::kNoTree:
    case Outcome::Kind::kNothingFound:
    case Outcome::Kind::kFailed:
    case Outcome::Kind::kCancelled:
      break;
  }
  return kExitFailed;
}

void Form1::End(Outcome outcome, const text::Message& problem) {
  outcome_ = std::move(outcome);
  std::string label2;
  switch (outcome_.kind) {
    case Outcome::Kind::kWritten:
      label2 = (saving_bookmarks_ ? texts::kBookmarksCreatedAt
                                  : texts::kCreatedAt) +
               outcome_.shown;
      break;
    case Outcome::Kind::kNoTree:
      label2 = outcome_.shown.empty()
                   ? std::string(texts::kNoFavorites)
                   : texts::kNoFavorites + (" " + outcome_.shown);
      break;
    case Outcome::Kind::kNothingFound:
      // The folder read is named where a user sees it.
      label2 = texts::kNoLinks;
      if (view_->HasWindow() && !outcome_.shown.empty())
        label2 += " " + outcome_.shown;
      break;
    case Outcome::Kind::kCancelled:
      // No error: the user asked; the page there before is as it was.
      label2 = texts::kStoppedNothingWritten;
      if (!page_shown_.empty())
        label2 += texts::kOldPageKept + page_shown_;
      break;
    case Outcome::Kind::kNone:
    case Outcome::Kind::kFailed:
    case Outcome::Kind::kOutputIsInput:
    case Outcome::Kind::kAnotherCopy:
    case Outcome::Kind::kHandedOver:
      label2 = texts::kNotCreated;
      break;
  }
  SetLabel2(label2);
  if (!problem.empty()) host_->ReportProblem(problem);
  // A stopped run's list is only a part of it: not said.
  if (outcome_.kind == Outcome::Kind::kCancelled) not_read().clear();
  ShowNotRead(label2);
}

bool Form1::Cancelled() {
  if (!quit_ && !cancel_) return false;
  // The page there before, kept, is still the one to open.
  const PageTarget& target = run_.inputs().target;
  if (page_shown_.empty() && !target.path.empty() && !saving_bookmarks_ &&
      target.into == PageTarget::Into::kFile) {
    const uint32_t attributes = files_->FileAttributes(target.path);
    if (attributes != kInvalidAttributes && !IsFolder(attributes))
      page_shown_ = target.path;
  }
  End({Outcome::Kind::kCancelled, ""});
  SetLabel(Label::kLabel1, texts::kCancelled);
  return true;
}

void Form1::CancelRun() {
  if (running_) cancel_ = true;
}

void Form1::Form_Initialize() {
  if (host_->PreviousInstance()) {
    // Nothing is shown. A folder asked for goes to the running copy's
    // window where it can take it; a command line is told what was done.
    std::string why;
    if (!folder_asked_.empty() &&
        host_->HandFolderOver(folder_asked_, &why)) {
      outcome_ = {Outcome::Kind::kHandedOver, folder_asked_};
      host_->ReportProblem(
          text::Message("another copy of the program is running: ")
              .Name(folder_asked_)
          << " was handed to it");
    } else if (!why.empty()) {
      outcome_ = {Outcome::Kind::kAnotherCopy, ""};
      host_->ReportProblem(
          (text::Message("another copy of the program is running: ")
               .Name(folder_asked_)
           << " could not be handed to it (")
              .Reason(why)
          << "): nothing was read or written");
    } else {
      outcome_ = {Outcome::Kind::kAnotherCopy, ""};
      host_->ReportProblem(
          text::Message("another copy of the program is running: nothing was "
                        "read or written"));
    }
    Form_Unload();
    return;
  }
  int major = 0, minor = 0;
  host_->VersionNumbers(&major, &minor);
  view_->SetCaption(texts::kCaption + std::to_string(major) + "." +
                     std::to_string(minor));
  RunJob(true);
}

void Form1::RunJob(bool first) {
  saving_bookmarks_ = false;
  running_ = true;
  Present();
  const bool found = TakeTree();
  run_ = Run(files_, registries_, encoding_, Inputs());
  RunSteps(found, first);
  if (found && outcome_.kind == Outcome::Kind::kWritten) {
    folder_written_ = strFavoritos;
    own_favorites_written_ = folder_asked_.empty();
  }
  // The folder walked is the one a window offers next time, when it held
  // links.
  if (found && lngCantLinks > 0 && view_->HasWindow() && !quit_ && !cancel_)
    settings_->KeepSetting(kLastFolderSetting, strFavoritos);
  if (AfterRun()) return;
  // A window with nothing to show at its start leads on: to the folder
  // it read last, when the user's own holds no links; else to the
  // chooser, once.
  const bool nothing = !found || outcome_.kind == Outcome::Kind::kNothingFound;
  if (!first || !nothing || quit_ || !folder_asked_.empty() ||
      !view_->HasWindow())
    return;
  const std::string last =
      outcome_.kind == Outcome::Kind::kNothingFound ? LastFolder() : "";
  if (!last.empty() && last != strFavoritos)
    RunFolder(last);
  else
    mnuElegir_Click();
}

void Form1::RunSteps(bool found, bool first) {
  view_->SetCursor(MouseCursor::kHourglass);
  SetLabel2(texts::kSearching);
  view_->DoEvents();
  if (first) view_->ShowWindow();
  if (Cancelled()) {
    // Closed before the walk began.
  } else if (!found) {
    // Without a Favorites folder there is nothing to walk: never fall back
    // to the root of the disk. The place looked in is named where known;
    // a window says what to do.
    End({Outcome::Kind::kNoTree,
         folder_asked_.empty()
             ? files_->SpecialFolderPlace(Module1::CSIDL_FAVORITES)
             : folder_asked_});
    if (view_->HasWindow())
      SetLabel(Label::kLabel1, texts::kPickFolderHint);
  } else if (std::optional<RunEnd> refused = run_.Refusal()) {
    End(refused->outcome, refused->problem);
  } else {
    SearchAndWrite();
  }
}

bool Form1::AfterRun() {
  running_ = false;
  cancel_ = false;
  Present();
  view_->SetCursor(MouseCursor::kDefault);
  view_->DoEvents();
  // A folder given during the run is walked now.
  if (waiting_.empty()) return false;
  RunWaiting();
  return true;
}

void Form1::mnuGuardarMarcadores_Click(bool tags) {
  if (running_ || folder_written_.empty()) return;
  // Proposed in the user's documents (on Windows), else the home folder.
  std::string path = files_->SpecialFolder(kDocumentsCsidl);
  if (path.empty()) path = files_->SpecialFolder(Module1::CSIDL_PROFILE);
  if (!path.empty() && path.back() != files_->Separator())
    path += files_->Separator();
  path += texts::kBookmarksName;
  if (view_->ChooseSaveFile(&path) && !path.empty()) SaveBookmarks(path, tags);
}

void Form1::SaveBookmarks(const std::string& path, bool tags) {
  if (running_ || folder_written_.empty()) return;
  saving_bookmarks_ = true;
  running_ = true;
  outcome_ = Outcome();
  details_.clear();
  SetLabel(Label::kLabel1, "");
  strFavoritos = folder_written_;
  bookmarks_path_ = path;
  bookmarks_tags_ = tags;
  run_ = Run(files_, registries_, encoding_, Inputs());
  const uint32_t attributes = files_->FileAttributes(strFavoritos);
  if (attributes != kInvalidAttributes && IsFolder(attributes)) {
    RunSteps(true, false);
  } else {
    // Gone since it was read: said with its place.
    host_->ReportProblem(text::Message("no folder to read at ").Name(strFavoritos));
    End({Outcome::Kind::kNoTree, strFavoritos});
  }
  AfterRun();
}

void Form1::RunFolder(const std::string& folder) {
  if (running_) return;  // one run at a time
  folder_asked_ = folder;
  outcome_ = Outcome();
  run_ = Run();
  details_.clear();
  SetLabel(Label::kLabel1, "");
  RunJob(false);
}

void Form1::FolderGiven(const std::string& path) {
  const uint32_t attributes =
      path.empty() ? kInvalidAttributes : files_->FileAttributes(path);
  if (attributes != kInvalidAttributes && IsFolder(attributes)) {
    waiting_ = path;
    return;
  }
  // Said where the running count is not being shown.
  if (!running_) SetLabel(Label::kLabel1, texts::kDropOnlyFolders);
}

void Form1::RunWaiting() {
  // One run at a time: a run going on, or this loop's, takes it at its end.
  if (running_ || running_waiting_) return;
  running_waiting_ = true;
  while (!waiting_.empty() && !quit_) {
    std::string folder;
    folder.swap(waiting_);
    RunFolder(folder);
  }
  running_waiting_ = false;
}

void Form1::mnuElegir_Click() {
  if (running_) return;
  // Opened where the last run was, else in the home folder.
  std::string folder = strFavoritos;
  if (folder.empty()) folder = LastFolder();
  if (folder.empty()) folder = files_->SpecialFolder(Module1::CSIDL_PROFILE);
  if (view_->ChooseFolder(&folder)) RunFolder(folder);
}

std::string Form1::LastFolder() {
  const std::string last = settings_->Setting(kLastFolderSetting);
  const uint32_t attributes =
      last.empty() ? kInvalidAttributes : files_->FileAttributes(last);
  return attributes != kInvalidAttributes && IsFolder(attributes)
             ? last
             : std::string();
}

void Form1::mnuAbrirPagina_Click() {
  if (!page_shown_.empty())
    host_->ShellOpen(nullptr, page_shown_, nullptr, "");
}

WindowState Form1::State() const {
  WindowState state;
  state.running = running_;
  state.label1.text = label1_;
  state.label2.text = label2_;
  // The short hint is whole in its tooltip; a click on either label, after
  // a run that found nothing, offers the chooser.
  if (LeadsToChooser()) {
    if (label1_ == texts::kPickFolderHint)
      state.label1.tooltip = texts::kPickFolderTip;
    state.label1.click = state.label2.click = Command::kChooseFolder;
  } else if (Label2OpensPage()) {
    state.label2.click = Command::kOpenPage;
  } else if (Label2ShowsBookmarks()) {
    state.label2.click = Command::kShowBookmarks;
  } else if (HasNotRead()) {
    state.label2.click = Command::kNotRead;
  }
  // The page's path, which the label may show shortened, whole; then the
  // folder read and what could not be read.
  state.label2.tooltip =
      Label2ShowsBookmarks()
          ? TipText(outcome_.shown,
                    details_ + (details_.empty() || details_.back() == '\n'
                                    ? ""
                                    : "\n") +
                        texts::kImportTip,
                    "\n")
          : TipText(Label2OpensPage() ? page_shown_ : std::string(),
                    details_, "\n");
  // The count of what could not be read opens its list.
  if (HasNotRead()) {
    const std::string count = NotReadCount();
    if (label2_.compare(0, count.size(), count) == 0) {
      state.label2.lead = count.size();
      state.label2.lead_click = Command::kNotRead;
    }
  }
  state.open_page = HasPage();
  state.not_read = HasNotRead();
  state.save_bookmarks = !running_ && !folder_written_.empty();
  return state;
}

void Form1::Do(Command command) {
  switch (command) {
    case Command::kChooseFolder:
      mnuElegir_Click();
      break;
    case Command::kOpenPage:
      mnuAbrirPagina_Click();
      break;
    case Command::kSaveBookmarks:
    case Command::kSaveBookmarksTagged:
      mnuGuardarMarcadores_Click(command == Command::kSaveBookmarksTagged);
      break;
    case Command::kShowBookmarks:
      if (Label2ShowsBookmarks()) host_->ShowInFolder(outcome_.shown);
      break;
    case Command::kNotRead:
      if (HasNotRead()) view_->ShowNotRead(NotReadTitle(), NotReadList());
      break;
    case Command::kAbout:
      mnuAutor_Click();
      break;
    case Command::kExit:
      mnuExit_Click();
      break;
    case Command::kMail:
      lblMailto_Click();
      break;
    case Command::kWeb:
      lblWWW_Click();
      break;
    case Command::kNone:
      break;
  }
}

void Form1::SearchAndWrite() {
  try {
    subBuscarFavoritos();
    subCrearHtml();
  } catch (const std::bad_alloc&) {
    // The lists are given back before anything more is shown.
    run_ = Run();
    std::string().swap(strHtml);
    std::string().swap(strLinea);
    End({Outcome::Kind::kFailed, ""},
        text::Message("out of memory: nothing was written"));
  }
}

bool Form1::TakeTree() {
  if (folder_asked_.empty()) {
    strFavoritos =
        Module1::CarpetaEspecial(files_, Module1::CSIDL_FAVORITES);
    // With no Favorites folder of the user's own, a window goes back to
    // the folder it walked last, while it is there.
    if (strFavoritos.empty() && view_->HasWindow())
      strFavoritos = LastFolder();
    if (strFavoritos.empty()) {
      // A command line is told where it was looked for, and what to do.
      const std::string place =
          files_->SpecialFolderPlace(Module1::CSIDL_FAVORITES);
      text::Message problem("no Favorites folder found");
      if (!place.empty())
        problem = text::Message("no Favorites folder at ").Name(place);
      host_->ReportProblem(
          problem << ": name the folder to read, as in 'dezivoz FOLDER'");
    }
  } else {
    const uint32_t attributes = files_->FileAttributes(folder_asked_);
    const bool there = attributes != kInvalidAttributes;
    const bool folder = there && IsFolder(attributes);
    strFavoritos = folder ? folder_asked_ : std::string();
    if (!folder)
      host_->ReportProblem(
          there ? text::Message("no folder to read at ")
                          .Name(folder_asked_)
                      << ": not a folder"
                : text::Message("no folder to read at ").Name(folder_asked_));
  }
  return !strFavoritos.empty();
}

void Form1::subBuscarFavoritos() {
  SetLabel(Label::kLabel1, texts::kWait);
  view_->DoEvents();
  subReiniciar();
  if (quit_ || cancel_) return;  // stopped: the page is not written
  view_->SetCursor(MouseCursor::kDefault);
  SetLabel(
      Label::kLabel1,
      texts::kFound + std::to_string(lngCantLinks) + texts::kLinks);
  if (lngCantLinks > 0) SetLabel2(texts::kCreating);
  view_->DoEvents();
}

void Form1::subReiniciar() {
  lngCantLinks = 0;
  run_ = Run(files_, registries_, encoding_, Inputs());
  subBuscar();
}

std::string Form1::AboutText() {
  int major = 0, minor = 0;
  host_->VersionNumbers(&major, &minor);
  std::string text = "DEZIVOZ V." + std::to_string(major) + "." +
                     std::to_string(minor);
  const char* end = host_->LineEnd();
  text += end;
  text += texts::kAboutCredit;
  text += end;
  text += texts::kAboutPlace;
  text += end;
  text += texts::kAboutVisit;
  text += texts::kMakerWeb;
  text += end;
  text += texts::kAboutDownload;
  return text;
}

void Form1::mnuAutor_Click() {
  view_->MessageBoxInfo(AboutText(), texts::kAboutTitle);
}

void Form1::mnuExit_Click() { Form_Unload(); }

void Form1::Form_Unload() {
  quit_ = true;
  // Asked during a run, the run stops before it writes anything.
  view_->Quit(running_ ? kExitFailed : exit_status());
}

void Form1::lblMailto_Click() {
  host_->ShellOpen(nullptr, std::string("mailto:") + texts::kMakerEmail,
                    nullptr, "");
}

void Form1::lblWWW_Click() {
  host_->ShellOpen("Open", texts::kMakerWeb, "", "");
}

void Form1::subBuscar() {
  // Label1 counts the files found while the walk runs; the user may stop
  // it (Escape, or closing the window).
  run_.Walk([this, asked = false](int64_t found) mutable {
    // Asked first before the walk begins: Label1 already says to wait.
    if (!asked) {
      asked = true;
      return !quit_ && !cancel_;
    }
    // The number as the result gives it ("Found: N Link/s").
    SetLabel(Label::kLabel1, texts::kCounting + std::to_string(found) +
                                 texts::kFoundSoFar);
    view_->DoEvents();
    return !quit_ && !cancel_;
  });
  // A walk stopped counts nothing: the page is not written.
  lngCantLinks = run_.count();
}

PageTarget Form1::Target() const {
  PageTarget target;
  if (!options_.output.empty()) {
    target.path = options_.output;
    target.asked = true;
    target.into = options_.output_descriptor == kStandardOutputDescriptor
                      ? PageTarget::Into::kStandardOutput
                  : options_.output_descriptor >= 0
                      ? PageTarget::Into::kDescriptor
                      : PageTarget::Into::kFile;
    return target;
  }
  target.path = files_->PageFolder();
  if (target.path.empty()) return target;
  if (target.path.back() != files_->Separator())
    target.path += files_->Separator();
  target.path += options_.format == RunOptions::Format::kNetscape
                     ? texts::kBookmarksName
                     : texts::kPageName;
  return target;
}

RunInputs Form1::Inputs() const {
  RunInputs inputs;
  inputs.tree = strFavoritos;
  inputs.target = Target();
  inputs.format = options_.format;
  inputs.order = options_.order;
  inputs.tags = options_.tags;
  inputs.follow_links = options_.follow_links;
  inputs.registry = options_.registry;
  // A folder the user gave, by any way, reads its order from the hive
  // beside it (or the one named): never from the user's own registry.
  inputs.own_favorites = folder_asked_.empty();
  inputs.own_files = options_.own_files;
  if (saving_bookmarks_) {
    // File > Save Bookmarks…: the folder the last page was made of, into
    // the file the user chose.
    inputs.target = PageTarget();
    inputs.target.path = bookmarks_path_;
    inputs.target.asked = true;
    inputs.format = RunOptions::Format::kNetscape;
    inputs.tags =
        bookmarks_tags_ ? RunOptions::Tags::kFolders : RunOptions::Tags::kNone;
    inputs.own_favorites = own_favorites_written_;
  }
  return inputs;
}

void Form1::subCrearHtml() {
  strLinea.clear();
  strHtml.clear();
  if (Cancelled()) return;
  RunEnd end = run_.Write(
      [this](const text::Message& line) { host_->ReportProblem(line); },
      &strHtml, &strLinea);
  if (end.outcome.kind == Outcome::Kind::kWritten && !saving_bookmarks_ &&
      run_.inputs().target.into == PageTarget::Into::kFile)
    page_shown_ = run_.inputs().target.path;
  if (end.outcome.kind == Outcome::Kind::kNothingFound) {
    // Nothing to write is no success: said, and the old page left alone; a
    // window says what to do.
    End(end.outcome);
    if (view_->HasWindow())
      SetLabel(Label::kLabel1, texts::kPickFolderHint);
    host_->ReportProblem(end.problem);
    return;
  }
  End(end.outcome, end.problem);
}

std::string Form1::NotReadLine(const NotRead& item) {
  std::string shown = item.path;
  text::BlankControls(&shown);
  return shown + ": " + item.reason + "\n";
}

std::string Form1::FolderShown() const {
  std::string folder = strFavoritos;
  text::BlankControls(&folder);
  return folder;
}

std::string Form1::NotReadTitle() const {
  if (strFavoritos.empty()) return texts::kNotReadTitle;
  return std::string(texts::kNotReadTitle) + ": " + FolderShown();
}

std::string Form1::NotReadList() const {
  std::string list;
  if (running_) return list;  // the walk's threads are still adding to it
  for (const NotRead& item : not_read()) list += NotReadLine(item);
  return list;
}

void Form1::ShowNotRead(const std::string& label2) {
  // A window names the folder it read, so that a page replaced is never
  // replaced unseen.
  std::string details;
  if (view_->HasWindow() && !strFavoritos.empty() &&
      outcome_.kind != Outcome::Kind::kNoTree)
    details = texts::kFolderRead + FolderShown() + "\n";
  // Shown with Label2's text, or at the run's end.
  if (not_read().empty()) {
    details_ = details;
    return;
  }
  if (!details.empty()) details += "\n";
  details += texts::kNotReadHead;
  details += "\n";
  // The walk's and the page's own, in one order.
  SortNotRead(&not_read());
  // Every one on the command line; the window's details hold the first
  // ones, say how many more there are, and where the whole list is.
  constexpr size_t kDetailLines = 10;
  for (size_t i = 0; i < not_read().size(); ++i) {
    const NotRead& item = not_read()[i];
    // A cut address was read: said as it is.
    host_->ReportProblem(
        ((item.cut ? text::Message() : text::Message("cannot read "))
             .Name(item.path)
         << ": ")
            .Reason(item.reason));
    if (i < kDetailLines) details += NotReadLine(item);
  }
  if (not_read().size() > kDetailLines)
    details += "... and " + std::to_string(not_read().size() - kDetailLines) +
               " more\n";
  if (view_->HasWindow()) details += texts::kClickForList;
  details_ = details;
  SetLabel2(NotReadCount() + label2);
}

std::string Form1::NotReadCount() const {
  size_t folders = 0;
  size_t cut = 0;
  for (const NotRead& item : not_read()) {
    folders += item.folder;
    cut += item.cut;
  }
  const size_t files = not_read().size() - folders - cut;
  std::string count;
  if (files > 0)
    count = std::to_string(files) + (files == 1 ? texts::kFile : texts::kFiles);
  if (folders > 0) {
    if (!count.empty()) count += ", ";
    count += std::to_string(folders) +
             (folders == 1 ? texts::kFolder : texts::kFolders);
  }
  if (cut == 0) return count + texts::kNotRead;
  if (!count.empty()) count += texts::kNotReadAnd;
  return count + std::to_string(cut) +
         (cut == 1 ? texts::kAddress : texts::kAddresses) + texts::kCut;
}
