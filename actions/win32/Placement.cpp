/*
 * Lays the archive's files down on disk and deletes files before installing. placeFiles reads each
 * entry from the archive cursor in order and resolves its target path. It records shared,
 * COM-server and type-library files, then applies the entry's existence rule and the replacement
 * rules. Then it creates the folder, writes the file with retries or schedules it for replacement
 * at restart, registers fonts, and lists the result for the uninstaller. All steps share
 * installation() state: problemReport holds what the user must see, installLog the routine trail.
 */
#include "actions/win32/Placement.h"

#include "actions/Installation.h"
#include "actions/Placement.h"
#include "actions/win32/PathVariables.h"
#include "archive/Archive.h"
#include "archive/ArchiveCursor.h"
#include "core/Path.h"
#include "platform/Attributes.h"
#include "platform/DelayedFile.h"
#include "platform/Directory.h"
#include "platform/ErrorText.h"
#include "platform/File.h"
#include "platform/FileFinder.h"
#include "platform/FileHelpers.h"
#include "platform/FileList.h"
#include "platform/FileVersion.h"
#include "platform/KnownFolders.h"
#include "platform/OsVersion.h"
#include "platform/Registry.h"
#include "platform/SystemNames.h"
#include "program/InstallSettings.h"
#include "program/MessageTable.h"
#include "program/win32/Program.h"
#include "ui/win32/Progress.h"

#include <windows.h>

