// The Linux program: the run in an FLTK window when a display can be
// opened (and no --no-window asks otherwise), headless otherwise.

#include <FL/Fl.H>

#include "platform/platform-posix.h"
#include "platform/registry-posix.h"
#include "platform/settings-posix.h"
#include "window/command_line.h"
#include "window/form1.h"
#include "window/headless.h"
#include "window/start-posix.h"
#include "window/window-fltk.h"

int main(int argc, char** argv) {
  CommandLine line;
  int status = 0;
  if (!StartPosix(argc, argv, &line, &status)) return status;
  if (line.no_window || !MainWindow::OpenDisplay())
    return RunHeadless(line.options);
  PosixFileSystem files;
  PosixSettings settings;
  HiveRegistries registries;
  MainWindow window(MainWindow::ScreenDpi());
  Form1 form(&files, &window, &settings, &registries, line.options,
             PosixPageEncoding());
  window.set_form(&form);
  form.Form_Initialize();
  Fl::run();
  return form.exit_status();
}
