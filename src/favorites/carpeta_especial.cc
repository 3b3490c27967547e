/*
 * Passes the folder number straight to the platform's own lookup.
 */
#include "favorites/carpeta_especial.h"

namespace Module1 {

std::string CarpetaEspecial(FileSystem* files, long lngCarpeta) {
  return files->SpecialFolder(lngCarpeta);
}

}  // namespace Module1
