/*
 * Moves the shared-file reference counts in SharedDLLs from the previous installation's list to
 * the current SharedFileList, and records the new list in sharedFilesText for the uninstaller.
 */
#include "actions/win32/SharedCounts.h"

#include "actions/Installation.h"
#include "actions/SharedFilesText.h"
#include "platform/Registry.h"
#include "program/InstallSettings.h"

#include <cstdint>

namespace {

// Takes `previous` by value because takeSharedFileEntry consumes it entry by entry. A count above
// 1 drops by one (3 becomes 2); a count of 1 or less removes the value.
void releasePreviousCounts(RegistryKey& key, String previous) {
    String path;
    while (takeSharedFileEntry(previous, path)) {
        const int32_t count = key.readInt(path, 0, 0);
        if (count > 1)
            key.writeInt(path, count - 1, 0);
        else
            key.deleteValue(path);
    }
}

} // namespace

void updateSharedFileCounts() {
    if (!installSettings().has(Uninstallable))
        return;
    Installation& state = installation();
    const String previous = state.reinstall ? state.previousSharedFiles : String();
    // Until the counts are changed, the previous installation's list still
    // says what they hold.
    state.sharedFilesText = previous;
    RegistryKey key;
    // On this failure sharedFilesText keeps the previous list, so the counts that list stands for
    // stay recorded.
    if (key.openSoftware(kSharedDllsKey, false, 0) == kRegOpenFailed) {
        state.problemReport +=
            "Registry error: unable to increment shared file reference counts.\r\n\r\n";
        return;
    }
    releasePreviousCounts(key, previous);
    state.sharedFilesText.clear();
    for (const String& entry : state.sharedFileList) {
        const String path = sharedFilePath(entry);
        const int32_t count = key.readInt(path, 0, 0);
        // Stops at INT32_MAX instead of wrapping to a negative count.
        key.writeInt(path, count < INT32_MAX ? count + 1 : count, 0);
        appendSharedFileEntry(state.sharedFilesText, entry);
    }
}
