/*
 * Restarts the machine with ExitWindowsEx, enabling the shutdown privilege around the call and
 * disabling it afterwards. setPrivilege gets its token functions from a process-wide TokenCalls,
 * resolved from advapi32. If any of those functions is missing, setPrivilege does nothing and the
 * restart request is made without any change to privileges.
 */
#include "platform/Restart.h"

#include "core/ProcessWide.h"
#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace {

using OpenTokenFunction = BOOL WINAPI(HANDLE, DWORD, HANDLE*);
using LookupFunction = BOOL WINAPI(const char*, const char*, LUID*);
using AdjustFunction = BOOL WINAPI(HANDLE, BOOL, TOKEN_PRIVILEGES*, DWORD, TOKEN_PRIVILEGES*,
                                   DWORD*);

// Windows 9x has no token calls: they are looked up, and skipped when missing.
struct TokenCalls {
    DynamicLibrary library;
    OpenTokenFunction* openToken = nullptr;
    LookupFunction* lookup = nullptr;
    AdjustFunction* adjust = nullptr;
    bool complete = false;

    TokenCalls() {
        if (!library.load("advapi32.dll"))
            return;
        const DynamicEntry rows[] = {
            {"OpenProcessToken", reinterpret_cast<void**>(&openToken), true},
            {"LookupPrivilegeValueA", reinterpret_cast<void**>(&lookup), true},
            {"AdjustTokenPrivileges", reinterpret_cast<void**>(&adjust), true},
        };
        // The result of resolveAll is ignored; completeness is judged from the three pointers
        // instead.
        library.resolveAll(rows, 3);
        complete = openToken && lookup && adjust;
    }
};

} // namespace

void setPrivilege(const char* name, bool enable) {
    static ProcessWide<TokenCalls> tokenCalls;
    TokenCalls& calls = tokenCalls.get();
    if (!calls.complete)
        return;
    HANDLE token = nullptr;
    // If the token cannot be opened, nothing changes, and ExitWindowsEx alone decides the outcome.
    if (!calls.openToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges;
    ZeroMemory(&privileges, sizeof privileges);
    if (calls.lookup(nullptr, name, &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        // Only the named privilege changes: the token's others stay as they are.
        privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
        // No previous state is requested, and failure is not checked; the restart request follows
        // regardless.
        calls.adjust(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr);
    }
    CloseHandle(token);
}

bool restartSystem() {
    setPrivilege("SeShutdownPrivilege", true);
    // The result reports only whether the request was accepted. The privilege is switched off
    // again either way.
    bool accepted = ExitWindowsEx(EWX_REBOOT | EWX_FORCEIFHUNG, 0);
    setPrivilege("SeShutdownPrivilege", false);
    return accepted;
}