namespace {

// Read-only, hidden and system: what stands in the way of a delete or a write.
constexpr uint32_t kBlockingAttributes = 0x7;
// The attribute bits a record may set: read-only, hidden, system, archive,
// temporary and offline.
constexpr uint32_t kEntryAttributeMask = 0x1127;
// The number of write tries before falling back to replacement at restart.
constexpr int kWriteAttempts = 3;

// The kinds whose files land in the install tree and may be listed for the uninstaller.
bool inInstallDirKind(int32_t kind) {
    return kind == InstallDirFile || kind == StartupFile || kind == VersionedFile;
}

// A failed delete without kDeleteAtRestart is only logged. With the flag, the delete is scheduled
// instead: success sets RestartRequired, and a failed schedule goes to problemReport.
void deleteMatchedFile(const String& path, const FileDeletion& deletion) {
    Installation& state = installation();
    clearAttributes(path, kBlockingAttributes);
    if (deleteFile(path, false)) {
        state.installLog.appendFormat("Deleted file: %s\r\n", path.c_str());
        return;
    }
    if (!(deletion.flags & kDeleteAtRestart)) {
        state.installLog.appendFormat("Failed to delete file '%s': %s\r\n", path.c_str(),
                                      lastErrorText().c_str());
        return;
    }
    state.installLog.appendFormat("File '%s' will be deleted after rebooting: %s\r\n", path.c_str(),
                                  lastErrorText().c_str());
    if (deleteFile(path, true))
        installSettings().productFlags |= RestartRequired;
    else
        state.problemReport.appendFormat("Failed to register '%s' for deletion: %s\r\n",
                                         path.c_str(), lastErrorText().c_str());
}

// The kinds with replacement rules: false when the file on disk stays.
bool shouldReplace(const FileEntry& entry, const String& target, bool& existedBefore) {
    Installation& state = installation();
    // This relies on the enumeration order: every kind from SystemFile to VersionedFile is
    // versioned.
    const bool versioned = entry.kind >= SystemFile && entry.kind <= VersionedFile;
    // Every other kind is always written. existedBefore then stays false, so a failed write is not
    // retried at restart unless ReplaceInUse is set.
    if (entry.kind != SharedFile && entry.kind != FontFile && !versioned)
        return true;
    existedBefore = filePresent(target);
    if (!existedBefore)
        return true;
    TimeStamp onDisk;
    if (!versioned) {
        // Shared and font files are replaced when the entry lacks a date or a time, when the disk
        // time cannot be read, or when the disk copy is older. For example, on disk 2001 against
        // an entry from 2003 means replace.
        const bool outOfDate = !entry.time.hasDate() || !entry.time.hasTime() ||
                               !lastWriteTime(target, onDisk) || onDisk.compare(entry.time) < 0;
        state.installLog += target;
        state.installLog +=
            outOfDate ? " is out of date and will be replaced.\r\n" : " is up to date.\r\n";
        return outOfDate;
    }
    // A kept VersionedFile that is not permanent is still listed, so that the uninstaller removes
    // the file already there.
    const bool listKept = entry.kind == VersionedFile && !entry.permanent();
    // The version is compared only when the entry carries one. A disk file without version text
    // falls through to the date test. For example, entry "2.1" against disk "2.1" compares <= 0,
    // so the file stays.
    if (!entry.detail.isBlank()) {
        const String version = fileVersionText(target, true);
        if (!version.isEmpty() &&
            compareVersionStrings(entry.detail.c_str(), version.c_str()) <= 0) {
            state.installLog += target;
            state.installLog += " was not installed because its version is not newer.\r\n";
            if (listKept)
                state.recordForUninstall(target, false);
            return false;
        }
    }
    // Versioned files also stay when the disk copy is not older. An unreadable disk time lets the
    // replacement go ahead.
    if (lastWriteTime(target, onDisk) && onDisk.compare(entry.time) >= 0) {
        state.installLog += target;
        state.installLog += " was not installed because its date is not newer.\r\n";
        if (listKept)
            state.recordForUninstall(target, false);
        return false;
    }
    state.installLog += target;
    state.installLog += " is out of date and will be replaced.\r\n";
    return true;
}

ShortcutRecord shortcutFor(const FileEntry& entry, const String& target) {
    ShortcutRecord record;
    record.desktop = (entry.options & DesktopShortcut) != 0;
    record.startMenu = (entry.options & StartMenuShortcut) != 0;
    record.startup = entry.kind == StartupFile;
    record.permanent = entry.permanent();
    record.target = target;
    // The entry's detail is the caption when it has one; otherwise message 38 is formatted with
    // the file's name.
    record.caption =
        entry.detail.isEmpty() ? formatWithText(message(38), fileNamePart(target)) : entry.detail;
    // The icon is a name relative to the uninstall directory.
    if (!entry.icon.isBlank())
        record.icon = joinPath(installation().uninstallDir, entry.icon);
    record.arguments = entry.arguments;
    expandPathVariables(record.arguments);
    record.workingDirectory = entry.workingDirectory;
    expandPathVariables(record.workingDirectory);
    return record;
}

// Writes the registry value (detail as its name, file name as its data) and loads the font for
// this session. Non-permanent fonts are added as a quoted pair to productFontsText, which the
// uninstall entry stores. fontsAdded triggers the WM_FONTCHANGE broadcast at the end of
// placeFiles.
void registerFont(const FileEntry& entry) {
    RegistryKey fonts;
    if (fonts.open(HKEY_LOCAL_MACHINE, fontsRegistryKey(), 0) != kRegOpenFailed)
        fonts.writeText(entry.detail, entry.name, 0);
    AddFontResourceA(entry.name.c_str());
    Installation& state = installation();
    if (!entry.permanent()) {
        state.productFontsText += '"';
        state.productFontsText += entry.detail;
        state.productFontsText += "\" \"";
        state.productFontsText += entry.name;
        state.productFontsText += "\" ";
    }
    state.fontsAdded = true;
}

// Registers the move of a temporary copy onto the target for the next
// restart; the outcome completes the report.
bool replaceAtRestart(const String& target, const uint8_t* data, int32_t length, String& report) {
    Installation& state = installation();
    String temporary;
    if (!writeTempFile(data, length, temporary)) {
        report.appendFormat("Failed to register '%s' for replacement because no temporary file "
                            "could be created.\r\n%s\r\n",
                            target.c_str(), lastErrorText().c_str());
        state.problemReport += report;
        return false;
    }
    // Registers the temporary copy under its short path name.
    const String shortName = shortPathName(temporary);
    // Cleared so that a failed move reports its own error, not one left by the earlier calls.
    SetLastError(0);
    if (moveFile(shortName, target)) {
        installSettings().productFlags |= RestartRequired;
        report.appendFormat("\"%s\" has been successfully registered for replacement.\r\n"
                            "Temporary file is \"%s\"\r\nReboot will be required.\r\n\r\n",
                            target.c_str(), shortName.c_str());
        // A successful registration goes only to the install log, not to the problem report.
        state.installLog += report;
        return true;
    }
    report.appendFormat(
        "Failed to register '%s' for replacement with temporary file '%s'\r\n%s\r\n",
        target.c_str(), shortName.c_str(), lastErrorText().c_str());
    // The temporary copy is deleted when its move could not be registered.
    deleteFile(shortName, false);
    state.problemReport += report;
    return false;
}

} // namespace

const char* fontsRegistryKey() {
    return isNT() ? "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                  : "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
}

