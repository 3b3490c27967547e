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

bool CrearHtml(FileSystem* files, const PageEncoding& encoding,
               const LinkList& List1, const std::string& strFavoritos,
               const std::string& path, std::string* strHtml,
               std::string* strLinea, std::vector<NotRead>* not_read,
               std::string* error) {
  const char sep = files->Separator();
  LinkAddresses addresses(files, List1, encoding.ascii_addresses,
                          encoding.shell_links);

  // The page goes to its file a piece at a time, `strHtml` holding the
  // piece being made.
  const char* charset = encoding.charset;
  TextSource page = [&](const TextSink& put) {
    addresses.missed().clear();
    strHtml->clear();
    strHtml->reserve(kPagePiece + 1024);
    *strHtml += PageStart(charset);
    for (size_t i = 0; i < List1.size(); ++i) {
      const std::string p = List1.path(i);
      if (!addresses.Take(i, p, strLinea)) continue;
      AppendItem(strHtml, *strLinea, LinkLabel(p, strFavoritos, sep),
                 encoding);
      if (strHtml->size() >= kPagePiece) {
        if (!put(strHtml->data(), strHtml->size())) return false;
        strHtml->clear();
      }
    }
    *strHtml += PageEnd();
    return put(strHtml->data(), strHtml->size());
  };
  const bool written = !path.empty() && files->WriteFileAtomic(path, page, error);
  if (written) addresses.HandOver(not_read);
  // The window then idles for as long as the user keeps it: give the
  // memory back.
  std::string().swap(*strHtml);
  std::string().swap(*strLinea);
  return written;
}
