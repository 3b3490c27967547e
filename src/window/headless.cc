#include "window/headless.h"

#include "platform/platform-posix.h"
#include "window/form1.h"

int RunHeadless() {
  PosixPlatform platform;
  Form1 form(&platform);
  form.Form_Initialize();
  return form.failed() ? 1 : 0;
}
