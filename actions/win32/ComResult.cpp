/*
 * Turns failed HRESULTs into the thread's last error, and ANSI paths into zero-filled UTF-16
 * buffers of MAX_PATH units.
 */
#include "actions/win32/ComResult.h"

#include "platform/ErrorText.h"

bool failedWith(HRESULT result) {
    const DWORD code = static_cast<DWORD>(result);
    if (HRESULT_FACILITY(result) == FACILITY_WIN32)
        SetLastError(HRESULT_CODE(result));
    else if (!systemErrorText(code).isEmpty())
        SetLastError(code);
    return false;
}

bool toWidePath(const String& path, WCHAR (&wide)[MAX_PATH]) {
    for (WCHAR& unit : wide)
        unit = 0;
    // Passing length plus one converts the terminator too, so a path fits only when it and its
    // zero fit in MAX_PATH units.
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), path.length() + 1, wide, MAX_PATH) == 0) {
        for (WCHAR& unit : wide)
            unit = 0;
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return true;
}
