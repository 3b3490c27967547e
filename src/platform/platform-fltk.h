// The Linux window: an FLTK window over the POSIX platform.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_FLTK_H_
#define DEZIVOZ_PLATFORM_PLATFORM_FLTK_H_

#include "platform/platform-posix.h"

class Fl_Box;
class Fl_Double_Window;
class Form1;
class MainWindow;

class FltkPlatform : public PosixPlatform {
 public:
  FltkPlatform();
  ~FltkPlatform() override;

  /// Opens the X display. Returns false when there is none to be had; the
  /// program then runs headless.
  static bool OpenDisplay();

  /// Builds the window and wires its menu, close box and contact labels to
  /// `form`. Call once, before the run.
  void BuildWindow(Form1* form);

  void SetCaption(const std::string& text) override;
  void SetLabel(Label label, const std::string& text) override;
  void SetCursor(MouseCursor cursor) override;
  void ShowWindow() override;
  void DoEvents() override;
  void MessageBoxInfo(const std::string& text, const std::string& title) override;
  void EndProgram() override;

  /// Runs the event loop until the program ends.
  int Run();

  MainWindow* window() { return window_; }

 private:
  MainWindow* window_ = nullptr;
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_FLTK_H_
