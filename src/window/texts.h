// The program's own texts, in one place for every platform.

#ifndef DEZIVOZ_WINDOW_TEXTS_H_
#define DEZIVOZ_WINDOW_TEXTS_H_

namespace texts {

// The maker's addresses: captions of the two contact labels, the shell
// requests, the About box and the page's credit. Reserved example domains
// until the project has its own.
constexpr const char kMakerEmail[] = "dezivoz@example.com";
constexpr const char kMakerWeb[] = "http://www.example.com";

// The About box: title and the lines after the first (which carries the
// program's name and version and is made at run time).
constexpr const char kAboutTitle[] = "DEZIVOZ";
constexpr const char kAboutCredit[] = "WRITTEN BY THE DEZIVOZ DEVELOPERS";
constexpr const char kAboutPlace[] = "2003, THE INTERNET.";
constexpr const char kAboutVisit[] = "VISIT: ";
constexpr const char kAboutDownload[] = "DOWNLOAD LINKSHELF";

// The maker's notice in the page's credit line.
constexpr const char kPageNotice[] = " - your favorites on one page";

// Status texts.
constexpr const char kCaption[] = "Dezivoz v.";
constexpr const char kSearching[] =
    "WAIT !!! ... SEARCHING HTML FAVORITES LINKS";
constexpr const char kWait[] = "... WAIT !!!";
constexpr const char kFound[] = "Found: ";
constexpr const char kLinks[] = " Link/s";
constexpr const char kCreating[] =
    "WAIT !!! ... CREATING HTML FILE WITH YOUR FAVORITES LINKS !!!";
constexpr const char kCreatedAt[] = "FILE CREATED AT: ";
constexpr const char kNotCreated[] = "ERROR - FILE NOT CREATED !!!";
constexpr const char kNoFavorites[] = "ERROR - FAVORITES FOLDER NOT FOUND !!!";

constexpr const char kPageName[] = "mylinks.html";
// The bookmark file's name (the Linux command line's --format=netscape).
constexpr const char kBookmarksName[] = "bookmarks.html";

}  // namespace texts

#endif  // DEZIVOZ_WINDOW_TEXTS_H_
