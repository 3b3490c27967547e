#include "window/icon.h"

#include <gtest/gtest.h>

namespace {

TEST(IconTest, TheShapesOfTheSvgWhereTheyAre) {
  const std::vector<uint8_t> icon = DrawIcon(48);
  ASSERT_EQ(48u * 48 * 4, icon.size());
  auto pixel = [&icon](int x, int y) {
    const uint8_t* p = &icon[(y * 48 + x) * 4];
    char text[16];
    snprintf(text, sizeof text, "%02x%02x%02x/%02x", p[0], p[1], p[2], p[3]);
    return std::string(text);
  };
  EXPECT_EQ("000000/00", pixel(0, 0));       // clear corner
  EXPECT_EQ("5a6478/ff", pixel(2, 24));      // the edge
  EXPECT_EQ("10141c/ff", pixel(32, 22));     // the page
  EXPECT_EQ("ffd21f/ff", pixel(15, 16));     // the star's middle
  EXPECT_EQ("3ee6e6/ff", pixel(20, 28));     // a link
  EXPECT_EQ("3ee6e6/ff", pixel(30, 13));     // the star's link
  EXPECT_EQ("10141c/ff", pixel(35, 38));     // past the short link
  // Smoothed: the rounded corner has partly covered pixels.
  int partly = 0;
  for (int i = 0; i < 8; ++i) {
    const uint8_t alpha = icon[(i * 48 + i) * 4 + 3];
    partly += alpha > 0 && alpha < 255;
  }
  EXPECT_GT(partly, 0);
}

}  // namespace
