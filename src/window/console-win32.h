// The Windows program without a window (--no-window): a shell that writes
// the caption and each label's text on a line of its own to the console it
// was started from, as the Linux program does, for batch files and
// scheduled tasks.

#ifndef DEZIVOZ_WINDOW_CONSOLE_WIN32_H_
#define DEZIVOZ_WINDOW_CONSOLE_WIN32_H_

#include <windows.h>

#include <string>

#include "window/run_options.h"
#include "window/shell.h"
#include "window/status_lines.h"

class ConsoleShell : public LinesShell<Shell> {
 public:
  /// The texts go to standard output, or to standard error when
  /// `texts_to_error` (the page goes to standard output).
  explicit ConsoleShell(bool texts_to_error);

  /// The per-session mutex, as the window's.
  bool PreviousInstance() override;
  void VersionNumbers(int* major, int* minor) override;
  void ShellOpen(const char* operation, const std::string& file,
                 const char* parameters, const char* folder) override;
  /// Writes "dezivoz: `text`" on standard error.
  void ReportProblem(const text::Message& message) override;
  void Quit(int) override {}
};

/// Writes the line `text` to the standard handle `which` (STD_OUTPUT_HANDLE,
/// STD_ERROR_HANDLE): as UTF-16 to a console, as UTF-8 bytes to a file or a
/// pipe; nothing where there is none.
void WriteStandardLine(DWORD which, const std::string& text);

/// Runs the program without a window, with `options`, its texts on the
/// console it was started from. Returns the exit status (ExitStatus).
int RunOnConsole(const RunOptions& options);

#endif  // DEZIVOZ_WINDOW_CONSOLE_WIN32_H_
