// The window's texts for a program without one: the caption and each
// label's text as a line of its own, each written once it changes, and an
// About box's title and text.

#ifndef DEZIVOZ_WINDOW_STATUS_LINES_H_
#define DEZIVOZ_WINDOW_STATUS_LINES_H_

#include <functional>
#include <utility>
#include <string>

#include "window/shell.h"
#include "window/window_state.h"

class StatusLines {
 public:
  /// `write` takes each line, without its end.
  explicit StatusLines(std::function<void(const std::string&)> write)
      : write_(std::move(write)) {}

  void Caption(const std::string& text) { Print(&caption_, text); }
  /// Writes each label whose text changed.
  void State(const WindowState& state) {
    Print(&label1_, state.label1.text);
    Print(&label2_, state.label2.text);
  }
  /// Writes the title, then the text.
  void Box(const std::string& text, const std::string& title) {
    write_(title);
    write_(text);
  }

 private:
  void Print(std::string* shown, const std::string& text) {
    if (*shown == text) return;
    *shown = text;
    write_(text);
  }

  std::function<void(const std::string&)> write_;
  std::string caption_, label1_, label2_;
};

/// A shell `Base` (a Shell) whose view is such lines: no window, no
/// cursor, nothing to wait for.
template <typename Base>
class LinesShell : public Base {
 public:
  explicit LinesShell(std::function<void(const std::string&)> write)
      : lines_(std::move(write)) {}

  void SetCaption(const std::string& text) override { lines_.Caption(text); }
  /// Writes each label whose text changed.
  void ShowState(const WindowState& state) override { lines_.State(state); }
  void SetCursor(MouseCursor) override {}
  void ShowWindow() override {}
  void DoEvents() override {}
  /// Writes the title and the text.
  void MessageBoxInfo(const std::string& text,
                      const std::string& title) override {
    lines_.Box(text, title);
  }

 private:
  StatusLines lines_;
};

#endif  // DEZIVOZ_WINDOW_STATUS_LINES_H_
