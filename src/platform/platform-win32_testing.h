// For the tests only: a temporary folder on the real disk for each test of
// the Win32 platform, removed by the test's own code (wide calls, any
// length), and names from several scripts.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_WIN32_TESTING_H_
#define DEZIVOZ_PLATFORM_PLATFORM_WIN32_TESTING_H_

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform-win32.h"

// Removes the tree at `path` (wide calls, any length, every name as it
// stands): files, folders, and links as links, never what they lead to.
// Returns true when it is gone.
inline bool RemoveTree(const std::string& path) {
  const std::wstring w = VerbatimPath(path);
  DWORD attributes = GetFileAttributesW(w.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(w.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(w.c_str());
  bool ok = true;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(LongPath(path + "\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        std::string name = Narrow(data.cFileName);
        if (name != "." && name != "..") ok = RemoveTree(path + "\\" + name) && ok;
      } while (FindNextFileW(search, &data));
      FindClose(search);
    }
  }
  return RemoveDirectoryW(w.c_str()) && ok;
}

// Lists what `pattern` names through a reader of `files`, as the walk does.
inline bool ListFolder(FileSystem* files, const std::string& folder,
                       std::vector<FolderEntry>* entries) {
  ReadError error;
  return files->NewFolderReader()->FindEntries(folder, entries, &error);
}

inline bool Exists(const std::string& path) {
  return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

class Win32Test : public testing::Test {
 protected:
  void SetUp() override {
    // A folder name without a dot, so that only the tests' own names
    // decide the walk's dot test.
    static int count = 0;
    wchar_t temp[MAX_PATH + 1];
    ASSERT_TRUE(GetTempPathW(MAX_PATH, temp));
    prefix = Narrow(temp) + "dezivoz-test-";
    root = prefix + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++count);
    ASSERT_TRUE(CreateDirectoryW(LongPath(root).c_str(), nullptr));
  }
  void TearDown() override {
    // Only the folder this test made, by its own full path.
    ASSERT_EQ(0u, root.rfind(prefix, 0));
    EXPECT_TRUE(RemoveTree(root));
  }
  /// Makes the folder `rel` below the root, with its parents.
  void Mkdir(const std::string& rel) {
    std::string path = root + "\\" + rel;
    for (size_t i = root.size() + 1; i <= path.size(); ++i)
      if (i == path.size() || path[i] == '\\')
        CreateDirectoryW(LongPath(path.substr(0, i)).c_str(), nullptr);
  }
  void Write(const std::string& rel, const std::string& content) {
    size_t cut = rel.rfind('\\');
    if (cut != std::string::npos) Mkdir(rel.substr(0, cut));
    HANDLE h = CreateFileW(LongPath(root + "\\" + rel).c_str(), GENERIC_WRITE,
                           0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << rel;
    DWORD n = 0;
    ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &n,
                nullptr);
    CloseHandle(h);
  }
  std::string Read(const std::string& rel) {
    std::string got;
    platform.ReadFile(
        root + "\\" + rel,
        [&got](const char* d, size_t n) {
          got.append(d, n);
          return true;
        },
        nullptr);
    return got;
  }
  std::vector<std::string> List(const std::string& rel) {
    std::vector<FolderEntry> entries;
    ListFolder(&platform, root + "\\" + rel + "\\", &entries);
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string prefix;
  std::string root;
  Win32FileSystem platform;
};

// Names from several scripts, none of which one code page holds all of.
inline const char* const kNames[] = {
    "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.url",  // Москва
    "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1.url",          // Αθήνα
    "\xE6\x9D\xB1\xE4\xBA\xAC.url",                          // 東京
    "\xC5\x81\xC3\xB3\x64\xC5\xBA.url",                      // Łódź
    "L\xC3\xB3\x64z.url",                                    // Lódz
    "\xF0\x9F\x98\x80 smile.url",                            // emoji
    "caf\xC3\xA9.url",
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_WIN32_TESTING_H_
