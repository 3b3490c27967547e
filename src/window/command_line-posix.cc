// Paths on the command line, as POSIX names them.

#include <unistd.h>

#include <cerrno>

#include "window/command_line.h"

std::string AbsolutePath(const std::string& path) {
  std::string whole;
  if (path.empty() || path[0] != '/') {
    std::string here(4096, '\0');
    while (!getcwd(&here[0], here.size())) {
      if (errno != ERANGE) return path;  // no working folder: as given
      here.resize(here.size() * 2);
    }
    // Going through c_str() cuts the buffer at getcwd's terminating NUL, so the padding after it
    // stays out of the path.
    whole = here.c_str();
    whole += '/';
  }
  whole += path;
  std::string clean = "/";
  size_t from = 0;
  while (from < whole.size()) {
    size_t end = whole.find('/', from);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(from, end - from);
    // Empty parts come from leading, repeated or trailing slashes: "//a///b/" leaves only a and b,
    // giving "/a/b", while "/" stays "/".
    if (!part.empty() && part != ".") {
      if (clean.back() != '/') clean += '/';
      clean += part;
    }
    from = end + 1;
  }
  return clean;
}
