// The Windows program: the whole run happens as the main window is
// created; the window then stays until the user closes it.

#include <windows.h>

#include "platform/platform-win32.h"
#include "window/form1.h"
#include "window/window-win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Win32FileSystem files;
  MainWindow window;
  Form1 form(&files, &window, RunOptions(), Win32PageEncoding());
  if (!window.Create(instance, &form)) return 1;
  form.Form_Initialize();
  // The status the program's end was asked with.
  return MainWindow::Run();
}
