/*
 * Checks how a run ends, in its outcome, its message and the files left behind, against an
 * in-memory file system instead of a disk. A fixture lays out a small tree and an output folder
 * beside it, and builds runs that target a path of the test's choice. The usual order is a refusal
 * check, the walk, then the write, which depends on the report the walk filled. Some tests change
 * the fake files between walk and write, to act out a disk that changes during a run.
 */
#include "window/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/crear_html.h"
#include "platform/fake_platform.h"

namespace {

// The global class is spelled ::Run because testing::Test has a member function of that name,
// which would hide it here and in the test bodies.
class RunTest : public testing::Test {
protected:
  RunTest() : fake('/') {
    fake.AddFolder("/home/ana/Favorites");
    fake.AddFolder("/home/ana/Favorites/Sub");
    fake.AddFolder("/out");
  }
  // A run of the tree into `target`, as a front end resolves them.
  ::Run Make(const std::string &target,
             PageTarget::Into into = PageTarget::Into::kFile) {
    RunInputs inputs;
    inputs.tree = "/home/ana/Favorites";
    inputs.target.path = target;
    inputs.target.into = into;
    // A named target makes the refusal of an input end with "; name another file with -o"; the
    // refusal of a page inside the tree passes the opposite flag, so it ends without that hint.
    inputs.target.asked = true;
    // The one fake serves as both file system and registries. The run keeps bare pointers to it,
    // so it must not outlive the fixture.
    return ::Run(&fake, &fake, PageEncoding(), inputs);
  }
  // Walks and writes with `run`, as Form1 does; gives how it ended.
  RunEnd WalkAndWrite(::Run *run, std::function<bool(int64_t)> progress = {}) {
    run->Walk(std::move(progress));
    std::string html, line;
    return run->Write(
        [this](const text::Message &m) { said.push_back(m.str()); }, &html,
        &line);
  }
  FakeFileSystem fake;
  std::vector<std::string> said;
};

TEST_F(RunTest, AFolderWithLinksIsWrittenWithWhatItCouldNotRead) {
  // A file read again for the page (its address past the first block) and
  // gone by then is left out, and said once the page is written.
  fake.head_size = 16;
  // These 12 bytes fit in the 16 of the head, so the address needs no second read; in gone.url the
  // 18 characters of the section line alone exceed it.
  fake.AddFile("/home/ana/Favorites/a.url", "x\r\nhttp://a/");
  fake.AddFile("/home/ana/Favorites/Sub/b.url", "x\r\nhttp://b/");
  fake.AddFile("/home/ana/Favorites/gone.url",
               "[InternetShortcut]\r\nURL=http://gone/");
  ::Run run = Make("/out/p.html");
  EXPECT_FALSE(run.Refusal());
  run.Walk({});
  EXPECT_EQ(3, run.count());
  fake.files.erase("/home/ana/Favorites/gone.url");
  std::string html, line;
  // An empty callback is enough here: only the bookmark format looks for a registry, and only that
  // search calls it.
  const RunEnd end = run.Write({}, &html, &line);
  EXPECT_EQ(Outcome::Kind::kWritten, end.outcome.kind);
  EXPECT_EQ("/out/p.html", end.outcome.shown);
  EXPECT_TRUE(end.problem.empty());
  EXPECT_EQ(PageStart() +
                "<b><li type=1><A HREF=\"http://a/\">a.url</A><BR>"
                "<b><li type=1><A HREF=\"http://b/\">Sub/b.url</A><BR>" +
                PageEnd(),
            fake.files["/out/p.html"]);
  ASSERT_EQ(1u, run.report().not_read.size());
  EXPECT_EQ("/home/ana/Favorites/gone.url", run.report().not_read[0].path);
  // A page that cannot be written says nothing of what it left out.
  fake.AddFile("/home/ana/Favorites/gone.url",
               "[InternetShortcut]\r\nURL=http://gone/");
  ::Run failing = Make("/out/q.html");
  failing.Walk({});
  fake.files.erase("/home/ana/Favorites/gone.url");
  fake.fail_writes = true;
  EXPECT_EQ(Outcome::Kind::kFailed,
            failing.Write({}, &html, &line).outcome.kind);
  // Write gathers the page's misses in a local list and adds them to the report only after the
  // file is written, so a failed write drops them.
  EXPECT_TRUE(failing.report().not_read.empty());
}

TEST_F(RunTest, StandardOutputIsNamedSo) {
  fake.AddFile("/home/ana/Favorites/a.url",
               "[InternetShortcut]\r\nURL=http://a/\r\n");
  ::Run run = Make("/dev/stdout", PageTarget::Into::kStandardOutput);
  const RunEnd end = WalkAndWrite(&run);
  EXPECT_EQ(Outcome::Kind::kWritten, end.outcome.kind);
  EXPECT_EQ(run.inputs().target.Shown(), end.outcome.shown);
  EXPECT_NE("/dev/stdout", end.outcome.shown);
}

TEST_F(RunTest, AnEmptyTreeWritesNothing) {
  ::Run run = Make("/out/p.html");
  const RunEnd end = WalkAndWrite(&run);
  EXPECT_EQ(Outcome::Kind::kNothingFound, end.outcome.kind);
  EXPECT_EQ("/home/ana/Favorites", end.outcome.shown);
  EXPECT_EQ("no links found below '/home/ana/Favorites': no page was written",
            end.problem.str());
  // Looked up with count, since indexing would create the missing entry.
  EXPECT_EQ(0u, fake.files.count("/out/p.html"));
}

TEST_F(RunTest, AStoppedWalkCountsNothing) {
  fake.AddFile("/home/ana/Favorites/a.url",
               "[InternetShortcut]\r\nURL=http://a/\r\n");
  ::Run run = Make("/out/p.html");
  run.Walk([](int64_t) { return false; });
  EXPECT_TRUE(run.report().stopped);
  // The count is 0 for a stopped walk whatever links it had gathered, as they are only part of the
  // tree's.
  EXPECT_EQ(0, run.count());
}

TEST_F(RunTest, RefusedOutputsReadAndWriteNothing) {
  fake.AddFile("/home/ana/Favorites/a.url",
               "[InternetShortcut]\r\nURL=http://a/\r\n");
  // No registry is named, so the hive's path is derived: the tree's path up to its last separator,
  // "/home/ana/", plus NTUSER.DAT.
  fake.AddFile("/home/ana/NTUSER.DAT", "hive");
  fake.AddFile("/etc/dezivoz.conf", "settings");
  const struct {
    const char *target;
    Outcome::Kind kind;
    const char *problem;
  } cases[] = {
      {"/home/ana/Favorites/Sub/p.html", Outcome::Kind::kFailed,
       "will not write '/home/ana/Favorites/Sub/p.html' inside "
       "'/home/ana/Favorites': the folder being read is never written to"},
      {"/home/ana/NTUSER.DAT", Outcome::Kind::kOutputIsInput,
       "will not write '/home/ana/NTUSER.DAT': it is the registry hive "
       "'/home/ana/NTUSER.DAT': an output is never one of the run's inputs; "
       "name another file with -o"},
      {"/etc/dezivoz.conf", Outcome::Kind::kOutputIsInput,
       "will not write '/etc/dezivoz.conf': it is the program's settings "
       "'/etc/dezivoz.conf': an output is never one of the run's inputs; "
       "name another file with -o"},
  };
  for (const auto &c : cases) {
    RunInputs inputs = Make(c.target).inputs();
    inputs.own_files = {{"the program's settings", "/etc/dezivoz.conf"}};
    const auto before = fake.files;
    const std::optional<RunEnd> refused =
        ::Run(&fake, &fake, PageEncoding(), inputs).Refusal();
    // Must be an assertion that ends the test, as the optional is dereferenced next.
    ASSERT_TRUE(refused) << c.target;
    EXPECT_EQ(c.kind, refused->outcome.kind) << c.target;
    EXPECT_EQ(c.problem, refused->problem.str());
    EXPECT_EQ(before, fake.files);
  }
}

TEST_F(RunTest, APageInAFolderTheWalkWentThroughIsNotWritten) {
  // Reached by a link followed: only the walk can tell.
  fake.AddFile("/home/ana/Favorites/a.url",
               "[InternetShortcut]\r\nURL=http://a/\r\n");
  // The page's path lies outside the tree, so Refusal lets it pass; the walk then enters /out
  // through this link and marks the output folder as walked. At least one link must be found too,
  // or Write would end with kNothingFound instead.
  fake.AddFolderLink("/home/ana/Favorites/out", "/out");
  ::Run run = Make("/out/p.html");
  RunInputs inputs = run.inputs();
  inputs.follow_links = true;
  run = ::Run(&fake, &fake, PageEncoding(), inputs);
  ASSERT_FALSE(run.Refusal());
  const RunEnd end = WalkAndWrite(&run);
  EXPECT_EQ(Outcome::Kind::kFailed, end.outcome.kind);
  EXPECT_EQ(0u, fake.files.count("/out/p.html"));
  // Said as it is: not inside the tree, but reached from it.
  EXPECT_EQ("will not write '/out/p.html': its folder is read by this run, "
            "reached from '/home/ana/Favorites' through a link or a mount, and "
            "a folder being read is never written to",
            end.problem.str());
}

} // namespace
