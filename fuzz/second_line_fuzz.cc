// Reading a file's second line: CR, CR LF, lone LF, no line end, NUL bytes,
// fed in blocks of any size. Checked against the rule read in one piece.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shortcut/shortcut.h"

namespace {

// The rule itself: a line ends at a CR; an LF right after that CR belongs to
// the line end; a lone LF is an ordinary character; the last line may end
// at the end of the file.
bool Reference(const std::string& s, std::string* line) {
  size_t cr = s.find('\r');
  if (cr == std::string::npos) return false;  // only one line
  size_t start = cr + 1;
  if (start < s.size() && s[start] == '\n') ++start;
  if (start == s.size()) return false;  // nothing after the first line end
  size_t end = s.find('\r', start);
  *line = s.substr(start, end == std::string::npos ? std::string::npos
                                                  : end - start);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block size, the rest is the file.
  const size_t block = data[0] % 17 + 1;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);

  SecondLineReader reader;
  bool stopped = false;
  size_t fed = 0;
  for (size_t i = 0; i < file.size() && !stopped; i += block) {
    size_t n = std::min(block, file.size() - i);
    fed = i + n;
    stopped = !reader.Feed(file.data() + i, n);
  }
  bool has = reader.Finish();

  std::string want;
  bool want_has = Reference(file, &want);
  if (has != want_has) abort();
  if (has && reader.line() != want) abort();
  // Reading stops only once the second line is complete: at its ending CR.
  if (stopped) {
    size_t first = file.find('\r');
    size_t start = first + 1;
    if (start < file.size() && file[start] == '\n') ++start;
    size_t second_end = file.find('\r', start);
    if (second_end == std::string::npos || fed <= second_end) abort();
  }
  return 0;
}
