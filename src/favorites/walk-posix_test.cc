// The walk on the real disk, through the POSIX platform.

#include "favorites/page_order.h"
#include "favorites/walk_testing.h"

#include <limits.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "favorites/link_list_testing.h"
#include "platform/platform-posix_testing.h"

namespace {

class PosixWalkTest : public PosixTest {};

TEST_F(PosixWalkTest, WalkOnTheRealDisk) {
  // A link loop, a dangling link, a socket, a file named like a folder, a
  // folder named like a shortcut, links to a file and to a folder outside,
  // a link into the tree by way of a link outside, links to the system's
  // pseudo file systems (a folder of /proc, a file of /sys).
  Write("Fav/a.url", "x\r\nhttp://a/");
  Write("Fav/Links", "x\r\nhttp://not-listed/");  // no dot anywhere: skipped
  Write("Fav/sub.url/inner.url", "x\r\nhttp://inner/");
  Write("outside/o.url", "x\r\nhttp://o/");
  Write("outside/file.url", "x\r\nhttp://f/");
  Link("..", "Fav/sub.url/up");
  Link("nowhere", "Fav/dangling.url");
  Link("a.url/x", "Fav/notdir");  // through a file: dangling as any other
  Link(root + "/outside", "Fav/out");
  Link(root + "/outside/file.url", "Fav/linked.url");
  Link(root + "/Fav/sub.url", "outside/back");
  Link(root + "/outside/back/inner.url", "Fav/again.url");
  Link("/proc/self", "Fav/self");
  Link("/sys/kernel/address_bits", "Fav/bits.url");
  ASSERT_EQ(0, mkfifo((root + "/Fav/pipe.url").c_str(), 0644));
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  std::string sock = root + "/Fav/sock.url";
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  memcpy(addr.sun_path, sock.c_str(), sock.size());
  ASSERT_EQ(0, bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr));

  const std::string f = root + "/Fav/";
  const bool sys = access("/sys/kernel/address_bits", R_OK) == 0;
  const std::string pseudo_file =
      ": a file of a system's pseudo file system, not read";
  const std::string out = ": a link out of the folder, not followed";
  struct {
    bool follow;
    std::vector<std::string> links, not_read;
  } cases[] = {
      // Links inside the tree are followed; those out of it are said.
      {false,
       {f + "a.url", f + "again.url", f + "sub.url/inner.url"},
       {f + "bits.url" + out, f + "linked.url" + out, f + "out" + out,
        f + "self" + out}},
      // Asked to follow, all but the pseudo file systems' are.
      {true,
       {f + "a.url", f + "again.url", f + "linked.url",
        f + "out/back/inner.url", f + "out/file.url", f + "out/o.url"},
       {f + "self: a system's pseudo file system (proc), not followed; "
            "nothing below it was read"}},
  };
  if (sys) cases[1].not_read.insert(cases[1].not_read.begin(),
                                    f + "bits.url" + pseudo_file);
  for (const auto& c : cases) {
    LinkList links;
    int64_t count = 0;
    std::vector<NotRead> not_read;
    WalkOptions options;
    options.follow_links = c.follow;
    WalkInto(platform.get(), root + "/Fav", &links, &count, &not_read,
             options);
    // Pipes, sockets and dangling links are no links, and nothing to say.
    std::vector<std::string> said;
    for (const NotRead& n : not_read) said.push_back(n.path + ": " + n.reason);
    EXPECT_EQ(c.not_read, said) << c.follow;
    EXPECT_EQ(c.links, Paths(links)) << c.follow;
    EXPECT_EQ(static_cast<int64_t>(c.links.size()), count);
  }
  close(s);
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
  WalkInto(platform.get(), root + "/Fav", &links, &count, &not_read);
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
