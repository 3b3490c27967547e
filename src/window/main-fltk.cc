// The Linux program: the run in an FLTK window when a display can be
// opened, headless otherwise.

#include "platform/platform-fltk.h"
#include "window/form1.h"
#include "window/headless.h"

int main() {
  if (!FltkPlatform::OpenDisplay()) return RunHeadless();
  FltkPlatform platform;
  Form1 form(&platform);
  platform.BuildWindow(&form);
  form.Form_Initialize();
  return platform.Run();
}
