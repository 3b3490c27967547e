// The registry on Windows: the current user's own, live, or a profile's
// hive file loaded for this program alone (RegLoadAppKeyW), read only; and
// the program's own settings, kept under HKCU\Software\Dezivoz.

#include <windows.h>

#include <cstring>

#include "platform/registry-win32.h"

#include "platform/platform-win32.h"

namespace {

// The data of the value `name` of the key `path` below `root`, when it is
// at most `limit` bytes, and its type. Returns false when the key or value
// is not there or is larger.
bool ReadValue(HKEY root, const std::wstring& path, const std::wstring& name,
               size_t limit, std::string* data, DWORD* type) {
  HKEY opened;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS)
    return false;
  DWORD size = 0;
  bool found = RegQueryValueExW(opened, name.c_str(), nullptr, type, nullptr,
                                &size) == ERROR_SUCCESS &&
               size <= limit;
  if (found) {
    data->resize(size);
    found = RegQueryValueExW(
                opened, name.c_str(), nullptr, type,
                reinterpret_cast<BYTE*>(data->empty() ? nullptr : &(*data)[0]),
                &size) == ERROR_SUCCESS &&
            size <= data->size();
    if (found) data->resize(size);
  }
  RegCloseKey(opened);
  return found;
}

class Win32Registry : public Registry {
 public:
  /// `root` is closed with the registry when `owned`.
  Win32Registry(HKEY root, bool owned) : root_(root), owned_(owned) {}
  ~Win32Registry() override {
    if (owned_) RegCloseKey(root_);
  }

  bool Value(const std::vector<std::string>& key, const std::string& name,
             size_t limit, std::string* data) override {
    std::wstring path;
    for (const std::string& part : key) {
      if (!path.empty()) path += L'\\';
      path += Widen(part);
    }
    DWORD type = 0;
    return ReadValue(root_, path, Widen(name), limit, data, &type);
  }

 private:
  HKEY root_;
  bool owned_;
};

}  // namespace

std::unique_ptr<Registry> Win32Registries::OpenRegistry(
    const std::string& hive, std::string* error) {
  error->clear();
  if (hive.empty())
    return std::make_unique<Win32Registry>(HKEY_CURRENT_USER, false);
  HKEY root;
  const LONG status =
      RegLoadAppKeyW(LongPath(hive).c_str(), &root, KEY_READ, 0, 0);
  if (status != ERROR_SUCCESS) {
    *error = ErrorText(static_cast<DWORD>(status));
    return nullptr;
  }
  return std::make_unique<Win32Registry>(root, true);
}

namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\Dezivoz";

}  // namespace

std::string Win32Settings::Setting(const std::string& name) {
  // A string: at most the longest path, in UTF-16, with its end.
  std::string data;
  DWORD type = 0;
  if (!ReadValue(HKEY_CURRENT_USER, kSettingsKey, Widen(name),
                 (32768 + 1) * sizeof(wchar_t), &data, &type) ||
      type != REG_SZ)
    return {};
  std::wstring value(data.size() / sizeof(wchar_t), L'\0');
  if (!value.empty()) memcpy(&value[0], data.data(), value.size() * sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return Narrow(value);
}

bool Win32Settings::KeepSetting(const std::string& name,
                                const std::string& value) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::wstring wide = Widen(value);
  const bool kept =
      RegSetValueExW(key, Widen(name).c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(wide.c_str()),
                     static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) ==
      ERROR_SUCCESS;
  RegCloseKey(key);
  return kept;
}
