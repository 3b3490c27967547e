#include "window/shell-posix.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform-posix.h"
#include "version.h"

bool PosixShell::PreviousInstance() { return AnotherInstanceRunning(); }

void PosixShell::VersionNumbers(int* major, int* minor) {
  *major = DEZIVOZ_VERSION_MAJOR;
  *minor = DEZIVOZ_VERSION_MINOR;
}

void PosixShell::ShellOpen(const char*, const std::string& file, const char*,
                           const char*) {
  OpenWithDesktop(file);
}

void PosixShell::ReportProblem(const std::string& text) {
  ReportOnStandardError(text);
}


