// The Linux shells' side of the system, against the real disk in a
// temporary folder: the single-instance lock, the handover of a folder to
// the running copy, and the desktop's opener.

#include "window/shell-posix.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/platform-posix_testing.h"

namespace {

TEST_F(PosixTest, TheDesktopOpensMailtoWithoutTheBlank) {
  // A stub opener first on PATH records what it is handed.
  Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.log\"\n");
  chmod((root + "/bin/xdg-open").c_str(), 0755);
  const char* old = getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", (root + "/bin:" + saved).c_str(), 1);
  OpenWithDesktop("mailto: someone@example.com");
  OpenWithDesktop("http://www.example.com");
  setenv("PATH", saved.c_str(), 1);
  std::string log;
  for (int i = 0; i < 100 && std::count(log.begin(), log.end(), '\n') < 2;
       ++i) {
    usleep(50000);
    log = Read("bin/xdg-open.log");
  }
  // Started one after the other, they may log in either order.
  EXPECT_NE(std::string::npos, log.find("mailto:someone@example.com\n"));
  EXPECT_NE(std::string::npos, log.find("http://www.example.com\n"));
}

TEST_F(PosixTest, SecondInstanceIsRefusedAndPlantedLinksIgnored) {
  const char* old = getenv("XDG_RUNTIME_DIR");
  std::string saved = old ? old : "";
  Mkdir("run");
  setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  EXPECT_FALSE(AnotherInstanceRunning());  // the lock, held from now on
  EXPECT_TRUE(AnotherInstanceRunning());

  // A link planted where the lock goes is not followed.
  Mkdir("run2");
  Write("victim", "keep");
  Link(root + "/victim", "run2/dezivoz.lock");
  setenv("XDG_RUNTIME_DIR", (root + "/run2").c_str(), 1);
  EXPECT_FALSE(AnotherInstanceRunning());
  EXPECT_EQ("keep", Read("victim"));
  // Nor is a dangling one: its target is never created.
  Mkdir("run3");
  Link(root + "/made-by-the-lock", "run3/dezivoz.lock");
  setenv("XDG_RUNTIME_DIR", (root + "/run3").c_str(), 1);
  EXPECT_FALSE(AnotherInstanceRunning());
  EXPECT_FALSE(std::filesystem::exists(root + "/made-by-the-lock"));
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(PosixTest, TheLockLivesWhereNoOtherUserCanWrite) {
  const char* old_runtime = getenv("XDG_RUNTIME_DIR");
  const char* old_home = getenv("HOME");
  const std::string saved_runtime = old_runtime ? old_runtime : "";
  const std::string saved_home = old_home ? old_home : "";
  Mkdir("home");
  Mkdir("own");
  Mkdir("shared");
  Mkdir("group");
  chmod((root + "/own").c_str(), 0700);
  chmod((root + "/shared").c_str(), 01777);
  chmod((root + "/group").c_str(), 0770);
  setenv("HOME", (root + "/home").c_str(), 1);
  const std::string cache = root + "/home/.cache/dezivoz.lock";
  // The runtime folder when it is the user's alone; else the user's cache
  // folder, made private when missing.
  struct {
    const char* runtime;  // below root; null: unset
    std::string want;
  } cases[] = {
      {"own", root + "/own/dezivoz.lock"},
      {"shared", cache},
      {"group", cache},  // the group may write there
      {"missing", cache},
      {nullptr, cache},
  };
  for (const auto& c : cases) {
    if (c.runtime)
      setenv("XDG_RUNTIME_DIR", (root + "/" + c.runtime).c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(c.want, InstanceLockPath()) << (c.runtime ? c.runtime : "unset");
  }
  struct stat st;
  ASSERT_EQ(0, stat((root + "/home/.cache").c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  // A cache folder others may write is no place for it: no lock at all.
  chmod((root + "/home/.cache").c_str(), 0777);
  EXPECT_EQ("", InstanceLockPath());
  setenv("HOME", saved_home.c_str(), 1);
  if (old_runtime) setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace

namespace {

// A connection to the running copy's socket, as any process of the user's
// may make.
int ConnectToRunningCopy() {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  HandoverSocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

// Takes what one connection hands over to `listener`, within a few
// seconds.
bool TakeOne(int listener, std::string* folder) {
  pollfd p = {listener, POLLIN, 0};
  return poll(&p, 1, 5000) == 1 && TakeHandedFolder(listener, folder);
}

}  // namespace

TEST_F(PosixTest, AFolderIsHandedToTheRunningCopy) {
  const char* old = getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  Mkdir("run");
  chmod((root + "/run").c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  const int listener = ListenForFolders();
  ASSERT_GE(listener, 0);
  struct stat st;
  ASSERT_EQ(0, stat(HandoverSocketPath().c_str(), &st));
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(0u, st.st_mode & 077) << "only this user's";

  // Any byte but NUL, a newline too, arrives as it was given.
  const std::string odd = root + "/Fav\nnew line \xE9";
  std::string taken;
  bool handed = false;
  std::thread second([&] { handed = HandFolderToRunningCopy(odd); });
  EXPECT_TRUE(TakeOne(listener, &taken));
  second.join();
  EXPECT_TRUE(handed);
  EXPECT_EQ(odd, taken);
  // A relative path is never sent; a message that is not one NUL-ended
  // absolute path is not taken, and its sender is not told it was.
  EXPECT_FALSE(HandFolderToRunningCopy("relative/Fav"));
  for (const std::string& message :
       {std::string("relative\0", 9), std::string("/no/end"),
        std::string("/a\0/b\0", 6)}) {
    std::thread raw([&] {
      const int fd = ConnectToRunningCopy();
      send(fd, message.data(), message.size(), MSG_NOSIGNAL);
      shutdown(fd, SHUT_WR);
      char answer[3];
      EXPECT_LE(read(fd, answer, 3), 0) << "told a refused message was taken";
      close(fd);
    });
    taken.clear();
    EXPECT_FALSE(TakeOne(listener, &taken)) << message;
    raw.join();
  }
  // A peer that trickles its bytes holds the window a second at most.
  {
    std::atomic<bool> done{false};
    std::thread slow([&] {
      const int fd = ConnectToRunningCopy();
      for (int i = 0; i < 40 && !done; ++i) {
        send(fd, "/", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TakeOne(listener, &taken));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    done = true;
    slow.join();
  }
  close(listener);
  // With nobody listening, nothing is handed.
  unlink(HandoverSocketPath().c_str());
  EXPECT_FALSE(HandFolderToRunningCopy(root));
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}
