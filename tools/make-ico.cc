// Writes the program's icon as a Windows icon file (16, 32, 48 and 256
// pixels, 32 bits with alpha), from the same drawing as the Linux window's: the
// Windows build's resource is that file. With --png, one size of it as a PNG
// file, for the desktop's icon theme.
// Usage: make-ico FILE
//        make-ico --png SIZE FILE

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window/icon.h"

namespace {

void Put16(std::string* out, uint32_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8 & 0xFF));
}
void Put32(std::string* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One image: a BITMAPINFOHEADER, the pixels bottom-up in BGRA, then an
// empty AND mask (the alpha says it all).
std::string Image(int size) {
  const std::vector<uint8_t> rgba = DrawIcon(size);
  const uint32_t mask_row = ((size + 31) / 32) * 4;
  std::string out;
  Put32(&out, 40);
  Put32(&out, static_cast<uint32_t>(size));
  Put32(&out, static_cast<uint32_t>(2 * size));
  Put16(&out, 1);
  Put16(&out, 32);
  Put32(&out, 0);
  Put32(&out, static_cast<uint32_t>(size * size * 4) + mask_row * size);
  for (int i = 0; i < 4; ++i) Put32(&out, 0);
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      out.push_back(static_cast<char>(p[2]));
      out.push_back(static_cast<char>(p[1]));
      out.push_back(static_cast<char>(p[0]));
      out.push_back(static_cast<char>(p[3]));
    }
  out.append(mask_row * size, '\0');
  return out;
}

// Appends the big-endian `v`.
void PutBig32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out->push_back(static_cast<char>(v >> shift & 0xFF));
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The icon at `size` as a PNG: RGBA, its pixels in stored (uncompressed)
// deflate blocks.
std::string Png(int size) {
  const std::vector<uint8_t> rgba = DrawIcon(size);
  std::string raw;
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);  // no filter
    raw.append(reinterpret_cast<const char*>(&rgba[static_cast<size_t>(y) * size * 4]),
               static_cast<size_t>(size) * 4);
  }
  std::string zlib = "\x78\x01";
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    zlib.push_back(at + n == raw.size() ? 1 : 0);
    Put16(&zlib, static_cast<uint32_t>(n));
    Put16(&zlib, static_cast<uint32_t>(~n & 0xFFFF));
    zlib.append(raw, at, n);
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(&zlib, b << 16 | a);
  std::string png = "\x89PNG\r\n\x1A\n";
  auto chunk = [&png](const char* type, const std::string& data) {
    PutBig32(&png, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    PutBig32(&png, Crc32(body));
  };
  std::string header;
  PutBig32(&header, static_cast<uint32_t>(size));
  PutBig32(&header, static_cast<uint32_t>(size));
  header += std::string("\x08\x06\0\0\0", 5);  // 8 bits, RGBA
  chunk("IHDR", header);
  chunk("IDAT", zlib);
  chunk("IEND", "");
  return png;
}

bool WriteFile(const char* path, const std::string& bytes) {
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  const bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--png") {
    const int size = atoi(argv[2]);
    if (size < 1 || size > 1024) return 2;
    return WriteFile(argv[3], Png(size)) ? 0 : 1;
  }
  if (argc != 2) {
    fprintf(stderr, "usage: make-ico FILE\n       make-ico --png SIZE FILE\n");
    return 2;
  }
  // 256 is what Explorer's large views and a high-DPI screen show.
  const int sizes[] = {16, 32, 48, 256};
  std::vector<std::string> images;
  for (int size : sizes) images.push_back(Image(size));
  std::string ico;
  Put16(&ico, 0);
  Put16(&ico, 1);
  Put16(&ico, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // A size of 256 is written as 0.
    ico.push_back(static_cast<char>(sizes[i] & 0xFF));
    ico.push_back(static_cast<char>(sizes[i] & 0xFF));
    ico.push_back(0);
    ico.push_back(0);
    Put16(&ico, 1);
    Put16(&ico, 32);
    Put32(&ico, static_cast<uint32_t>(images[i].size()));
    Put32(&ico, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) ico += image;
  return WriteFile(argv[1], ico) ? 0 : 1;
}
