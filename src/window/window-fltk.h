// The main window on Linux, as an FLTK window: the program's shell when a
// display is there.

#ifndef DEZIVOZ_WINDOW_WINDOW_FLTK_H_
#define DEZIVOZ_WINDOW_WINDOW_FLTK_H_

#include <FL/Enumerations.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "window/shell-posix.h"
#include "window/window_state.h"

class Fl_Menu_Bar;
class Fl_Widget;
class Form1;

/// A label laid out as a Windows static label: the text starts at the top,
/// each line centred, wrapped at spaces; a word wider than the label is
/// broken after a path separator, failing that anywhere. The text is drawn
/// as it stands ("@" is a character, not an FLTK symbol).
class TextBox : public Fl_Box {
 public:
  enum Fit {
    kWrap,      ///< wrap onto as many lines as the label holds
    kOneLine,   ///< one line, the font made smaller when it is too wide
    kPathLine,  ///< wrap; a path that would need more lines than the label
                ///< holds loses its middle to an ellipsis
  };
  TextBox(int x, int y, int w, int h, const char* text = nullptr)
      : Fl_Box(x, y, w, h, text) {}
  void fit(Fit f) { fit_ = f; }

  /// The lines drawn, and their font size, for the current text.
  std::vector<std::string> Lines(int* size) const;
  void draw() override;

 private:
  Fit fit_ = kWrap;
};

class Fl_Text_Buffer;

class MainWindow : public Fl_Double_Window, public PosixShell {
 public:
  /// Opens the X display. Returns false when there is none to be had; the
  /// program then runs headless.
  static bool OpenDisplay();
  /// The screen's resolution as FLTK reports it, or 96 when it reports
  /// nothing sane.
  static int ScreenDpi();
  /// The labels' face: Liberation Sans (Arial's widths) when the system has
  /// it, Helvetica otherwise.
  static Fl_Font LabelFont(bool bold);

  /// Lays the window out for a screen of `dpi` dots per inch.
  explicit MainWindow(int dpi);
  /// Stops listening for folders, and takes its socket away.
  ~MainWindow() override;
  /// Wires the menu, the close box and the contact labels to `form`. Call
  /// once, before the run.
  void set_form(Form1* form) { form_ = form; }
  /// Replaces the desktop's folder chooser (for the tests).
  using FolderChooser = bool (*)(std::string* folder);
  void set_folder_chooser(FolderChooser chooser) { chooser_ = chooser; }

  /// A folder dropped on the window (FLTK's paste event after a drop): its
  /// walk and page. Anything else is left alone.
  int handle(int event) override;

  /// Brings the window of another copy (of class "dezivoz") to the front.
  /// Returns true when there was one.
  static bool RaiseOtherCopy();

  // The shell.
  /// True when another copy runs; its window is then brought to the front.
  /// The lock (PosixShell); when taken, this copy listens for folders
  /// handed over (HandoverSocketPath), else it raises the running copy.
  bool PreviousInstance() override;
  /// Hands `folder` to the running copy (HandFolderToRunningCopy).
  bool HandFolderOver(const std::string& folder, std::string* why) override;
  void SetCaption(const std::string& text) override;
  /// Draws the labels' texts and tooltips, and makes the menu's items
  /// and the labels clickable as `state` says.
  void ShowState(const WindowState& state) override;
  /// The window of everything the last run could not read: the whole
  /// list, scrollable and selectable, with Copy and Close buttons.
  void ShowNotRead(const std::string& title, const std::string& list) override;
  void SetCursor(MouseCursor cursor) override;
  void ShowWindow() override { ShowAsDialog(); }
  void DoEvents() override;
  void MessageBoxInfo(const std::string& text,
                      const std::string& title) override {
    ShowMessage(text, title);
  }
  /// The desktop's folder chooser (GTK's or the portal's where present),
  /// or the one set by set_folder_chooser.
  bool ChooseFolder(std::string* folder) override;
  /// The desktop's save dialog, as the folder chooser.
  bool ChooseSaveFile(std::string* path) override;
  bool HasWindow() const override { return true; }
  /// Hides the window, then ends with `status`.
  void Quit(int status) override;

  int dpi() const { return dpi_; }
  /// Height of the menu bar above the client area, in pixels.
  int menu_height() const { return menu_height_; }
  TextBox* label1() { return label1_; }
  TextBox* label2() { return label2_; }
  TextBox* mailto() { return mailto_; }
  TextBox* www() { return www_; }
  Fl_Menu_Bar* menu() { return menu_; }

  /// Shows the window as the program's fixed dialog: dialog type, close box
  /// only, kept out of the taskbar, centred on the screen.
  void ShowAsDialog();
  /// Shows a modal box centred on the window: the information icon, `text`
  /// and one OK button; returns when it is closed.
  void ShowMessage(const std::string& text, const std::string& title);

  /// The window of what was not read, once shown; null before.
  Fl_Double_Window* not_read_window() { return not_read_window_.get(); }
  /// Its text.
  Fl_Text_Buffer* not_read_text() { return not_read_text_.get(); }
  /// True when the point (`x`, `y`) lies on the lead of `label`'s text
  /// (LabelState::lead: Label2's "N FILES NOT READ" words).
  bool OnLead(const TextBox* label, size_t lead, int x, int y) const;
  /// What the window shows now.
  const WindowState& state() const { return state_; }

  /// The cursor the window shows outside the contact labels.
  void SetCursorKind(Fl_Cursor c);
  Fl_Cursor cursor_kind() const { return cursor_; }
  void RestoreCursor();

 private:
  /// A menu item chosen: its command is its user data.
  static void OnMenu(Fl_Widget* menu, void* command);
  static void OnLabel1(Fl_Widget*, void* data);
  static void OnLabel2(Fl_Widget*, void* data);
  static void OnCopyNotRead(Fl_Widget*, void* data);
  static void OnClose(Fl_Widget*, void* data);
  static void OnMailto(Fl_Widget*, void* data);
  static void OnWWW(Fl_Widget*, void* data);
  /// Walks the folder given last, once the event that gave it has
  /// returned.
  static void OnGiven(void* data);
  /// Hears a later copy on `fd`; a folder it hands over is walked as if
  /// dropped.
  static void OnHandover(int fd, void* data);
  /// Ends the hearing of copies whose second is up, while any is heard.
  static void OnHandoverTick(void* data);

  Form1* form_ = nullptr;
  FolderChooser chooser_ = nullptr;
  WindowState state_;
  // Where later copies hand their folders over.
  std::unique_ptr<HandoverServer> handover_;
  int dpi_;
  int menu_height_;
  Fl_Menu_Bar* menu_;
  /// The menu's items, by their index in the menu bar.
  int items_[std::size(kFileMenu)] = {};
  // The buffer outlives the window that shows it.
  struct DeleteBuffer {
    void operator()(Fl_Text_Buffer* buffer) const;
  };
  std::unique_ptr<Fl_Text_Buffer, DeleteBuffer> not_read_text_;
  std::unique_ptr<Fl_Double_Window> not_read_window_;
  TextBox* label1_ = nullptr;
  TextBox* label2_ = nullptr;
  TextBox* mailto_;
  TextBox* www_;
  Fl_Cursor cursor_ = FL_CURSOR_DEFAULT;
};

#endif  // DEZIVOZ_WINDOW_WINDOW_FLTK_H_
