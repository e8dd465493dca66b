/*
 * Makes the shortcuts in ShortcutList and the shortcuts to the uninstaller, each through
 * ShellLink. Every link then passes through linkDone or uninstallerLinkDone, which log it and list
 * it for the uninstaller, or report its failure. Desktop links go into the settings' desktop
 * folder when there is one; desktopFolder creates that folder on first use and keeps its path in
 * the installation state. addUninstallerDesktopShortcut has to run before createShortcuts, because
 * it only appends to the list that pass walks.
 */
#include "actions/win32/Shortcuts.h"

#include "actions/Installation.h"
#include "actions/win32/Placement.h"
#include "actions/win32/ShellLink.h"
#include "core/Path.h"
#include "platform/Attributes.h"
#include "platform/Directory.h"
#include "platform/ErrorText.h"
#include "platform/FileHelpers.h"
#include "platform/KnownFolders.h"
#include "platform/Registry.h"
#include "program/InstallSettings.h"
#include "program/win32/Program.h"

#include <cstdint>

namespace {

// The hidden and system bits of Windows file attributes, set on Desktop.ini and on the folder.
constexpr uint32_t kHidden = 0x2;
constexpr uint32_t kSystem = 0x4;

// Only mode 1 puts links in the all-users folders; any other value uses the current user's
// folders.
bool forAllUsers() {
    return installSettings().shortcutMode == 1;
}

// The settings' folder on the desktop, made once per installation. The shell
// shows it with the product's icon when Desktop.ini names one and the folder
// carries the system attribute.
const String& desktopFolder() {
    Installation& state = installation();
    if (state.desktopFolderPrepared)
        return state.desktopFolder;
    // Marked before the work, so a failed creation is not retried and every later call returns the
    // same path.
    state.desktopFolderPrepared = true;
    const InstallSettings& settings = installSettings();
    const String folder =
        joinPath(forAllUsers() ? desktopAllDir() : desktopDir(), settings.desktopFolder);
    state.desktopFolder = folder;
    if (!createDirectoryPath(folder))
        state.problemReport.appendFormat("Failed to create directory %s: %s\r\n", folder.c_str(),
                                         lastErrorText().c_str());
    const String ini = joinPath(folder, String("Desktop.ini"));
    // Desktop.ini is listed even when no icon is written, and the folder follows it with true, as
    // for the folders linkDone lists.
    state.recordForUninstall(ini, false);
    state.recordForUninstall(folder, true);
    if (settings.desktopFolderIcon.isEmpty())
        return state.desktopFolder;

    // The icon bytes from the settings become a file in the uninstall directory, and Desktop.ini
    // points at that file.
    const String icon = joinPath(state.uninstallDir, String("Desktop Icon.ico"));
    if (!writeFile(icon, settings.desktopFolderIcon.c_str(), settings.desktopFolderIcon.length())) {
        state.problemReport.appendFormat("Failed to create desktop shortcut folder icon \"%s\"\r\n",
                                         icon.c_str());
        return state.desktopFolder;
    }
    writeProfileString(".ShellClassInfo", "IconFile", icon, ini);
    writeProfileString(".ShellClassInfo", "IconIndex", "0", ini);
    state.recordForUninstall(icon, false);
    // Attributes are set last, once the icon and the ini exist; the ini also gets the hidden bit.
    setAttributeBits(folder, kSystem, kSystem);
    setAttributeBits(ini, kHidden | kSystem, kHidden | kSystem);
    return state.desktopFolder;
}

// Logs and lists a link that was made, or reports one that was not. The
// place names the log line: "Desktop", "Start Menu", ...
void linkDone(bool made, const char* place, const ShortcutRecord& record, const String& linkPath) {
    Installation& state = installation();
    if (!made) {
        // reportWriteFailure adds the path and the system's reason to the problem report; nothing
        // is logged or listed.
        reportWriteFailure(linkPath);
        return;
    }
    if (installSettings().has(DetailedLog))
        state.installLog.appendFormat("%s Shortcut(%s) -> %s\r\n", place, record.caption.c_str(),
                                      linkPath.c_str());
    // Permanent links are logged but not listed for the uninstaller.
    if (record.permanent)
        return;
    state.recordForUninstall(linkPath, false);
    // Folders the name made below the place are the product's too: listed,
    // they go with it once empty, instead of staying behind in the Start
    // Menu or on the desktop (the uninstaller stops at the shell's folders).
    if (record.caption.findChar('\\') >= 0)
        state.recordForUninstall(directoryPart(linkPath), true);
}

void makeDesktopLink(const ShortcutRecord& record) {
    const InstallSettings& settings = installSettings();
    String linkPath;
    if (settings.desktopFolder.isEmpty()) {
        const bool made =
            createDesktopShortcut(record.caption, record.target, record.arguments,
                                  record.workingDirectory, record.icon, forAllUsers(), linkPath);
        linkDone(made, "Desktop", record, linkPath);
        return;
    }
    // With a desktop folder, the caption is joined below it; desktopFolder() creates the folder on
    // the first such link.
    linkPath = joinPath(desktopFolder(), record.caption);
    const bool made = createShellLink(linkPath, record.target, record.arguments,
                                      record.workingDirectory, record.icon);
    linkDone(made, "Desktop Folder", record, linkPath);
}

void makeStartMenuLink(const ShortcutRecord& record) {
    String linkPath;
    String userCopy;
    // The caption goes below the product's Start Menu folder: for example, Product and Help give
    // Programs\Product\Help, and .LNK is added when the link is saved.
    const bool made = createProgramsShortcut(
        joinPath(installSettings().productStartMenu, record.caption), record.target,
        record.arguments, record.workingDirectory, record.icon, forAllUsers(), linkPath, userCopy);
    linkDone(made, "Start Menu", record, linkPath);
    // The user's copy would otherwise outlive the product.
    if (!userCopy.isEmpty())
        linkDone(true, "Start Menu", record, userCopy);
}

void makeStartupLink(const ShortcutRecord& record) {
    // The Startup folder of all users or of the current user, chosen by forAllUsers like the other
    // places.
    String linkPath = joinPath(forAllUsers() ? startupAllDir() : startupDir(), record.caption);
    const bool made = createShellLink(linkPath, record.target, record.arguments,
                                      record.workingDirectory, record.icon);
    linkDone(made, "Startup", record, linkPath);
}

// Like linkDone, but uninstaller links are always listed, since no permanent flag applies to them.
void uninstallerLinkDone(bool made, const String& linkPath) {
    Installation& state = installation();
    if (!made) {
        reportWriteFailure(linkPath);
        return;
    }
    if (installSettings().has(DetailedLog))
        state.installLog.appendFormat("Uninstaller Shortcut -> %s\r\n", linkPath.c_str());
    state.recordForUninstall(linkPath, false);
}

} // namespace

