// For the tests only: Form1 run as the command line asks, against the fake.

#ifndef DEZIVOZ_WINDOW_FORM1_TESTING_H_
#define DEZIVOZ_WINDOW_FORM1_TESTING_H_

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "window/fake_shell.h"
#include "window/form1.h"

// The Linux command line's choices: another tree, another output, the
// bookmark format, and the page kept out of the tree it reads.
class Form1OptionsTest : public testing::Test {
 protected:
  Form1OptionsTest() : fake('/') {
    fake.favorites = "/home/u/Favorites";
    fake.program_folder = "/opt/prog";
    fake.AddFolder("/opt/prog");
    fake.AddFolder("/home/u/Favorites");
    fake.AddFile("/mnt/win/Fav/b.url", "x\r\nhttp://b/");
    fake.AddFile("/mnt/win/Fav/Sub/a.url", "x\r\nhttp://a/");
    fake.AddFile("/home/u/Favorites/a.url", "x\r\nhttp://home/");
    fake.AddFile("/tmp/notes.txt", "x");
  }
  // Runs with `options`; returns the events after the caption.
  void Run(RunOptions options) {
    // As the front end resolves it.
    if (options.output == "-" || options.output == "/dev/stdout")
      options.output_descriptor = kStandardOutputDescriptor;
    Form1 form(&fake, &fake, &fake, &fake, std::move(options));
    form.Form_Initialize();
    failed = form.failed();
    status = form.exit_status();
  }
  std::vector<std::string> Problems() {
    std::vector<std::string> p;
    for (const std::string& e : fake.events)
      if (e.compare(0, 9, "problem: ") == 0) p.push_back(e.substr(9));
    return p;
  }
  FakePlatform fake;
  bool failed = false;
  ExitStatus status = kExitFailed;
};

#endif  // DEZIVOZ_WINDOW_FORM1_TESTING_H_
