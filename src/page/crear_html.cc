// The link page: one numbered link per entry of the link list, written
// whole.

#include "page/crear_html.h"

#include "page/addresses.h"
#include "page/html.h"
#include "text/text.h"

std::string PageStart(const char* charset) {
  std::string s;
  s += "<HTML>";
  s += "<head>";
  if (charset) {
    s += "<meta charset=\"";
    s += charset;
    s += "\">";
  }
  s += "<basefont size=\"2\"family=\"Times New Roman\"></head>";
  s += "<BODY bgcolor= \"black\"text= \"white\"link= \"aqua\"vlink= "
       "\"yellow\">";
  s += "<b><p align=\"center\" > Page created with <a href=\"";
  AppendEscaped(&s, texts::kMakerWeb);
  s += "\" > Dezivoz</a>";
  s += texts::kPageNotice;
  s += "</p></b>";
  s += "<hr><ol>";
  return s;
}

std::string PageEnd() { return "<br><hr></BODY></HTML>"; }

void AppendItem(std::string* html, std::string_view address,
                std::string_view label, const PageEncoding& encoding) {
  *html += "<b><li type=1><A HREF=\"";
  AppendEscaped(html, address);
  *html += "\">";
  if (encoding.charset) {
    // A page in UTF-8 stays valid UTF-8 whatever bytes a name holds.
    AppendUtf8Escaped(html, label);
  } else {
    const size_t label_at = html->size();
    AppendEscaped(html, label);
    text::BlankControls(html, label_at);
    if (encoding.encode_label) encoding.encode_label(html, label_at);
  }
  *html += "</A><BR>";
}

bool CrearHtml(const PageLinks& in, const PageEncoding& encoding,
               const TextSink& put, std::vector<NotRead>* missed,
               std::string* strHtml, std::string* strLinea) {
  const char sep = in.files->Separator();
  LinkAddresses addresses(in.files, in.links, encoding.ascii_addresses,
                          encoding.shell_links);
  // The page goes out a piece at a time, `strHtml` holding the piece being
  // made.
  auto write = [&]() {
    strHtml->clear();
    strHtml->reserve(kPagePiece + 1024);
    *strHtml += PageStart(encoding.charset);
    for (size_t i = 0; i < in.links.size(); ++i) {
      const std::string p = in.links.path(i);
      if (!addresses.Take(i, p, strLinea)) continue;
      AppendItem(strHtml, *strLinea, LinkLabel(p, in.tree, sep), encoding);
      if (strHtml->size() >= kPagePiece) {
        if (!put(strHtml->data(), strHtml->size())) return false;
        strHtml->clear();
      }
    }
    *strHtml += PageEnd();
    return put(strHtml->data(), strHtml->size());
  };
  const bool written = write();
  missed->swap(addresses.missed());
  // The window then idles for as long as the user keeps it: give the
  // memory back.
  std::string().swap(*strHtml);
  std::string().swap(*strLinea);
  return written;
}
