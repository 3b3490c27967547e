// The Linux shells' side of the system, against the real disk in a
// temporary folder: the single-instance lock, the handover of a folder to
// the running copy, and the desktop's opener.

#include "window/shell-posix.h"
#include "window/headless.h"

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
#include <cstring>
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
  HeadlessShell().ShowInFolder("/home/u/saved/bookmarks.html");
  setenv("PATH", saved.c_str(), 1);
  std::string log;
  for (int i = 0; i < 100 && std::count(log.begin(), log.end(), '\n') < 3;
       ++i) {
    usleep(50000);
    log = Read("bin/xdg-open.log");
  }
  // Started one after the other, they may log in either order.
  EXPECT_NE(std::string::npos, log.find("mailto:someone@example.com\n"));
  EXPECT_NE(std::string::npos, log.find("http://www.example.com\n"));
  // A file shown in its folder: the folder opened.
  EXPECT_NE(std::string::npos, log.find("/home/u/saved\n"));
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

// The address of the handover's socket.
sockaddr_un HandoverAddress() {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  HandoverSocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
  return address;
}

// A connection to the running copy's socket, as any process of the user's
// may make.
int ConnectToRunningCopy() {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = HandoverAddress();
  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

// The running copy's event loop, for the tests: the descriptors the server
// watches, polled, until a folder is taken or `limit` passes.
class Loop {
 public:
  Loop()
      : server([this](int fd) { watched.push_back(fd); },
               [this](int fd) {
                 watched.erase(std::find(watched.begin(), watched.end(), fd));
               }) {}
  bool Take(std::string* folder,
            std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      std::vector<pollfd> fds;
      for (int fd : watched) fds.push_back({fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), 50) < 0) return false;
      for (const pollfd& p : fds)
        if (p.revents && server.Readable(p.fd, folder)) return true;
      server.Expire();
    }
    return false;
  }
  std::vector<int> watched;
  HandoverServer server;
};

// Sets XDG_RUNTIME_DIR for a test, and puts it back.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(const std::string& folder) {
    const char* old = getenv("XDG_RUNTIME_DIR");
    had_ = old != nullptr;
    if (old) saved_ = old;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  ~RuntimeFolder() {
    if (had_) setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  bool had_;
  std::string saved_;
};

// A running copy listening in a private runtime folder of the test's own.
class HandoverTest : public PosixTest {
 protected:
  void SetUp() override {
    PosixTest::SetUp();
    Mkdir("run");
    chmod((root + "/run").c_str(), 0700);
    runtime = std::make_unique<RuntimeFolder>(root + "/run");
    ASSERT_TRUE(loop.server.Listen(&why)) << why;
  }
  void TearDown() override {
    runtime.reset();
    PosixTest::TearDown();
  }
  std::unique_ptr<RuntimeFolder> runtime;
  Loop loop;
  std::string why;
};

}  // namespace

TEST_F(HandoverTest, AFolderIsHandedToTheRunningCopy) {
  struct stat st;
  ASSERT_EQ(0, stat(HandoverSocketPath().c_str(), &st));
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(0u, st.st_mode & 077) << "only this user's";

  // Any byte but NUL, a newline too, arrives as it was given.
  const std::string odd = root + "/Fav\nnew line \xE9";
  std::string taken;
  bool handed = false;
  std::thread second([&] { handed = HandFolderToRunningCopy(odd, &why); });
  EXPECT_TRUE(loop.Take(&taken));
  second.join();
  EXPECT_TRUE(handed) << why;
  EXPECT_EQ(odd, taken);
  // A relative path is never sent; a message that is not one NUL-ended
  // absolute path is not taken, and its sender is not told it was.
  EXPECT_FALSE(HandFolderToRunningCopy("relative/Fav", &why));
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
    EXPECT_FALSE(loop.Take(&taken, std::chrono::milliseconds(300))) << message;
    raw.join();
  }
  EXPECT_TRUE(loop.watched.size() == 1) << "a connection left open";
}

TEST_F(HandoverTest, SilentPeersNeverHoldAHandover) {
  // Twenty connections that say nothing (more than are heard at once), a
  // peer that trickles its bytes; a real handover after them is taken at
  // once, and each silent one is let go after its second.
  // Made beside the loop: a connection past the queue waits to be taken.
  std::vector<int> silent;
  std::thread quiet([&] {
    for (int i = 0; i < 20; ++i) silent.push_back(ConnectToRunningCopy());
  });
  std::atomic<bool> done{false};
  std::thread slow([&] {
    const int fd = ConnectToRunningCopy();
    for (int i = 0; i < 40 && !done; ++i) {
      send(fd, "/", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    close(fd);
  });
  std::string taken;
  EXPECT_FALSE(loop.Take(&taken, std::chrono::milliseconds(300)));
  quiet.join();
  bool handed = false;
  std::thread second(
      [&] { handed = HandFolderToRunningCopy(root + "/Fav", &why); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(loop.Take(&taken));
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(1000));
  second.join();
  EXPECT_TRUE(handed) << why;
  EXPECT_EQ(root + "/Fav", taken);
  // Every silent one let go within its second.
  loop.Take(&taken, std::chrono::milliseconds(1500));
  EXPECT_EQ(1u, loop.watched.size());
  done = true;
  slow.join();
  for (int fd : silent) close(fd);
}

TEST_F(HandoverTest, AFloodOfConnectionsNeverDropsAHandover) {
  // Connections made and closed in a loop by the same user, 300 taken
  // first and more all along, while five copies hand their folders over:
  // each of the five is taken.
  std::atomic<bool> flooding{true};
  std::atomic<int> made{0};
  std::thread flood([&] {
    // (Each connection made without waiting: the loop ends with the test.)
    sockaddr_un address = HandoverAddress();
    while (flooding) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&address),
                  sizeof address) == 0)
        ++made;
      close(fd);
    }
  });
  std::string taken;
  for (int i = 0; i < 100 && made < 300; ++i)
    EXPECT_FALSE(loop.Take(&taken, std::chrono::milliseconds(50)));
  EXPECT_GE(made, 300);
  for (int k = 0; k < 5; ++k) {
    bool handed = false;
    std::string said;
    std::thread second(
        [&] { handed = HandFolderToRunningCopy(root + "/Fav", &said); });
    EXPECT_TRUE(loop.Take(&taken, std::chrono::seconds(3))) << k;
    second.join();
    EXPECT_TRUE(handed) << k << ": " << said;
    EXPECT_EQ(root + "/Fav", taken);
  }
  flooding = false;
  flood.join();
}

