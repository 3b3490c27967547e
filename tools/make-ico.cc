// Writes the program's icon as a Windows icon file (16, 32, 48 and 256
// pixels, 32 bits with alpha), from the same drawing as the Linux window's: the
// Windows build's resource is that file.
// Usage: make-ico FILE

#include <cstdint>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make-ico FILE\n");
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
  FILE* f = fopen(argv[1], "wb");
  if (!f) return 1;
  const bool written = fwrite(ico.data(), 1, ico.size(), f) == ico.size();
  return fclose(f) == 0 && written ? 0 : 1;
}
