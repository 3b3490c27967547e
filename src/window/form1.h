// The main window: the routines of the start-up, the menu and the contact
// links, and the steps of a run, each done by a Run (window/run.h), shown as
// it goes. It reaches the disk through a FileSystem and its window through a
// Shell.

#ifndef DEZIVOZ_WINDOW_FORM1_H_
#define DEZIVOZ_WINDOW_FORM1_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "window/shell.h"
#include "window/run.h"
#include "window/run_options.h"

class Form1 {
 public:
  /// The run reaches the system through `files`, `shell`, `settings` (the
  /// folder read last is kept there) and `registries` (a profile's menu
  /// order); none is owned. `encoding` is the platform's page's
  /// (PosixPageEncoding, Win32PageEncoding); the default one is the unit
  /// tests'.
  Form1(FileSystem* files, Shell* shell, Settings* settings,
        Registries* registries, RunOptions options = {},
        PageEncoding encoding = {})
      : files_(files), view_(shell), host_(shell), settings_(settings),
        registries_(registries), options_(std::move(options)),
        encoding_(encoding), folder_asked_(options_.folder) {}

  // --- Start-up (window/form1.cc) ---------------------------------------

  /// Runs the whole job of a run once: single instance, caption, Favorites
  /// lookup, walk, page.
  void Form_Initialize();
  /// The search driver: runs the walk and reports the count.
  void subBuscarFavoritos();
  /// Zeroes the count, empties the link list, runs the walk.
  void subReiniciar();

  // --- Menu and contact links (window/form1.cc) --------------------------

  /// File > Choose Folder…: the desktop's folder chooser, then the walk
  /// and the page for the folder chosen.
  void mnuElegir_Click();
  /// Runs the walk and the page for `folder` (chosen, or dropped on the
  /// window), with the same texts as at start-up.
  void RunFolder(const std::string& folder);
  /// Stops the run going on (Escape): nothing is written, the old page is
  /// kept, and the window stays. Nothing happens when no run is going on.
  void CancelRun();

  /// File > Open Page: opens the page the last run wrote.
  void mnuAbrirPagina_Click();
  /// File > Save Bookmarks…: the desktop's save dialog, then the bookmark
  /// file of the folder the last run read, in the owner's order; with
  /// `tags`, each link tagged with its folders.
  void mnuGuardarMarcadores_Click(bool tags);
  /// Writes the bookmark file of the folder the last run read to `path`
  /// (a run of its own: the same refusals, texts and stop as the page's).
  void SaveBookmarks(const std::string& path, bool tags);
  /// True while a run is going on.
  bool running() const { return running_; }
  /// True once a run has written a page to open.
  bool HasPage() const { return !page_shown_.empty(); }
  void mnuAutor_Click();
  void mnuExit_Click();
  void Form_Unload();
  void lblMailto_Click();
  void lblWWW_Click();
  /// The About box's text: five lines joined by the platform's line end.
  std::string AboutText();

  // --- What the window shows and what its parts do (window/form1.cc) -----

  /// What the window shows now, and what a click on each part does. A
  /// window draws it (Shell::ShowState is told after every change) and
  /// sends each click back to Do.
  WindowState State() const;
  /// Does what the user asked with a click on a part of the window or a
  /// menu item; a command that does nothing now is ignored.
  void Do(Command command);
  /// Takes what was dropped on the window or handed over by a later copy:
  /// the full `path` of a folder, which then waits for RunWaiting (the
  /// window calls it once the event that brought it has returned; a later
  /// folder replaces one still waiting). Anything else (empty when the drop
  /// named no path) is said to be no folder.
  void FolderGiven(const std::string& path);
  /// Walks the folder waiting, when no run is going on; a run going on
  /// walks it when it ends.
  void RunWaiting();
  /// Everything the last run could not read, one "path: why" line each
  /// (its names' controls blanked); empty when it read everything.
  std::string NotReadList() const;
  /// The title of the window of what was not read: "NOT READ", and the
  /// folder the run read.
  std::string NotReadTitle() const;
  /// True when the last run could not read something, and is over.
  bool HasNotRead() const { return !running_ && !not_read().empty(); }

  // --- Walk and page ---------------------------------------------------------

  /// Walks the tree below `strFavoritos` into the link list (Run::Walk:
  /// on the platform's walking threads, one folder at a time by
  /// `Busqueda`), sorted.
  void subBuscar();

  /// Builds the page (or the bookmark file) from the link list and writes
  /// it where the run's target says (Run::Write), then says so in Label2.
  void subCrearHtml();
  /// Where the page goes: the asked output (as the front end resolved it),
  /// else the platform's page folder and the format's file name (its path
  /// empty when there is no folder to write to).
  PageTarget Target() const;

  // --- State of a run ------------------------------------------------------

