/*
 * Writes what the uninstaller later relies on: Uninstall.DAT, the registry uninstall entry, and
 * the closing report with its Install.LOG block. writeUninstallData runs first and yields the
 * SHA-256 of the file as it was read back. writeUninstallEntry stores that digest, and
 * readVouchedRecord later compares a file against it. Failures are collected in
 * installation().problemReport, and finishInstallation turns that report into the log block and
 * the messages.
 */
#include "actions/win32/InstallRecords.h"

#include "actions/InstallLog.h"
#include "actions/Installation.h"
#include "actions/UninstallEntry.h"
#include "actions/UninstallRecord.h"
#include "actions/win32/PathVariables.h"
#include "core/DateTime.h"
#include "core/Number.h"
#include "core/Path.h"
#include "core/Sha256.h"
#include "core/StartupValues.h"
#include "core/Variant.h"
#include "platform/DelayedFile.h"
#include "platform/ErrorText.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "program/InstallSettings.h"
#include "program/MessageTable.h"
#include "program/win32/Program.h"
#include "ui/DisplaySettings.h"

#include <windows.h>

namespace {

// Ends with a blank line so that it stays apart from the next report in problemReport.
const char kEntryNotSaved[] = "Unable to save the uninstall information to the registry.  "
                              "Uninstall will not work properly.\r\n\r\n";

// The install directory, then the uninstall subdirectory, then the file name.
String inUninstallDir(const char* name) {
    return joinPath(installation().installDir,
                    joinPath(installSettings().uninstallSubdir, String(name)));
}

// Each configured record has its path variables expanded first. Number records become UInt32, and
// expandable-text records get kRegExpandText. Every record also carries kRegEmptyDeletes, like the
// other optional values below.
void writeUninstallDataValues(RegistryKey& key) {
    for (const UninstallData& record : installSettings().uninstallData) {
        String value = record.value;
        expandPathVariables(value);
        Variant variant(value);
        if (record.type == UninstallNumber)
            variant.convertTo(VariantKind::UInt32);
        const uint32_t flags =
            kRegEmptyDeletes | (record.type == UninstallExpandText ? kRegExpandText : 0);
        key.writeValue(record.name, variant, flags);
    }
}

} // namespace

String installLogPath() {
    return inUninstallDir(kInstallLogName);
}

String uninstallDataPath() {
    return inUninstallDir(kUninstallDataName);
}

bool writeUninstallEntry(const String& dataDigest, const String& installSource) {
    const InstallSettings& s = installSettings();
    Installation& state = installation();
    // An empty digest means the data file did not land whole, so nothing at all is written to the
    // registry.
    if (dataDigest.isEmpty()) {
        state.problemReport += kEntryNotSaved;
        return false;
    }
    RegistryKey key;
    if (key.openSoftware(joinPath(kUninstallEntryRoot, s.uninstallKey), false, 0) ==
        kRegOpenFailed) {
        state.problemReport += kEntryNotSaved;
        return false;
    }
    const String program = uninstallerPath();
    const String argument = uninstallerArguments();
    const String uninstallString = quotedCommandLine(program, argument);
    // The quiet command is the same program and arguments with "/a " put in front of the
    // arguments.
    String quietArguments = "/a ";
    quietArguments += argument;
    const String quiet = quotedCommandLine(program, quietArguments);

    key.writeText(kUninstallStringValue, uninstallString, 0);
    key.writeText(kQuietUninstallStringValue, quiet, 0);
    key.writeText(kDisplayNameValue, s.productName, 0);
    key.writeText("InstallSource", installSource, 0);
    key.writeText(kDisplayVersionValue, s.displayVersion, kRegEmptyDeletes);
    key.writeText("Publisher", s.publisher, kRegEmptyDeletes);
    // Major and minor are stored only when the display version yields version numbers.
    if (hasVersionNumbers(s.displayVersion)) {
        key.writeInt("VersionMajor", versionMajor(s.displayVersion), 0);
        key.writeInt("VersionMinor", versionMinor(s.displayVersion), 0);
    }
    key.writeText(kProductRegistryValue, s.productRegistry, kRegEmptyDeletes);
    key.writeText(kProductStartMenuValue, s.productStartMenu, kRegEmptyDeletes);
    key.writeText(kSharedPathValue, MachinePathVariables().value(PathVariable::SharedDir),
                  kRegEmptyDeletes);
    key.writeText(kProductFontsValue, state.productFontsText, kRegEmptyDeletes);
    key.writeText(kProductFlagsValue, fromInt64(int64_t(s.productFlags)), 0);
    key.writeText(kUninstallBatch1Value, s.uninstallBatch1, kRegEmptyDeletes);
    key.writeText(kUninstallBatch2Value, s.uninstallBatch2, kRegEmptyDeletes);
    key.writeText(kSharedFilesValue, state.sharedFilesText, kRegEmptyDeletes);
    key.writeText(kUninstallSubdirValue, s.uninstallSubdir, kRegEmptyDeletes);
    key.writeInt(kShortcutModeValue, s.shortcutMode, kRegEmptyDeletes);
    key.writeText(kDisplayTitleValue, displaySettings().displayTitle, 0);
    key.writeInt(kTitleColorValue, s.titleColor, 0);
    key.writeInt(kTopColorValue, s.topColor, 0);
    // In mono mode the bottom colour is deleted, so a value left by an earlier install cannot
    // survive next to MonoColor.
    if (s.monoColor)
        key.deleteValue(kBottomColorValue);
    else
        key.writeInt(kBottomColorValue, s.bottomColor, 0);
    key.writeBoolAsInt(kMonoColorValue, s.monoColor);
    key.writeInt(kTitleShadowValue, s.titleShadow, 0);
    key.writeInt(kTitlePositionValue, s.titlePosition, 0);
    key.writeText(kTitleFontValue, s.titleFont, 0);
    key.writeText(kTaskbarTextValue, s.taskbarText, 0);
    // The bitmap size and stretch mode are written only for installs with a background bitmap.
    if (s.has(BackgroundBitmap)) {
        key.writeInt(kBitmapSizeValue, s.bitmapSize, 0);
        key.writeInt(kStretchModeValue, s.stretchMode, 0);
    }
    writeUninstallDataValues(key);
    key.writeText(kInstallLocationValue, state.installDir, 0);
    key.writeText("InstallDate", formatNow(""), 0);
    // A reinstallation into the same place creates none, and keeps the first one's.
    if (!state.createdFolder.isEmpty())
        key.writeText(kCreatedFolderValue, state.createdFolder, 0);
    key.writeText(kUninstallDataDigestValue, dataDigest, 0);

    // Only this value is read back, as the test that the key's writes took effect; the other
    // writes are not checked.
    if (!key.readString(kUninstallStringValue).equalsString(uninstallString)) {
        state.problemReport += kEntryNotSaved;
        return false;
    }
    return true;
}

