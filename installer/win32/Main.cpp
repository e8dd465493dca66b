// The installer's entry point: start-up values, the command line, and the
// choice between installing and uninstalling.
#include "actions/win32/PathVariables.h"
#include "archive/Archive.h"
#include "archive/SettingsReader.h"
#include "archive/win32/ArchiveLoading.h"
#include "core/Fatal.h"
#include "core/Path.h"
#include "core/ProgramName.h"
#include "core/StartupValues.h"
#include "installer/CommandLine.h"
#include "installer/win32/InstallSequence.h"
#include "platform/Directory.h"
#include "platform/File.h"
#include "platform/FileList.h"
#include "platform/KnownFolders.h"
#include "platform/Process.h"
#include "platform/StartupValues.h"
#include "program/InstallSettings.h"
#include "program/win32/Program.h"
#include "ui/DisplaySettings.h"
#include "ui/win32/BackgroundWindow.h"
#include "uninstall/win32/Uninstall.h"

#include <windows.h>

namespace {

// The usage box for a bad command line, with the installer's own file name.
[[noreturn]] void usage(const char* text) {
    // usageText puts the given heading together with the installer's own file name from the
    // start-up values.
    fatalError(usageText(text, startupValues().installerFileName.c_str()));
}

// Creates the directory with its parents, noting those it made for removal
// on the way out while they are empty.
void createDirectoryAhead(const String& path) {
    // Walks up from the given path and appends each missing level, deepest first, before anything
    // is created. The length test stops before a drive root such as "C:\".
    Array<String>& made = programState().directoriesMadeAhead;
    // The count before the walk lets a failure remove exactly the entries this call added.
    const int before = made.count();
    String dir = path;
    dir.removeTrailingChar('\\');
    while (dir.length() > 3 && !directoryExists(dir)) {
        made.append(dir);
        const String parent = directoryPart(dir);
        // If directoryPart cannot shorten the path any further, the loop stops instead of
        // repeating forever.
        if (parent == dir)
            break;
        dir = parent;
    }
    // When creation fails, the list is cut back to what it held before this call.
    if (!createDirectoryPath(path))
        made.resize(before);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR argumentText, int) {
    setProgramName("Varnoke");
    computeStartupValues();
    // Long directory listings and waits for batch processes keep the windows painted.
    setFileListPump(pumpMessages);
    // Both pumps are set before any long listing or process wait can happen.
    setProcessWaitPump(pumpMessages);
    OleInitialize(nullptr);

    CommandLine commandLine;
    String usageHeading;
    // On failure parseCommandLine fills usageHeading, and usage never returns.
    if (!parseCommandLine(argumentText, commandLine, usageHeading))
        usage(usageHeading.c_str());
    // These are copied before the branch, so the uninstall path also sees automatic mode.
    programState().automaticMode = commandLine.automaticMode;
    programState().uninstallMode = commandLine.uninstallMode;
    installSettings().productName = commandLine.productName;

    // Uninstalling never opens the archive. exitInstaller ends the process whether or not the
    // product was removed, and self-deletion starts only after a successful removal.
    if (commandLine.uninstallMode) {
        if (commandLine.uninstallName.isEmpty())
            usage("Product name required");
        if (uninstallProduct(commandLine.uninstallName))
            startSelfDelete();
        exitInstaller();
    }

    // WinMain's argument text leaves out the program name, so the installer's own path is taken
    // from the full command line.
    String self = installerFileFromCommandLine(GetCommandLineA());
    File file;
    FileOpenResult opened = file.open(self.c_str(), OpenExisting | NoWrite | ShareRead);
    if (opened != FileOpened)
        fatalErrorf("Error code 1: The Varnoke could not open itself.\r\nFilename: %s\r\n"
                    "Error #%d: %s",
                    self.c_str(), opened, messageForOpenResult(opened));

    // Order matters here: the archive must be located and its header read before the settings
    // block can be loaded.
    locateArchive(file);
    readArchiveHeader();
    SettingsInputs inputs;
    inputs.productName = commandLine.productName;
    inputs.windowsDir = startupValues().windowsDir;
    inputs.programFilesDir = programsDir();
    inputs.commonFilesDir = commonDir();
    inputs.installerFileSize = archiveState().installerSize;
    // The reader gets expansion as a callback, so it can expand path variables without calling the
    // path code itself.
    inputs.expandPathVariables = [](const String& text) {
        String expanded = text;
        expandPathVariables(expanded);
        return expanded;
    };
    SettingsReader reader(loadSettingsBlock(), inputs, installSettings());
    // The head is read first because it supplies the automatic flag and the window settings that
    // are needed before the rest.
    CorruptionCode code = reader.readHead();
    if (code != NotCorrupt)
        corruptInstaller(code);
    const InstallSettings& settings = installSettings();
    // The settings can only switch automatic mode on. A command line that already set it keeps it.
    if (settings.has(AutomaticInstall))
        programState().automaticMode = true;
    takeWindowSettings(settings, displaySettings());
    // The background window appears after the head is read, since its settings come from there,
    // and before the checksum check and the rest of the settings.
    if (!settings.has(NoBackgroundWindow))
        createBackgroundWindow(GetModuleHandleA(nullptr));
    // The checksum is taken over the bytes the reader holds, after the head and before the rest.
    checkSettingsChecksum(reader.bytes());
    code = reader.readRest();
    if (code != NotCorrupt)
        corruptInstaller(code);
    programState().errorsInAutomaticMode = settings.has(ErrorsInAutomaticMode);
    takeDisplaySettings(settings, displaySettings());
    // The shared files go there, and their file loop does not make it.
    if (!settings.sharedPath.isEmpty())
        createDirectoryAhead(settings.sharedPath);
    // The uninstaller image is built from the open file before runInstallation, which never
    // returns.
    buildUninstallerImage(file);
    runInstallation(file, commandLine);
}
