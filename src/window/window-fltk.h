// The main window on Linux, as an FLTK window.

#ifndef DEZIVOZ_WINDOW_WINDOW_FLTK_H_
#define DEZIVOZ_WINDOW_WINDOW_FLTK_H_

#include <FL/Enumerations.H>
#include <FL/Fl_Double_Window.H>

class Fl_Box;
class Fl_Menu_Bar;
class Fl_Widget;
class Form1;

class MainWindow : public Fl_Double_Window {
 public:
  /// Height of the menu bar above the client area, in pixels.
  static constexpr int kMenuHeight = 25;

  /// The screen's resolution as FLTK reports it, or 96 when it reports
  /// nothing sane.
  static float ScreenDpi();

  /// Lays the window out for a screen of `dpi` dots per inch.
  MainWindow(Form1* form, float dpi);

  Fl_Box* label1() { return label1_; }
  Fl_Box* label2() { return label2_; }
  Fl_Box* mailto() { return mailto_; }
  Fl_Box* www() { return www_; }
  Fl_Menu_Bar* menu() { return menu_; }

  /// The cursor the window shows outside the contact labels.
  void SetCursorKind(Fl_Cursor c);
  Fl_Cursor cursor_kind() const { return cursor_; }
  void RestoreCursor();

 private:
  static void OnAbout(Fl_Widget*, void* data);
  static void OnExit(Fl_Widget*, void* data);
  static void OnClose(Fl_Widget*, void* data);
  static void OnMailto(Fl_Widget*, void* data);
  static void OnWWW(Fl_Widget*, void* data);

  Form1* form_;
  Fl_Menu_Bar* menu_;
  Fl_Box* label1_;
  Fl_Box* label2_;
  Fl_Box* mailto_;
  Fl_Box* www_;
  Fl_Cursor cursor_ = FL_CURSOR_DEFAULT;
};

#endif  // DEZIVOZ_WINDOW_WINDOW_FLTK_H_
