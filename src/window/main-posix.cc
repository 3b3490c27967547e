// The Linux program: the run on the POSIX platform, headless. The caption
// and the labels are printed as they change; the exit status is 1 when the
// run ends at an error text, 0 otherwise.

#include "platform/platform-posix.h"
#include "window/form1.h"

int main() {
  PosixPlatform platform;
  Form1 form(&platform);
  form.Form_Initialize();
  return form.failed() ? 1 : 0;
}
