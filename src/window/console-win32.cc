/*
 * Runs the form to its end with no window. The form's messages pass through the shell to one line
 * writer, which picks its encoding by what the standard handle is attached to. Form_Initialize
 * does the whole job before it returns, so the exit status is read only after it.
 */
#include "window/console-win32.h"

#include "platform/platform-win32.h"
#include "platform/registry-win32.h"
#include "window/form1.h"
#include "window/shell-win32.h"

void WriteStandardLine(DWORD which, const std::string& text) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  const std::string line = text + "\r\n";
  DWORD mode = 0, written = 0;
  // GetConsoleMode fails for a file or pipe, so its success picks the UTF-16 branch; the mode
  // itself is not used.
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Widen(line);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()),
                  &written, nullptr);
  } else {
    WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written,
              nullptr);
  }
}

ConsoleShell::ConsoleShell(bool texts_to_error)
    : LinesShell([which = texts_to_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE](
                 const std::string& line) { WriteStandardLine(which, line); }) {}

bool ConsoleShell::PreviousInstance() { return AnotherInstanceRunning(); }

void ConsoleShell::VersionNumbers(int* major, int* minor) {
  VersionFromResource(major, minor);
}

void ConsoleShell::ShellOpen(const char* operation, const std::string& file,
                             const char* parameters, const char* folder) {
  OpenWithShell(nullptr, operation, file, parameters, folder);
}

void ConsoleShell::ReportProblem(const text::Message& message) {
  WriteStandardLine(STD_ERROR_HANDLE, "dezivoz: " + message.str());
}

int RunOnConsole(const RunOptions& options) {
  Win32FileSystem files;
  Win32Settings settings;
  Win32Registries registries;
  // With the page on standard output, the texts move to standard error so that they don't mix with
  // it.
  ConsoleShell shell(options.output_descriptor == kStandardOutputDescriptor);
  // The form is given pointers to these locals; declared before it, they outlive it.
  Form1 form(&files, &shell, &settings, &registries, options,
             Win32PageEncoding());
  form.Form_Initialize();
  return form.exit_status();
}
