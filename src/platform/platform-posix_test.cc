// The POSIX platform against the real disk, in a temporary folder.

#include "platform/platform-posix-reader.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform-posix_testing.h"
#include "platform/process-posix.h"
#include "platform/registry-posix.h"
#include "platform/settings-posix.h"

namespace {

TEST_F(PosixTest, FindEntriesListsEverythingWithDotAndDotDotAndKinds) {
  Write("f/a.url", "x");
  Write("f/readme", "x");
  Mkdir("f/sub.url");
  Link("a.url", "f/link.url");
  ASSERT_EQ(0, mkfifo((root + "/f/pipe.url").c_str(), 0644));
  for (const char* folder : {"/f/", "/f"}) {
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(platform.get(), root + folder, &entries));
    std::vector<std::string> shown;
    for (const FolderEntry& e : entries)
      shown.push_back(e.name + (e.kind == EntryKind::kFile     ? " file"
                                : e.kind == EntryKind::kFolder ? " folder"
                                                               : " ask"));
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ((std::vector<std::string>{". folder", ".. folder", "a.url file",
                                        "link.url ask", "pipe.url ask",
                                        "readme file", "sub.url folder"}),
              shown);
  }
  std::vector<FolderEntry> entries = {{"stale", EntryKind::kFile}};
  EXPECT_FALSE(ListFolder(platform.get(), root + "/missing/", &entries));
  EXPECT_TRUE(entries.empty());
}

TEST_F(PosixTest, AnOutputNamesADescriptorByAnyWay) {
  // Standard output's names, and links to them, however many: the page
  // goes into the descriptor, never over the link.
  Write("page.html", "x");
  Link("/dev/stdout", "out");
  Link(root + "/out", "out2");
  Link("/dev/fd/5", "fd5");
  Link(root + "/page.html", "file");
  const struct {
    std::string path;
    int fd;
  } cases[] = {
      {"-", 1},
      {"/dev/stdout", 1},
      {"/dev/stderr", 2},
      {"/proc/self/fd/7", 7},
      {root + "/out", 1},
      {root + "/out2", 1},
      {root + "/fd5", 5},
      {root + "/file", -1},
      {root + "/page.html", -1},
      {root + "/none.html", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.fd, OutputDescriptor(c.path)) << c.path;
}

TEST_F(PosixTest, AttributesLengthsAndIds) {
  Write("f/a.url", "12345");
  Mkdir("f/sub.url");
  Link("a.url", "f/file-link");
  Link("sub.url", "f/folder-link");
  Link("nowhere", "f/dangling");
  const std::string f = root + "/f/";
  EXPECT_EQ(kAttributeNormal, platform->FileAttributes(f + "a.url"));
  EXPECT_EQ(kAttributeNormal, platform->FileAttributes(f + "file-link"));
  EXPECT_EQ(kAttributeDirectory, platform->FileAttributes(f + "sub.url"));
  EXPECT_EQ(kAttributeDirectory, platform->FileAttributes(f + "folder-link"));
  EXPECT_EQ(kInvalidAttributes, platform->FileAttributes(f + "dangling"));
  uint64_t length = 0;
  EXPECT_TRUE(platform->FileLength(f + "file-link", &length));
  EXPECT_EQ(5u, length);
  EXPECT_FALSE(platform->FileLength(f + "dangling", &length));
  FolderId a, b;
  ASSERT_TRUE(platform->GetFolderId(f + "sub.url/", &a));
  ASSERT_TRUE(platform->GetFolderId(f + "folder-link", &b));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(platform->GetFolderId(f + "a.url", &a));
}

TEST_F(PosixTest, ReadFileNeverBlocksOnPipesNorCreatesFiles) {
  Write("f/a.url", "one\r\ntwo\r\n");
  ASSERT_EQ(0, mkfifo((root + "/f/pipe.url").c_str(), 0644));
  std::string got;
  auto sink = [&got](const char* d, size_t n) {
    got.append(d, n);
    return true;
  };
  std::string error;
  EXPECT_TRUE(platform->ReadFile(root + "/f/a.url", sink, &error));
  EXPECT_EQ("one\r\ntwo\r\n", got);
  got.clear();
  // A pipe with no writer: given up at once, unread, as no regular file.
  // Should the open wait for a writer, the test becomes that writer after a
  // while, and fails.
  const std::string pipe = root + "/f/pipe.url";
  auto read = std::async(std::launch::async,
                         [&] { return platform->ReadFile(pipe, sink, nullptr); });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the read waits for a writer";
    close(open(pipe.c_str(), O_WRONLY));
  }
  EXPECT_FALSE(read.get());
  EXPECT_EQ("", got);
  EXPECT_FALSE(platform->ReadFile(pipe, sink, &error));
  EXPECT_EQ("not a regular file", error);
  // A file that is gone has no reason to give; one that cannot be read has.
  EXPECT_FALSE(platform->ReadFile(root + "/f/missing.url", sink, &error));
  EXPECT_EQ("", error);
  EXPECT_FALSE(platform->ReadFile(root + "/f/a.url/x", sink, &error));
  EXPECT_EQ("", error);
  EXPECT_FALSE(platform->ReadFile(root + "/f", sink, &error));
  EXPECT_EQ("Is a directory", error);
  EXPECT_EQ((std::vector<std::string>{"a.url", "pipe.url"}), List("f"));
}

