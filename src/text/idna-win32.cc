#include <windows.h>

#include "text/idna.h"

namespace text {

bool LibraryDomainToAscii(std::string_view host, std::string* ascii) {
  if (host.empty() || host.size() > 1024) return false;
  wchar_t wide[1025];
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, host.data(),
                                    static_cast<int>(host.size()), wide, 1024);
  if (n <= 0) return false;
  wchar_t out[1025];
  const int m = IdnToAscii(IDN_ALLOW_UNASSIGNED, wide, n, out, 1024);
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