  std::string strLinea;
  std::string strHtml;
  /// Full path of the Favorites folder (or the folder asked for); empty
  /// when there is none.
  std::string strFavoritos;
  int64_t lngCantLinks = 0;
  /// The link list: full paths of the accepted files, sorted after the walk,
  /// each with its address when the walk could take it.
  const LinkList& List1() const { return run_.report().links; }

  /// How the run ended.
  const Outcome& outcome() const { return outcome_; }
  /// True when the run ended with nothing written.
  bool failed() const;
  /// The run's exit status, from its outcome.
  ExitStatus exit_status() const;

 private:
  /// Sets a status label's text, then shows the new state.
  void SetLabel(Label label, const std::string& text);
  void SetLabel2(const std::string& text) { SetLabel(Label::kLabel2, text); }
  /// Tells the shell the window's state, after a change.
  void Present() { view_->ShowState(State()); }
  /// True when the run found nothing to show (no folder, or no links in
  /// it): the labels then offer the chooser.
  bool LeadsToChooser() const {
    return !running_ && (outcome_.kind == Outcome::Kind::kNoTree ||
                         outcome_.kind == Outcome::Kind::kNothingFound);
  }
  /// True when Label2 names a page to open: the one written, or the one
  /// kept when the run was stopped.
  bool Label2OpensPage() const {
    return !page_shown_.empty() && !saving_bookmarks_ &&
           (outcome_.kind == Outcome::Kind::kWritten ||
            outcome_.kind == Outcome::Kind::kCancelled);
  }
  /// Label2's words before its last text when something could not be read:
  /// how many files and folders ("2 FILES, 1 FOLDER NOT READ !!! ").
  std::string NotReadCount() const;
  /// Ends the run with `outcome`: Label2 says it, `problem` (when not
  /// empty) goes to the command line, then what could not be read is said
  /// (each on the command line, their number in Label2, the list in the
  /// window's details).
  void End(Outcome outcome, const text::Message& problem = {});
  /// True when the user asked to quit during the run: it goes no further.
  bool Cancelled();
  /// The folder a window walked last, while it is a folder; else empty.
  std::string LastFolder();
  /// Takes the tree to walk: the asked folder or the Favorites folder.
  /// Returns false, with the error shown, when there is none.
  bool TakeTree();
  /// What the run reads and where it writes, from the tree taken and the
  /// options.
  RunInputs Inputs() const;
  /// Everything the run could not read so far.
  std::vector<NotRead>& not_read() { return run_.report().not_read; }
  const std::vector<NotRead>& not_read() const {
    return run_.report().not_read;
  }
  /// The walk and the page; an exhausted memory ends them with the error
  /// shown.
  void SearchAndWrite();
  /// Steps 3 to 12 of the start-up: the tree, the walk, the page, the
  /// texts; `first` shows the window.
  void RunJob(bool first);
  /// The steps of a run with its tree taken (`found`: there is one), up to
  /// its end shown; `first` shows the window.
  void RunSteps(bool found, bool first);
  /// After a run: the window as it is between runs, and a folder given
  /// during it walked. Returns true when it walked one.
  bool AfterRun();
  /// True when Label2 names the bookmark file just written.
  bool Label2ShowsBookmarks() const {
    return saving_bookmarks_ && outcome_.kind == Outcome::Kind::kWritten;
  }
  /// Says what could not be read: each on the command line, their number
  /// in Label2 before `label2`, the list in the window's details after the
  /// folder the window read.
  void ShowNotRead(const std::string& label2);
  /// The folder read, as a window shows it: its controls blanked.
  std::string FolderShown() const;
  /// One line of the list of what was not read.
  static std::string NotReadLine(const NotRead& item);

  FileSystem* files_;
  View* view_;
  Host* host_;
  Settings* settings_;
  Registries* registries_;
  RunOptions options_;
  PageEncoding encoding_;
  Outcome outcome_;
  bool quit_ = false;        // the user asked to quit
  bool running_ = false;     // a run has begun and not ended
  bool cancel_ = false;      // the user asked to stop the run
  std::string page_shown_;   // the page Label2 names as created
  /// The folder the last page run read whole enough to write its page;
  /// the bookmark file is made of it. Empty: none yet.
  std::string folder_written_;
  bool own_favorites_written_ = false;  // it was the user's own Favorites
  bool saving_bookmarks_ = false;  // the last run writes the bookmark file
  std::string bookmarks_path_;     // where, as the save dialog said
  bool bookmarks_tags_ = false;    // its links tagged with their folders
  /// The folder the user gave (command line, chooser, drop, handover);
  /// empty for the user's own Favorites.
  std::string folder_asked_;
  Run run_;  // the run going on, or the last one
  std::string label1_, label2_;  // the status labels' texts
  /// Label2's tooltip after the page's path: the folder read, what could
  /// not be read.
  std::string details_;
  std::string waiting_;     // a folder given, waiting to be walked
  bool running_waiting_ = false;  // RunWaiting is walking them
};

#endif  // DEZIVOZ_WINDOW_FORM1_H_
