// What the two Linux shells, the headless printer and the FLTK window, do
// alike: the single-instance lock, the version, the desktop's opener, the
// line on standard error.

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
  void ReportProblem(const std::string& text) override;
  /// Nothing to do without a window: the run returns to `main`, which
  /// returns its status.
  void Quit(int) override {}
};

#endif  // DEZIVOZ_WINDOW_SHELL_POSIX_H_
