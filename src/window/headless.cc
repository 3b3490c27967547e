#include "window/headless.h"

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "platform/platform-posix.h"
#include "platform/registry-posix.h"
#include "platform/settings-posix.h"

void HeadlessShell::Print(std::string* shown, const std::string& text) {
  if (*shown == text) return;
  *shown = text;
  fwrite(text.data(), 1, text.size(), out_);
  fputc('\n', out_);
  fflush(out_);
}

void HeadlessShell::SetCaption(const std::string& text) {
  Print(&caption_, text);
}

void HeadlessShell::ShowState(const WindowState& state) {
  Print(&label1_, state.label1.text);
  Print(&label2_, state.label2.text);
}

void HeadlessShell::MessageBoxInfo(const std::string& text,
                                   const std::string& title) {
  fprintf(out_, "%s\n%s\n", title.c_str(), text.c_str());
  fflush(out_);
}

int RunHeadless(const RunOptions& options, bool plain) {
  // A reader that goes away (`dezivoz | head -n 1`) must not stop the run.
  signal(SIGPIPE, SIG_IGN);
  PosixFileSystem files(plain);
  // The texts stay off standard output when the page goes there.
  HeadlessShell shell(options.output_descriptor == kStandardOutputDescriptor
                          ? stderr
                          : stdout);
  PosixSettings settings;
  HiveRegistries registries;
  Form1 form(&files, &shell, &settings, &registries, options,
             PosixPageEncoding());
  form.Form_Initialize();
  return form.exit_status();
}
