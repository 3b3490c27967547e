// Profiles' registries on POSIX: hive files only, read through hivex
// (registry-hivex.cc) where the build has it (else registry-none.cc).

#ifndef DEZIVOZ_PLATFORM_REGISTRY_POSIX_H_
#define DEZIVOZ_PLATFORM_REGISTRY_POSIX_H_

#include <memory>
#include <string>

#include "platform/registry.h"

/// The registry hive file `path` (a profile's NTUSER.DAT), opened read only
/// when it is a regular file. Returns null, with `error`, when it cannot be
/// read.
std::unique_ptr<Registry> OpenHiveFile(const std::string& path,
                                       std::string* error);

/// Registries of hive files; there is no live registry here.
class HiveRegistries : public Registries {
 public:
  std::unique_ptr<Registry> OpenRegistry(const std::string& hive,
                                         std::string* error) override {
    error->clear();
    return hive.empty() ? nullptr : OpenHiveFile(hive, error);
  }
};

#endif  // DEZIVOZ_PLATFORM_REGISTRY_POSIX_H_
