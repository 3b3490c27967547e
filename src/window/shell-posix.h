// What the two Linux shells, the headless printer and the FLTK window, do
// alike, and the system's side of it: the single-instance lock, the
// version, the desktop's opener, the line on standard error.

#ifndef DEZIVOZ_WINDOW_SHELL_POSIX_H_
#define DEZIVOZ_WINDOW_SHELL_POSIX_H_

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "window/run_options.h"
#include "window/shell.h"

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
  /// Hands the folder that holds `path` to the desktop's opener: the file
  /// manager shows it.
  void ShowInFolder(const std::string& path) override;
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

/// The program's own files on POSIX, which no output may be: its settings,
/// its lock, its handover socket and its executable.
std::vector<RunOptions::OwnFile> PosixOwnFiles();


/// Path of the socket on which the running copy takes a folder from a
/// second one: beside the lock, in the same private folder; empty when
/// there is no lock.
std::string HandoverSocketPath();

/// The running copy's side of the handover: the socket on
/// HandoverSocketPath (only this user's) and the connections being heard,
/// none of them ever waited on, so the window's events go on whatever a
/// peer does. Each connection has one second to give one folder (an
/// absolute path ended by a NUL, at most 64 KiB); at most kMaxHeard are
/// heard at once, one that ended or is silent let go for a new one (never
/// one that is saying something). Only this user's own programs are heard.
class HandoverServer {
 public:
  static constexpr size_t kMaxHeard = 16;
  /// `watch` and `unwatch` start and stop the watching of a descriptor for
  /// reading (the window's event loop); `unwatch` is called before it is
  /// closed.
  HandoverServer(std::function<void(int)> watch,
                 std::function<void(int)> unwatch)
      : watch_(std::move(watch)), unwatch_(std::move(unwatch)) {}
  /// Stops listening and removes the socket.
  ~HandoverServer();
  HandoverServer(const HandoverServer&) = delete;
  HandoverServer& operator=(const HandoverServer&) = delete;

  /// Listens. Returns false, with why in `error`, when the socket cannot be
  /// made (no private folder for it, a path too long for a socket's name,
  /// something else in its place).
  bool Listen(std::string* error);

  /// Handles `fd` (the socket or a connection) being readable: takes the
  /// connections waiting, or what a connection sent. Returns true with
  /// `folder` when a connection has given a whole one (it is then told).
  bool Readable(int fd, std::string* folder);

  /// Closes the connections whose second is up. Returns how many are still
  /// heard.
  size_t Expire();

 private:
  struct Heard {
    int fd;
    std::chrono::steady_clock::time_point deadline;
    std::string text;
  };
  void Close(size_t k);
  /// Lets go of a connection that ended without a word, else of the one
  /// silent longest. Returns false when every one heard is saying
  /// something: the next connection then waits to be taken.
  bool MakeRoom();

  std::function<void(int)> watch_, unwatch_;
  int listener_ = -1;
  std::vector<Heard> heard_;
};

/// For a second copy: hands `folder` (an absolute path) to the running copy.
/// Returns true when that copy took it; false with why in `error`.
bool HandFolderToRunningCopy(const std::string& folder, std::string* error);

/// Writes "dezivoz: `text`" as a line on standard error.
void ReportOnStandardError(const text::Message& message);

/// Hands `file` to the desktop's opener (xdg-open), started without a
/// shell; never waits for it. An e-mail address ("mailto: ...") goes
/// without the blank after the colon, which browsers refuse.
void OpenWithDesktop(const std::string& file);

#endif  // DEZIVOZ_WINDOW_SHELL_POSIX_H_
