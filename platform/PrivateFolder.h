#pragma once
// A folder that only administrators and the system can reach, made where
// the installer needs one on a volume of its choosing (the administrator's
// own temporary folder may lie on another). Windows NT only: Windows 9x has
// no other users to keep out.

#include "core/String.h"

// Makes the new folder `path` with access for the Administrators group and
// the system alone, nothing inherited from the folder above. False when it
// exists already, cannot be made, or the system has no access control.
bool createPrivateFolder(const String& path);