TEST_F(PosixTest, ReadHeadsBatchedAndPlainAgree) {
  // Every kind of entry a folder may hold, through io_uring and through
  // plain calls: the same heads, and nothing but regular files opened.
  Write("f/a.url", "x\r\nhttp://a/");
  Write("f/empty.url", "");
  Write("f/big.url", std::string(kHeadSize + 10, 'b'));
  Write("f/exact.url", std::string(kHeadSize, 'e'));
  Write("f/sub/in.url", "x");
  Link("a.url", "f/link.url");
  Link("nowhere", "f/dangling.url");
  Link("sub", "f/folder-link.url");
  ASSERT_EQ(0, mkfifo((root + "/f/pipe.url").c_str(), 0644));
  Link("pipe.url", "f/pipe-link.url");
  const std::vector<std::string> names = {
      "a.url",    "empty.url",    "big.url",        "exact.url",
      "sub",      "link.url",     "dangling.url",   "folder-link.url",
      "pipe.url", "pipe-link.url", "missing.url"};
  // The walk hands over files of kind kFile or kAsk: each with the
  // listing's kind, or every one to be asked. The reader that listed the
  // folder reads from it while it is the last one it listed, and opens it
  // again after another listing.
  enum class Listing { kNone, kThis, kThenAnother };
  auto entries = [&](Listing how, PosixFolderReader* reader) {
    std::vector<FolderEntry> listing, other, files;
    ReadError error;
    if (how != Listing::kNone)
      reader->FindEntries(root + "/f/", &listing, &error);
    if (how == Listing::kThenAnother)
      reader->FindEntries(root + "/f/sub/", &other, &error);
    for (const std::string& name : names) {
      EntryKind kind = EntryKind::kAsk;
      for (const FolderEntry& e : listing)
        if (e.name == name && e.kind == EntryKind::kFile) kind = e.kind;
      files.push_back({name, kind});
    }
    return files;
  };
  using S = FileHead::State;
  const std::vector<S> want = {S::kRead, S::kEmpty, S::kRead, S::kRead,
                               S::kGone, S::kRead,  S::kGone, S::kGone,
                               S::kEmpty, S::kEmpty, S::kGone};
  auto heads = [&](Listing how, bool plain) {
    KeptFolders kept(&platform->tree());
    PosixFolderReader reader(&platform->tree(), &kept, plain);
    std::vector<FileHead> got;
    reader.ReadHeads(root + "/f/", entries(how, &reader), &got);
    std::vector<std::string> shown;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(want[i], got[i].state) << names[i];
      shown.push_back(names[i] + ":" + std::to_string(got[i].bytes.size()) +
                      (got[i].whole ? " whole " : " part ") +
                      std::string(got[i].bytes.substr(0, 12)));
    }
    return std::make_pair(reader.batched(), shown);
  };
  const auto batched = heads(Listing::kThis, false);
  EXPECT_EQ(batched.second, heads(Listing::kNone, false).second);
  EXPECT_EQ(batched.second, heads(Listing::kThenAnother, false).second);
  EXPECT_EQ("a.url:12 whole x\r\nhttp://a/", batched.second[0]);
  EXPECT_EQ("big.url:4096 part bbbbbbbbbbbb", batched.second[2]);
  // Where a short read may not mean the end, io_uring's probe learns that a
  // file of exactly one block ended there; plain calls cannot tell without
  // another read, and say "part", as both do on a local disk.
  const int dir = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const bool probed = batched.first && !ShortReadEnds(dir);
  close(dir);
  EXPECT_EQ(probed ? "exact.url:4096 whole eeeeeeeeeeee"
                   : "exact.url:4096 part eeeeeeeeeeee",
            batched.second[3]);
  const auto plain = heads(Listing::kThis, true);
  EXPECT_EQ(plain.second, heads(Listing::kThenAnother, true).second);
  EXPECT_FALSE(plain.first);
  for (size_t i = 0; i < names.size(); ++i)
    if (i != 3) {
      EXPECT_EQ(batched.second[i], plain.second[i]);
    }
  if (!batched.first) GTEST_SKIP() << "io_uring is refused here";
}

