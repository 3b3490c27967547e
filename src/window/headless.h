// The program without a window: a shell that prints the caption and each
// label's text on a line of its own as they change.

#ifndef DEZIVOZ_WINDOW_HEADLESS_H_
#define DEZIVOZ_WINDOW_HEADLESS_H_

#include <cstdio>
#include <string>

#include "window/form1.h"
#include "window/shell-posix.h"
#include "window/status_lines.h"

class HeadlessShell : public LinesShell<PosixShell> {
 public:
  /// `out` receives the texts.
  explicit HeadlessShell(FILE* out = stdout);
};

/// Runs the program without a window, with `options`. Returns the exit
/// status (ExitStatus). The status texts go to standard output, or to
/// standard error when the page does.
/// `plain` reads every file with plain calls, as where io_uring is
/// refused.
int RunHeadless(const RunOptions& options = {}, bool plain = false);

#endif  // DEZIVOZ_WINDOW_HEADLESS_H_
