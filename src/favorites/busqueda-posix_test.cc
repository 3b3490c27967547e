// The walk on the real disk, through the POSIX platform.

#include "favorites/busqueda.h"

#include <limits.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "favorites/link_list_testing.h"
#include "platform/platform-posix_testing.h"

namespace {

class PosixWalkTest : public PosixTest {};

TEST_F(PosixWalkTest, WalkOnTheRealDisk) {
  // A link loop, a dangling link, a socket, a file named like a folder, a
  // folder named like a shortcut, links to a file and to a folder outside.
  Write("Fav/a.url", "x\r\nhttp://a/");
  Write("Fav/Links", "x\r\nhttp://not-listed/");  // no dot anywhere: skipped
  Write("Fav/sub.url/inner.url", "x\r\nhttp://inner/");
  Write("outside/o.url", "x\r\nhttp://o/");
  Write("outside/file.url", "x\r\nhttp://f/");
  Link("..", "Fav/sub.url/up");
  Link("nowhere", "Fav/dangling.url");
  Link(root + "/outside", "Fav/out");
  Link(root + "/outside/file.url", "Fav/linked.url");
  ASSERT_EQ(0, mkfifo((root + "/Fav/pipe.url").c_str(), 0644));
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  std::string sock = root + "/Fav/sock.url";
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  memcpy(addr.sun_path, sock.c_str(), sock.size());
  ASSERT_EQ(0, bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr));

  LinkList links;
  int64_t count = 0;
  std::vector<NotRead> not_read;
  WalkTree(platform.get(), root + "/Fav", &links, &count, &not_read);
  close(s);
  // Pipes, sockets and dangling links are no links, and nothing to say.
  EXPECT_TRUE(not_read.empty());
  const std::string f = root + "/Fav/";
  EXPECT_EQ((std::vector<std::string>{f + "a.url", f + "linked.url",
                                      f + "out/file.url", f + "out/o.url",
                                      f + "sub.url/inner.url"}),
            Paths(links));
  EXPECT_EQ(5, count);
}

TEST_F(PosixWalkTest, TreeDeeperThanPathMax) {
  // 30 levels of 200-character names, a shortcut at each: the deepest lie
  // far beyond PATH_MAX. Made relative to each folder in turn.
  const std::string seg(200, 'S');
  Mkdir("Fav");
  int dir = open((root + "/Fav").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  std::string path = root + "/Fav";
  for (int i = 1; i <= 30; ++i) {
    const std::string name = "level" + std::to_string(i) + ".url";
    const std::string body = "x\r\nhttp://level" + std::to_string(i) + "/";
    int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(static_cast<ssize_t>(body.size()),
              write(fd, body.data(), body.size()));
    close(fd);
    ASSERT_EQ(0, mkdirat(dir, seg.c_str(), 0755));
    int next = openat(dir, seg.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(dir);
    ASSERT_GE(next, 0);
    dir = next;
    if (i < 30) path += "/" + seg;
  }
  close(dir);
  ASSERT_GT(path.size(), static_cast<size_t>(PATH_MAX));

  LinkList links;
  int64_t count = 0;
  std::vector<NotRead> not_read;
  WalkTree(platform.get(), root + "/Fav", &links, &count, &not_read);
  ASSERT_EQ(30, count);
  EXPECT_TRUE(not_read.empty());
  const std::string deepest = path + "/level30.url";
  bool listed = false;
  for (size_t i = 0; i < links.size(); ++i) listed |= links.path(i) == deepest;
  EXPECT_TRUE(listed);

  std::string got;
  EXPECT_TRUE(platform->ReadFile(
      deepest,
      [&got](const char* d, size_t n) {
        got.append(d, n);
        return true;
      },
      nullptr));
  EXPECT_EQ("x\r\nhttp://level30/", got);
  uint64_t length = 0;
  EXPECT_TRUE(platform->FileLength(deepest, &length));
  EXPECT_EQ(got.size(), length);
  EXPECT_EQ(kAttributeNormal, platform->FileAttributes(deepest));
  // Opening such a path a piece at a time leaks no descriptor.
  auto open_descriptors = [] {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
      (void)e;
      ++n;
    }
    return n;
  };
  // (The folder listed last stays open on purpose: one round first.)
  auto round = [&] {
    platform->FileAttributes(deepest);
    platform->FileAttributes(path + "/" + seg + "/missing");
    std::vector<FolderEntry> entries;
    ListFolder(platform.get(), path + "/", &entries);
    FolderId id;
    platform->GetFolderId(path, &id);
  };
  round();
  const size_t before = open_descriptors();
  for (int i = 0; i < 10; ++i) round();
  EXPECT_EQ(before, open_descriptors());
  EXPECT_EQ(kAttributeDirectory, platform->FileAttributes(path + "/" + seg));
  FolderId a, b;
  EXPECT_TRUE(platform->GetFolderId(path + "/", &a));
  EXPECT_TRUE(platform->GetFolderId(path + "/" + seg, &b));
  EXPECT_FALSE(a == b);
}

}  // namespace
