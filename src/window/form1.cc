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
  Module1::strFavoritos =
      Module1::CarpetaEspecial(platform_, Module1::CSIDL_FAVORITES);
  intLargoFav = static_cast<int64_t>(Module1::strFavoritos.size());
  platform_->SetCursor(MouseCursor::kHourglass);
  SetLabel2(texts::kSearching);
  platform_->DoEvents();
  platform_->ShowWindow();
  if (Module1::strFavoritos.empty()) {
    // Without a Favorites folder there is nothing to walk: never fall back
    // to the root of the disk.
    SetLabel2(texts::kNoFavorites, true);
    platform_->SetCursor(MouseCursor::kDefault);
    platform_->DoEvents();
    return;
  }
  subBuscarFavoritos();
  subCrearHtml();
  platform_->SetCursor(MouseCursor::kDefault);
  platform_->DoEvents();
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
