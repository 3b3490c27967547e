#include "page/shortcut_details.h"

#include <gtest/gtest.h>

#include <string>

#include "page/image_testing.h"

namespace {

using test_images::kBmp;
using test_images::kGif;
using test_images::kIco;
using test_images::kJpeg;
using test_images::kPng;

TEST(ShortcutDetailsTest, ImagesWholeEnoughForTheirSize) {
  // Told by their bytes, whatever a name says; an image must hold its
  // header and size; anything else is no icon.
  const struct {
    std::string bytes;
    const char* type;  // nullptr: none
  } cases[] = {
      {kIco, "image/x-icon"},
      {kIco.substr(0, 21), nullptr},  // its directory cut
      {std::string("\0\0\1\0\0\0", 6), nullptr},  // no image in it
      {std::string("\0\0\1\0", 4), nullptr},
      {kPng, "image/png"},
      {kPng + "more", "image/png"},
      {kPng.substr(0, 32), nullptr},
      {"\x89PNG\r\n\x1A\n", nullptr},  // the signature alone
      {kPng.substr(0, 16) + std::string(8, '\0') + kPng.substr(24), nullptr},
      {kGif, "image/gif"},
      {"GIF87a" + kGif.substr(6), "image/gif"},
      {kGif.substr(0, 12), nullptr},
      {"GIF88a" + kGif.substr(6), nullptr},
      {kJpeg, "image/jpeg"},
      // Markers of no length, and fill bytes, before its frame header.
      {kJpeg.substr(0, 2) + "\xFF\x01\xFF\xFF" + kJpeg.substr(2), "image/jpeg"},
      {kJpeg.substr(0, 38), nullptr},  // the frame header cut
      {kJpeg.substr(0, 20), nullptr},  // no frame header
      {std::string("\xFF\xD8\xFF\xE0", 4), nullptr},
      {kBmp, "image/bmp"},
      {kBmp.substr(0, 53), nullptr},
      {"BM" + std::string(13, 'A'), nullptr},
      {std::string("\0\0\2\0", 4) + kIco.substr(4), nullptr},  // a cursor
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const char* type = ImageType(c.bytes);
    EXPECT_STREQ(c.type, type) << testing::PrintToString(c.bytes);
  }
  EXPECT_EQ(std::string("data:image/x-icon;base64,") + test_images::kIcoBase64,
            IconDataAddress(kIco));
  EXPECT_EQ("", IconDataAddress("\x89PNG\r\n\x1A\n"));
}

}  // namespace
