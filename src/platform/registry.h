// Windows profiles' registries, as far as the program reads them: the
// owner's menu order lives there.

#ifndef DEZIVOZ_PLATFORM_REGISTRY_H_
#define DEZIVOZ_PLATFORM_REGISTRY_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

/// One profile's registry: a value's bytes.
class Registry {
 public:
  virtual ~Registry() = default;
  /// The data of the value `name` of the key `key` (its parts below the
  /// user's root, "Software", "Microsoft", ...), when it is at most `limit`
  /// bytes. Returns false when the key or value is not there or is larger.
  virtual bool Value(const std::vector<std::string>& key,
                     const std::string& name, size_t limit,
                     std::string* data) = 0;
};

/// Where registries are opened.
class Registries {
 public:
  virtual ~Registries() = default;
  /// Opens the registry of a Windows profile: the hive file `hive` (a
  /// profile's NTUSER.DAT, read only), or with `hive` empty the current
  /// user's own live registry where the platform has one. Returns null when
  /// there is none (`error` then empty) or it cannot be read (`error` says
  /// why).
  virtual std::unique_ptr<Registry> OpenRegistry(const std::string& hive,
                                                 std::string* error) = 0;
};

#endif  // DEZIVOZ_PLATFORM_REGISTRY_H_
