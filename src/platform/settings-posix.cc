// The program's own settings on POSIX: a small key file in the user's
// configuration folder ($XDG_CONFIG_HOME/dezivoz/dezivoz.conf), written
// whole or not at all.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/settings-posix.h"

#include "platform/platform-posix-paths.h"
#include "platform/platform-posix.h"

namespace {

// The largest settings file read: far more than its few lines.
constexpr size_t kMaxSettings = 64 * 1024;
constexpr char kGroup[] = "[Dezivoz]";

std::string Escape(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char c = value[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> ParseSettings(const std::string& text) {
  std::map<std::string, std::string> settings;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '[' ||
        eq == std::string::npos)
      continue;
    settings.emplace(line.substr(0, eq), Unescape(line.substr(eq + 1)));
  }
  return settings;
}

std::string SettingsText(const std::map<std::string, std::string>& settings) {
  std::string text = std::string(kGroup) + "\n";
  for (const auto& s : settings) text += s.first + "=" + Escape(s.second) + "\n";
  return text;
}

std::string PosixSettings::Path() {
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    folder = HomeFolder();
    if (folder.empty()) return std::string();
    folder += "/.config";
  }
  return folder + "/dezivoz/dezivoz.conf";
}

namespace {

// The settings file, opened for reading only when it is a regular file of
// this user: never through a link, and anything else never opened. Gives the
// descriptor, or -1 (nothing there, or nothing of this user's).
int OpenOwnFile(const std::string& path) {
  struct stat st;
  return OpenJudged(
      AT_FDCWD, path.c_str(), O_NOFOLLOW,
      [](const struct stat& s) {
        return S_ISREG(s.st_mode) && s.st_uid == geteuid();
      },
      &st);
}

std::map<std::string, std::string> ReadSettings(const std::string& path) {
  if (path.empty()) return {};
  const int fd = OpenOwnFile(path);
  if (fd < 0) return {};
  std::string text;
  const int failed = ReadInto(fd, [&text](const char* d, size_t n) {
    text.append(d, std::min(n, kMaxSettings - text.size()));
    return text.size() < kMaxSettings;
  });
  close(fd);
  return failed ? std::map<std::string, std::string>() : ParseSettings(text);
}

// Writes `text` as the whole settings file `path`, private to the user
// (0600 whatever the umask): a new file beside it, flushed and renamed over
// it. Nothing is written where something other than a regular file of
// this user stands (a link, a pipe, a device, another user's file).
bool WriteSettings(const std::string& path, const std::string& text) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 &&
      (!S_ISREG(st.st_mode) || st.st_uid != geteuid()))
    return false;
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(&temp[0], O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, text.data(), text.size()) == 0 &&
            fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

std::string PosixSettings::Setting(const std::string& name) {
  const auto settings = ReadSettings(Path());
  const auto found = settings.find(name);
  return found == settings.end() ? std::string() : found->second;
}

bool PosixSettings::KeepSetting(const std::string& name,
                                const std::string& value) {
  const std::string path = Path();
  if (path.empty()) return false;
  auto settings = ReadSettings(path);
  if (settings.count(name) && settings[name] == value) return true;
  settings[name] = value;
  // Its folders, the program's own private to the user.
  const size_t own = path.rfind('/');
  const size_t config = path.rfind('/', own - 1);
  if (mkdir(path.substr(0, config).c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  if (mkdir(path.substr(0, own).c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  return WriteSettings(path, SettingsText(settings));
}
