/*
 * Holds the process-wide installation state and the rules by which paths are recorded for
 * Uninstall.DAT. recordForUninstall appends file lines and, once per directory whatever its case,
 * "~" directory lines. keepPreviousFiles merges the earlier installation's file list, checking
 * only against the lines already in uninstallList when it runs. uninstallerPath and
 * uninstallerArguments build the uninstaller's command from this state and the settings.
 */
#include "actions/Installation.h"

#include "core/Path.h"
#include "core/ProcessWide.h"
#include "program/InstallSettings.h"

Installation& installation() {
    static ProcessWide<Installation> state;
    return state.get();
}

void Installation::recordForUninstall(const String& path, bool isDirectory) {
    // A drive root or less is never the product's to remove.
    if (path.length() <= 3)
        return;
    if (isDirectory) {
        // insert fails for a directory already recorded in any case, so it gets no second line.
        if (!recordedDirectories.insert(path))
            return;
        uninstallList += '~';
    }
    uninstallList += path;
    uninstallList += "\r\n";
}

void Installation::keepPreviousFiles() {
    PathSet listed;
    LineReader current(uninstallList);
    String line;
    // listed gathers this installation's file lines, leaving out directory lines, so previous
    // files it already carries are not added twice.
    while (current.next(line))
        if (!line.isEmpty() && line.firstChar() != '~')
            listed.insert(line);
    LineReader previous(previousFileList);
    while (previous.next(line)) {
        if (line.isEmpty())
            continue;
        if (line.firstChar() == '~') {
            // A previous directory line goes through recordForUninstall, which drops it when the
            // same directory is already recorded.
            recordForUninstall(String(line.c_str() + 1), true);
            continue;
        }
        // insert both tests and records the line, so a file repeated in the previous list is added
        // once.
        if (permanentFiles.contains(line) || !listed.insert(line))
            continue;
        uninstallList += line;
        uninstallList += "\r\n";
    }
}

String uninstallerPath() {
    return joinPath(installation().uninstallDir, installSettings().uninstallerName);
}

String uninstallerArguments() {
    String arguments = "/u:\"";
    arguments += installSettings().uninstallKey;
    arguments += '"';
    return arguments;
}