// Appends to `paths` without clearing it. Every pattern derived from the specification adds its
// matches in turn.
void expandFileSpecification(const String& specification, const String& defaultDir,
                             Array<String>& paths) {
    Array<String> patterns;
    fileSpecificationPatterns(specification, defaultDir, patterns);
    for (const String& pattern : patterns) {
        Array<String> found;
        listFiles(pattern, 0, found);
        for (String& path : found)
            paths.append(static_cast<String&&>(path));
    }
}

// Each pattern has its path variables expanded, and relative paths resolve against installDir.
// Files whose information cannot be read are skipped. A corrupt condition code stops the installer
// before any delete.
void deleteFilesBeforeInstall(const Array<FileDeletion>& deletions) {
    for (const FileDeletion& deletion : deletions) {
        String specification = deletion.pattern;
        expandPathVariables(specification);
        Array<String> paths;
        expandFileSpecification(specification, installation().installDir, paths);
        for (const String& path : paths) {
            FileInfo info;
            if (!fileInfo(path, info))
                continue;
            CorruptionCode code = NotCorrupt;
            const bool holds = deletionConditionHolds(static_cast<int8_t>(deletion.condition),
                                                      deletion.conditionValue, info.lastWriteTime,
                                                      info.size, code);
            if (code != NotCorrupt)
                corruptInstaller(code);
            if (holds)
                deleteMatchedFile(path, deletion);
        }
    }
}

void reportWriteFailure(const String& path) {
    installation().problemReport.appendFormat("%s %s\r\n%s\r\n", message(31).c_str(), path.c_str(),
                                              lastErrorText().c_str());
}

bool writeInstalledFile(const String& target, const uint8_t* data, int32_t length,
                        const TimeStamp& time, int32_t attributes, bool existedBefore,
                        bool* atRestart, uint32_t openFlags) {
    // A negative length can only come from a corrupt archive.
    if (length < 0)
        corruptInstaller(NegativeWriteLength);
    const InstallSettings& settings = installSettings();
    Installation& state = installation();
    // The time is applied only when the entry has both a date and a time; otherwise the write gets
    // no stamp.
    const TimeStamp* stamp = time.hasDate() && time.hasTime() ? &time : nullptr;
    String failure;
    bool written = false;
    for (int attempt = 1; attempt <= kWriteAttempts && !written; ++attempt) {
        if (writeFileWhole(target, data, length, stamp, openFlags)) {
            // With VerifyWrites, the file is read back and compared. A mismatch loops to the next
            // try; on the last try it is reported with the last error cleared, and no restart
            // fallback is attempted.
            if (!settings.has(VerifyWrites) || fileEquals(target, data, length)) {
                written = true;
            } else if (attempt == kWriteAttempts) {
                SetLastError(0);
                reportWriteFailure(target);
                return false;
            }
            continue;
        }
        // Kept now: clearing attributes may change the last error.
        failure = lastErrorText();
        // Blocking attributes are cleared once, after the first failed write, so that the second
        // try can get past a read-only or system file.
        if (attempt == 1 && settings.has(ClearAttributes))
            clearAttributes(target, kBlockingAttributes);
    }
    if (!written) {
        String report = "\r\n";
        report += message(31);
        report += ' ';
        report += target;
        report += "\r\n";
        if (!failure.isEmpty()) {
            report += failure;
            report += "\r\n";
        }
        bool registered = false;
        // Replacement at restart is tried only for a file that was already there or when
        // ReplaceInUse is set. Otherwise the failure goes straight into problemReport.
        if (existedBefore || settings.has(ReplaceInUse))
            registered = replaceAtRestart(target, data, length, report);
        else
            state.problemReport += report;
        if (atRestart)
            *atRestart = registered;
        return false;
    }
    // -1 leaves the attributes as the write left them. Otherwise only the bits in
    // kEntryAttributeMask are set from the entry.
    if (attributes != -1)
        setAttributeBits(target, uint32_t(attributes), kEntryAttributeMask);
    return true;
}

