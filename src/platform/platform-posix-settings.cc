// The program's own settings on POSIX: a small key file in the user's
// configuration folder ($XDG_CONFIG_HOME/dezivoz/dezivoz.conf), written
// whole or not at all.

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform-posix.h"

namespace {

// The largest settings file read: far more than its few lines.
constexpr size_t kMaxSettings = 64 * 1024;
constexpr char kGroup[] = "[Dezivoz]";

// Each special character becomes a backslash and a letter, so that a value holding a line break
// still fills one line of the file. The backslash is doubled, or a value with a real backslash
// before an n would read back as a line break.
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

// Undoes Escape in one pass from the left. A backslash that ends the value is kept as it is.
std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char c = value[++i];
    // Any other escaped character stands for itself, which also turns a doubled backslash into
    // one.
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
    // The first equals sign splits the line, so a=b=c gives the name a and the value b=c.
    if (line.empty() || line[0] == '#' || line[0] == '[' ||
        eq == std::string::npos)
      continue;
    // emplace leaves an existing entry alone: of two lines with one name, the first counts.
    settings.emplace(line.substr(0, eq), Unescape(line.substr(eq + 1)));
  }
  return settings;
}

std::string SettingsText(const std::map<std::string, std::string>& settings) {
  std::string text = std::string(kGroup) + "\n";
  for (const auto& s : settings) text += s.first + "=" + Escape(s.second) + "\n";
  return text;
}

std::string PosixFileSystem::SettingsPath() {
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string folder;
  // A relative path, like an unset variable, falls back to .config in the home folder; with no
  // home the path is empty.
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

std::map<std::string, std::string> ReadSettings(PosixFileSystem* files,
                                                const std::string& path) {
  std::string text;
  if (path.empty() ||
      !files->ReadFile(path,
                       [&text](const char* d, size_t n) {
                         // The text never outgrows kMaxSettings: the last piece is cut to the room
                         // left.
                         text.append(d, std::min(n, kMaxSettings - text.size()));
                         return text.size() < kMaxSettings;
                       },
                       nullptr))
    return {};
  return ParseSettings(text);
}

}  // namespace

// The file is read anew on each call; a missing name and an empty value both give an empty string.
std::string PosixFileSystem::Setting(const std::string& name) {
  const auto settings = ReadSettings(this, SettingsPath());
  const auto found = settings.find(name);
  return found == settings.end() ? std::string() : found->second;
}

bool PosixFileSystem::KeepSetting(const std::string& name,
                                  const std::string& value) {
  const std::string path = SettingsPath();
  if (path.empty()) return false;
  auto settings = ReadSettings(this, path);
  // An unchanged value costs no write, while a new name is written even when its value is empty.
  if (settings.count(name) && settings[name] == value) return true;
  settings[name] = value;
  // Its folders, the program's own private to the user.
  const size_t own = path.rfind('/');
  const size_t config = path.rfind('/', own - 1);
  // mkdir makes one level only, so the outer folder comes first: for
  // /h/.config/dezivoz/dezivoz.conf, /h/.config and then /h/.config/dezivoz.
  if (mkdir(path.substr(0, config).c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  if (mkdir(path.substr(0, own).c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  return WriteFileAtomic(path, SettingsText(settings));
}
