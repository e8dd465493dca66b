#pragma once
// The uninstaller's side of the product's own registry key
// (actions/win32/ProductKeys.h makes it).

#include "core/String.h"

// Deletes the key with everything below it, first below the machine's
// "Software", then below the current user's, and each parent that is left
// empty, up to the first component. A path that names no key of the
// product's own (see isProductKeyPath) deletes nothing.
void removeProductRegistryKeys(const String& path);
