// The Linux program: the run in an FLTK window when a display can be
// opened (and no --no-window asks otherwise), headless otherwise.

#include "platform/platform-fltk.h"
#include "window/command_line.h"
#include "window/form1.h"
#include "window/headless.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  const int answered = AnswerCommandLine(line);
  if (answered >= 0) return answered;
  if (line.no_window || !FltkPlatform::OpenDisplay())
    return RunHeadless(line.options);
  FltkPlatform platform;
  Form1 form(&platform, line.options);
  platform.BuildWindow(&form);
  form.Form_Initialize();
  const int status = platform.Run();
  return form.failed() ? 1 : status;
}
