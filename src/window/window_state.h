// What the main window shows and what each of its parts does, decided once
// for both windows: Form1 works it out after every event, each window draws
// it and sends the user's acts back as commands.

#ifndef DEZIVOZ_WINDOW_WINDOW_STATE_H_
#define DEZIVOZ_WINDOW_WINDOW_STATE_H_

#include <cstddef>
#include <string>

/// What the user can ask of the window.
enum class Command {
  kNone,
  kChooseFolder,  ///< the folder chooser, then a run on the folder chosen
  kOpenPage,      ///< the page written (or kept) opened by the desktop
  kSaveBookmarks,        ///< the save dialog, then the bookmark file
  kSaveBookmarksTagged,  ///< the same, each link tagged with its folders
  kShowBookmarks,  ///< the bookmark file written shown in its folder
  kNotRead,       ///< the window of everything the last run could not read
  kAbout,
  kExit,
  kMail,  ///< the maker's mail address
  kWeb,   ///< the maker's web page
};

/// One item of the File menu.
struct MenuItem {
  Command command;
  /// Its text, its access key after "&"; no key name.
  const char* text;
  /// With Ctrl, the key that does the same; 0: none.
  char ctrl_key;
  /// True when a line follows it.
  bool divider_after;
};

/// The File menu, top to bottom: both windows make theirs from it.
inline constexpr MenuItem kFileMenu[] = {
    {Command::kChooseFolder, "&Choose Folder\xE2\x80\xA6", 'O', false},
    {Command::kOpenPage, "&Open Page", 0, false},
    {Command::kSaveBookmarks, "&Save Bookmarks\xE2\x80\xA6", 'S', false},
    {Command::kSaveBookmarksTagged, "Save Bookmarks with &Tags\xE2\x80\xA6", 0,
     false},
    {Command::kNotRead, "&Not Read\xE2\x80\xA6", 'L', true},
    {Command::kAbout, "&About", 0, false},
    {Command::kExit, "E&xit", 'Q', false},
};

/// A status label.
struct LabelState {
  std::string text;
  /// Shown when the pointer rests on it; lines end with "\n". Empty: none.
  std::string tooltip;
  /// What a click on it does (but on its lead).
  Command click = Command::kNone;
  /// The bytes at the start of `text` (whole words of its first line) a
  /// click on which does `lead_click` instead; 0: none.
  size_t lead = 0;
  Command lead_click = Command::kNone;

  /// True when a click on some part of it does something.
  bool clickable() const {
    return click != Command::kNone || lead_click != Command::kNone;
  }
  bool operator==(const LabelState& o) const {
    return text == o.text && tooltip == o.tooltip && click == o.click &&
           lead == o.lead && lead_click == o.lead_click;
  }
  bool operator!=(const LabelState& o) const { return !(*this == o); }
};

/// Everything the main window shows that changes.
struct WindowState {
  LabelState label1, label2;
  /// True while a run is going on.
  bool running = false;
  /// The menu's items that do something now.
  bool open_page = false;
  bool not_read = false;
  bool save_bookmarks = false;

  /// True when the run going on ended with this state after `before`: the
  /// focus then goes to the first part that does something, Label2 (the
  /// page written) before Label1, else the e-mail label.
  bool RunEndedAfter(const WindowState& before) const {
    return before.running && !running;
  }

  /// True when the menu's `command` does something now.
  bool Enabled(Command command) const {
    switch (command) {
      case Command::kOpenPage:
        return open_page;
      case Command::kNotRead:
        return not_read;
      case Command::kSaveBookmarks:
      case Command::kSaveBookmarksTagged:
        return save_bookmarks;
      case Command::kNone:
        return false;
      default:
        return true;
    }
  }
};

#endif  // DEZIVOZ_WINDOW_WINDOW_STATE_H_
