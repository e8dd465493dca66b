/*
 * Keeps one process-wide InstallSettings, made on first use, and can reset it in place to a fresh
 * object's defaults.
 */
#include "program/InstallSettings.h"

#include "core/ProcessWide.h"

#include <new>

InstallSettings::InstallSettings() = default;

InstallSettings::~InstallSettings() = default;

void InstallSettings::reset() {
    this->~InstallSettings();
    new (this) InstallSettings();
}

InstallSettings& installSettings() {
    static ProcessWide<InstallSettings> settings;
    return settings.get();
}