TEST_F(PosixTest, AFileChangedSinceItsListingIsNotRead) {
  // Listed, then one file replaced by another (a new inode: the old one
  // kept by a second name, so its number cannot come back) and one by a
  // FIFO: neither read, each named as changed, through io_uring and plain
  // calls alike; the third read as listed.
  for (const bool plain : {false, true}) {
    const std::string g = "g" + std::to_string(plain);
    Write(g + "/a.url", "x\r\nhttp://a/");
    Write(g + "/b.url", "x\r\nhttp://b/");
    Write(g + "/f.url", "x\r\nhttp://f/");
    KeptFolders kept(&platform->tree());
    PosixFolderReader reader(&platform->tree(), &kept, plain);
    std::vector<FolderEntry> listing, files;
    ReadError error;
    ASSERT_TRUE(reader.FindEntries(root + "/" + g + "/", &listing, &error));
    for (const FolderEntry& e : listing)
      if (e.name[0] != '.') files.push_back(e);
    std::sort(files.begin(), files.end(),
              [](const FolderEntry& x, const FolderEntry& y) {
                return x.name < y.name;
              });
    ASSERT_EQ(3u, files.size());
    const std::string a = root + "/" + g + "/a.url";
    ASSERT_EQ(0, link(a.c_str(), (a + "-kept").c_str()));
    ASSERT_EQ(0, unlink(a.c_str()));
    Write(g + "/a.url", "x\r\nhttp://swapped/");
    const std::string f = root + "/" + g + "/f.url";
    ASSERT_EQ(0, unlink(f.c_str()));
    ASSERT_EQ(0, mkfifo(f.c_str(), 0644));
    std::vector<FileHead> heads;
    reader.ReadHeads(root + "/" + g + "/", files, &heads);
    ASSERT_EQ(3u, heads.size());
    for (size_t i : {0, 2}) {
      EXPECT_EQ(FileHead::State::kUnreadable, heads[i].state)
          << files[i].name << (plain ? " plain" : " batched");
      EXPECT_EQ(kChangedWhileRead, heads[i].error) << files[i].name;
    }
    EXPECT_EQ(FileHead::State::kRead, heads[1].state);
    EXPECT_EQ("x\r\nhttp://b/", std::string(heads[1].bytes));
  }
}

TEST_F(PosixTest, ReadsAgainAsTheWalkJudges) {
  // A shortcut read again through a link out of the tree only when links
  // are followed; a folder on its way swapped for a link out since: named.
  Write("out/o.url", "x\r\nhttp://o/");
  Write("t/in/i.url", "x\r\nhttp://i/");
  Link(root + "/out/o.url", "t/o.url");
  const ByteSink sink = [](const char*, size_t) { return true; };
  std::string error;
  platform->ReadingTree(root + "/t", true);
  EXPECT_TRUE(platform->ReadFile(root + "/t/o.url", sink, &error)) << error;
  platform->ReadingTree(root + "/t", false);
  EXPECT_FALSE(platform->ReadFile(root + "/t/o.url", sink, &error));
  EXPECT_EQ(kLinkOutside, error);
  EXPECT_TRUE(platform->ReadFile(root + "/t/in/i.url", sink, &error)) << error;
  ASSERT_EQ(0, rename((root + "/t/in").c_str(), (root + "/t/was").c_str()));
  Link(root + "/out", "t/in");
  Write("out/i.url", "x\r\nhttp://outside/");
  platform->ReadingTree(root + "/t", false);
  EXPECT_FALSE(platform->ReadFile(root + "/t/in/i.url", sink, &error));
  EXPECT_EQ(kLinkOutside, error);
}

TEST(BatchAnswersTest, OnlySureAnswersAreTaken) {
  // One file's four answers (open, read, probe, close) as io_uring may give
  // them, and what they tell: a short read the probe does not end, an
  // answer that never came, an interrupted or refused request: the file is
  // read again with plain calls; a failed open is the open's error, not
  // the read's that followed it in the chain.
  using V = BatchAnswers::Verdict;
  const int32_t U = BatchAnswers::kUnanswered;
  const int32_t full = static_cast<int32_t>(kHeadSize);
  struct Case {
    const char* name;
    int32_t open, read, probe, close;
    V verdict;
    size_t bytes;
    bool whole;
    int error;
    bool probed = true;  // false: a local disk, no probe asked
  } cases[] = {
      {"small file", 0, 7, 0, 0, V::kRead, 7, true, 0},
      {"empty file", 0, 0, 0, 0, V::kRead, 0, true, 0},
      {"exactly one block", 0, full, 0, 0, V::kRead, kHeadSize, true, 0},
      {"longer than a block", 0, full, 1, 0, V::kRead, kHeadSize, false, 0},
      {"full block, probe lost", 0, full, U, 0, V::kRead, kHeadSize, false, 0},
      {"short read", 0, 7, 1, 0, V::kAgain, 0, false, 0},
      {"short read, probe lost", 0, 7, U, 0, V::kAgain, 0, false, 0},
      {"short read, probe failed", 0, 7, -EIO, 0, V::kAgain, 0, false, 0},
      {"nothing answered", U, U, U, U, V::kAgain, 0, false, 0},
      {"read never answered", 0, U, U, 0, V::kAgain, 0, false, 0},
      {"open interrupted", -EINTR, -EBADF, -EBADF, 0, V::kAgain, 0, false, 0},
      {"read interrupted", 0, -EINTR, 0, 0, V::kAgain, 0, false, 0},
      {"read refused for now", 0, -EAGAIN, 0, 0, V::kAgain, 0, false, 0},
      {"chain cancelled", 0, -ECANCELED, -ECANCELED, 0, V::kAgain, 0, false,
       0},
      {"no descriptor", -ENFILE, -EBADF, -EBADF, 0, V::kAgain, 0, false, 0},
      {"open failed", -EACCES, -EBADF, -EBADF, -EBADF, V::kFailed, 0, false,
       EACCES},
      {"read failed", 0, -EIO, -EIO, 0, V::kFailed, 0, false, EIO},
      // Without a probe, where a short read ends the file.
      {"local: short read", 0, 7, U, 0, V::kRead, 7, true, 0, false},
      {"local: full block", 0, full, U, 0, V::kRead, kHeadSize, false, 0,
       false},
      {"local: read interrupted", 0, -EINTR, U, 0, V::kAgain, 0, false, 0,
       false},
      {"local: open failed", -EACCES, -EBADF, U, -EBADF, V::kFailed, 0, false,
       EACCES, false},
  };
  for (const Case& c : cases) {
    BatchAnswers answers;
    answers.Reset(2, c.probed);
    // The other file's answers, and one outside the batch, change nothing.
    answers.Complete(BatchAnswers::kSteps + BatchAnswers::kRead, 99);
    answers.Complete(2 * BatchAnswers::kSteps, 0);
    const int32_t got[] = {c.open, c.read, c.probe, c.close};
    // Completions come in any order: the last step first.
    for (int step = BatchAnswers::kSteps - 1; step >= 0; --step)
      if (got[step] != U) answers.Complete(step, got[step]);
    size_t bytes = 99;
    bool whole = !c.whole;
    int error = -1;
    EXPECT_EQ(c.verdict, answers.Judge(0, &bytes, &whole, &error)) << c.name;
    if (c.verdict == V::kRead) {
      EXPECT_EQ(c.bytes, bytes) << c.name;
      EXPECT_EQ(c.whole, whole) << c.name;
    }
    if (c.verdict == V::kFailed) {
      EXPECT_EQ(c.error, error) << c.name;
    }
  }
}

