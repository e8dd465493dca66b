/*
 * Gives back one reference for each shared file in the product's text by counting down its value
 * in the shared-files key. Once a file's count runs out, removeSharedFile unregisters it as a COM
 * server or type library and deletes it, asking first when so configured.
 */
#include "uninstall/win32/SharedCountRelease.h"

#include "actions/SharedFilesText.h"
#include "actions/win32/Registration.h"
#include "actions/win32/SharedCounts.h"
#include "platform/DelayedFile.h"
#include "platform/Registry.h"
#include "program/InstallSettings.h"
#include "program/win32/Program.h"
#include "uninstall/UninstallLists.h"

#include <windows.h>

#include <cstdint>

namespace {

void unregisterComServer(const String& path) {
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Any handle below 32 counts as a failed load, and that covers a null handle.
    if (reinterpret_cast<UINT_PTR>(module) < 32)
        return;
    // A library without this export is still freed, only not unregistered.
    if (FARPROC entry = GetProcAddress(module, "DllUnregisterServer"))
        reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(entry))();
    FreeLibrary(module);
}

bool mayDeleteSharedFile(const String& path) {
    if (programState().automaticMode || !installSettings().has(ConfirmUninstallDeletion))
        return true;
    const String text = formatWithText(message(59), path);
    return messageBox(text.c_str(), 35, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The file's count runs out: it is the product's to remove.
void removeSharedFile(const SharedFileRemoval& file) {
    // Only a full path: a bare name would be looked for, and loaded, anywhere.
    if (file.countOnly || !isRemovablePath(file.path))
        return;
    if (file.comServer)
        unregisterComServer(file.path);
    if (file.typeLibrary)
        unregisterTypeLibrary(file.path);
    if (filePresent(file.path) && mayDeleteSharedFile(file.path))
        deleteFile(file.path, false);
}

} // namespace

bool releaseSharedFiles(const String& sharedFiles) {
    RegistryKey key;
    if (key.openSoftware(kSharedDllsKey, false, 0) == kRegOpenFailed)
        return false;
    int pos = 0;
    String entry;
    while (nextSharedFileEntry(sharedFiles, pos, entry)) {
        const SharedFileRemoval file = sharedFileRemoval(entry);
        // An entry without a path ends the whole walk, and the entries after it keep their counts.
        if (file.path.isEmpty())
            break;
        // The count is a DWORD: one above 0x7FFFFFFF is many users, not none.
        const uint32_t count = uint32_t(key.readInt(file.path, 0, 0));
        // A count of 3 becomes 2 and the file stays; 1 becomes 0 and the file goes; a missing or
        // zero count writes nothing, and the file goes at once.
        if (count > 0) {
            key.writeInt(file.path, int32_t(count - 1), kRegEmptyDeletes);
            if (count - 1 > 0)
                continue;
        }
        removeSharedFile(file);
    }
    key.close();
    return true;
}
