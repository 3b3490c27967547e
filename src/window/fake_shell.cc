#include "window/fake_shell.h"

void FakeShell::SetCaption(const std::string& text) {
  caption = text;
  events.push_back("caption: " + text);
}

void FakeShell::SetLabel(Label label, const std::string& text) {
  bool first = label == Label::kLabel1;
  (first ? label1 : label2) = text;
  events.push_back((first ? "label1: " : "label2: ") + text);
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
  auto show = [](const char* s) { return s ? std::string(s) : "(null)"; };
  events.push_back("shell: " + show(operation) + "|" + file + "|" +
                   show(parameters) + "|" + show(folder));
}