void placeFiles() {
    Installation& state = installation();
    const InstallSettings& settings = installSettings();
    const ArchiveHeader& header = archiveState().header;
    ArchiveCursor& cursor = archiveCursor();
    // These lists start empty for each run. The shortcut, shared, COM-server and type-library
    // lists are only appended to here.
    state.uninstallList.clear();
    state.recordedDirectories.clear();
    state.permanentFiles.clear();

    TargetPlaces places;
    places.installDir = state.installDir;
    places.uninstallDir = state.uninstallDir;
    places.sharedDir = settings.has(Uninstallable) ? settings.sharedPath : String();
    places.fontDir = fontDir();
    places.systemDir = systemDir();
    const MachinePathVariables variables;
    // With RemoveInstallDir, nothing in the install tree is listed one item at a time.
    const bool listInstallTree = !settings.has(RemoveInstallDir);
    PacedProgress paced;
    // Files come folder by folder: the folder just made needs no second look.
    String madeDirectory;

    for (int32_t i = 0; i < header.fileCount; ++i) {
        // Progress runs from 45 to 85, computed in 64 bits. For example, file 100 of 200 gives 45
        // + 100 * 40 / 200 = 65.
        paced.progress(45 + int(int64_t(i) * 40 / header.fileCount));
        FileEntry entry;
        // header.fileSize(i) bounds how much of the cursor this entry may read.
        CorruptionCode code = readFileEntry(cursor, header.fileSize(i), entry);
        if (code != NotCorrupt)
            corruptInstaller(code);
        paced.pump();
        const FileTarget target = fileTarget(entry, places, variables);
        if (target.code != NotCorrupt)
            corruptInstaller(target.code);
        const String& path = target.path;
        // Permanent paths are recorded whether or not the file is written later.
        if (entry.permanent())
            state.permanentFiles.insert(path);

        String shared;
        // Shared files are recorded before the existence rule, so entries skipped below are still
        // listed.
        if (sharedFileEntry(entry, path, shared)) {
            if (entry.kind == ComServerFile)
                state.comServerList.append(path);
            else if (entry.kind == TypeLibraryFile)
                state.typeLibraryList.append(path);
            state.sharedFileList.append(shared);
        }

        const int32_t rule = entry.existenceRule();
        // NeverInstall always skips. InstallWhenPresent only replaces a file that is already
        // there.
        if (rule == NeverInstall || (rule == InstallWhenPresent && !filePresent(path)))
            continue;
        // An existing file is left in place, but it is still listed when it is a non-permanent
        // install-tree kind, unlike the `listed` test below, which also checks RemoveInstallDir.
        if (rule == InstallWhenAbsent && filePresent(path)) {
            if (!entry.permanent() && inInstallDirKind(entry.kind))
                state.recordForUninstall(path, false);
            continue;
        }

        bool existedBefore = false;
        if (!shouldReplace(entry, path, existedBefore))
            continue;

        // Shortcuts are queued only for install-dir files with an icon field and for startup
        // files.
        if ((entry.kind == InstallDirFile && hasIconField(entry.options)) ||
            entry.kind == StartupFile)
            state.shortcutList.append(shortcutFor(entry, path));

        const bool listed = listInstallTree && !entry.permanent() && inInstallDirKind(entry.kind);
        if (target.inInstallTree) {
            const String directory = directoryPart(path);
            // The install directory itself is neither created nor listed here.
            if (directory.compare(state.installDir.c_str(), false) != 0) {
                // A folder that cannot be created drops its file with a report. The loop moves on
                // to the next entry.
                if (!directory.equalsString(madeDirectory) && !createDirectoryPath(directory)) {
                    state.problemReport.appendFormat("%s %s\r\n%s\r\nNot installed: %s\r\n\r\n",
                                                     message(25).c_str(), directory.c_str(),
                                                     lastErrorText().c_str(), path.c_str());
                    continue;
                }
                madeDirectory = directory;
                // The folder is listed with its flag set to true, so that it is removed along with
                // the files.
                if (listed)
                    state.recordForUninstall(directory, true);
            }
        }
        // Listed only once it is ours: a file of the user's that could not be
        // replaced must not be taken away by the uninstaller.
        bool atRestart = false;
        const bool written = writeInstalledFile(path, entry.data, entry.length, entry.time,
                                                entry.attributes, existedBefore, &atRestart);
        // A scheduled restart replacement counts as installed for the uninstall list.
        if (listed && (written || atRestart))
            state.recordForUninstall(path, false);
        if (!written)
            continue;
        if (entry.kind == FontFile)
            registerFont(entry);
        // The "name -> path" line goes to the log when DetailedLog is set, and is always shown as
        // the status.
        String done = String::formatted("%s -> %s", entry.name.c_str(), path.c_str());
        if (settings.has(DetailedLog)) {
            state.installLog += done;
            state.installLog += "\r\n";
        }
        paced.status(static_cast<String&&>(done));
    }
    paced.finish();
    // Programs that list fonts learn of the new ones. Posted, not sent: a
    // window that does not answer must not hold the installation up, and the
    // message carries nothing that has to outlive the call.
    if (state.fontsAdded)
        PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    // Leaves progress at 87, just past the file range that ends at 85.
    setProgress(87);
}
