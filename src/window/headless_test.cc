/*
 * Drives a headless shell that writes to a temporary file, and checks that a label's text is
 * printed only when it has changed, while a problem goes to standard error.
 */
#include "window/headless.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessShellTest, PrintsEachChangedText) {
  FILE* out = tmpfile();
  ASSERT_NE(nullptr, out);
  HeadlessShell shell(out);
  shell.SetCaption("Dezivoz v.1.0");
  WindowState state;
  shell.ShowState(state);  // nothing to say yet
  state.label2.text = "two";
  shell.ShowState(state);
  shell.ShowState(state);
  state.label1.text = "one";
  shell.ShowState(state);
  state.label2.text = "three";
  shell.ShowState(state);
  shell.MessageBoxInfo("text", "title");
  // C requires a reposition between writing and reading on one stream.
  rewind(out);
  char buffer[256] = {};
  size_t n = fread(buffer, 1, sizeof buffer - 1, out);
  fclose(out);
  EXPECT_EQ("Dezivoz v.1.0\ntwo\none\nthree\ntitle\ntext\n",
            std::string(buffer, n));
  testing::internal::CaptureStderr();
  shell.ReportProblem(text::Message("no folder to read at ").Name("/x"));
  EXPECT_EQ("dezivoz: no folder to read at '/x'\n",
            testing::internal::GetCapturedStderr());
}

}  // namespace
