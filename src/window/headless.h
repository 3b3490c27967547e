// The program without a window: a shell that prints the caption and each
// label text on a line of its own as they change.

#ifndef DEZIVOZ_WINDOW_HEADLESS_H_
#define DEZIVOZ_WINDOW_HEADLESS_H_

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "window/form1.h"

class HeadlessShell : public Shell {
 public:
  /// `out` receives the texts.
  explicit HeadlessShell(FILE* out = stdout) : out_(out) {}

  bool PreviousInstance() override;
  void VersionNumbers(int* major, int* minor) override;
  void SetCaption(const std::string& text) override;
  void SetLabel(Label label, const std::string& text) override;
  void SetCursor(MouseCursor) override {}
  void ShowWindow() override {}
  void DoEvents() override {}
  const char* LineEnd() const override { return "\n"; }
  /// Prints the title and the text.
  void MessageBoxInfo(const std::string& text,
                      const std::string& title) override;
  /// Hands `file` to the desktop's opener.
  void ShellOpen(const char* operation, const std::string& file,
                 const char* parameters, const char* folder) override;
  /// Writes "dezivoz: `text`" on standard error.
  void ReportProblem(const std::string& text) override;
  /// Ends with `status`.
  void EndProgram(int status) override;

 private:
  void Print(std::string* shown, const std::string& text);

  FILE* out_;
  std::string caption_, label1_, label2_;
};

/// Runs the program without a window, with `options`. Returns the exit
/// status (ExitStatus). The status texts go to standard output, or to
/// standard error when the page does.
/// `plain` reads every file with plain calls, as where io_uring is
/// refused.
int RunHeadless(const RunOptions& options = {}, bool plain = false);

#endif  // DEZIVOZ_WINDOW_HEADLESS_H_
