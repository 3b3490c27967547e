// A shell link of any bytes: read without a fault or a read past its end
// (the sanitizers watch); an address with a scheme or none; and the
// streaming reader, fed in blocks of any size, gives what the whole file
// gives.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shortcut/shell_link.h"
#include "shortcut/address_reader.h"
#include "shortcut/uri.h"
#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t block = data[0] % 31 + 1;
  // The rest, behind a shell link's own first bytes.
  std::string link("\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46",
                   kShellLinkMagicSize);
  link.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string address = ShellLinkAddress(link);
  if (!address.empty() && !StartsWithScheme(address)) abort();

  AddressReader reader(true, true);
  for (size_t i = 0; i < link.size(); i += block)
    if (!reader.Feed(link.data() + i, std::min(block, link.size() - i)))
      break;
  const std::string got = reader.Finish(true);
  if (got != AsciiAddress(address, {})) abort();
  if (!text::IsAscii(got)) abort();
  return 0;
}
