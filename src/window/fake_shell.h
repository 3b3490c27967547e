// A shell for the tests: it records what the program shows and asks, and
// answers as the test sets it; and with the fake file system, a whole
// platform.

#ifndef DEZIVOZ_WINDOW_FAKE_SHELL_H_
#define DEZIVOZ_WINDOW_FAKE_SHELL_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/fake_platform.h"
#include "window/shell.h"

class FakeShell : public Shell {
 public:
  bool PreviousInstance() override { return previous_instance; }
  void VersionNumbers(int* major, int* minor) override {
    *major = version_major;
    *minor = version_minor;
  }
  void SetCaption(const std::string& text) override;
  void SetCursor(MouseCursor cursor) override;
  void ShowWindow() override { events.push_back("show"); }
  void DoEvents() override {
    events.push_back("yield");
    if (during_events) during_events();
  }
  void MessageBoxInfo(const std::string& text,
                  const std::string& title) override;
  void ShellOpen(const char* operation, const std::string& file,
                 const char* parameters, const char* folder) override;
  void ReportProblem(const text::Message& message) override {
    events.push_back("problem: " + message.str());
  }
  /// Records each label whose text changed.
  void ShowState(const WindowState& shown) override;
  void ShowNotRead(const std::string& title,
                   const std::string& list) override {
    events.push_back("not read: " + title + "|" + list);
  }
  void Quit(int status) override {
    events.push_back("end: " + std::to_string(status));
  }
  bool ChooseSaveFile(std::string* path) override {
    events.push_back("save dialog: " + *path);
    *path = chosen_file;
    return !chosen_file.empty();
  }
  void ShowInFolder(const std::string& path) override {
    events.push_back("show in folder: " + path);
  }
  bool ChooseFolder(std::string* folder) override {
    events.push_back("chooser");
    chooser_opened_at.push_back(*folder);
    *folder = chosen_folder;
    return !chosen_folder.empty();
  }

  // Settings.
  std::string chosen_folder;    // what the chooser gives; empty: nothing
  std::string chosen_file;      // what the save dialog gives; empty: nothing
  std::vector<std::string> chooser_opened_at;  // where it was opened
  bool has_window = false;
  bool HasWindow() const override { return has_window; }
  bool takes_folders = false;  // a running copy takes a folder handed over
  std::vector<std::string> handed;
  bool HandFolderOver(const std::string& folder, std::string* why) override {
    handed.push_back(folder);
    *why = takes_folders ? "" : hand_over_refused;
    return takes_folders;
  }
  std::string hand_over_refused;  // why a folder is not taken
  bool previous_instance = false;
  int version_major = 1, version_minor = 0;
  std::function<void()> during_events;  // what the user does while events
                                        // are handled

  // What the program did: "caption: ...", "label1: ...", "label2: ...",
  // "cursor: hourglass|default", "show", "yield", "box: title|text",
  // "shell: op|file|params|folder", "problem: ...", "not read: title|list", "end".
  std::vector<std::string> events;
  std::string caption, label1, label2;
  WindowState state;  // the last one shown
};

/// Both fakes in one, for the tests of a whole run: `Form1 form(&fake,
/// &fake)`.
class FakePlatform : public FakeFileSystem, public FakeShell {
 public:
  explicit FakePlatform(char separator = '\\') : FakeFileSystem(separator) {}
};

#endif  // DEZIVOZ_WINDOW_FAKE_SHELL_H_
