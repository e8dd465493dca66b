/*
 * Supplies each path variable's value for the target machine when asked, from the install state,
 * the settings, the startup values and the known-folder lookups. Values are not cached: each
 * expansion reads them anew, so a change to installDir shows up in later expansions.
 */
#include "actions/win32/PathVariables.h"

#include "actions/Installation.h"
#include "core/Path.h"
#include "core/StartupValues.h"
#include "platform/KnownFolders.h"
#include "platform/SystemNames.h"
#include "program/InstallSettings.h"

namespace {

// A zero letter gives an empty string. With it, BootDrive becomes just ":" and InstallerDrive
// becomes empty.
String driveLetterOnly(char letter) {
    return letter ? String(&letter, 1) : String();
}

} // namespace

String MachinePathVariables::value(PathVariable variable) const {
    const StartupValues& startup = startupValues();
    switch (variable) {
    // The letter plus a colon, for example 'C' gives "C:".
    case PathVariable::BootDrive: {
        String drive = driveLetterOnly(bootDrive());
        drive += ':';
        return drive;
    }
    case PathVariable::CommonDir:
        return commonDir();
    case PathVariable::InstallDir:
        return installation().installDir;
    case PathVariable::InstallDrive:
        return driveOf(installation().installDir);
    case PathVariable::UninstallDir:
        return installation().uninstallDir;
    case PathVariable::ProgramsDir:
        return programsDir();
    case PathVariable::SharedDir:
        // Empty unless the product is uninstallable, the same rule placeFiles uses for its shared
        // directory.
        return installSettings().has(Uninstallable) ? installSettings().sharedPath : String();
    case PathVariable::SystemDir:
        return systemDir();
    case PathVariable::InstallerDir:
        return startup.installerDir;
    case PathVariable::InstallerDrive:
        return driveLetterOnly(startup.installerDrive);
    case PathVariable::InstallerFilename:
        return startup.installerFileName;
    case PathVariable::InstallerFilepath:
        return startup.installerPath;
    case PathVariable::DeviceDir:
        return deviceDir();
    case PathVariable::MediaDir:
        return mediaDir();
    case PathVariable::FavoritesDir:
        return favoritesDir();
    case PathVariable::FavoritesAllDir:
        return favoritesAllDir();
    case PathVariable::FontDir:
        return fontDir();
    case PathVariable::DesktopDir:
        return desktopDir();
    case PathVariable::DesktopAllDir:
        return desktopAllDir();
    case PathVariable::DocumentDir:
        return documentDir();
    case PathVariable::DocumentAllDir:
        return documentAllDir();
    case PathVariable::StartMenuDir:
        return startMenuDir();
    case PathVariable::StartMenuAllDir:
        return startMenuAllDir();
    case PathVariable::SMProgramsDir:
        return smProgramsDir();
    case PathVariable::SMProgramsAllDir:
        return smProgramsAllDir();
    case PathVariable::StartupDir:
        return startupDir();
    case PathVariable::StartupAllDir:
        return startupAllDir();
    case PathVariable::Temp:
        return startup.tempDir;
    case PathVariable::WinDir:
        return startup.windowsDir;
    }
    // A value outside the enumeration expands to empty.
    return String();
}

// Takes a snapshot of every variable from 0 to kPathVariableCount - 1, each read once.
PathVariableValues currentPathVariables() {
    const MachinePathVariables machine;
    PathVariableValues values;
    for (int i = 0; i < kPathVariableCount; ++i)
        values.set(PathVariable(i), machine.value(PathVariable(i)));
    return values;
}

void expandPathVariables(String& text) {
    expandPathVariables(text, MachinePathVariables());
}
