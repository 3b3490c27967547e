// The Linux program: the run in an FLTK window when a display can be
// opened (and no --no-window asks otherwise), headless otherwise.

#include <FL/Fl.H>

#include "platform/platform-posix.h"
#include "platform/registry-posix.h"
#include "platform/settings-posix.h"
#include "window/command_line.h"
#include "window/form1.h"
#include "window/headless.h"
#include "window/shell-posix.h"
#include "window/window-fltk.h"

int main(int argc, char** argv) {
  const unsigned closed = OpenStandardDescriptors();
  CommandLine line = ParseCommandLine(argc, argv);
  // A page written into a descriptor only into one the caller gave.
  const int descriptor = OutputDescriptor(line.options.output);
  RefuseOutputNotGiven(&line, descriptor, GivenAtStart(descriptor, closed));
  line.options.output_descriptor = descriptor;
  const int answered = AnswerCommandLine(line);
  if (answered >= 0) return answered;
  line.options.own_files = PosixOwnFiles();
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
