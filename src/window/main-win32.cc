// The Windows program: the whole run happens as the main window is
// created; the window then stays until the user closes it.

#include <windows.h>

#include "platform/platform-win32.h"
#include "window/form1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Win32Platform platform;
  Form1 form(&platform);
  if (!platform.BuildWindow(instance, &form)) return 1;
  form.Form_Initialize();
  return platform.Run();
}
