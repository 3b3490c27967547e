#include "platform/system-posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

std::string ErrorText(int error) {
  char buffer[256];
  // The GNU strerror_r gives its text, in `buffer` or a constant.
  return strerror_r(error, buffer, sizeof buffer);
}

std::string HomeFolder() {
  std::string home;
  if (const char* env = getenv("HOME")) home = env;
  if (home.empty()) {
    if (struct passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  if (home.empty() || home[0] != '/') return std::string();
  return home;
}
