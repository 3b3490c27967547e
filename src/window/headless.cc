#include "window/headless.h"

#include <csignal>

#include "platform/platform-posix.h"
#include "window/form1.h"

int RunHeadless(const RunOptions& options) {
  // A reader that goes away (`dezivoz | head -n 1`) must not stop the run.
  signal(SIGPIPE, SIG_IGN);
  PosixPlatform platform;
  Form1 form(&platform, options);
  form.Form_Initialize();
  return form.failed() ? 1 : 0;
}
