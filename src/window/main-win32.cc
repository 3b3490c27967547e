// The Windows program: the whole run happens as the main window is
// created; the window then stays until the user closes it. With
// --no-window, the run happens on the console it was started from, and the
// program ends with the run's status.

#include <windows.h>
#include <shellapi.h>

#include "platform/platform-win32.h"
#include "platform/registry-win32.h"
#include <string>
#include <vector>

#include "window/command_line.h"
#include "window/console-win32.h"
#include "window/form1.h"
#include "window/window-win32.h"

namespace {

// The command line, each word in UTF-8.
CommandLine ReadCommandLine() {
  int argc = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> words;
  for (int i = 0; wide && i < argc; ++i) words.push_back(Narrow(wide[i]));
  if (wide) LocalFree(wide);
  if (words.empty()) words.push_back("dezivoz");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CommandLine line = ReadCommandLine();
  if (line.options.output == "-")
    line.options.output_descriptor = kStandardOutputDescriptor;
  if (line.action != CommandLine::Action::kRun) {
    // The usage, the version or the error, on the console the program was
    // started from.
    AttachConsole(ATTACH_PARENT_PROCESS);
    return AnswerCommandLine(line);
  }
  if (line.no_window) {
    AttachConsole(ATTACH_PARENT_PROCESS);
    return RunOnConsole(line.options);
  }
  Win32FileSystem files;
  Win32Settings settings;
  Win32Registries registries;
  MainWindow window;
  Form1 form(&files, &window, &settings, &registries, line.options,
             Win32PageEncoding());
  if (!window.Create(instance, &form)) return 1;
  form.Form_Initialize();
  // The status the program's end was asked with.
  return window.Run();
}
