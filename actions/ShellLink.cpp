/*
 * Gives a shortcut path its link extension, at most once.
 */
#include "actions/ShellLink.h"

void addLinkExtension(String& path) {
    const int length = path.length();
    if (length >= 4 && String(path.c_str() + length - 4).compare(".lnk", false) == 0)
        return;
    path += ".LNK";
}
