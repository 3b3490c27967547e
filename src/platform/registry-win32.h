// Profiles' registries and the program's settings on Windows: both in the
// registry (registry-win32.cc).

#ifndef DEZIVOZ_PLATFORM_REGISTRY_WIN32_H_
#define DEZIVOZ_PLATFORM_REGISTRY_WIN32_H_

#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/settings.h"

/// The current user's live registry, or a hive file loaded for this
/// program alone.
class Win32Registries : public Registries {
 public:
  std::unique_ptr<Registry> OpenRegistry(const std::string& hive,
                                         std::string* error) override;
};

/// Kept in the user's registry, HKCU\Software\Dezivoz.
class Win32Settings : public Settings {
 public:
  std::string Setting(const std::string& name) override;
  bool KeepSetting(const std::string& name, const std::string& value) override;
};

#endif  // DEZIVOZ_PLATFORM_REGISTRY_WIN32_H_
