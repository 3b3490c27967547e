// The Favorites folder lookup.

#ifndef DEZIVOZ_FAVORITES_CARPETA_ESPECIAL_H_
#define DEZIVOZ_FAVORITES_CARPETA_ESPECIAL_H_

#include <string>

#include "platform/platform.h"

namespace Module1 {

/// The shell's number of the Favorites folder.
constexpr long CSIDL_FAVORITES = kFavoritesCsidl;
/// The shell's number of the user's own folder.
constexpr long CSIDL_PROFILE = kProfileCsidl;

/// Full path of the special folder `lngCarpeta`, or the empty text when it
/// cannot be had.
std::string CarpetaEspecial(FileSystem* files, long lngCarpeta);

}  // namespace Module1

#endif  // DEZIVOZ_FAVORITES_CARPETA_ESPECIAL_H_
