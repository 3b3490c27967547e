// The system's side of the Windows shell (MainWindow): the single-instance
// mutex, the version resource, the shell's opener.

#ifndef DEZIVOZ_WINDOW_SHELL_WIN32_H_
#define DEZIVOZ_WINDOW_SHELL_WIN32_H_

#include <windows.h>

#include <string>

/// Takes the per-session mutex, held for the program's whole life. Returns
/// true when another copy holds it.
bool AnotherInstanceRunning();

/// The program's major and minor version from its own version resource, so
/// that the caption and the file's properties cannot disagree; 0 and 0
/// when it cannot be read.
void VersionFromResource(int* major, int* minor);

/// Asks the shell to open `file`, on behalf of the window `owner`;
/// `operation` and `parameters` may be null.
void OpenWithShell(HWND owner, const char* operation, const std::string& file,
                   const char* parameters, const char* folder);

#endif  // DEZIVOZ_WINDOW_SHELL_WIN32_H_
