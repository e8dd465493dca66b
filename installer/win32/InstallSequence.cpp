/*
 * Runs one installation from language choice to exit in a fixed order, working through the shared
 * installation, program and archive state that the actions it calls also use. An uninstall entry
 * whose folder still exists makes the run a reinstall into that folder, carrying its recorded
 * files and associations forward. Otherwise the install directory is chosen, checked and created,
 * and the folders made for it are noted. The run ends in exitInstaller, which also ends it early
 * on a refusal or cancel.
 */
#include "installer/win32/InstallSequence.h"

#include "actions/Installation.h"
#include "actions/UninstallEntry.h"
#include "actions/UninstallRecord.h"
#include "actions/win32/Associations.h"
#include "actions/win32/Batch.h"
#include "actions/win32/InstallRecords.h"
#include "actions/win32/Placement.h"
#include "actions/win32/ProductKeys.h"
#include "actions/win32/Registration.h"
#include "actions/win32/SharedCounts.h"
#include "actions/win32/ShellNotify.h"
#include "actions/win32/Shortcuts.h"
#include "archive/Archive.h"
#include "archive/win32/ArchiveLoading.h"
#include "core/Number.h"
#include "core/Path.h"
#include "core/StartupValues.h"
#include "installer/CommandLine.h"
#include "installer/InstallSequence.h"
#include "platform/DelayedFile.h"
#include "platform/Directory.h"
#include "platform/Disk.h"
#include "platform/ErrorText.h"
#include "platform/KnownFolders.h"
#include "platform/OsVersion.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Restart.h"
#include "program/InstallSettings.h"
#include "program/MessageTable.h"
#include "program/win32/Program.h"
#include "ui/DisplaySettings.h"
#include "ui/win32/BackgroundWindow.h"
#include "ui/win32/DialogControls.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/PackedDibFile.h"
#include "ui/win32/Progress.h"
#include "uninstall/UninstallPaths.h"

#include <windows.h>

