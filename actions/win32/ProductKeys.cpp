/*
 * Creates the product's key below Software of the machine and of the current user, closing each at
 * once; if either fails, one entry goes into the problem report.
 */
#include "actions/win32/ProductKeys.h"

#include "actions/Installation.h"
#include "platform/Registry.h"
#include "program/InstallSettings.h"

namespace {

bool createSoftwareKey(const String& path, bool currentUser) {
    RegistryKey key;
    if (key.openSoftware(path, currentUser, 0) == kRegOpenFailed)
        return false;
    key.close();
    return true;
}

} // namespace

void createProductRegistryKeys() {
    const String& path = installSettings().productRegistry;
    if (path.isEmpty())
        return;
    // Both hives are tried even when the first fails.
    const bool machine = createSoftwareKey(path, false);
    const bool user = createSoftwareKey(path, true);
    if (!machine || !user)
        installation().problemReport.appendFormat("Error creating registry keys:\r\n%s\r\n\r\n",
                                                  path.c_str());
}
