#include "favorites/carpeta_especial.h"

#include "platform/platform.h"

namespace Module1 {

std::string strFavoritos;

std::string CarpetaEspecial(Platform* platform, long lngCarpeta) {
  return platform->SpecialFolder(lngCarpeta);
}

}  // namespace Module1
