// For the tests: the smallest image of each format a bookmark file takes,
// whole up to its size (ImageType).

#ifndef DEZIVOZ_PAGE_IMAGE_TESTING_H_
#define DEZIVOZ_PAGE_IMAGE_TESTING_H_

#include <string>

namespace test_images {

// A 16-pixel icon's directory (its one image 40 bytes from its start).
inline const std::string kIco =
    std::string("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14) +
    std::string("\x28\0\0\0\x16\0\0\0", 8);
constexpr char kIcoBase64[] = "AAABAAEAEBAAAAEAIAAoAAAAFgAAAA==";
// A 1 by 1 PNG's signature and IHDR.
inline const std::string kPng =
    std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) +
    std::string("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13) + "\x1F\x15\xC4\x89";
constexpr char kPngBase64[] = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJ";
inline const std::string kGif = "GIF89a" + std::string("\1\0\1\0\0\0\0", 7);
inline const std::string kJpeg =
    std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0", 20) +
    std::string("\xFF\xC0\0\x11\x08\0\1\0\1\3\1\x22\0\2\x11\1\3\x11\1", 19);
inline const std::string kBmp = "BM" + std::string(12, '\0') +
                                std::string("\x28\0\0\0", 4) +
                                std::string(36, '\0');

}  // namespace test_images

#endif  // DEZIVOZ_PAGE_IMAGE_TESTING_H_