void addUninstallerDesktopShortcut() {
    const InstallSettings& settings = installSettings();
    if (!settings.has(Uninstallable) || !settings.has(UninstallerDesktopShortcut))
        return;
    // Only the desktop flag is set, so the pass makes just a desktop link; its icon comes from the
    // uninstaller itself.
    ShortcutRecord record;
    record.desktop = true;
    record.target = uninstallerPath();
    record.caption = message(33);
    record.icon = record.target;
    record.arguments = uninstallerArguments();
    installation().shortcutList.append(record);
}

void createShortcuts() {
    Installation& state = installation();
    // A record can ask for several places; each flag that is set gives its own link, in the order
    // desktop, Start Menu, Startup.
    for (const ShortcutRecord& record : state.shortcutList) {
        if (record.desktop) {
            // The shell hears of it even when the link failed: the desktop
            // folder may have been made.
            state.desktopChanged = true;
            makeDesktopLink(record);
        }
        if (record.startMenu)
            makeStartMenuLink(record);
        if (record.startup)
            makeStartupLink(record);
    }
}

void createUninstallerShortcuts() {
    const InstallSettings& settings = installSettings();
    if (!settings.has(Uninstallable))
        return;
    const String target = uninstallerPath();
    const String arguments = uninstallerArguments();
    const String name = message(33);
    if (settings.has(UninstallerStartMenuShortcut)) {
        String linkPath;
        String userCopy;
        // No working directory is given, and the uninstaller's own file supplies the icon.
        const bool made =
            createProgramsShortcut(joinPath(settings.productStartMenu, name), target, arguments,
                                   String(), target, forAllUsers(), linkPath, userCopy);
        uninstallerLinkDone(made, linkPath);
        if (!userCopy.isEmpty())
            uninstallerLinkDone(true, userCopy);
    }
    if (settings.has(UninstallerShortcutInUninstallDir)) {
        String linkPath = joinPath(installation().uninstallDir, name);
        const bool made = createShellLink(linkPath, target, arguments, String(), target);
        uninstallerLinkDone(made, linkPath);
    }
}
