/*
 * Asks Windows whether another copy runs, what version the executable carries, and to open a file;
 * a failure gives false, zeros or silence, not an error.
 */
#include "window/shell-win32.h"

#include <shellapi.h>

#include "platform/platform-win32.h"

bool AnotherInstanceRunning() {
  // One mutex per user session, made once: its handle stays open for the
  // program's whole life, and the answer is the one its making gave.
  static const bool running = [] {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Dezivoz.Instance");
    // Read at once, before another call can replace the last error; a mutex that could not be made
    // counts as no other copy.
    return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
  }();
  return running;
}

void VersionFromResource(int* major, int* minor) {
  *major = *minor = 0;
  std::wstring exe = ModulePath();
  if (exe.empty()) return;
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  if (!size) return;
  std::string block(size, '\0');
  if (!GetFileVersionInfoW(exe.c_str(), 0, size, &block[0])) return;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // `info` points into `block` and is good only while that lives; 0x00020005 there gives major 2,
  // minor 5.
  if (!VerQueryValueW(&block[0], L"\\", reinterpret_cast<void**>(&info),
                      &length) ||
      !info || length < sizeof *info)
    return;
  *major = HIWORD(info->dwFileVersionMS);
  *minor = LOWORD(info->dwFileVersionMS);
}

void OpenWithShell(HWND owner, const char* operation, const std::string& file,
                   const char* parameters, const char* folder) {
  // A null becomes empty text here, yet is still passed on as null below.
  auto wide = [](const char* s) { return s ? Widen(s) : std::wstring(); };
  std::wstring op = wide(operation), params = wide(parameters),
               dir = wide(folder);
  ShellExecuteW(owner, operation ? op.c_str() : nullptr, Widen(file).c_str(),
                parameters ? params.c_str() : nullptr,
                folder ? dir.c_str() : nullptr, SW_SHOWNORMAL);
}
