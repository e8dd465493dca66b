/*
 * Fills the process-wide StartupValues once from the system: the Windows directory, the
 * installer's path and its derived parts, the command processor, and the temporary directory. A
 * failed or truncated query stores an empty text, leaving the derivation helpers to pick their
 * fallbacks.
 */
#include "platform/StartupValues.h"

#include "core/StartupValues.h"

#include <windows.h>

void computeStartupValues() {
    StartupValues& values = startupValues();
    if (values.computed)
        return;
    values.computed = true;

    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
    values.windowsDir.assign(n > 0 && n < sizeof buffer ? buffer : "");

    DWORD m = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    values.installerPath.assign(m > 0 && m < sizeof buffer ? buffer : "");
    deriveInstallerParts(values);

    char comspec[MAX_PATH * 2];
    DWORD e = ExpandEnvironmentStringsA("%comspec%", comspec, sizeof comspec);
    bool expanded = e > 0 && e <= sizeof comspec;
    values.commandProcessor =
        commandProcessorFrom(String(expanded ? comspec : ""), expanded, values.windowsDir);

    String temp;
    // A zero-size buffer asks for the length needed, including the terminator; the second call
    // then fills the text.
    DWORD length = GetTempPathA(0, nullptr);
    if (length > 0) {
        temp.setLength(static_cast<int>(length));
        DWORD got = GetTempPathA(length, temp.writablePointer(0));
        temp.setLength(got > 0 && got < length ? static_cast<int>(got) : 0);
    }
    values.tempDir = tempDirFrom(temp);
    // When the system gave no temporary path, the fallback directory from tempDirFrom is created.
    if (temp.isEmpty())
        CreateDirectoryA(values.tempDir.c_str(), nullptr);
}
