// The program's settings on POSIX: a key file of the user's own.

#ifndef DEZIVOZ_PLATFORM_SETTINGS_POSIX_H_
#define DEZIVOZ_PLATFORM_SETTINGS_POSIX_H_

#include <map>
#include <string>

#include "platform/settings.h"

/// The settings of a key file's `text` ("name=value" lines, \\, \n, \r
/// and \t escaped); and the text of `settings`, in its one group.
std::map<std::string, std::string> ParseSettings(const std::string& text);
std::string SettingsText(const std::map<std::string, std::string>& settings);

/// The settings in $XDG_CONFIG_HOME/dezivoz/dezivoz.conf (settings-posix.cc).
class PosixSettings : public Settings {
 public:
  /// The settings file: $XDG_CONFIG_HOME/dezivoz/dezivoz.conf, or
  /// ~/.config/dezivoz/dezivoz.conf; empty when there is no home folder.
  static std::string Path();
  std::string Setting(const std::string& name) override;
  /// Written whole or not at all; its folder made private to the user.
  bool KeepSetting(const std::string& name, const std::string& value) override;
};

#endif  // DEZIVOZ_PLATFORM_SETTINGS_POSIX_H_