namespace {

InstallSettings& settings() {
    return installSettings();
}

void showMessageError(const String& text) {
    showError("%s", text.c_str());
}

// The page texts with the product and the Windows directory filled in.
String pageText(const String& text) {
    String page = text;
    page.replaceAll("<product>", settings().productName.c_str(), kFindNoCase);
    page.replaceAll("<os>", startupValues().windowsDir.c_str(), kFindNoCase);
    return page;
}

// The pages of one kind, the message first; any answer but OK ends.
void showPages(int firstMessage, const Array<String>& texts, int (*show)(const char*)) {
    Array<String> pages;
    pages.append(message(firstMessage));
    for (const String& text : texts)
        pages.append(text);
    for (const String& text : pages) {
        // Blank texts are skipped, so an empty first message or blank page entries show no empty
        // page.
        if (text.isBlank())
            continue;
        if (show(pageText(text).c_str()) != IDC_ACCEPT)
            exitInstaller();
    }
}

// found holds only when the entry names a non-empty location that still exists as a directory; the
// version and shared-files values are read even when it does not.
struct ExistingInstallation {
    bool found = false;
    String location;
    String displayVersion;
    String sharedFiles;
};

// A product's uninstall entry, read without creating it.
bool openUninstallEntry(RegistryKey& key, const String& name) {
    return key.openSoftware(joinPath(kUninstallEntryRoot, name), false,
                            kRegOpenExisting | kRegReadOnly) != kRegOpenFailed;
}

// Runs only for an add-on product. Its master, by default this product's own name, must have an
// uninstall entry with either uninstall command; otherwise message 12 names the master and the
// installer ends.
void checkMasterProduct() {
    InstallSettings& s = settings();
    if (!s.has(MasterProduct))
        return;
    if (s.masterProductName.isBlank())
        s.masterProductName = s.productName;
    RegistryKey key;
    const bool installed =
        openUninstallEntry(key, s.masterProductName) &&
        (key.valueExists(kUninstallStringValue) || key.valueExists(kQuietUninstallStringValue));
    if (!installed) {
        showMessageError(formatWithText(message(12), s.masterProductName));
        exitInstaller();
    }
    // A default install directory of "<master>" takes the master's recorded install location from
    // the key opened above.
    if (s.defaultInstallDir.compare("<master>", false) == 0)
        s.defaultInstallDir = key.readString(kInstallLocationValue);
}

// What the existing installation recorded, when its entry vouches for its
// Uninstall.DAT: this installation finds those files and keys in place, and
// they must still go with the product.
void readPreviousRecord(RegistryKey& entry, const String& location) {
    const String subdir = entry.readString(kUninstallSubdirValue);
    // The subdirectory read from the registry must pass isUsableSubdir before it is joined into a
    // path; otherwise nothing from the previous run is carried over.
    if (!isUsableSubdir(subdir))
        return;
    String text;
    // The record is taken only when readVouchedRecord accepts the file at
    // location\subdir\Uninstall.DAT for this entry.
    if (!readVouchedRecord(entry, joinPath(location, joinPath(subdir, String(kUninstallDataName))),
                           text))
        return;
    UninstallRecord record = readUninstallRecord(text);
    Installation& state = installation();
    state.previousAssociations = static_cast<Array<RecordedAssociation>&&>(record.associations);
    state.previousFileList = static_cast<String&&>(record.fileList);
}

ExistingInstallation findExistingInstallation() {
    ExistingInstallation existing;
    if (!settings().has(Uninstallable))
        return existing;
    RegistryKey key;
    if (!openUninstallEntry(key, settings().uninstallKey))
        return existing;
    existing.location = key.readString(kInstallLocationValue);
    existing.displayVersion = key.readString(kDisplayVersionValue);
    existing.sharedFiles = key.readString(kSharedFilesValue);
    // An entry whose folder was deleted counts as not found: the run becomes a fresh install and
    // no previous record is read.
    existing.found = !existing.location.isEmpty() && directoryExists(existing.location);
    if (existing.found)
        readPreviousRecord(key, existing.location);
    return existing;
}

// The outermost folder that creating `dir` would make; empty when it exists.
String outermostMissingFolder(const String& dir) {
    String missing;
    String current = dir;
    current.removeTrailingRun('\\');
    while (current.length() > 3 && !directoryExists(current)) {
        missing = current;
        const String parent = directoryPart(current);
        if (parent.length() >= current.length())
            break;
        current = parent;
        current.removeTrailingRun('\\');
    }
    return missing;
}

// Creates the install directory, noting the folders made for it, so that the
// uninstaller removes those once they are empty and never one that was there.
bool createInstallDirectory(const String& dir) {
    const String missing = outermostMissingFolder(dir);
    if (!createDirectoryPath(dir))
        return false;
    installation().createdFolder = missing;
    return true;
}

void confirmReinstall(const ExistingInstallation& existing) {
    const InstallSettings& s = settings();
    if (s.has(RefuseReinstall)) {
        programState().automaticMode = false;
        showMessageError(message(9));
        exitInstaller();
    }
    // The prompt shows the version message, the existing location, a blank line, then message 7;
    // any answer but Yes ends the installer.
    if (!programState().automaticMode && !s.has(NoReinstallPrompt)) {
        const int id = reinstallMessageId(s.has(CompareVersionsOnReinstall),
                                          existing.displayVersion, s.displayVersion);
        String text = message(id);
        text += "\r\n";
        text += existing.location;
        text += "\r\n\r\n";
        text += message(7);
        if (messageBox(text.c_str(), 2, MB_YESNO | MB_ICONQUESTION) != IDYES)
            exitInstaller();
    }
    // A reinstall always goes to the existing location, replacing a /d directory or the default.
    installation().reinstall = true;
    installation().installDir = existing.location;
}

bool askYesNo(const String& text, const String& caption) {
    return MessageBoxA(ownerWindow(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

// The directory could not be made: why, as the system says.
void showDirectoryFailure(const String& dir) {
    // The system error text is taken first, before other calls can change the thread's last error.
    String error = lastErrorText();
    error.trimRight();
    String text = message(25);
    text += "\r\n";
    text += dir;
    text += "\r\n\r\n";
    text += error;
    showMessageError(text);
}

// One round of the directory checks; false sends the user back to the dialog.
bool directoryAccepted(const String& dir) {
    const InstallSettings& s = settings();
    // Each failed check shows its own message. The directory is created only after every check
    // passes, so a rejected path leaves no folder behind.
    if (!isValidPath(dir, 0) || !isAbsolutePath(dir.c_str())) {
        showError("%s\r\n%s", message(14).c_str(), dir.c_str());
        return false;
    }
    const bool network = dir.startsWith("\\\\");
    if (network && s.has(RefuseNetworkPath)) {
        showMessageError(message(66));
        return false;
    }
    // UNC paths have no drive letter, so the drive and free-space checks are skipped for them.
    const char drive = driveLetter(dir);
    if (drive && !driveExists(dir)) {
        showMessageError(formatMessage(message(16), {drive}));
        return false;
    }
    if (dir.length() <= 3) {
        showMessageError(message(17));
        return false;
    }
    const String programFiles = programsDir();
    if (samePath(dir, programFiles)) {
        showMessageError(formatWithText(message(18), programFiles));
        return false;
    }
    if (drive) {
        // Sizes are rounded up to the target's clusters. Equal space also warns: 8 MB needed
        // against 8 MB free shows message 19, and Yes goes on regardless.
        const int64_t needed = neededSpace(archiveState().header, clusterSize(dir));
        const uint64_t free = freeBytes(dir);
        if (uint64_t(needed) >= free &&
            !askYesNo(formatMessage(message(19),
                                    {formatByteSize(needed), drive, formatByteSize(int64_t(free))}),
                      message(20)))
            return false;
    }
    const bool exists = directoryExists(dir);
    if (s.has(ConfirmInstallDir) &&
        !askYesNo(formatWithText(message(exists ? 22 : 23), dir), message(24)))
        return false;
    // An existing folder is used as it is, so createdFolder names only folders this run made.
    if (exists || createInstallDirectory(dir))
        return true;
    showDirectoryFailure(dir);
    return false;
}

void chooseInstallDirectory() {
    for (;;) {
        String& dir = installation().installDir;
        if (!chooseDirectory(dir))
            exitInstaller();
        dir.trim();
        if (!dir.isEmpty() && directoryAccepted(dir))
            return;
    }
}

void settleInstallDirectory(const ExistingInstallation& existing) {
    const InstallSettings& s = settings();
    // An installed product is reinstalled in place, skipping both the dialog and directory
    // creation.
    if (s.has(Uninstallable) && existing.found) {
        confirmReinstall(existing);
        return;
    }
    String& dir = installation().installDir;
    if (dir.isEmpty())
        dir = s.defaultInstallDir;
    // In automatic mode the dialog is never shown, even with AskInstallDir.
    if (!programState().automaticMode && s.has(AskInstallDir)) {
        chooseInstallDirectory();
        return;
    }
    // Nothing may be registered for a product whose folder is not there.
    if (!directoryExists(dir) && !createInstallDirectory(dir)) {
        showDirectoryFailure(dir);
        exitInstaller();
    }
}

void runSettingBatch(const String& setting, const String& extra, ProductFlag hide) {
    runBatch(installation().installDir, settings().has(hide), batchCommands(setting, extra));
}

// True when Uninstall.exe landed whole. Never through a link: the folder
// may be one ordinary users can write to.
bool writeUninstaller() {
    const String path = uninstallerPath();
    const String& image = archiveState().uninstallerImage;
    FileInfo info;
    // The file is stamped with the package time and must read back at the image's exact size; a
    // short write counts as a failure.
    return writeInstalledFile(path, reinterpret_cast<const uint8_t*>(image.c_str()), image.length(),
                              settings().packageTime, -1, filePresent(path), nullptr, NoLinks) &&
           fileInfo(path, info) && info.size == uint64_t(image.length());
}

// Uninstall.DAT first, then the entry that vouches for it, with no message
// pumped in between: a Cancel cannot leave an entry without its record, and
// an uninstaller or record that did not land whole is never registered.
void writeUninstallRecords(bool uninstallerWritten) {
    String digest;
    if (!writeUninstallData(digest))
        reportWriteFailure(uninstallDataPath());
    // The digest is passed only when Uninstall.exe was written whole; otherwise an empty string
    // goes with the entry. A failed Uninstall.DAT write is reported but does not stop the entry.
    writeUninstallEntry(uninstallerWritten ? digest : String(),
                        installerFileFromCommandLine(GetCommandLineA()));
}

// The uninstaller shows the same picture, from a file beside it.
void saveBackgroundBitmap() {
    const PackedDib& bitmap = displaySettings().backgroundBitmap;
    // Saved only with the BackgroundBitmap setting and a loaded picture, and recorded for removal
    // only once the file is written.
    if (!settings().has(BackgroundBitmap) || bitmap.isEmpty())
        return;
    const String path = joinPath(installation().uninstallDir, kBackgroundBitmapFileName);
    if (savePackedDibFile(bitmap, path))
        installation().recordForUninstall(path, false);
}

void removeIfEmpty(const String& path) {
    const String dir = removableDirectory(path);
    // A drive root or an empty path is never passed. RemoveDirectoryA fails on a folder that still
    // holds anything, so only empty folders go.
    if (!dir.isEmpty())
        RemoveDirectoryA(dir.c_str());
}

} // namespace

void runInstallation(File& installer, const CommandLine& commandLine) {
    InstallSettings& s = settings();
    Installation& state = installation();
    ProgramState& program = programState();
    state.installDir = commandLine.installDir;
    // A relative /d names a folder below the one the command ran in. Kept
    // relative, the uninstall entry would name a folder, and an uninstaller,
    // that Add/Remove Programs looks for in a folder of its own.
    makeAbsolute(state.installDir, currentDirectory().c_str());

    // Asked only when there is more than one language and the run is interactive; any answer but
    // accept ends the installer.
    if (s.languages.count() > 1 && !program.automaticMode && chooseLanguage() != IDC_ACCEPT)
        exitInstaller();
    displaySettings().displayTitle = message(0);
    invalidateBackgroundWindow();

    if (s.excludedSystems & osFlag()) {
        showMessageError(formatWithText(message(61), osName()));
        exitInstaller();
    }
    checkMasterProduct();
    const ExistingInstallation existing = findExistingInstallation();
    state.previousSharedFiles = existing.sharedFiles;

    if (!program.automaticMode) {
        showPages(63, s.licenseTexts, showLicencePage);
        showPages(64, s.readmeTexts, showReadmePage);
    }
    // The directory must be final here, because the uninstall folder below is joined onto it.
    settleInstallDirectory(existing);

    state.problemReport.clear();
    state.uninstallDir = joinPath(state.installDir, s.uninstallSubdir);
    // The three extraBatch texts from the command line go with the pre-install, post-install and
    // exit batches, in that order.
    runSettingBatch(s.preInstallBatch, commandLine.extraBatch[0], HidePreInstallBatch);

    openProgressDialog();
    progressStep(8, 2);
    loadDataArea(installer);
    markStep();

    if (!s.uninstallSubdir.isEmpty())
        createDirectoryPath(state.uninstallDir);
    deleteFilesBeforeInstall(s.fileDeletions);
    // Cleared just before placeFiles, so the uninstall list and the recorded folders start empty
    // for this run.
    state.uninstallList.clear();
    state.recordedDirectories.clear();
    placeFiles();
    setProgress(87);

    updateSharedFileCounts();
    registerComServers();
    registerTypeLibraries();
    pauseStep(s.stepPause);
    progressStep(32, 90);
    addUninstallerDesktopShortcut();
    createShortcuts();
    createUninstallerShortcuts();
    setProgress(95);
    pauseStep(s.stepPause);

    saveBackgroundBitmap();
    createProductRegistryKeys();
    createFileAssociations();
    if (s.has(AddToPath))
        state.problemReport += updateAutoexecPath(true);
    // Uninstall.exe is written only for an uninstallable product, and before its records, so the
    // entry can tell whether it landed.
    const bool uninstallerWritten = s.has(Uninstallable) && writeUninstaller();
    pauseStep(s.stepPause);
    progressStep(36, 100);
    if (s.has(Uninstallable)) {
        if (state.reinstall)
            state.keepPreviousFiles();
        writeUninstallRecords(uninstallerWritten);
    }
    runSettingBatch(s.postInstallBatch, commandLine.extraBatch[1], HidePostInstallBatch);
    if (state.desktopChanged)
        notifyDesktopChanged(s.shortcutMode == 1);
    pauseStep(s.stepPause);
    closeProgressDialog();

    if (!commandLine.runOnExit.isEmpty())
        state.installLog.appendFormat("Launch on exit: %s\r\n", commandLine.runOnExit.c_str());
    finishInstallation(state.reinstall, state.problemReport);

    bool restart = false;
    if (s.has(RestartRequired)) {
        // Automatic mode restarts without asking unless AskRestartInAutomaticMode is set;
        // otherwise message 37 asks, and only Yes restarts.
        if (program.automaticMode && !s.has(AskRestartInAutomaticMode))
            restart = true;
        else
            restart = MessageBoxA(program.backgroundWindow, message(37).c_str(),
                                  message(20).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    runSettingBatch(s.exitBatch, commandLine.extraBatch[2], HideExitBatch);
    // Inner folders go first: the uninstall folder lies inside the install folder, so removing it
    // first lets an otherwise empty install folder go too.
    removeIfEmpty(s.sharedPath);
    removeIfEmpty(state.uninstallDir);
    removeIfEmpty(state.installDir);
    if (restart)
        restartSystem();
    else if (state.problemReport.isEmpty() && !commandLine.runOnExit.isEmpty())
        runProcess(commandLine.runOnExit, 0, String());
    exitInstaller();
}
