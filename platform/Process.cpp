/*
 * Starts child processes with CreateProcessA and, when asked, waits for their exit codes. It also
 * starts minimised consoles and opens documents through the shell. While waiting with
 * kRunPumpMessages, runProcess polls every millisecond and runs either the hook set by
 * setProcessWaitPump or dispatchMessages, so the installer's windows stay responsive. With
 * kRunNoProgramsFromWorkingDirectory, it sets a variable in its own environment around
 * CreateProcessA so that the child inherits it. Both handles of any started process are closed
 * before returning.
 */
#include "platform/Process.h"

#include "core/StartupValues.h"
#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace {

bool dispatchMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Its caller ignores this result.
    return false;
}

bool (*gPump)(); // null: dispatchMessages; zero, so no writable data in varnoke.exe

constexpr char kNoProgramsFromCurrentDirectory[] = "NoDefaultCurrentDirectoryInExePath";

// Sets or removes a variable of the installer's own environment, which the
// started process inherits. Looked up at run time: Windows 95's kernel is
// not known to export it.
void setOwnVariable(const char* name, const char* value) {
    using SetVariable = BOOL(WINAPI*)(const char*, const char*);
    DynamicLibrary kernel(kKernelLibrary);
    void* entry = nullptr;
    // If the entry point cannot be found, the environment is left unchanged.
    if (kernel.entryLazy("SetEnvironmentVariableA", entry))
        reinterpret_cast<SetVariable>(entry)(name, value);
}

} // namespace

void setProcessWaitPump(bool (*pump)()) {
    gPump = pump;
}

uint32_t runProcess(const String& commandLine, uint32_t options, const String& workingDirectory) {
    if (commandLine.isEmpty())
        return kRunNotStarted;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    if (options & kRunHidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof process);
    // CreateProcessA may write into the command line.
    String line(commandLine);
    const bool guarded = (options & kRunNoProgramsFromWorkingDirectory) != 0;
    // The variable is set only for the duration of CreateProcessA. A null value removes it
    // afterwards, so later children do not inherit it unless they ask.
    if (guarded)
        setOwnVariable(kNoProgramsFromCurrentDirectory, "1");
    // A null environment hands the child a copy of the current one, including the variable set
    // just above.
    const BOOL started = CreateProcessA(
        nullptr, line.writablePointer(0), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
        workingDirectory.isEmpty() ? nullptr : workingDirectory.c_str(), &startup, &process);
    if (guarded)
        setOwnVariable(kNoProgramsFromCurrentDirectory, nullptr);
    if (!started)
        return kRunNotStarted;
    // kRunNoExitCode remains when the caller does not wait or when GetExitCodeProcess fails.
    uint32_t result = kRunNoExitCode;
    if (options & kRunWait) {
        if (options & kRunPumpMessages) {
            // A 1 ms timeout turns the wait into a loop that runs the pump on every tick until the
            // process ends.
            while (WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT)
                (gPump ? gPump : dispatchMessages)();
        } else {
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code))
            result = code;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

bool startInMinimizedConsole(const String& application, const String& commandLine) {
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_MINIMIZE;
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof process);
    String line(commandLine);
    // An empty application is passed as null, so the command line supplies the program, and an
    // empty command line is likewise passed as null.
    if (!CreateProcessA(application.isEmpty() ? nullptr : application.c_str(),
                        line.isEmpty() ? nullptr : line.writablePointer(0), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool openWithShell(const String& path) {
    if (path.isBlank())
        return false;
    const String& directory = startupValues().installerDir;
    HINSTANCE result = ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr,
                                     directory.isEmpty() ? nullptr : directory.c_str(), SW_SHOW);
    // ShellExecuteA reports success with a value above 32; lower values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
