/*
 * Builds the directory list and the text of the clean-up batch file; it writes nothing to disk.
 */
#include "uninstall/CleanupBatch.h"

#include "core/Path.h"

namespace {

String batchPath(const String& path) {
    String escaped = path;
    // Example: C:\100%\App becomes C:\100%%\App, which the command processor reads back as the
    // literal path.
    escaped.replaceAll("%", "%%");
    return escaped;
}

} // namespace

Array<String> cleanupDirectories(const String& installDir, const String& uninstallSubdir,
                                 const Array<String>& parents) {
    Array<String> directories;
    // The subdirectory comes first because rd removes only empty directories, so a child must go
    // before the install directory holding it.
    if (!uninstallSubdir.isEmpty())
        directories.append(joinPath(installDir, uninstallSubdir));
    directories.append(installDir);
    for (const String& parent : parents)
        directories.append(parent);
    return directories;
}

String cleanupBatchText(const String& program, const Array<String>& directories,
                        const String& batchFile) {
    String text;
    if (!program.isEmpty()) {
        const String escaped = batchPath(program);
        // The label and goto repeat del until the file is gone, that is, until the uninstaller's
        // process no longer holds it.
        text.appendFormat(":Repeat\r\ndel \"%s\"\r\nif exist \"%s\" goto Repeat\r\n",
                          escaped.c_str(), escaped.c_str());
    }
    for (const String& directory : directories)
        text.appendFormat("rd \"%s\"\r\n", batchPath(directory).c_str());
    // The last line deletes the batch file itself.
    text.appendFormat("del \"%s\"\r\n", batchPath(batchFile).c_str());
    return text;
}
