// The walk's helpers.

#ifndef DEZIVOZ_FAVORITES_BUSQUEDA_H_
#define DEZIVOZ_FAVORITES_BUSQUEDA_H_

#include <string>

/// The characters of `strOrigen` before its first NUL, or all of it when it
/// has none.
std::string sacoChar(const std::string& strOrigen);

/// True when the walk leaves the file `strArchivo` out for its name: it
/// ends in "index.dat" or "desktop.ini" (any case), or has no "." at all.
bool NombreExcluido(const std::string& strArchivo);

#endif  // DEZIVOZ_FAVORITES_BUSQUEDA_H_
