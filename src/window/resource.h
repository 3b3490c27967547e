// Ids of the main window's menu, controls and resources.

#ifndef DEZIVOZ_WINDOW_RESOURCE_H_
#define DEZIVOZ_WINDOW_RESOURCE_H_

#define IDR_MENU 100

#define IDM_ABOUT 1001  // mnuAutor
#define IDM_EXIT 1002   // mnuExit

#define IDC_LABEL2 2001
#define IDC_LABEL1 2002
#define IDC_MAILTO 2003  // lblMailto
#define IDC_WWW 2004     // lblWWW

#endif  // DEZIVOZ_WINDOW_RESOURCE_H_
