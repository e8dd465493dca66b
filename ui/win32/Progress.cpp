/*
 * Drives the modeless progress dialog and the message pumping that keeps the interface alive
 * during long work. openProgressDialog creates the dialog over the background window, and its
 * WM_INITDIALOG lays a common-controls progress bar over the template's placeholder, kept in gBar.
 * closeProgressDialog destroys the dialog and clears both handles, after which status and progress
 * calls only pump. PacedProgress throttles bar and status updates by elapsed time, and markStep
 * with pauseStep keeps a step on screen for a minimum time.
 */
#include "ui/win32/Progress.h"

#include "core/ProcessWide.h"
#include "platform/DynamicLibrary.h"
#include "program/InstallSettings.h"
#include "program/win32/Program.h"
#include "ui/win32/DialogControls.h"
#include "ui/win32/Dialogs.h"

#include <windows.h>

namespace {

// The progress bar created in progressProc. It is null when there is no dialog, which makes every
// bar update a no-op.
HWND gBar = nullptr;
// GetTickCount at the start of the current step, read by pauseStep.
DWORD gStepMark = 0;

// Cancel is never offered while uninstalling or when the settings carry NoCancel.
bool cancelAllowed() {
    return !programState().uninstallMode && !installSettings().has(NoCancel);
}

// The bar's window class comes with the common controls, loaded from the
// system directory only.
void loadCommonControls() {
    static ProcessWide<DynamicLibrary> library;
    DynamicLibrary& controls = library.get();
    // The library is held process-wide, so InitCommonControls runs only on the first successful
    // load.
    if (controls.isLoaded() || !controls.load("comctl32.dll"))
        return;
    void(WINAPI * init)() = nullptr;
    if (controls.entry("InitCommonControls", init))
        init();
}

INT_PTR CALLBACK progressProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        centreWindow(dialog);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        GetWindowPlacement(GetDlgItem(dialog, IDC_PROGRESS_BAR), &placement);
        const RECT& r = placement.rcNormalPosition;
        // The bar sits one pixel up and left of the placeholder and is three pixels larger: a
        // placeholder at (10,20)-(110,35) gives a bar at (9,19) of 103 by 18 pixels.
        gBar = CreateWindowExA(0, "msctls_progress32", nullptr, WS_CHILD | WS_VISIBLE, r.left - 1,
                               r.top - 1, r.right - r.left + 3, r.bottom - r.top + 3, dialog,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        // The texts are in place before the dialog first shows, never blank.
        const bool uninstalling = programState().uninstallMode;
        setWindowText(dialog, message(uninstalling ? 55 : 54).c_str());
        setItemMessage(dialog, IDC_HEADING, uninstalling ? 71 : 39);
        setItemMessage(dialog, IDC_CANCEL, 49);
        EnableWindow(GetDlgItem(dialog, IDC_CANCEL), cancelAllowed());
        return TRUE;
    }
    // Only a command from the Cancel control counts, because a nonzero lParam is the control's
    // handle.
    if (msg == WM_COMMAND && lParam != 0 && LOWORD(wParam) == IDC_CANCEL &&
        !installSettings().has(NoCancel)) {
        confirmCancel();
        return TRUE;
    }
    return FALSE;
}

} // namespace

void openProgressDialog() {
    loadCommonControls();
    ProgramState& state = programState();
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "ProgressDlg",
                                     state.backgroundWindow, progressProc, 0);
    // A failed creation leaves progressDialog null, so later status calls only pump.
    if (!dialog)
        return;
    state.progressDialog = dialog;
}

void closeProgressDialog() {
    ProgramState& state = programState();
    if (state.progressDialog) {
        DestroyWindow(state.progressDialog);
        state.progressDialog = nullptr;
        gBar = nullptr;
    }
}

bool setStatusText(const String& text) {
    HWND dialog = programState().progressDialog;
    if (dialog) {
        setItemText(dialog, IDC_STATUS_TEXT, text.c_str());
        // Paints the new text at once instead of waiting for the pump.
        UpdateWindow(dialog);
    }
    return pumpMessages();
}

bool setProgress(int percent) {
    // The percentage is posted, so the bar moves when the pump below dispatches it.
    if (gBar)
        PostMessageA(gBar, WM_USER + 2, WPARAM(percent), 0);
    return pumpMessages();
}

void PacedProgress::showPercent() {
    // Skips reposting an unchanged position. Both fields start at -1, so nothing is posted before
    // the first progress().
    if (percent_ == shownPercent_)
        return;
    shownPercent_ = percent_;
    if (gBar)
        PostMessageA(gBar, WM_USER + 2, WPARAM(percent_), 0);
}

// Only stored here; the position is shown when pump() next finds its pace due.
void PacedProgress::progress(int percent) {
    percent_ = percent;
    pump();
}

void PacedProgress::pump() {
    if (!pumpPace_.due(GetTickCount()))
        return;
    showPercent();
    pumpMessages();
}

void PacedProgress::status(String&& text) {
    // When the text pace is due, the text is shown now and any held text is dropped. Otherwise it
    // replaces the held text, which finish() shows.
    if (textPace_.due(GetTickCount())) {
        textPending_ = false;
        setStatusText(text);
        return;
    }
    pending_ = static_cast<String&&>(text);
    textPending_ = true;
}

void PacedProgress::finish() {
    showPercent();
    if (textPending_)
        setStatusText(pending_);
    textPending_ = false;
}

void markStep() {
    gStepMark = GetTickCount();
}

void progressStep(int messageId, int percent) {
    markStep();
    setStatusText(message(messageId));
    setProgress(percent);
}

void pauseStep(int milliseconds) {
    if (programState().automaticMode)
        return;
    // The round counter bounds the wait, and each round sleeps 50 ms. pauseStep(1000) stops after
    // about 20 rounds, once a second has passed since markStep. A true result from pumpMessages
    // ends the wait early, and the absolute difference also ends it if the tick count has wrapped
    // since the mark.
    for (int round = 0; round < milliseconds; ++round) {
        if (pumpMessages())
            break;
        const int64_t difference = int64_t(GetTickCount()) - int64_t(gStepMark);
        if ((difference < 0 ? -difference : difference) >= milliseconds)
            break;
        Sleep(50);
    }
}

void confirmCancel() {
    const String text = message(28);
    const String caption = message(20);
    // The question is asked over ownerWindow(). Yes leaves through exitInstaller; No returns, and
    // the caller's work continues.
    if (MessageBoxA(ownerWindow(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) ==
        IDYES)
        exitInstaller();
}

void showWaitCursor() {
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

void clearCursor() {
    SetCursor(nullptr);
}
