// The main window: owner of a run's whole state and of the routines that
// run it: start-up, menu and contact links here; its walk and its page call
// on favorites/ and page/, which do the work. It reaches the disk through a
// FileSystem and its window through a Shell.

#ifndef DEZIVOZ_WINDOW_FORM1_H_
#define DEZIVOZ_WINDOW_FORM1_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "favorites/link_list.h"
#include "platform/platform.h"

/// What a run is asked to do beyond the design's one job (the Linux
/// command line). Every field at its default: the design's run.
struct RunOptions {
  enum class Format {
    kPage,      ///< the page of numbered links, mylinks.html
    kNetscape,  ///< a bookmark file browsers import, bookmarks.html
  };
  /// The tree to walk instead of the Favorites folder: an absolute path
  /// without a trailing separator.
  std::string folder;
  /// Where to write instead of the page's own place: an absolute path.
  std::string output;
  Format format = Format::kPage;
};

/// How a run ends, as its exit status.
enum ExitStatus {
  kExitWritten = 0,  ///< the page is written, with every link
  kExitFailed = 1,   ///< nothing written: an error, or no links found
  kExitUsage = 2,    ///< a wrong command line
  kExitPartial = 3,  ///< the page is written, but some folders or files
                     ///< could not be read (each one said)
  kExitRunning = 4,  ///< another copy is running: nothing done
};

class Form1 {
 public:
  Form1(FileSystem* files, Shell* shell, RunOptions options = {})
      : files_(files), shell_(shell), options_(std::move(options)) {}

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
  /// A click on Label2: opens the page it names, or, when no folder was
  /// found, offers the chooser.
  void Label2_Click();
  /// True when a click on Label2 does something.
  bool Label2Clickable() const {
    return !page_shown_.empty() || no_tree_;
  }
  void mnuAutor_Click();
  void mnuExit_Click();
  void Form_Unload();
  void lblMailto_Click();
  void lblWWW_Click();
  /// The About box's text: five lines joined by the platform's line end.
  std::string AboutText();

  // --- Walk and page ---------------------------------------------------------

  /// Walks the tree below `strRaiz` into the link list (WalkTree: on the
  /// platform's walking threads, one folder at a time by `Busqueda`), then
  /// sorts it.
  void subBuscar();

  /// Builds the page (or the bookmark file) from the link list and writes
  /// it to `PagePath()` (CrearHtml), then says so in Label2.
  void subCrearHtml();
  /// Where the page goes: the asked output, else the platform's page folder
  /// and the format's file name; empty when there is no folder to write to.
  std::string PagePath();

  // --- State of a run ------------------------------------------------------

  std::string strLinea;
  std::string strHtml;
  /// Full path of the Favorites folder (or the folder asked for); empty
  /// when there is none.
  std::string strFavoritos;
  std::string strRaiz;
  int64_t lngCantLinks = 0;
  /// The link list: full paths of the accepted files, sorted after the walk,
  /// each with its address when the walk could take it.
  LinkList List1;

  /// True when the run ended at an error text in Label2.
  bool failed() const { return failed_; }
  /// The run's exit status.
  ExitStatus exit_status() const;

 private:
  void SetLabel2(const std::string& text, bool error = false);
  /// Takes the tree to walk: the asked folder or the Favorites folder.
  /// Returns false, with the error shown, when there is none.
  bool TakeTree();
  /// Returns false, with the error shown, when the page would land inside
  /// the tree, which is only ever read.
  bool PageOutsideTree();
  /// Returns false, with the error shown, when the page would land in a
  /// folder the walk went through.
  bool OutputOutsideWalk();
  /// The walk and the page; an exhausted memory ends them with the error
  /// shown.
  void SearchAndWrite();
  /// Steps 3 to 12 of the start-up: the tree, the walk, the page, the
  /// texts; `first` shows the window.
  void RunJob(bool first);
  /// Says what could not be read: each on the command line, their number
  /// in Label2 before the page's place, the list in the window's details.
  void ShowNotRead(const std::string& label2);

  FileSystem* files_;
  Shell* shell_;
  RunOptions options_;
  bool failed_ = false;
  bool another_copy_ = false;
  bool no_tree_ = false;     // the run ended with no folder to read
  std::string page_shown_;   // the page Label2 names as created
  std::vector<NotRead> not_read_;
  /// The tree's folders, for the bookmark file (empty ones are kept).
  std::vector<std::string> folders_;
  /// True when the walk went through the folder the page goes to.
  bool output_folder_walked_ = false;
};

#endif  // DEZIVOZ_WINDOW_FORM1_H_
