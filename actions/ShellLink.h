#pragma once
// Shortcut file names as text (actions/win32/ShellLink.h writes the links).

#include "core/String.h"

// Appends ".LNK" unless the path already ends in ".lnk" in any letter case.
void addLinkExtension(String& path);
