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
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Widen(line);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()),
                  &written, nullptr);
  } else {
    WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written,
              nullptr);
  }
}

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

void ConsoleShell::Print(std::string* shown, const std::string& text) {
  if (*shown == text) return;
  *shown = text;
  WriteStandardLine(texts_, text);
}

void ConsoleShell::SetCaption(const std::string& text) {
  Print(&caption_, text);
}

void ConsoleShell::ShowState(const WindowState& state) {
  Print(&label1_, state.label1.text);
  Print(&label2_, state.label2.text);
}

void ConsoleShell::MessageBoxInfo(const std::string& text,
                                  const std::string& title) {
  WriteStandardLine(texts_, title);
  WriteStandardLine(texts_, text);
}

int RunOnConsole(const RunOptions& options) {
  Win32FileSystem files;
  Win32Settings settings;
  Win32Registries registries;
  ConsoleShell shell(options.output_descriptor == kStandardOutputDescriptor);
  Form1 form(&files, &shell, &settings, &registries, options,
             Win32PageEncoding());
  form.Form_Initialize();
  return form.exit_status();
}
