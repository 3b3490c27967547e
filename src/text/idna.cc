#include "text/idna.h"

#include <cstdint>
#include <vector>

#include "text/text.h"

namespace text {
namespace {

// The code points of the UTF-8 `s`; false when it is not UTF-8.
bool CodePoints(std::string_view s, std::vector<uint32_t>* points) {
  while (!s.empty()) {
    const size_t n = Utf8Length(s);
    if (n == 0) return false;
    points->push_back(CodePoint(s, n));
    s.remove_prefix(n);
  }
  return true;
}

// Pictographs and symbols: the characters UTS #46 keeps valid that IDNA2008
// leaves out (emoji, dingbats, arrows, technical and other symbols).
bool IsSymbol(uint32_t cp) {
  return (cp >= 0x2190 && cp <= 0x2BFF) || (cp >= 0x1F000 && cp <= 0x1FAFF) ||
         cp == 0x3030 || cp == 0x303D || cp == 0x3297 || cp == 0x3299 ||
         cp == 0x00A9 || cp == 0x00AE || cp == 0x2122;
}

// Variation selectors: UTS #46 maps them to nothing.
bool IsIgnored(uint32_t cp) { return cp >= 0xFE00 && cp <= 0xFE0F; }

// A label the library refused, as browsers write it when all it holds
// outside ASCII are symbols: false for any other.
bool SymbolLabel(std::string_view label, std::string* out) {
  std::vector<uint32_t> points;
  if (!CodePoints(label, &points)) return false;
  std::string kept;
  bool symbol = false;
  for (uint32_t cp : points) {
    if (IsIgnored(cp)) continue;
    if (cp < 0x80) {
      const char c = FoldAscii(static_cast<char>(cp));
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
        return false;
      kept += c;
    } else if (IsSymbol(cp)) {
      symbol = true;
      AppendUtf8(&kept, cp);
    } else {
      return false;
    }
  }
  if (!symbol) return false;
  std::string code;
  if (!Punycode(kept, &code)) return false;
  *out = "xn--" + code;
  return true;
}

}  // namespace

bool Punycode(std::string_view label, std::string* out) {
  std::vector<uint32_t> points;
  if (!CodePoints(label, &points)) return false;
  constexpr uint32_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38,
                     kDamp = 700, kInitialBias = 72, kInitialN = 128;
  constexpr size_t kLongestLabel = 63 - 4;  // after "xn--"
  auto digit = [](uint32_t d) {
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
  };
  auto adapt = [&](uint32_t delta, uint32_t count, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / count;
    uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
      delta /= kBase - kTMin;
      k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
  };
  std::string code;
  for (uint32_t cp : points)
    if (cp < 0x80) code += static_cast<char>(cp);
  const uint32_t basic = static_cast<uint32_t>(code.size());
  uint32_t handled = basic;
  if (basic > 0) code += '-';
  uint32_t n = kInitialN, delta = 0, bias = kInitialBias;
  while (handled < points.size()) {
    uint32_t m = UINT32_MAX;
    for (uint32_t cp : points)
      if (cp >= n && cp < m) m = cp;
    // A label is at most 63 characters: no step below can overflow.
    delta += (m - n) * (handled + 1);
    n = m;
    for (uint32_t cp : points) {
      if (cp < n) ++delta;
      if (cp != n) continue;
      uint32_t q = delta;
      for (uint32_t k = kBase;; k += kBase) {
        const uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
        if (q < t) break;
        code += digit(t + (q - t) % (kBase - t));
        q = (q - t) / (kBase - t);
      }
      code += digit(q);
      bias = adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
    if (code.size() > kLongestLabel) return false;
  }
  if (code.size() > kLongestLabel) return false;
  *out = std::move(code);
  return true;
}

bool DomainToAscii(std::string_view host, std::string* ascii) {
  // No domain is longer written out than 253 characters, each of them at
  // most four bytes long before.
  constexpr size_t kLongestHost = 253 * 4;
  if (host.size() > kLongestHost || !IsValidUtf8(host)) return false;
  if (LibraryDomainToAscii(host, ascii)) return true;
  // Label by label: the library's form where it takes the label, the
  // symbols' where it does not.
  std::string out;
  bool symbols = false;
  while (true) {
    const size_t dot = host.find('.');
    const std::string_view label = host.substr(0, dot);
    std::string written;
    if (SymbolLabel(label, &written)) {
      symbols = true;
    } else if (!LibraryDomainToAscii(label, &written)) {
      return false;
    }
    out += written;
    if (dot == std::string_view::npos) break;
    out += '.';
    host.remove_prefix(dot + 1);
  }
  if (!symbols) return false;
  *ascii = std::move(out);
  return true;
}

}  // namespace text
