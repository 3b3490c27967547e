#include "favorites/carpeta_especial.h"

#include "platform/platform.h"

namespace Module1 {

std::string strFavoritos;

std::string CarpetaEspecial(FileSystem* files, long lngCarpeta) {
  return files->SpecialFolder(lngCarpeta);
}

}  // namespace Module1
