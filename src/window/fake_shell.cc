/*
 * Turns calls into event strings in call order, so a test can compare a whole run with a list.
 */
#include "window/fake_shell.h"

void FakeShell::SetCaption(const std::string& text) {
  caption = text;
  events.push_back("caption: " + text);
}

void FakeShell::ShowState(const WindowState& shown) {
  state = shown;
  // Only a changed text adds an event, so showing the same state twice records nothing new; Label1
  // comes before Label2 when both change.
  if (shown.label1.text != label1) {
    label1 = shown.label1.text;
    events.push_back("label1: " + label1);
  }
  if (shown.label2.text != label2) {
    label2 = shown.label2.text;
    events.push_back("label2: " + label2);
  }
}

void FakeShell::SetCursor(MouseCursor cursor) {
  events.push_back(cursor == MouseCursor::kHourglass ? "cursor: hourglass"
                                                     : "cursor: default");
}

void FakeShell::MessageBoxInfo(const std::string& text,
                                  const std::string& title) {
  events.push_back("box: " + title + "|" + text);
}

void FakeShell::ShellOpen(const char* operation, const std::string& file,
                             const char* parameters, const char* folder) {
  // Null is spelled out to keep it apart from "", and because std::string can't be built from a
  // null pointer.
  auto show = [](const char* s) { return s ? std::string(s) : "(null)"; };
  events.push_back("shell: " + show(operation) + "|" + file + "|" +
                   show(parameters) + "|" + show(folder));
}
