#pragma once
// The uninstaller's side of the shared files' reference counts
// (actions/win32/SharedCounts.h keeps them).

#include "core/String.h"

// For each entry of the SharedFiles text: one count less, and once none is left the file is
// unregistered (a COM server or type library) and deleted, unless it was only counted. With
// ConfirmUninstallDeletion the user is asked first. False when the key
// cannot be opened; then no count changes.
bool releaseSharedFiles(const String& sharedFiles);
