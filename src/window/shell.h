// The program's window and the system around it, as the run sees them: a
// View (what a user sees and answers) and a Host (the services of the
// system it runs on). Each front-end gives its own Shell, both in one (a
// window, the command line).

#ifndef DEZIVOZ_WINDOW_SHELL_H_
#define DEZIVOZ_WINDOW_SHELL_H_

#include <string>

#include "text/text.h"
#include "window/window_state.h"

/// The window's status labels.
enum class Label { kLabel1, kLabel2 };

/// The window's mouse cursor.
enum class MouseCursor { kDefault, kHourglass };

/// What a user sees of the program, and how they answer.
class View {
 public:
  virtual ~View() = default;

  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetCursor(MouseCursor cursor) = 0;
  /// Shows `state`, what the window shows and does now; called after every
  /// change.
  virtual void ShowState(const WindowState& state) = 0;
  /// Shows the window of everything the last run could not read, titled
  /// `title`, with `list` (lines ended by "\n"). Here nothing is shown.
  virtual void ShowNotRead(const std::string& /*title*/,
                           const std::string& /*list*/) {}

  /// Makes the window visible, centred on the screen the first time.
  virtual void ShowWindow() = 0;

  /// Handles every pending window event before returning. A choice of Exit
  /// or the close box handled here asks the program to end (Quit).
  virtual void DoEvents() = 0;

  /// Shows a modal box with the information icon and an OK button; returns
  /// when the user closes it.
  virtual void MessageBoxInfo(const std::string& text,
                              const std::string& title) = 0;

  /// Asks the user for a folder with the desktop's own chooser, opened at
  /// `folder` when it names one. Returns true with the chosen folder's full
  /// path in `folder`; false when the user chose none or there is no
  /// chooser (here).
  virtual bool ChooseFolder(std::string* /*folder*/) { return false; }
  /// Asks the user where to save a file with the desktop's save dialog,
  /// which proposes `path` (a folder and a name) and asks before it
  /// replaces a file. Returns true with the chosen file's full path in
  /// `path`; false when the user chose none or there is no dialog (here).
  virtual bool ChooseSaveFile(std::string* /*path*/) { return false; }
  /// True when a user sees a window: the run may lead on (a hint, the
  /// chooser) and remember the folder it walked. False for a command line
  /// (here).
  virtual bool HasWindow() const { return false; }

  /// Asks the program to end with exit status `status`: the window goes,
  /// and the front-end's event loop ends and gives `status` back to its
  /// `main`, which returns it. Returns at once.
  virtual void Quit(int status) = 0;
};

/// The services of the system the program runs on.
class Host {
 public:
  virtual ~Host() = default;

  /// True when another copy of this program is already running.
  virtual bool PreviousInstance() = 0;

  /// The program's major and minor version numbers.
  virtual void VersionNumbers(int* major, int* minor) = 0;

  /// The line end of the platform's own texts (the About box's lines).
  virtual const char* LineEnd() const { return "\r\n"; }

  /// Asks the desktop to open `file` (a page, an address); `operation` and
  /// `parameters` may be null. Failures are ignored.
  virtual void ShellOpen(const char* operation, const std::string& file,
                         const char* parameters, const char* folder) = 0;

  /// Asks the desktop to show the file `path` in its folder (the file
  /// manager). Failures are ignored.
  virtual void ShowInFolder(const std::string& /*path*/) {}

  /// Tells the user of a command line what went wrong, beyond the status
  /// texts: a line on standard error where there is one. Here nobody is
  /// told.
  virtual void ReportProblem(const text::Message& /*message*/) {}

  /// Hands `folder` to the copy of the program already running, whose
  /// window walks it. Returns true when that copy took it; false where
  /// there is no window to take it (here, `why` then empty) or it did not
  /// take it (`why` says why).
  virtual bool HandFolderOver(const std::string& /*folder*/, std::string* why) {
    why->clear();
    return false;
  }
};

/// A front-end's whole: its view and its host.
class Shell : public View, public Host {};

#endif  // DEZIVOZ_WINDOW_SHELL_H_
