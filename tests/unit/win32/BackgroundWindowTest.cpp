/*
 * Tests for the installer's full-screen background window. The fixture saves the global display
 * settings and resets them to their defaults before each test. Afterwards it destroys the window
 * recorded in `programState()`, clears that record, pumps the remaining messages and restores the
 * settings. The tests cover the window's class, style and placement, painting and repainting after
 * the settings change, the erase message, the taskbar text, and the death of the program when its
 * window class cannot be registered.
 */
#include "Canvas.h"

#include "program/win32/Program.h"
#include "ui/DisplaySettings.h"
#include "ui/win32/BackgroundWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BackgroundWindow : public ::testing::Test {
protected:
    // Each test starts from default settings. `OpensMaximisedWhenAskedTo` relies on
    // `maximizeBackground` being true by default.
    void SetUp() override {
        saved_ = displaySettings();
        displaySettings() = DisplaySettings();
    }
    // The record is cleared as well as the window destroyed, because `create` hands back the
    // recorded window instead of making a new one. Pumping lets the destroyed window's pending
    // messages run before the settings are restored.
    void TearDown() override {
        ProgramState& state = programState();
        if (state.backgroundWindow)
            DestroyWindow(state.backgroundWindow);
        state.backgroundWindow = nullptr;
        pumpMessages();
        displaySettings() = saved_;
    }

    // The test program's own module serves as the instance that owns the window class.
    static HWND create() { return createBackgroundWindow(GetModuleHandleA(nullptr)); }

    // At most 255 characters plus the terminator are read. The zeroed buffer yields "" if nothing
    // is copied.
    static std::string textOf(HWND window) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    // What the window shows at a client point, read back from its device context.
    static COLORREF shownAt(HWND window, int x, int y) {
        UpdateWindow(window);
        HDC dc = GetDC(window);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return color;
    }

private:
    DisplaySettings saved_;
};

// Without maximising, the window must exactly cover the work area, be a visible popup without
// caption or sizing frame, and carry the taskbar text. It must also be recorded both as the
// program's background window and as `ownerWindow()`.
TEST_F(BackgroundWindow, CoversTheWorkAreaWithItsTaskbarText) {
    displaySettings().maximizeBackground = false;
    displaySettings().taskbarText = "Acme Notes Setup";
    HWND window = create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(programState().backgroundWindow, window);
    EXPECT_EQ(ownerWindow(), window);

    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    EXPECT_STREQ(className, "ZEP Window Class");
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_EQ(textOf(window), "Acme Notes Setup");

    RECT work = {};
    // The work area is the desktop less the taskbar, which is the rectangle the window is expected
    // to take.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    RECT placed = {};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, work.left);
    EXPECT_EQ(placed.top, work.top);
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.bottom, work.bottom);

    // Created once: a second call hands back the same window.
    EXPECT_EQ(create(), window);
}

// The default settings ask for a maximised window. Its size is compared with `>=` because a
// maximised window may reach past the work area.
TEST_F(BackgroundWindow, OpensMaximisedWhenAskedTo) {
    ASSERT_TRUE(displaySettings().maximizeBackground);
    HWND window = create();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsZoomed(window));
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT placed = {};
    GetWindowRect(window, &placed);
    EXPECT_GE(placed.right - placed.left, work.right - work.left);
    EXPECT_GE(placed.bottom - placed.top, work.bottom - work.top);
}

// With `monoColor` the whole client area is `topColor`. After the settings change,
// `invalidateBackgroundWindow` plus a message pump must repaint with the new colour and show the
// title.
TEST_F(BackgroundWindow, PaintsTheDisplaySettingsAndRepaintsWhenTheyChange) {
    DisplaySettings& display = displaySettings();
    display.maximizeBackground = false;
    display.monoColor = true;
    display.topColor = RGB(0, 128, 0);
    HWND window = create();
    ASSERT_NE(window, nullptr);
    // Above the windows of tests running beside this one, so that what is
    // read back is this window's.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pumpMessages();
    // (200, 300) lies well away from the top-left title, so it shows only the background colour.
    EXPECT_EQ(shownAt(window, 200, 300), RGB(0, 128, 0));

    display.topColor = RGB(0, 0, 160);
    display.displayTitle = "Acme Notes";
    display.titleColor = RGB(255, 255, 0);
    display.titlePosition = TitleTopLeft;
    display.titleShadow = 0;
    display.titleFont = "Arial";
    invalidateBackgroundWindow();
    pumpMessages();
    EXPECT_EQ(shownAt(window, 200, 300), RGB(0, 0, 160));
    // The title in the top left corner.
    bool titleShown = false;
    // Scans the top-left corner for one pixel of exactly the title's yellow and stops at the first
    // one found.
    for (int y = 1; y < 40 && !titleShown; ++y)
        for (int x = 2; x < 120 && !titleShown; ++x)
            titleShown = shownAt(window, x, y) == RGB(255, 255, 0);
    EXPECT_TRUE(titleShown);
}

// `WM_ERASEBKGND` carries a device context in `wParam`. The window must paint its background into
// that context, here the canvas, and return 1 to say it erased. All 64×64 canvas pixels take the
// mono colour.
TEST_F(BackgroundWindow, EraseMessagePaintsTheBackgroundIntoTheGivenContext) {
    displaySettings().maximizeBackground = false;
    displaySettings().monoColor = true;
    displaySettings().topColor = RGB(10, 20, 30);
    HWND window = create();
    ASSERT_NE(window, nullptr);
    Canvas canvas(64, 64);
    canvas.fill(RGB(255, 255, 255));
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
    EXPECT_EQ(canvas.count(RGB(10, 20, 30)), 64 * 64);
}

TEST_F(BackgroundWindow, TaskbarTextFollowsTheSettings) {
    // Without a window there is nothing to change.
    showTaskbarText();
    invalidateBackgroundWindow();
    displaySettings().taskbarText = "Setup";
    // The window is created with "Setup", then the settings change. Only `showTaskbarText` carries
    // the new text to the window.
    HWND window = create();
    displaySettings().taskbarText = "Uninstall Acme Notes";
    showTaskbarText();
    EXPECT_EQ(textOf(window), "Uninstall Acme Notes");
}

TEST_F(BackgroundWindow, ClassThatCannotBeRegisteredEndsTheProgram) {
    // The registration runs inside `EXPECT_DEATH`, which runs it in a separate process, so the
    // clashing class never exists in the process running the other tests.
    const auto registerTwice = [] {
        // Someone else's class of the same name in this module.
        WNDCLASSA other = {};
        other.lpfnWndProc = DefWindowProcA;
        other.hInstance = GetModuleHandleA(nullptr);
        other.lpszClassName = kBackgroundWindowClass;
        // Clearing the flag and unregistering the real class makes `create` try to register again.
        // The class of the same name registered just before makes that registration fail.
        programState().backgroundClassRegistered = false;
        UnregisterClassA(kBackgroundWindowClass, GetModuleHandleA(nullptr));
        RegisterClassA(&other);
        create();
    };
    EXPECT_DEATH(registerTwice(), "Failed to create the installer's window.  Please reboot "
                                  "your machine and try again.");
}

} // namespace
