// The Favorites folder lookup and the shared Favorites path.

#ifndef DEZIVOZ_FAVORITES_CARPETA_ESPECIAL_H_
#define DEZIVOZ_FAVORITES_CARPETA_ESPECIAL_H_

#include <string>

class FileSystem;

namespace Module1 {

/// The shell's number of the Favorites folder.
constexpr long CSIDL_FAVORITES = 6;

/// Full path of the Favorites folder; empty when the lookup failed.
extern std::string strFavoritos;

/// Full path of the special folder `lngCarpeta`, or the empty text when it
/// cannot be had.
std::string CarpetaEspecial(FileSystem* files, long lngCarpeta);

}  // namespace Module1

#endif  // DEZIVOZ_FAVORITES_CARPETA_ESPECIAL_H_
