// Text replacement.

#ifndef DEZIVOZ_SHORTCUT_REEMPLAZAR_H_
#define DEZIVOZ_SHORTCUT_REEMPLAZAR_H_

#include <string>

namespace Module1 {

/// Comparison modes of Reemplazar.
constexpr long kModoExacto = 0;  ///< by character code
constexpr long kModoTexto = 1;   ///< A-Z and a-z alike

/// Replaces occurrences of `strBuscar` in `strTexto` by `strReemplazo`,
/// searching from position `lngInicio` (from 1) in mode `lngModo`. At most
/// `lngVeces` replacements are made (-1: no limit; the limit is tested only
/// after a replacement, so 0 and values below -1 still make one). Each new
/// search starts right after the inserted text. Returns the text unchanged
/// when `strBuscar` is empty, equals `strReemplazo`, or `lngInicio` is
/// below 1.
std::string Reemplazar(const std::string& strTexto,
                       const std::string& strBuscar,
                       const std::string& strReemplazo, long lngInicio,
                       long lngVeces, long lngModo);

/// Position (from 0) of `needle` in `text` at or after `from`, comparing
/// A-Z and a-z alike when `fold` is set; std::string::npos when absent.
size_t FindText(const std::string& text, const std::string& needle,
                size_t from, bool fold);

}  // namespace Module1

#endif  // DEZIVOZ_SHORTCUT_REEMPLAZAR_H_
