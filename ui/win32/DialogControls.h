#pragma once
// The controls of the dialog templates (resources/Dialogs.rc) by id: the
// templates and the code that fills them read the same names. Plain
// definitions, since the resource compiler reads this file too.

#define IDC_ACCEPT 1001
#define IDC_CANCEL 1003
#define IDC_PAGE_TEXT 1005
#define IDC_PROGRESS_BAR 1007
#define IDC_HEADING 1009
#define IDC_STATUS_TEXT 1011
#define IDC_BROWSE 1013
#define IDC_DIRECTORY_EDIT 1015
#define IDC_LANGUAGE_LIST 1017
