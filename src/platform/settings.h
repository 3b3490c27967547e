// The program's own settings, kept between runs (the folder read last).

#ifndef DEZIVOZ_PLATFORM_SETTINGS_H_
#define DEZIVOZ_PLATFORM_SETTINGS_H_

#include <string>

/// Settings by name: a key file in the user's configuration folder, or the
/// user's registry.
class Settings {
 public:
  virtual ~Settings() = default;
  /// The setting `name`; empty when there is none.
  virtual std::string Setting(const std::string& name) = 0;
  /// Keeps `value` as the setting `name`. Returns false when it cannot be
  /// kept.
  virtual bool KeepSetting(const std::string& name,
                           const std::string& value) = 0;
};

#endif  // DEZIVOZ_PLATFORM_SETTINGS_H_
