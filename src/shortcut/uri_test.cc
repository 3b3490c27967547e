#include "shortcut/uri.h"

#include <gtest/gtest.h>

namespace {

// Hosts as browsers write them (UTS #46, non-transitional), in the page
// and the bookmark file alike; everything but the host as it was.
TEST(WithAsciiHostTest, HostsInTheirALabelForm) {
  struct {
    const char* address;
    const char* written;
  } cases[] = {
      {"http://\xD1\x80\xD0\xB5\xD1\x88\xD0\xB5\xD0\xBD\xD0\xBE.\xD1\x80\xD1\x84/node/241",
       "http://xn--e1aayeg3c.xn--p1ai/node/241"},
      // Emoji: taken by UTS #46 as browsers do; a variation selector is
      // dropped.
      {"http://\xF0\x9F\x92\xA9.la/", "http://xn--ls8h.la/"},
      {"https://I\xE2\x9D\xA4\xEF\xB8\x8F.ws/x", "https://xn--i-7iq.ws/x"},
      // Case folded, user and port kept, the rest untouched.
      {"https://ana@B\xC3\xBC" "cher.example:8080/\xC3\xBC?q=\xC3\xBC#\xC3\xBC",
       "https://ana@xn--bcher-kva.example:8080/\xC3\xBC?q=\xC3\xBC#\xC3\xBC"},
      {"FTP://\xC3\xBC.example", "FTP://xn--tda.example"},
      // %XX of UTF-8 in a host are its characters.
      {"http://%D1%80%D1%84.example/", "http://xn--p1ai.example/"},
      // A host that cannot be converted is kept: bytes that are no UTF-8,
      // a character no domain may hold, an empty label.
      {"http://%FF.example/", "http://%FF.example/"},
      {"http://a\xE2\x80\xA8" "b.example/", "http://a\xE2\x80\xA8" "b.example/"},
      // Only the schemes whose host is a domain; an address literal, a
      // plain host and a path as they were.
      {"mailto:\xC3\xBC@\xC3\xBC.example", "mailto:\xC3\xBC@\xC3\xBC.example"},
      {"news:\xC3\xBC.example", "news:\xC3\xBC.example"},
      {"http://[::1]/\xC3\xBC", "http://[::1]/\xC3\xBC"},
      {"http://plain.example/\xC3\xBC", "http://plain.example/\xC3\xBC"},
      {"http:/\\\xC3\xBC.example\\p", "http:/\\xn--tda.example\\p"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.written, WithAsciiHost(c.address)) << c.address;
}

}  // namespace