TEST_F(PosixTest, WriteFileAtomicStreamsAndGivesUpWhole) {
  const std::string page = root + "/p.html";
  ASSERT_TRUE(platform->WriteFileAtomic(page, "old"));
  int pieces = 0;
  auto source = [&pieces](const TextSink& put) {
    for (; pieces < 3; ++pieces)
      if (!put("piece ", 6)) return false;
    return true;
  };
  std::string error = "x";
  ASSERT_TRUE(platform->WriteFileAtomic(page, source, &error));
  EXPECT_EQ("", error);
  EXPECT_EQ("piece piece piece ", Read("p.html"));
  // A source that gives up leaves the page as it was, and no stray file.
  EXPECT_FALSE(platform->WriteFileAtomic(
      page, [](const TextSink& put) { return put("half", 4) && false; },
      &error));
  EXPECT_EQ("", error);
  EXPECT_EQ("piece piece piece ", Read("p.html"));
  EXPECT_EQ((std::vector<std::string>{"p.html"}), List(""));
}

TEST_F(PosixTest, WriteFileAtomicReplacesWholeOrNotAtAll) {
  Mkdir("p");
  const std::string page = root + "/p/mylinks.html";
  ASSERT_TRUE(platform->WriteFileAtomic(page, "first, and longer"));
  ASSERT_TRUE(platform->WriteFileAtomic(page, "second"));
  EXPECT_EQ("second", Read("p/mylinks.html"));
  EXPECT_EQ(std::vector<std::string>{"mylinks.html"}, List("p"));

  // A page that is a link: the link is replaced, its target left alone.
  Write("target.html", "target");
  unlink(page.c_str());
  Link(root + "/target.html", "p/mylinks.html");
  ASSERT_TRUE(platform->WriteFileAtomic(page, "third"));
  EXPECT_EQ("target", Read("target.html"));
  EXPECT_EQ("third", Read("p/mylinks.html"));

  // A page that is a folder cannot be replaced; nothing is left behind.
  // Each failure says why.
  std::string error;
  Mkdir("q/mylinks.html");
  EXPECT_FALSE(
      platform->WriteFileAtomic(root + "/q/mylinks.html", "x", &error));
  EXPECT_EQ("Is a directory", error);
  EXPECT_EQ(std::vector<std::string>{"mylinks.html"}, List("q"));

  // A folder that does not exist.
  EXPECT_FALSE(
      platform->WriteFileAtomic(root + "/none/mylinks.html", "x", &error));
  EXPECT_EQ("No such file or directory", error);

  // A new page is readable by others as any new file is: the umask
  // decides. A page that is there keeps its own mode.
  for (mode_t mask : {022, 077}) {
    unlink(page.c_str());
    const mode_t old = umask(mask);
    ASSERT_TRUE(platform->WriteFileAtomic(page, "x"));
    umask(old);
    struct stat st;
    ASSERT_EQ(0, stat(page.c_str(), &st));
    EXPECT_EQ(0666 & ~mask, st.st_mode & 07777) << std::oct << mask;
  }
  ASSERT_EQ(0, chmod(page.c_str(), 0640));
  ASSERT_TRUE(platform->WriteFileAtomic(page, "y"));
  struct stat st;
  ASSERT_EQ(0, stat(page.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
}

TEST_F(PosixTest, WriteFileAtomicWritesIntoPipesAndKeepsLongNamesShort) {
  // A pipe is written into, never replaced by a file.
  const std::string pipe = root + "/pipe";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  auto reader = std::async(std::launch::async, [&] {
    std::ifstream in(pipe);
    std::stringstream got;
    got << in.rdbuf();
    return got.str();
  });
  EXPECT_TRUE(platform->WriteFileAtomic(pipe, "through the pipe"));
  ASSERT_EQ(std::future_status::ready,
            reader.wait_for(std::chrono::seconds(10)));
  EXPECT_EQ("through the pipe", reader.get());
  struct stat st;
  ASSERT_EQ(0, lstat(pipe.c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // A page whose name is as long as names go still gets its temporary
  // file beside it.
  const std::string name(255, 'n');
  EXPECT_TRUE(platform->WriteFileAtomic(root + "/" + name, "long"));
  EXPECT_EQ("long", Read(name));
  EXPECT_EQ((std::vector<std::string>{name, "pipe"}), List(""));
}

TEST_F(PosixTest, AnInterruptedWriteRemovesItsTemporaryFile) {
  // A signal that ends the program while the page is being made (not only
  // while it is renamed) ends it at once; the temporary file goes with it
  // and the old page stays.
  Write("p.html", "old");
  for (int signal_number : {SIGINT, SIGTERM}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PosixFileSystem files;
      files.WriteFileAtomic(
          root + "/p.html",
          [signal_number](const TextSink& put) {
            put("half", 4);
            raise(signal_number);
            return put(" and the rest", 13);
          },
          nullptr);
      _exit(0);  // the signal did not end the program
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << signal_number;
    EXPECT_EQ("old", Read("p.html"));
    EXPECT_EQ((std::vector<std::string>{"p.html"}), List(""));
  }
}

TEST_F(PosixTest, FailedWriteLeavesNoSignalHeld) {
  sigset_t before, after;
  sigprocmask(SIG_SETMASK, nullptr, &before);
  EXPECT_FALSE(platform->WriteFileAtomic(root + "/none/p.html", "x"));
  EXPECT_FALSE(platform->WriteFileAtomic(
      root + "/p.html", [](const TextSink&) { return false; }, nullptr));
  ASSERT_TRUE(platform->WriteFileAtomic(root + "/p.html", "x"));
  sigprocmask(SIG_SETMASK, nullptr, &after);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    EXPECT_EQ(sigismember(&before, s), sigismember(&after, s)) << s;
  struct sigaction now;
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(SIG_DFL, now.sa_handler);
}

TEST_F(PosixTest, WriteFileAtomicInAReadOnlyFolderKeepsTheOldPage) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Write("r/mylinks.html", "old");
  chmod((root + "/r").c_str(), 0555);
  EXPECT_FALSE(platform->WriteFileAtomic(root + "/r/mylinks.html", "new"));
  EXPECT_EQ("old", Read("r/mylinks.html"));
}

TEST_F(PosixTest, SpecialFolderIsFavoritesBelowHome) {
  const char* old = getenv("HOME");
  std::string saved = old ? old : "";
  setenv("HOME", root.c_str(), 1);
  EXPECT_EQ("", platform->SpecialFolder(kFavoritesCsidl));  // not there yet
  Write("Favorites", "a file, not a folder");
  EXPECT_EQ("", platform->SpecialFolder(kFavoritesCsidl));
  unlink((root + "/Favorites").c_str());
  Mkdir("Favorites");
  EXPECT_EQ(root + "/Favorites", platform->SpecialFolder(kFavoritesCsidl));
  setenv("HOME", (root + "/").c_str(), 1);
  EXPECT_EQ(root + "/Favorites", platform->SpecialFolder(kFavoritesCsidl));
  EXPECT_EQ("", platform->SpecialFolder(5));
  setenv("HOME", saved.c_str(), 1);
}

TEST_F(PosixTest, SettingsAreKeptInAPrivateKeyFile) {
  const char* old_config = getenv("XDG_CONFIG_HOME");
  const std::string saved = old_config ? old_config : "";
  PosixSettings settings;
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  EXPECT_EQ(root + "/config/dezivoz/dezivoz.conf", PosixSettings::Path());
  EXPECT_EQ("", settings.Setting("last-folder"));
  // A name may hold any byte; a line end or a backslash never splits or
  // bends the file.
  const std::string odd = "/mnt/a\\b\nlast-folder=/evil\r\tx";
  EXPECT_TRUE(settings.KeepSetting("last-folder", odd));
  EXPECT_TRUE(settings.KeepSetting("other", "1"));
  EXPECT_EQ(odd, settings.Setting("last-folder"));
  EXPECT_EQ("1", settings.Setting("other"));
  EXPECT_EQ("[Dezivoz]\nlast-folder=/mnt/a\\\\b\\nlast-folder=/evil\\r\\tx\n"
            "other=1\n",
            Read("config/dezivoz/dezivoz.conf"));
  struct stat st;
  ASSERT_EQ(0, stat((root + "/config/dezivoz").c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  // The file itself is the user's alone, whatever its folder and the umask.
  ASSERT_EQ(0, chmod((root + "/config/dezivoz").c_str(), 0755));
  const mode_t mask = umask(0);
  EXPECT_TRUE(settings.KeepSetting("other", "2"));
  umask(mask);
  ASSERT_EQ(0, stat((root + "/config/dezivoz/dezivoz.conf").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  // Anything but a regular file there is neither read nor written through:
  // a pipe (no hang), a link to a device, a link to a file.
  const std::string conf = root + "/config/dezivoz/dezivoz.conf";
  Write("elsewhere.conf", "[Dezivoz]\nlast-folder=/from-a-link\n");
  for (const std::string& target :
       {std::string("fifo"), std::string("/dev/null"),
        root + "/elsewhere.conf"}) {
    ASSERT_EQ(0, unlink(conf.c_str()));
    if (target == "fifo")
      ASSERT_EQ(0, mkfifo(conf.c_str(), 0600));
    else
      ASSERT_EQ(0, symlink(target.c_str(), conf.c_str()));
    EXPECT_EQ("", settings.Setting("last-folder")) << target;
    EXPECT_FALSE(settings.KeepSetting("last-folder", "/y")) << target;
    ASSERT_EQ(0, lstat(conf.c_str(), &st));
    EXPECT_FALSE(S_ISREG(st.st_mode)) << target;
  }
  EXPECT_EQ("[Dezivoz]\nlast-folder=/from-a-link\n", Read("elsewhere.conf"));
  // Another user's file there (where this user may make one).
  ASSERT_EQ(0, unlink(conf.c_str()));
  Write("config/dezivoz/dezivoz.conf", "[Dezivoz]\nlast-folder=/theirs\n");
  if (chown(conf.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) == 0) {
    EXPECT_EQ("", settings.Setting("last-folder"));
    EXPECT_FALSE(settings.KeepSetting("last-folder", "/y"));
    EXPECT_EQ("[Dezivoz]\nlast-folder=/theirs\n",
              Read("config/dezivoz/dezivoz.conf"));
  }
  // A lone backslash ending a value is itself, not an escape of what
  // follows the value.
  EXPECT_EQ("/a\\", ParseSettings("[Dezivoz]\nlast-folder=/a\\\n")
                         .at("last-folder"));
  EXPECT_EQ("/a\\", ParseSettings("[Dezivoz]\nlast-folder=/a\\")
                         .at("last-folder"));
  // A relative XDG_CONFIG_HOME is no place (it would be below whatever
  // folder the program was started in): the home's .config instead.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  const std::string relative = PosixSettings::Path();
  EXPECT_EQ(0u, relative.rfind("/", 0)) << relative;
  EXPECT_NE(std::string::npos, relative.find("/.config/dezivoz/dezivoz.conf"))
      << relative;
  // Where it cannot be written, it says so and keeps nothing.
  Write("blocked", "a file where the folder would be");
  setenv("XDG_CONFIG_HOME", (root + "/blocked").c_str(), 1);
  EXPECT_FALSE(settings.KeepSetting("last-folder", "/x"));
  EXPECT_EQ("", settings.Setting("last-folder"));
  if (old_config)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(PosixTest, ProgramFolderIsTheExecutablesFolder) {
  // Where the build put this test program, as the build tells it.
  EXPECT_EQ(std::filesystem::canonical(DEZIVOZ_TEST_PROGRAM_FOLDER).string(),
            platform->ProgramFolder());
}

TEST_F(PosixTest, InsideTheTreeByWhereFoldersReallyAre) {
  Mkdir("Fav/Sub/Deeper");
  Mkdir("Favorites-old");
  Mkdir("out");
  Link(root + "/Fav/Sub", "into-tree");       // outside name, inside folder
  Link(root + "/out", "Fav/Sub/to-out");      // the tree links out
  struct Case {
    std::string folder;
    bool inside;
  } cases[] = {
      {"Fav", true},          {"Fav/Sub/Deeper", true},
      {"Fav/./Sub/", true},   {"into-tree", true},
      {"out/../Fav", true},   {"Fav/Sub/to-out", false},
      {"Favorites-old", false}, {"out", false},
      {"", false},            {"missing", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.inside, platform->InsideFolder(root + "/" + c.folder,
                                               root + "/Fav"))
        << c.folder;
  EXPECT_TRUE(platform->InsideFolder(root + "/Fav/Sub/Deeper",
                                     root + "/into-tree"));
  EXPECT_FALSE(platform->InsideFolder(root + "/Fav", root + "/missing"));
  EXPECT_TRUE(platform->InsideFolder(root, "/"));
}

// How many descriptors the process has open.
int OpenDescriptors() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST_F(PosixTest, AReadWaitsForADescriptorToBeFreed) {
  // Every descriptor taken, and freed a little later: the read waits for
  // one, and reads the file. (Its thread is made before: a sanitizer's
  // runtime may want a descriptor to start one.)
  Write("a.url", "x\r\nhttp://a/");
  std::promise<void> go;
  std::shared_future<void> gone = go.get_future().share();
  std::string text;
  auto read = std::async(std::launch::async, [&] {
    gone.wait();
    return platform->ReadFile(root + "/a.url", [&text](const char* d, size_t n) {
      text.append(d, n);
      return true;
    }, nullptr);
  });
  struct rlimit old_limit;
  ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &old_limit));
  struct rlimit limit = old_limit;
  limit.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 16);
  std::vector<int> taken;
  if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
      taken.push_back(fd);
  const int hoarded = errno;
  go.set_value();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  for (int fd : taken) close(fd);
  const bool ok = read.get();
  setrlimit(RLIMIT_NOFILE, &old_limit);
  EXPECT_EQ(EMFILE, hoarded);
  EXPECT_TRUE(ok);
  EXPECT_EQ("x\r\nhttp://a/", text);
}

TEST_F(PosixTest, FolderTimesFollowLinks) {
  Mkdir("F");
  Link(root + "/F", "G");
  struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, (root + "/F").c_str(), times, 0));
  FileTimes got;
  ASSERT_TRUE(platform->FolderTimes(root + "/G", &got));
  EXPECT_EQ(1234567890, got.modified);
  // Made now, changed long ago (as a copy keeps it): the earlier is the
  // owner's.
  EXPECT_EQ(1234567890, got.Earliest());
  EXPECT_FALSE(platform->FolderTimes(root + "/none", &got));
  Write("file", "x");
  EXPECT_FALSE(platform->FolderTimes(root + "/file", &got));
  // Nothing is left open.
  const int open_before = OpenDescriptors();
  EXPECT_TRUE(platform->FolderTimes(root + "/G", &got));
  EXPECT_EQ(open_before, OpenDescriptors());
}

TEST_F(PosixTest, TheDevicesOwnFileSystemIsKnownByItsMount) {
  // devtmpfs shows the type of tmpfs: it is known as a pseudo file system
  // by its mount; a plain tmpfs is not.
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line, devices, plain;
  while (std::getline(mounts, line)) {
    const size_t dash = line.find(" - ");
    std::istringstream fields(line);
    std::string id, parent, numbers, root_of, point;
    fields >> id >> parent >> numbers >> root_of >> point;
    if (dash == std::string::npos) continue;
    if (line.compare(dash + 3, 9, "devtmpfs ") == 0) devices = point;
    if (line.compare(dash + 3, 6, "tmpfs ") == 0) plain = point;
  }
  if (devices.empty()) GTEST_SKIP() << "no devtmpfs mounted here";
  const int dev = open(devices.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dev, 0);
  const FileSystemFacts facts = FileSystemOf(dev);
  close(dev);
  ASSERT_NE(nullptr, facts.pseudo);
  EXPECT_STREQ("devtmpfs", facts.pseudo);
  if (!plain.empty()) {
    const int tmp = open(plain.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(tmp, 0);
    EXPECT_EQ(nullptr, FileSystemOf(tmp).pseudo) << plain;
    close(tmp);
  }
}

TEST_F(PosixTest, ACreationTimeIsTheBirthNotTheLastChange) {
  // Made, then changed a second later: its creation is its birth, kept
  // apart from the change (a time taken from the status change would be
  // the later one).
  const std::string a = root + "/a.url";
  Write("a.url", "[InternetShortcut]\r\n");
  struct statx born = {};
  ASSERT_EQ(0, statx(AT_FDCWD, a.c_str(), 0, STATX_BTIME, &born));
  if (!(born.stx_mask & STATX_BTIME))
    GTEST_SKIP() << "no creation times on this file system";
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  Write("a.url", "[InternetShortcut]\r\nURL=http://a/\r\n");
  FileMarks marks;
  ASSERT_TRUE(platform->ReadFileMarks(
      a, [](const char*, size_t) { return true; }, 0, &marks, nullptr));
  EXPECT_EQ(born.stx_btime.tv_sec, marks.times.created);
  EXPECT_LT(marks.times.created, marks.times.modified);
  EXPECT_EQ(born.stx_btime.tv_sec, marks.times.Earliest());
}

TEST_F(PosixTest, AShortcutsMarksComeFromItsAttributes) {
  Write("a.url", "[InternetShortcut]\r\nURL=http://a/\r\n");
  const std::string a = root + "/a.url";
  if (setxattr(a.c_str(), "user.favicon", "\0\0\1\0", 4, 0) != 0)
    GTEST_SKIP() << "no user attributes here: " << strerror(errno);
  struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, a.c_str(), times, 0));
  std::string text;
  const ByteSink sink = [&text](const char* d, size_t n) {
    text.append(d, n);
    return true;
  };
  FileMarks marks;
  ASSERT_TRUE(platform->ReadFileMarks(a, sink, 1024, &marks, nullptr));
  EXPECT_EQ("[InternetShortcut]\r\nURL=http://a/\r\n", text);
  EXPECT_EQ(1234567890, marks.times.modified);
  EXPECT_EQ(1234567890, marks.times.Earliest());
  EXPECT_EQ(FileMarks::Icon::kRead, marks.icon_state);
  EXPECT_EQ(std::string("\0\0\1\0", 4), marks.icon);
  // Not asked for: not read.
  ASSERT_TRUE(platform->ReadFileMarks(a, sink, 0, &marks, nullptr));
  EXPECT_EQ(FileMarks::Icon::kNone, marks.icon_state);
  EXPECT_EQ(1234567890, marks.times.modified);

  // The name Samba keeps a stream by; the stream's own name first, the
  // other kept after it.
  struct Case {
    const char* favicon;      // user.favicon; null: none
    const char* dos_stream;   // user.DosStream.favicon:$DATA; null: none
    size_t length;            // of each value given
    FileMarks::Icon state;
    const char* icon;
    std::vector<std::string> more;
  } cases[] = {
      {nullptr, "GIF89a", 6, FileMarks::Icon::kRead, "GIF89a", {}},
      {"\x89PNG", "GIF89a", 4, FileMarks::Icon::kRead, "\x89PNG", {"GIF8"}},
      {"<svg", nullptr, 4, FileMarks::Icon::kRead, "<svg", {}},
      {"", "GIF89a", 0, FileMarks::Icon::kNone, "", {}},
      {nullptr, nullptr, 0, FileMarks::Icon::kNone, "", {}},
  };
  for (const Case& c : cases) {
    Write("b.url", "x");
    const std::string b = root + "/b.url";
    if (c.favicon) {
      ASSERT_EQ(0, setxattr(b.c_str(), "user.favicon", c.favicon, c.length, 0));
    }
    if (c.dos_stream) {
      ASSERT_EQ(0, setxattr(b.c_str(), "user.DosStream.favicon:$DATA",
                            c.dos_stream, c.length, 0));
    }
    ASSERT_TRUE(platform->ReadFileMarks(b, sink, 1024, &marks, nullptr));
    EXPECT_EQ(c.state, marks.icon_state) << c.icon;
    EXPECT_EQ(c.icon, marks.icon);
    EXPECT_EQ(c.more, marks.more_icons) << c.icon;
    ASSERT_EQ(0, unlink(b.c_str()));
  }

  // Over the bound: said, with the bound, and nothing kept.
  const std::string big(3000, 'i');
  ASSERT_EQ(0, setxattr(a.c_str(), "user.favicon", big.data(), big.size(), 0));
  ASSERT_TRUE(platform->ReadFileMarks(a, sink, 2048, &marks, nullptr));
  EXPECT_EQ(FileMarks::Icon::kTooLarge, marks.icon_state);
  EXPECT_EQ("larger than 2 KiB", marks.error);
  EXPECT_EQ("", marks.icon);
  const int open_before = OpenDescriptors();
  ASSERT_TRUE(platform->ReadFileMarks(a, sink, 4096, &marks, nullptr));
  EXPECT_EQ(big, marks.icon);
  EXPECT_EQ(open_before, OpenDescriptors());  // nothing left open

  // A file that is gone, or no regular file: nothing read, nothing marked.
  std::string error;
  EXPECT_FALSE(platform->ReadFileMarks(root + "/none.url", sink, 1024, &marks,
                                       &error));
  EXPECT_EQ("", error);
  Mkdir("d.url");
  EXPECT_FALSE(platform->ReadFileMarks(root + "/d.url", sink, 1024, &marks,
                                       &error));
  EXPECT_EQ(FileMarks::Icon::kNone, marks.icon_state);
}

TEST_F(PosixTest, InsideTheTreeIsByDeviceAndInode) {
  // Two fresh file systems number their folders alike: a folder on one is
  // not inside the other's tree for sharing an inode number. Made in a
  // mount namespace of a child's own, where the system allows one.
  Mkdir("a");
  Mkdir("b");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("none", (root + "/a").c_str(), "tmpfs", 0, nullptr) != 0 ||
        mount("none", (root + "/b").c_str(), "tmpfs", 0, nullptr) != 0)
      _exit(77);
    mkdir((root + "/a/x").c_str(), 0755);
    mkdir((root + "/b/x").c_str(), 0755);
    struct stat ax, bx;
    if (stat((root + "/a/x").c_str(), &ax) != 0 ||
        stat((root + "/b/x").c_str(), &bx) != 0 || ax.st_ino != bx.st_ino)
      _exit(78);  // not numbered alike after all: nothing to show
    PosixFileSystem files;
    const bool inside = files.InsideFolder(root + "/a/x", root + "/a");
    const bool across = files.InsideFolder(root + "/b/x", root + "/a/x");
    _exit(inside && !across ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 78)
    GTEST_SKIP() << "no mount namespace, or no two alike file systems, here";
  EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST_F(PosixTest, PageFolderOfAWritableCopyIsItsOwn) {
  // The copy in a folder its user cannot write is run by the install test,
  // as another user.
  EXPECT_EQ(platform->ProgramFolder(), platform->PageFolder());
}

}  // namespace

namespace {

TEST_F(PosixTest, AHiveIsOnlyEverARegularFile) {
  // A pipe never answers: it is refused at once, as a device and a folder
  // are, and nothing waits on it.
  std::string error;
  if (OpenHiveFile(root + "/none", &error) == nullptr &&
      error == "this build of the program reads no registry hive")
    GTEST_SKIP() << error;
  ASSERT_EQ(0, mkfifo((root + "/fifo").c_str(), 0600));
  Mkdir("folder");
  const struct {
    std::string path, error;
  } cases[] = {{root + "/fifo", "not a regular file"},
               {"/dev/null", "not a regular file"},
               {root + "/folder", "Is a directory"},
               {root + "/none", "No such file or directory"}};
  for (const auto& c : cases) {
    error.clear();
    EXPECT_EQ(nullptr, OpenHiveFile(c.path, &error)) << c.path;
    EXPECT_EQ(c.error, error) << c.path;
  }
}

}  // namespace
