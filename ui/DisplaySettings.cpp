/*
 * Holds the one process-wide display state and fills it from the install settings in two stages.
 * The window settings are copied before the window is created, and the colours, title style and
 * picture are copied after the whole stream is read.
 */
#include "ui/DisplaySettings.h"

#include "core/ProcessWide.h"
#include "program/InstallSettings.h"

// The static holder is created on the first call, and every later call returns the object it
// holds.
DisplaySettings& displaySettings() {
    static ProcessWide<DisplaySettings> settings;
    return settings.get();
}

void takeWindowSettings(const InstallSettings& settings, DisplaySettings& display) {
    display.taskbarText = settings.taskbarText;
    display.maximizeBackground = settings.has(MaximizeBackground);
}

void takeDisplaySettings(const InstallSettings& settings, DisplaySettings& display) {
    display.titleColor = uint32_t(settings.titleColor);
    display.titleShadow = settings.titleShadow;
    display.titlePosition = settings.titlePosition;
    display.titleFont = settings.titleFont;
    display.topColor = uint32_t(settings.topColor);
    display.bottomColor = uint32_t(settings.bottomColor);
    display.monoColor = settings.monoColor;
    display.bitmapSize = settings.bitmapSize;
    // A byte wide, as the uninstall entry keeps it.
    display.stretchMode = uint8_t(settings.stretchMode);
    // A load that fails leaves the picture empty, so painting skips it.
    display.backgroundBitmap.loadFromMemory(settings.backgroundBitmapData);
}
