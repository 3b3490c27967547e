// Built without libhivex: no hive file can be read.

#include "platform/registry-posix.h"

std::unique_ptr<Registry> OpenHiveFile(const std::string& /*path*/,
                                       std::string* error) {
  *error = "this build of the program reads no registry hive";
  return nullptr;
}
