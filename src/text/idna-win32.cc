/*
 * Converts a UTF-8 host with the system's IdnToAscii, looked up at run time. The host is widened
 * to UTF-16 in a fixed buffer, passed to the call, and the result narrowed back to ASCII. Where
 * any step fails the answer is false, and DomainToAscii then goes on label by label.
 */
#include <windows.h>

#include "text/idna.h"

namespace text {

namespace {

using IdnToAsciiCall = int(WINAPI*)(DWORD, LPCWSTR, int, LPWSTR, int);

// The system's IdnToAscii: kernel32's from Windows 7 on, Normaliz.dll's
// before; null where neither has it.
IdnToAsciiCall SystemIdnToAscii() {
  // Looked up once, on the first call; a null result is kept too.
  static const IdnToAsciiCall call = [] {
    FARPROC found = nullptr;
    if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll"))
      found = GetProcAddress(kernel, "IdnToAscii");
    if (!found)
      if (HMODULE normaliz = LoadLibraryExW(L"normaliz.dll", nullptr,
                                            LOAD_LIBRARY_SEARCH_SYSTEM32))
        found = GetProcAddress(normaliz, "IdnToAscii");
    return reinterpret_cast<IdnToAsciiCall>(reinterpret_cast<void*>(found));
  }();
  return call;
}

}  // namespace

bool LibraryDomainToAscii(std::string_view host, std::string* ascii) {
  const IdnToAsciiCall idn_to_ascii = SystemIdnToAscii();
  // UTF-8 never widens to more UTF-16 units than it has bytes, so 1024 bytes fit.
  if (!idn_to_ascii || host.empty() || host.size() > 1024) return false;
  wchar_t wide[1025];
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, host.data(),
                                    static_cast<int>(host.size()), wide, 1024);
  if (n <= 0) return false;
  wchar_t out[1025];
  const int m = idn_to_ascii(IDN_ALLOW_UNASSIGNED, wide, n, out, 1024);
  if (m <= 0) return false;
  ascii->clear();
  for (int i = 0; i < m; ++i) {
    if (out[i] == 0) break;
    if (out[i] >= 0x80) return false;
    *ascii += static_cast<char>(out[i]);
  }
  return true;
}

}  // namespace text
