/*
 * Holds the installer's process-wide window state, looks up messages in the chosen language, shows
 * error boxes and provides the single exit path. message() reads the table and the language from
 * installSettings(), so texts depend on the settings having been read. Before that a lookup comes
 * back empty, and showError and corruptInstaller cover that case with fallback texts.
 * exitInstaller tears the windows down, drains the message queue and removes the folders made
 * ahead before ending the process.
 */
#include "program/win32/Program.h"

#include "core/Fatal.h"
#include "core/ProcessWide.h"
#include "core/StartupValues.h"
#include "program/InstallSettings.h"
#include "program/MessageTable.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Used when message 13 is missing or empty; its "%d" takes the error code through formatWithCode.
const char kCorruptText[] =
    "This installation program is corrupt.  This is usually caused by a faulty download, but "
    "it can also be caused by a virus on your computer.  The installation cannot proceed.\r\n"
    "\r\n"
    "Delete the corrupted installer (to prevent caching), then re-download it.  If the problem "
    "persists, check your system for viruses.\r\n"
    "\r\n"
    "Error code: %d";

} // namespace

ProgramState& programState() {
    static ProcessWide<ProgramState> state;
    return state.get();
}

String message(int id) {
    const InstallSettings& settings = installSettings();
    return messageFrom(settings.messageTable, id, settings.currentLanguage, settings.productName,
                       startupValues().windowsDir);
}

HWND ownerWindow() {
    const ProgramState& state = programState();
    if (state.progressDialog)
        return state.progressDialog;
    return state.backgroundWindow;
}

int messageBox(const char* text, int captionId, unsigned flags) {
    return MessageBoxA(ownerWindow(), text, message(captionId).c_str(), flags);
}

void setWindowText(HWND window, const char* text) {
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void setItemText(HWND dialog, int item, const char* text) {
    SendDlgItemMessageA(dialog, item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void setItemMessage(HWND dialog, int item, int id) {
    setItemText(dialog, item, message(id).c_str());
}

void showError(const char* format, ...) {
    const ProgramState& state = programState();
    if (state.automaticMode && !state.errorsInAutomaticMode)
        return;
    va_list args;
    va_start(args, format);
    String text;
    text.appendFormatList(format, args);
    va_end(args);
    // A format that expands to nothing but blanks shows no box.
    if (text.isBlank())
        return;
    String caption = message(21);
    MessageBoxA(ownerWindow(), text.c_str(), caption.isEmpty() ? "Error" : caption.c_str(),
                MB_ICONERROR);
}

void corruptInstaller(int code) {
    String format = message(13);
    if (format.isEmpty())
        format.assign(kCorruptText);
    fatalError(formatWithCode(format, code));
}

bool pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // The message that ends the loop has already been dispatched; any messages after it stay
        // in the queue.
        if (msg.message == WM_DESTROY || msg.message == WM_CLOSE || msg.message == WM_QUIT)
            return true;
    }
    return false;
}

void exitInstaller() {
    ProgramState& state = programState();
    if (state.progressDialog) {
        DestroyWindow(state.progressDialog);
        state.progressDialog = nullptr;
    }
    if (state.backgroundWindow) {
        ShowWindow(state.backgroundWindow, SW_MINIMIZE);
        DestroyWindow(state.backgroundWindow);
        state.backgroundWindow = nullptr;
    }
    // Lets the remaining messages of the destroyed windows run before the folders are removed and
    // the process ends.
    pumpMessages();
    // RemoveDirectoryA removes only empty folders, so one that has received files stays. The
    // deepest-first order lets each parent become empty before its turn comes.
    for (const String& directory : state.directoriesMadeAhead)
        RemoveDirectoryA(directory.c_str());
    OleUninitialize();
    ExitProcess(1);
}
