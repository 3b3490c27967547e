// Ids of the main window's menu, controls and resources.

#ifndef DEZIVOZ_WINDOW_RESOURCE_H_
#define DEZIVOZ_WINDOW_RESOURCE_H_

#define IDR_MENU 100
#define IDI_DEZIVOZ 101  // the program's icon
#define IDR_ACCEL 102    // the menu's keys

#define IDM_ABOUT 1001      // mnuAutor
#define IDM_EXIT 1002       // mnuExit
#define IDM_CHOOSE 1003     // Choose Folder...
#define IDM_OPEN_PAGE 1004  // Open Page
#define IDM_NOT_READ 1005   // Not Read...

#define IDC_LABEL2 2001
#define IDC_LABEL1 2002
#define IDC_MAILTO 2003  // lblMailto
#define IDC_WWW 2004     // lblWWW

// The window of what was not read.
#define IDC_NOT_READ_TEXT 3001
#define IDC_NOT_READ_COPY 3002
#define IDC_NOT_READ_CLOSE 3003

#endif  // DEZIVOZ_WINDOW_RESOURCE_H_
