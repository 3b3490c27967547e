// What the two Linux shells, the headless printer and the FLTK window, do
// alike, and the system's side of it: the single-instance lock, the
// version, the desktop's opener, the line on standard error.

#ifndef DEZIVOZ_WINDOW_SHELL_POSIX_H_
#define DEZIVOZ_WINDOW_SHELL_POSIX_H_

#include <string>

#include "platform/platform.h"

class PosixShell : public Shell {
 public:
  /// The per-user lock (InstanceLockPath).
  bool PreviousInstance() override;
  /// The version this build was made with.
  void VersionNumbers(int* major, int* minor) override;
  const char* LineEnd() const override { return "\n"; }
  /// Hands `file` to the desktop's opener.
  void ShellOpen(const char* operation, const std::string& file,
                 const char* parameters, const char* folder) override;
  /// Writes "dezivoz: `text`" on standard error.
  void ReportProblem(const text::Message& message) override;
  /// Nothing to do without a window: the run returns to `main`, which
  /// returns its status.
  void Quit(int) override {}
};

/// Path of the per-user lock file that keeps a second copy out, in a folder
/// only this user can write: $XDG_RUNTIME_DIR/dezivoz.lock, else
/// $HOME/.cache/dezivoz.lock (the folder made when missing); the empty
/// text when neither is such a folder.
std::string InstanceLockPath();

/// Takes the per-user lock, held for the program's whole life. Returns true
/// when another copy holds it. A file at the lock's place that is not this
/// user's plain file (a planted link) is never followed and keeps nobody
/// out.
bool AnotherInstanceRunning();

/// Path of the socket on which the running copy takes a folder from a
/// second one: beside the lock, in the same private folder; empty when
/// there is no lock.
std::string HandoverSocketPath();

/// For the copy that holds the lock: listens on HandoverSocketPath (made
/// only this user's). Returns the listening descriptor, or -1.
int ListenForFolders();

/// For the running copy, when the listening descriptor `listener` is
/// readable: takes one folder handed over (an absolute path, at most 64 KiB,
/// all given within one second, however the peer trickles it). Returns
/// true with it in `folder`.
bool TakeHandedFolder(int listener, std::string* folder);

/// For a second copy: hands `folder` (an absolute path) to the running copy.
/// Returns true when that copy took it.
bool HandFolderToRunningCopy(const std::string& folder);

/// Writes "dezivoz: `text`" as a line on standard error.
void ReportOnStandardError(const text::Message& message);

/// Hands `file` to the desktop's opener (xdg-open), started without a
/// shell; never waits for it. An e-mail address ("mailto: ...") goes
/// without the blank after the colon, which browsers refuse.
void OpenWithDesktop(const std::string& file);

#endif  // DEZIVOZ_WINDOW_SHELL_POSIX_H_
