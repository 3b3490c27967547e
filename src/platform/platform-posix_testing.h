// For the tests only: a temporary folder on the real disk for each test of
// the POSIX platform, removed by the test's own code.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_POSIX_TESTING_H_
#define DEZIVOZ_PLATFORM_PLATFORM_POSIX_TESTING_H_

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform-posix.h"

// Removes the tree `name` below the folder `parent` (a descriptor), at any
// depth, without following links; folders the test made unreadable are
// opened up first. Returns true when it is gone.
inline bool RemoveTree(int parent, const char* name) {
  struct stat st;
  if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return unlinkat(parent, name, 0) == 0;
  if (fchmodat(parent, name, 0700, 0) != 0) {
    // Left as it is: the open below tells whether it can be emptied.
  }
  int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  bool ok = true;
  while (struct dirent* e = readdir(dir)) {
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
      ok = RemoveTree(fd, e->d_name) && ok;
  }
  closedir(dir);
  return unlinkat(parent, name, AT_REMOVEDIR) == 0 && ok;
}


// Lists what `pattern` names through a reader of `files`, as the walk does.
inline bool ListFolder(FileSystem* files, const std::string& folder,
                       std::vector<FolderEntry>* entries) {
  ReadError error;
  return files->NewFolderReader()->FindEntries(folder, entries, &error);
}

class PosixTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dezivoz-test-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    root = tmpl;
    platform.reset(new PosixFileSystem());
  }
  void TearDown() override {
    platform.reset();
    // Only the folder this test made.
    ASSERT_EQ(0u, root.rfind("/tmp/dezivoz-test-", 0));
    EXPECT_TRUE(RemoveTree(AT_FDCWD, root.c_str()));
  }
  void Write(const std::string& rel, const std::string& content) {
    std::filesystem::path path = root + "/" + rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  void Mkdir(const std::string& rel) {
    std::filesystem::create_directories(root + "/" + rel);
  }
  void Link(const std::string& target, const std::string& rel) {
    ASSERT_EQ(0, symlink(target.c_str(), (root + "/" + rel).c_str()));
  }
  std::string Read(const std::string& rel) {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// The names in the folder `rel`, sorted.
  std::vector<std::string> List(const std::string& rel) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root + "/" + rel))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root;
  std::unique_ptr<PosixFileSystem> platform;
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_POSIX_TESTING_H_
