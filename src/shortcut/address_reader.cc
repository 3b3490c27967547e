#include "shortcut/address_reader.h"

#include <algorithm>

#include "text/text.h"

bool AddressReader::NeedsWide(const std::string& address, int* known) const {
  if (!ascii_) return false;
  // The twin is wanted for an address in a code page, and for one where a
  // code page may have written '?' for what it could not hold.
  if (*known < 0)
    *known = !text::IsValidUtf8(address) ||
             (text::IsAscii(address) && address.find('?') != std::string::npos);
  return *known == 1;
}

bool AddressReader::Feed(const char* data, size_t size) {
  if (shell_links_ && link_state_ == kUnknown) {
    // The first bytes are kept until the header tells what the file is;
    // until then the text readers take them too.
    const size_t take = std::min(size, kShellLinkMagicSize - magic_size_);
    std::copy(data, data + take, magic_ + magic_size_);
    magic_size_ += take;
    if (magic_size_ == kShellLinkMagicSize) {
      link_state_ = IsShellLink(std::string_view(magic_, magic_size_))
                        ? kLink
                        : kText;
      if (link_state_ == kLink) {
        link_.assign(magic_, magic_size_);
        data += take;
        size -= take;
      }
    }
  }
  if (link_state_ == kLink) {
    link_.append(data, std::min(size, kShellLinkRead - link_.size()));
    return link_.size() < kShellLinkRead;
  }
  size = std::min(size, kReadLimit - fed_);
  fed_ += size;
  if (!line_done_ && !second_.Feed(data, size)) {
    line_done_ = true;
    line_address_ = LinkAddress(second_.line(), &line_has_http_);
  }
  // The sections are read only while the second line may still need them:
  // a file that the rule serves is read no further than its third line.
  if (!line_done_ || !line_has_http_ ||
      NeedsWide(line_address_, &line_needs_wide_))
    sections_.Feed(data, size);
  return !Settled() && fed_ < kReadLimit;
}

bool AddressReader::Settled() {
  if (!line_done_) return false;
  if (line_has_http_)
    return !NeedsWide(line_address_, &line_needs_wide_) ||
           sections_.settled(SectionReader::kWide);
  if (!sections_.settled(SectionReader::kMain)) return false;
  const std::string& url = sections_.url(SectionReader::kMain);
  const bool wide = url.empty() ? NeedsWide(line_address_, &line_needs_wide_)
                                : NeedsWide(url, &main_needs_wide_);
  return !wide || sections_.settled(SectionReader::kWide);
}

std::string AddressReader::Finish(bool read_ok) {
  if (!read_ok) return std::string();
  if (link_state_ == kLink) {
    const std::string address = ShellLinkAddress(link_);
    return ascii_ ? AsciiAddress(address, {}) : address;
  }
  if (!line_done_ && second_.Finish())
    line_address_ = LinkAddress(second_.line(), &line_has_http_);
  sections_.Finish();
  const std::string& url = sections_.url(SectionReader::kMain);
  const bool from_line = line_has_http_ || url.empty();
  std::string address = from_line ? line_address_ : url;
  cut_ = from_line ? second_.cut() : sections_.cut(SectionReader::kMain);
  if (ascii_) address = AsciiAddress(address, sections_.url(SectionReader::kWide));
  if (address.size() > kMaxAddress) {
    // Written out, still no longer than the bound; never inside a %XX.
    size_t n = kMaxAddress;
    if (ascii_ && address[n - 1] == '%') n -= 1;
    else if (ascii_ && address[n - 2] == '%') n -= 2;
    address.resize(n);
    cut_ = true;
  }
  return address;
}
