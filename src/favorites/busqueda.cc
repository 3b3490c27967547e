// The folder walk: every folder below the Favorites folder, every entry
// judged, each accepted file counted and put into the link list.

#include "favorites/busqueda.h"

#include <algorithm>

#include "window/form1.h"

std::string sacoChar(const std::string& strOrigen) {
  return strOrigen.substr(0, strOrigen.find('\0'));
}

namespace {

bool EndsWithFolded(const std::string& s, const char* tail, size_t n) {
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

}  // namespace

bool NombreExcluido(const std::string& strArchivo) {
  return EndsWithFolded(strArchivo, "index.dat", 9) ||
         EndsWithFolded(strArchivo, "desktop.ini", 11) ||
         strArchivo.find('.') == std::string::npos;
}

void Form1::subBuscar() {
  walk_path_.clear();
  Busqueda(strRaiz, "*.*");
  platform_->SortLinkList(&List1);
}

void Form1::Busqueda(std::string path, const std::string& strBuscando) {
  const char sep = platform_->Separator();
  if (path.empty() || path.back() != sep) path += sep;

  // A folder already on the walk's own path (reached again through a link)
  // is not entered a second time.
  FolderId id;
  bool known = platform_->GetFolderId(path, &id);
  if (known) {
    if (std::find(walk_path_.begin(), walk_path_.end(), id) !=
        walk_path_.end())
      return;
    walk_path_.push_back(id);
  }

  std::vector<std::string> names;
  std::vector<std::string> subfolders;

  // Subfolder pass.
  if (platform_->FindEntries(path + "*", &names)) {
    for (const std::string& entry : names) {
      std::string name = sacoChar(entry);
      if (name == "." || name == "..") continue;
      if (platform_->FileAttributes(path + name) & kAttributeDirectory)
        subfolders.push_back(name);
    }
  }

  // File pass.
  names.clear();
  if (platform_->FindEntries(path + strBuscando, &names)) {
    for (const std::string& entry : names) {
      std::string name = sacoChar(entry);
      if (name == "." || name == "..") continue;
      strArchivo = path + name;
      if (platform_->FileAttributes(strArchivo) & kAttributeDirectory)
        blnSaltar = true;
      else
        blnSaltar = NombreExcluido(strArchivo);
      uint64_t length = 0;
      if (!blnSaltar && platform_->FileLength(strArchivo, &length) &&
          length > 0) {
        ++lngCantLinks;
        List1.push_back(strArchivo);
      }
      blnSaltar = false;
    }
  }

  for (const std::string& name : subfolders)
    Busqueda(path + name + sep, strBuscando);

  if (known) walk_path_.pop_back();
}
