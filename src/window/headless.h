#ifndef DEZIVOZ_WINDOW_HEADLESS_H_
#define DEZIVOZ_WINDOW_HEADLESS_H_

#include "window/form1.h"

/// Runs the program without a window: the caption and each label text are
/// printed on a line of their own as they change. Returns the exit status:
/// 1 when the run ends at an error text, 0 otherwise.
int RunHeadless(const RunOptions& options = {});

#endif  // DEZIVOZ_WINDOW_HEADLESS_H_
