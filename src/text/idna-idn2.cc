/*
 * Converts a whole host with libidn2, which takes a NUL-terminated string and hands back an
 * allocated one that has to be freed here.
 */
#include <idn2.h>

#include <cstdlib>

#include "text/idna.h"

namespace text {

bool LibraryDomainToAscii(std::string_view host, std::string* ascii) {
  const std::string input(host);
  char* output = nullptr;
  const int result = idn2_to_ascii_8z(input.c_str(), &output,
                                      IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
  if (result != IDN2_OK || output == nullptr) {
    std::free(output);
    return false;
  }
  ascii->assign(output);
  std::free(output);
  return true;
}

}  // namespace text