bool writeUninstallData(String& digest) {
    // The messages are taken in the order of kUninstallStringIds and stored in the data file
    // beside the two lists.
    Array<String> strings;
    for (int id : kUninstallStringIds)
        strings.append(message(id));
    const Installation& state = installation();
    const String text = uninstallDataText(state.uninstallList, strings, state.associationList);
    // Cleared first, so every failure path leaves it empty, which writeUninstallEntry reports as
    // not saved.
    digest.clear();
    if (!writeFile(uninstallDataPath(), text))
        return false;
    // Read back: only the bytes that landed may be vouched for.
    String written;
    if (readFileText(uninstallDataPath(), written) != FileOpened || !written.equalsString(text))
        return false;
    // The hash is taken of `text`, which at this point is known to equal the bytes on disk.
    digest = sha256Hex(text);
    return true;
}

// The design: Uninstall.DAT lies in the product's folder, where whoever may
// write there can add a line naming any file or key; the uninstall entry
// needs administrator rights. So the entry keeps the file's digest, written
// with it, and the uninstaller acts in full only on a file that matches.
// A file that does not match, or one from before the digest was kept, is
// still read, but confined: its files and folders only inside the product's
// own places, no "!" keys, and no association key or value but those the
// product kept a backup for.
bool readVouchedRecord(RegistryKey& entry, const String& path, String& text) {
    // The result of the read is ignored. A missing or unreadable file leaves `text` empty, and
    // that is hashed like any other text.
    text.clear();
    readFileText(path, text);
    const String digest = entry.readString(kUninstallDataDigestValue);
    // 64 is the length of a SHA-256 digest in hex. A missing value or one of any other length
    // never matches.
    return digest.length() == 64 && digest.compare(sha256Hex(text).c_str(), false) == 0;
}

void finishInstallation(bool isReinstall, const String& report) {
    const InstallSettings& s = installSettings();
    const bool automatic = programState().automaticMode;
    const bool problems = !report.isEmpty();
    const String logPath = installLogPath();
    String problemPart = report;
    // With no problems, message 43 and a blank line stand in the log block where the problem text
    // would go.
    if (!problems) {
        problemPart += message(43);
        problemPart += "\r\n\r\n";
    }
    // The log is written before the report is shown, so that the report
    // never points at a log that is not there.
    bool logWritten = false;
    String logError;
    // The log is written only when there were problems or the settings always want it; otherwise
    // the block is never built.
    const bool wantLog = s.has(AlwaysWriteLog) || problems;
    if (wantLog) {
        InstallLogHead head;
        head.productName = s.productName;
        head.installDate = formatNow("d-M-yy h:ii:ssap");
        head.uninstallable = s.has(Uninstallable);
        head.reinstall = isReinstall;
        head.installDir = installation().installDir;
        head.displayVersion = s.displayVersion;
        const String block = installLogBlock(head, installation().installLog, problemPart);
        logWritten = appendToFile(logPath, block.c_str(), 0);
        if (!logWritten)
            logError = lastErrorText();
    }
    bool showLog = false;
    // Automatic mode stops once the log is written: no message box and no log viewer.
    if (automatic) {
        return;
    } else if (problems && logWritten) {
        const String text = formatWithText(message(40), logPath);
        showLog = messageBox(text.c_str(), 41, MB_YESNO | MB_ICONINFORMATION) == IDYES;
    } else if (problems) {
        const String text = unwrittenLogReport(report, logPath, logError);
        messageBox(text.c_str(), 41, MB_OK | MB_ICONINFORMATION);
    } else if (!s.has(NoFinishMessage)) {
        messageBox(message(42).c_str(), 43, MB_ICONINFORMATION);
    }
    // The log is opened through the shell's association first. Only when that fails is the log
    // viewer command run from the Windows directory.
    if (showLog && !openWithShell(logPath))
        runProcess(logViewerCommand(startupValues().windowsDir, logPath), 0, String());
}
