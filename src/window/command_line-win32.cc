// Paths on the command line, as Windows names them.

#include <windows.h>

#include "platform/platform-win32.h"
#include "window/command_line.h"

std::string AbsolutePath(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (got == 0 || got >= size) return path;
  full.resize(got);
  // No trailing separator but a root's ("C:\\").
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
    full.pop_back();
  return Narrow(full);
}
