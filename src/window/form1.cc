// The start-up sequence, the search driver, the menu and the contact links.

#include "window/form1.h"

#include "favorites/carpeta_especial.h"
#include "window/texts.h"

void Form1::SetLabel2(const std::string& text, bool error) {
  failed_ = error;
  platform_->SetLabel(Label::kLabel2, text);
}

void Form1::Form_Initialize() {
  if (platform_->PreviousInstance()) {
    platform_->EndProgram();
    return;
  }
  int major = 0, minor = 0;
  platform_->VersionNumbers(&major, &minor);
  platform_->SetCaption(texts::kCaption + std::to_string(major) + "." +
                        std::to_string(minor));
  const bool found = TakeTree();
  platform_->SetCursor(MouseCursor::kHourglass);
  SetLabel2(texts::kSearching);
  platform_->DoEvents();
  platform_->ShowWindow();
  if (!found) {
    // Without a Favorites folder there is nothing to walk: never fall back
    // to the root of the disk.
    SetLabel2(texts::kNoFavorites, true);
    platform_->SetCursor(MouseCursor::kDefault);
    platform_->DoEvents();
    return;
  }
  if (!PageOutsideTree()) {
    platform_->SetCursor(MouseCursor::kDefault);
    platform_->DoEvents();
    return;
  }
  subBuscarFavoritos();
  subCrearHtml();
  platform_->SetCursor(MouseCursor::kDefault);
  platform_->DoEvents();
}

bool Form1::TakeTree() {
  if (options_.folder.empty()) {
    Module1::strFavoritos =
        Module1::CarpetaEspecial(platform_, Module1::CSIDL_FAVORITES);
  } else {
    const uint32_t attributes = platform_->FileAttributes(options_.folder);
    const bool folder = attributes != kInvalidAttributes &&
                        (attributes & kAttributeDirectory) != 0;
    Module1::strFavoritos = folder ? options_.folder : std::string();
    if (!folder)
      platform_->ReportProblem("no folder to read at '" + options_.folder +
                               "'");
  }
  intLargoFav = static_cast<int64_t>(Module1::strFavoritos.size());
  return !Module1::strFavoritos.empty();
}

bool Form1::PageOutsideTree() {
  const std::string path = PagePath();
  const size_t sep = path.rfind(platform_->Separator());
  if (sep == std::string::npos) return true;  // nowhere to write: told later
  if (!platform_->InsideFolder(sep == 0 ? path.substr(0, 1)
                                        : path.substr(0, sep),
                               Module1::strFavoritos))
    return true;
  SetLabel2(texts::kNotCreated, true);
  platform_->ReportProblem(
      "will not write '" + path + "' inside '" + Module1::strFavoritos +
      "': the folder being read is never written to" +
      (options_.output.empty() ? "; name another file with -o" : ""));
  return false;
}

void Form1::subBuscarFavoritos() {
  platform_->SetLabel(Label::kLabel1, texts::kWait);
  platform_->DoEvents();
  strRaiz = Module1::strFavoritos;
  subReiniciar();
  platform_->SetCursor(MouseCursor::kDefault);
  platform_->SetLabel(Label::kLabel1, texts::kFound +
                                          std::to_string(lngCantLinks) +
                                          texts::kLinks);
  if (lngCantLinks > 0) SetLabel2(texts::kCreating);
  platform_->DoEvents();
}

void Form1::subReiniciar() {
  lngCantLinks = 0;
  List1.clear();
  subBuscar();
}

std::string Form1::AboutText() {
  int major = 0, minor = 0;
  platform_->VersionNumbers(&major, &minor);
  std::string text = "DEZIVOZ V." + std::to_string(major) + "." +
                     std::to_string(minor);
  const char* end = platform_->LineEnd();
  text += end;
  text += texts::kAboutCredit;
  text += end;
  text += texts::kAboutPlace;
  text += end;
  text += texts::kAboutVisit;
  text += texts::kMakerWeb;
  text += end;
  text += texts::kAboutDownload;
  return text;
}

void Form1::mnuAutor_Click() {
  platform_->MessageBoxInfo(AboutText(), texts::kAboutTitle);
}

void Form1::mnuExit_Click() { Form_Unload(); }

void Form1::Form_Unload() { platform_->EndProgram(); }

void Form1::lblMailto_Click() {
  platform_->ShellOpen(nullptr, std::string("mailto: ") + texts::kMakerEmail,
                       nullptr, "");
}

void Form1::lblWWW_Click() {
  platform_->ShellOpen("Open", texts::kMakerWeb, "", "");
}
