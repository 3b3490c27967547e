#include "window/headless.h"

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "platform/platform-posix.h"
#include "platform/registry-posix.h"
#include "platform/settings-posix.h"

HeadlessShell::HeadlessShell(FILE* out)
    : LinesShell([out](const std::string& line) {
        fwrite(line.data(), 1, line.size(), out);
        fputc('\n', out);
        fflush(out);
      }) {}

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
