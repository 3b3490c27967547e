#include "shortcut/reemplazar.h"

#include <algorithm>

#include "text/text.h"

namespace Module1 {

size_t FindText(const std::string& text, const std::string& needle,
                size_t from, bool fold) {
  if (!fold) return text.find(needle, from);
  if (from > text.size()) return std::string::npos;
  auto eq = [](char a, char b) {
    return text::FoldAscii(a) == text::FoldAscii(b);
  };
  auto it = std::search(text.begin() + from, text.end(), needle.begin(),
                        needle.end(), eq);
  return it == text.end() && !needle.empty() ? std::string::npos
                                             : it - text.begin();
}

std::string Reemplazar(const std::string& strTexto,
                       const std::string& strBuscar,
                       const std::string& strReemplazo, long lngInicio,
                       long lngVeces, long lngModo) {
  if (strBuscar.empty() || strReemplazo == strBuscar || lngInicio < 1)
    return strTexto;
  const bool fold = lngModo == kModoTexto;
  // The text after an inserted replacement is always the original's tail,
  // so the result is built in one pass over the original.
  std::string r;
  size_t done = 0;  // characters of strTexto already copied to r
  size_t p = static_cast<size_t>(lngInicio - 1);
  if (p > strTexto.size()) return strTexto;
  long k = 0;
  while ((p = FindText(strTexto, strBuscar, p, fold)) != std::string::npos) {
    ++k;
    r.append(strTexto, done, p - done);
    r += strReemplazo;
    done = p = p + strBuscar.size();
    if (lngVeces != -1 && k >= lngVeces) break;
  }
  if (done == 0) return strTexto;
  r.append(strTexto, done, std::string::npos);
  return r;
}

}  // namespace Module1
