#pragma once
// The modal dialogs of an installation: language, licence and readme pages,
// and the install directory with its folder browser. Their templates are the
// program's resources; every text but the language dialog's title comes from
// the archive's messages.

#include "core/String.h"

#include <windows.h>

// Centres the window on the screen, no larger than the screen.
void centreWindow(HWND window);

// The directory dialog on `directory`; true for OK (`directory` then holds
// the edited path), false for Cancel.
bool chooseDirectory(String& directory);

// IDC_ACCEPT (OK) or IDC_CANCEL (Cancel; ui/win32/DialogControls.h); sets the current language, and
// with it the title and the background, as the selection moves.
int chooseLanguage();

// IDC_ACCEPT or IDC_CANCEL; the text is shown read-only.
int showLicencePage(const char* text);
int showReadmePage(const char* text);
