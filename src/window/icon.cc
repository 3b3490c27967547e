/*
 * Draws the icon in code at the size asked for. DrawIcon takes 16 samples in each pixel, maps them
 * to the 48 x 48 grid and asks At for the colour there. At tests the shapes from back to front, so
 * the last one that holds the point wins. The share of samples that hit a shape becomes the
 * pixel's alpha.
 */
#include "window/icon.h"

#include <algorithm>
#include <cmath>

namespace {

// The SVG's shapes on its 48 x 48 grid, drawn in order.
struct Colour {
  uint8_t r, g, b;
};
constexpr Colour kPage = {0x10, 0x14, 0x1c}, kEdge = {0x5a, 0x64, 0x78},
                 kStar = {0xff, 0xd2, 0x1f}, kLink = {0x3e, 0xe6, 0xe6};

// Inside a rectangle with rounded corners.
bool InRoundedRect(double x, double y, double left, double top, double w,
                   double h, double r) {
  if (x < left || y < top || x > left + w || y > top + h) return false;
  // The nearest point of the rectangle shrunk by r, so only corners are cut. For the outer shape
  // (2, 1, r = 6), the point (2.5, 1.5) clamps to (8, 7); 5.5² + 5.5² = 60.5 exceeds 36, so it is
  // outside.
  const double cx = std::clamp(x, left + r, left + w - r);
  const double cy = std::clamp(y, top + r, top + h - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The star's points: five outer, five inner, as the SVG's path.
bool InStar(double x, double y) {
  static const double kPoints[][2] = {
      {15, 7.5},  {17.6, 12.8}, {23.5, 13.7}, {19.2, 17.8}, {20.2, 23.6},
      {15, 20.9}, {9.8, 23.6},  {10.8, 17.8}, {6.5, 13.7},  {12.4, 12.8}};
  bool in = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const double xi = kPoints[i][0], yi = kPoints[i][1];
    const double xj = kPoints[j][0], yj = kPoints[j][1];
    // Even-odd rule: each edge crossed to the right of the point flips the answer. The first test
    // also rules out level edges, which would divide by zero.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
      in = !in;
  }
  return in;
}

// The colour at a point of the grid; false where the icon is clear.
bool At(double x, double y, Colour* c) {
  bool any = false;
  if (InRoundedRect(x, y, 2, 1, 44, 46, 6)) *c = kEdge, any = true;
  if (InRoundedRect(x, y, 4, 3, 40, 42, 4)) *c = kPage, any = true;
  if (InStar(x, y)) *c = kStar, any = true;
  if (InRoundedRect(x, y, 26, 12, 13, 4, 2) ||
      InRoundedRect(x, y, 9, 27, 30, 4, 2) ||
      InRoundedRect(x, y, 9, 36, 22, 4, 2))
    *c = kLink, any = true;
  return any;
}

}  // namespace

std::vector<uint8_t> DrawIcon(int size) {
  constexpr int kSamples = 4;  // per side of a pixel
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
  const double scale = 48.0 / size;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int r = 0, g = 0, b = 0, n = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          Colour c;
          if (!At((px + (sx + 0.5) / kSamples) * scale,
                  (py + (sy + 0.5) / kSamples) * scale, &c))
            continue;
          r += c.r, g += c.g, b += c.b, ++n;
        }
      }
      uint8_t* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
      // Stays clear, and avoids dividing by zero below.
      if (n == 0) continue;
      // Averaged over the samples that hit, so a partly covered edge keeps its full colour and
      // only alpha fades: 8 of 16 gives 127.
      p[0] = static_cast<uint8_t>(r / n);
      p[1] = static_cast<uint8_t>(g / n);
      p[2] = static_cast<uint8_t>(b / n);
      p[3] = static_cast<uint8_t>(255 * n / (kSamples * kSamples));
    }
  }
  return pixels;
}
