// The program's own texts, in one place for every platform.

#ifndef DEZIVOZ_WINDOW_TEXTS_H_
#define DEZIVOZ_WINDOW_TEXTS_H_

#include <string>

#include "page/crear_html.h"

namespace texts {

// The maker's addresses: captions of the two contact labels, the shell
// requests, the About box. A reserved example domain until the project has
// its own. The web address, kMakerWeb, is the page's too (page/page.h).
constexpr const char kMakerEmail[] = "dezivoz@example.com";

// The About box: title and the lines after the first (which carries the
// program's name and version and is made at run time).
constexpr const char kAboutTitle[] = "DEZIVOZ";
constexpr const char kAboutCredit[] = "WRITTEN BY THE DEZIVOZ DEVELOPERS";
constexpr const char kAboutPlace[] = "2003, THE INTERNET.";
constexpr const char kAboutVisit[] = "VISIT: ";
constexpr const char kAboutDownload[] = "DOWNLOAD LINKSHELF";

// Status texts.
constexpr const char kCaption[] = "Dezivoz v.";
constexpr const char kSearching[] =
    "WAIT !!! ... SEARCHING HTML FAVORITES LINKS";
constexpr const char kWait[] = "... WAIT !!!";
constexpr const char kFound[] = "Found: ";
// Before and after the running count of files, while the walk runs: short
// enough for seven digits in Label1 ("... 1234567 found").
constexpr const char kCounting[] = "... ";
constexpr const char kFoundSoFar[] = " found";
// Label1 when the user stopped a run, and Label2, and what Label2 adds when
// a page was there before.
constexpr const char kCancelled[] = "STOPPED !!!";
constexpr const char kStoppedNothingWritten[] = "STOPPED - NOTHING WRITTEN !!!";
constexpr const char kOldPageKept[] = " THE OLD PAGE IS KEPT: ";
constexpr const char kLinks[] = " Link/s";
constexpr const char kCreating[] =
    "WAIT !!! ... CREATING HTML FILE WITH YOUR FAVORITES LINKS !!!";
constexpr const char kCreatedAt[] = "FILE CREATED AT: ";
// Label2 after File > Save Bookmarks…, and the last line of its tooltip.
constexpr const char kBookmarksCreatedAt[] = "BOOKMARKS CREATED AT: ";
constexpr const char kImportTip[] =
    "Import it in your browser: Bookmarks > Import";
// The words before the path Label2 names as written: the bookmark file's,
// else the page's.
inline const char* CreatedAtIn(const std::string& label) {
  return label.find(kBookmarksCreatedAt) != std::string::npos
             ? kBookmarksCreatedAt
             : kCreatedAt;
}
// The save dialog's title.
constexpr const char kSaveTitle[] = "Save Bookmarks";
constexpr const char kNotCreated[] = "ERROR - FILE NOT CREATED !!!";
constexpr const char kNoFavorites[] = "ERROR - FAVORITES FOLDER NOT FOUND !!!";
constexpr const char kChooseTitle[] = "Choose a Favorites folder";
// Label1 under a missing Favorites folder's error, in a window: what to do
// (File > Choose Folder… does the same).
constexpr const char kPickFolderHint[] = "PICK A FOLDER !!!";
// Its tooltip, whole.
constexpr const char kPickFolderTip[] =
    "Click here or use File > Choose Folder\xE2\x80\xA6 (Ctrl+O) to pick a "
    "Favorites folder.";
// Label1 when something that is no folder is dropped on the window.
constexpr const char kDropOnlyFolders[] = "FOLDERS ONLY !!!";
constexpr const char kNoLinks[] = "NO LINKS FOUND - FILE NOT CREATED !!!";
// Put before Label2's last text, after the number of files and folders that
// could not be read ("2 FILES, 1 FOLDER NOT READ !!! ").
constexpr const char kFile[] = " FILE";
constexpr const char kFiles[] = " FILES";
constexpr const char kFolder[] = " FOLDER";
constexpr const char kFolders[] = " FOLDERS";
constexpr const char kNotRead[] = " NOT READ !!! ";
// The same for the addresses cut at their bound ("1 ADDRESS CUT !!! "),
// after those not read when there are both ("1 FILE NOT READ, 1 ADDRESS
// CUT !!! ").
constexpr const char kNotReadAnd[] = " NOT READ, ";
constexpr const char kAddress[] = " ADDRESS";
constexpr const char kAddresses[] = " ADDRESSES";
constexpr const char kCut[] = " CUT !!! ";
// Label2's tooltip: the folder a window's run read, and the head of what it
// could not read.
constexpr const char kFolderRead[] = "Folder read: ";
constexpr const char kNotReadHead[] = "NOT READ:";
// The last line of the tooltip of what was not read.
constexpr const char kClickForList[] =
    "Click NOT READ (or press Ctrl+L) for the whole list.";
// The window of what was not read: its title and its buttons.
constexpr const char kNotReadTitle[] = "NOT READ";
constexpr const char kCopy[] = "Copy";
constexpr const char kClose[] = "Close";
// Where "FILE CREATED AT: " stands for a page written to standard output.
constexpr const char kStandardOutput[] = "(standard output)";

constexpr const char kPageName[] = "mylinks.html";
// The bookmark file's name (the Linux command line's --format=netscape).
constexpr const char kBookmarksName[] = "bookmarks.html";

}  // namespace texts

#endif  // DEZIVOZ_WINDOW_TEXTS_H_
