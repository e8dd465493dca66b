/*
 * Creates and maintains the single popup window that sits behind the installer's dialogs.
 * createBackgroundWindow registers the class once, sizes the window to the work area or maximises
 * it, and stores the handle in programState(). invalidateBackgroundWindow and showTaskbarText look
 * for that handle and do nothing while it is absent. The window procedure draws on demand from
 * displaySettings(): the gradient when the background is erased, and the title when the window is
 * painted.
 */
#include "ui/win32/BackgroundWindow.h"

#include "core/Fatal.h"
#include "program/win32/Program.h"
#include "ui/DisplaySettings.h"
#include "ui/win32/BackgroundPaint.h"

namespace {

const char kCannotCreate[] =
    "Failed to create the installer's window.  Please reboot your machine and try again.";

LRESULT CALLBACK backgroundWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    switch (message) {
    // Returning 1 reports the background as erased, because the gradient stands in for a class
    // brush, which the class does not set.
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        paintBackground(reinterpret_cast<HDC>(wParam), client, displaySettings(),
                        systemGradientFill());
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (dc) {
            RECT client;
            GetClientRect(window, &client);
            paintTitle(dc, client, displaySettings());
        }
        // EndPaint runs even when BeginPaint gave no DC, so every BeginPaint is balanced.
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void registerWindowClass(HINSTANCE instance) {
    ProgramState& state = programState();
    // The flag keeps a second call from registering the class again, which RegisterClassA would
    // refuse and this code would turn into fatalError.
    if (state.backgroundClassRegistered)
        return;
    WNDCLASSA windowClass = {};
    // Any resize repaints the whole client area, since both the gradient and the title are laid
    // out from the client rectangle.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = backgroundWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kBackgroundWindowClass;
    if (!RegisterClassA(&windowClass))
        fatalError(kCannotCreate);
    state.backgroundClassRegistered = true;
}

} // namespace

HWND createBackgroundWindow(HINSTANCE instance) {
    ProgramState& state = programState();
    if (state.backgroundWindow)
        return state.backgroundWindow;
    registerWindowClass(instance);

    DisplaySettings& display = displaySettings();
    RECT area = {0, 0, 0, 0};
    // With maximizeBackground set, the window starts as a zero rectangle and is maximised below.
    // If the work area cannot be read, the code takes the same path by forcing maximizeBackground
    // on.
    if (!display.maximizeBackground && !SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        area = RECT{0, 0, 0, 0};
        display.maximizeBackground = true;
    }
    HWND window = CreateWindowExA(0, kBackgroundWindowClass, "", WS_POPUP, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                  instance, nullptr);
    if (!window)
        fatalError(kCannotCreate);
    state.backgroundWindow = window;

    setWindowText(window, display.taskbarText.c_str());
    // Hiding first takes up the first ShowWindow call, which Windows may replace with the
    // launcher's show command, so the second call's choice takes effect.
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, display.maximizeBackground ? SW_MAXIMIZE : SW_SHOW);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    // Forces a full erase and paint, so the gradient and title appear at once.
    InvalidateRect(window, nullptr, TRUE);
    return window;
}

void invalidateBackgroundWindow() {
    if (HWND window = programState().backgroundWindow)
        InvalidateRect(window, nullptr, TRUE);
}

void showTaskbarText() {
    if (HWND window = programState().backgroundWindow)
        setWindowText(window, displaySettings().taskbarText.c_str());
}