TEST_F(PosixTest, AHandoverReadButNotAnsweredIsNotTaken) {
  // A running copy that reads the folder and closes without its answer:
  // the folder was not taken, and the second copy says so.
  Mkdir("run");
  chmod((root + "/run").c_str(), 0700);
  RuntimeFolder runtime(root + "/run");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = HandoverAddress();
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address),
                    sizeof address));
  ASSERT_EQ(0, listen(listener, 1));
  std::thread running([listener] {
    const int c = accept(listener, nullptr, nullptr);
    char buffer[4096];
    while (read(c, buffer, sizeof buffer) > 0 &&
           !memchr(buffer, '\0', sizeof buffer)) {
    }
    close(c);
  });
  std::string why;
  EXPECT_FALSE(HandFolderToRunningCopy(root + "/Fav", &why));
  EXPECT_EQ("it did not take it within a second", why);
  running.join();
  close(listener);
}

TEST_F(PosixTest, AHandoverThatCannotBeOfferedIsSaid) {
  // A folder where the socket goes: the running copy says so, and leaves
  // it; a second copy says why it could not hand its folder over.
  Mkdir("run/dezivoz.sock");
  chmod((root + "/run").c_str(), 0700);
  RuntimeFolder runtime(root + "/run");
  Loop loop;
  std::string why;
  EXPECT_FALSE(loop.server.Listen(&why));
  EXPECT_NE(std::string::npos, why.find("dezivoz.sock")) << why;
  EXPECT_TRUE(std::filesystem::is_directory(root + "/run/dezivoz.sock"));
  EXPECT_FALSE(HandFolderToRunningCopy(root, &why));
  EXPECT_NE(std::string::npos, why.find("does not answer")) << why;
  // A runtime folder whose path is too long for a socket's name.
  const std::string deep = root + "/" + std::string(120, 'r');
  Mkdir(deep.substr(root.size() + 1));
  chmod(deep.c_str(), 0700);
  RuntimeFolder too_long(deep);
  EXPECT_FALSE(loop.server.Listen(&why));
  EXPECT_NE(std::string::npos, why.find("too long")) << why;
  EXPECT_FALSE(HandFolderToRunningCopy(root, &why));
  EXPECT_EQ("it has no socket to take it on", why);
  // No folder of this user's alone: a shared runtime folder and a cache
  // folder others may write.
  Mkdir("shared");
  chmod((root + "/shared").c_str(), 01777);
  Mkdir("home/.cache");
  chmod((root + "/home/.cache").c_str(), 0777);
  const char* old_home = getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  setenv("HOME", (root + "/home").c_str(), 1);
  {
    RuntimeFolder shared(root + "/shared");
    EXPECT_FALSE(loop.server.Listen(&why));
    EXPECT_EQ("no folder of this user's alone to put its socket in", why);
  }
  setenv("HOME", saved_home.c_str(), 1);
}

namespace {

// A socket bound at the handover's place, as a copy of the program binds
// it; -1 when it cannot be.
int BindAtHandoverPath() {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = HandoverAddress();
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return fd;
  close(fd);
  return -1;
}

TEST_F(PosixTest, ACopyKilledLeavesNoSocketInTheWayAndSilenceIsNoHandover) {
  Mkdir("run");
  chmod((root + "/run").c_str(), 0700);
  RuntimeFolder runtime(root + "/run");
  // The socket of a copy that was killed: bound, never taken away.
  const int stale = BindAtHandoverPath();
  ASSERT_GE(stale, 0);
  close(stale);
  std::string why;
  {
    Loop loop;
    ASSERT_TRUE(loop.server.Listen(&why)) << why;
    std::string taken;
    bool handed = false;
    std::thread second(
        [&] { handed = HandFolderToRunningCopy(root + "/Fav", &why); });
    EXPECT_TRUE(loop.Take(&taken));
    second.join();
    EXPECT_TRUE(handed) << why;
  }
  // A copy that listens and reads but never answers: not handed over.
  unlink(HandoverSocketPath().c_str());  // the copy above took its own away
  const int mute = BindAtHandoverPath();
  ASSERT_GE(mute, 0);
  ASSERT_EQ(0, listen(mute, 1));
  std::thread reader([mute] {
    const int fd = accept(mute, nullptr, nullptr);
    char buffer[256];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    close(fd);
  });
  EXPECT_FALSE(HandFolderToRunningCopy(root + "/Fav", &why));
  EXPECT_EQ("it did not take it within a second", why);
  reader.join();
  close(mute);
}

}  // namespace
