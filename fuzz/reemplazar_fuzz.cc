// Reemplazar with arbitrary arguments, checked against the routine's steps
// followed to the letter (positions from 1, the text rebuilt after each
// replacement), and against its promises: never more replacements than
// asked, inserted text never searched again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "shortcut/reemplazar.h"

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Position (from 1) of b in a, searching from `start`; 0 when absent.
long InStr(long start, const std::string& a, const std::string& b, long mode) {
  if (start > static_cast<long>(a.size())) return 0;
  for (size_t i = start - 1; i + b.size() <= a.size(); ++i) {
    bool match = true;
    for (size_t j = 0; j < b.size() && match; ++j)
      match = mode == 1 ? Fold(a[i + j]) == Fold(b[j]) : a[i + j] == b[j];
    if (match) return static_cast<long>(i) + 1;
  }
  return 0;
}

std::string Reference(std::string r, const std::string& buscar,
                      const std::string& reemplazo, long inicio, long veces,
                      long modo, long* k) {
  *k = 0;
  const long a = static_cast<long>(buscar.size());
  const long b = static_cast<long>(reemplazo.size());
  if (buscar.empty() || reemplazo == buscar || inicio < 1) return r;
  long p = InStr(inicio, r, buscar, modo);
  while (p != 0) {
    ++*k;
    r = r.substr(0, p - 1) + reemplazo + r.substr(p - 1 + a);
    if (veces != -1 && *k >= veces) break;
    p = InStr(p + b, r, buscar, modo);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  // Header: start, limit, mode; then texto, buscar and reemplazo separated
  // by the byte 0xFF.
  long inicio = static_cast<int8_t>(data[0]);
  if (data[1] & 0x80) inicio = inicio * 1000003;  // far past the end too
  long veces = static_cast<int8_t>(data[2]);
  long modo = data[3] & 1;
  std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  size_t cut1 = rest.find('\xff');
  size_t cut2 = cut1 == std::string::npos ? cut1 : rest.find('\xff', cut1 + 1);
  if (cut2 == std::string::npos) return 0;
  std::string texto = rest.substr(0, cut1);
  std::string buscar = rest.substr(cut1 + 1, cut2 - cut1 - 1);
  std::string reemplazo = rest.substr(cut2 + 1);

  std::string got =
      Module1::Reemplazar(texto, buscar, reemplazo, inicio, veces, modo);
  const long limit = veces == -1 ? -1 : std::max(veces, 1L);
  const long delta =
      static_cast<long>(reemplazo.size()) - static_cast<long>(buscar.size());
  const long growth =
      static_cast<long>(got.size()) - static_cast<long>(texto.size());
  // Each replacement changes the length by the same amount, and there are
  // never more of them than asked.
  if (delta == 0 ? growth != 0 : growth % delta != 0) abort();
  if (delta != 0 && (growth / delta < 0 || (limit != -1 && growth / delta > limit)))
    abort();
  // The literal steps rebuild the text after every replacement, which takes
  // the square of the length: compare with them where that stays small.
  if (texto.size() * (reemplazo.size() + 1) > (1u << 16)) return 0;
  long k = 0;
  std::string want = Reference(texto, buscar, reemplazo, inicio, veces, modo, &k);
  if (got != want) abort();
  if (limit != -1 && k > limit) abort();
  if (static_cast<long>(got.size()) != static_cast<long>(texto.size()) + k * delta)
    abort();
  return 0;
}
