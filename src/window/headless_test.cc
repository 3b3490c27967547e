#include "window/headless.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessShellTest, PrintsEachChangedText) {
  FILE* out = tmpfile();
  ASSERT_NE(nullptr, out);
  HeadlessShell shell(out);
  shell.SetCaption("Dezivoz v.1.0");
  shell.SetLabel(Label::kLabel2, "two");
  shell.SetLabel(Label::kLabel2, "two");
  shell.SetLabel(Label::kLabel1, "one");
  shell.SetLabel(Label::kLabel2, "three");
  shell.MessageBoxInfo("text", "title");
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
