// Ids of the main window's menu, controls and resources.

#ifndef DEZIVOZ_WINDOW_RESOURCE_H_
#define DEZIVOZ_WINDOW_RESOURCE_H_

#define IDI_DEZIVOZ 101  // the program's icon

// The menu's items: this and their command's number (window_state.h).
#define IDM_FIRST 1000

#define IDC_LABEL2 2001
#define IDC_LABEL1 2002
#define IDC_MAILTO 2003  // lblMailto
#define IDC_WWW 2004     // lblWWW

// The window of what was not read.
#define IDC_NOT_READ_TEXT 3001
#define IDC_NOT_READ_COPY 3002
#define IDC_NOT_READ_CLOSE 3003

#endif  // DEZIVOZ_WINDOW_RESOURCE_H_
