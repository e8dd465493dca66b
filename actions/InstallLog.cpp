/*
 * Builds the text of Install.LOG: a head describing the installation, the block that puts head,
 * log and report together, the report shown when the log could not be written, and the command
 * line that opens the log. installLogBlock starts from installLogHeadText, so each block begins
 * with a CR LF and the product line.
 */
#include "actions/InstallLog.h"

#include "core/Path.h"
#include "format/ArchiveLayout.h"

String installLogHeadText(const InstallLogHead& head) {
    String text;
    text.appendFormat("\r\nInstallation log for: %s\r\n", head.productName.c_str());
    text.appendFormat("Install date: %s\r\n", head.installDate.c_str());
    // The install type line appears only for an uninstallable installation; otherwise the head
    // goes from date straight to location.
    if (head.uninstallable)
        text.appendFormat("Install type: %s\r\n", head.reinstall ? "Reinstall" : "New");
    text.appendFormat("Install location: %s\r\n", head.installDir.c_str());
    text.appendFormat("Installer version: %.1f\r\n", kInstallerVersion);
    if (!head.displayVersion.isBlank())
        text.appendFormat("Product version: %s\r\n", head.displayVersion.c_str());
    text += "\r\n";
    return text;
}

String installLogBlock(const InstallLogHead& head, const String& installLog, const String& report) {
    String block = installLogHeadText(head);
    // A blank log adds nothing, not even its CR LF, so the report follows the head's empty line
    // directly.
    if (!installLog.isBlank()) {
        block += installLog;
        block += "\r\n";
    }
    block += report;
    return block;
}

String unwrittenLogReport(const String& report, const String& logPath, const String& error) {
    // A report longer than 2000 characters keeps its first 2000 and gains "..."; for example, 2500
    // characters become 2000 plus "...". trimRight then drops trailing whitespace before the fixed
    // message.
    const bool cut = report.length() > kShownReportLength;
    String text(report.c_str(), cut ? kShownReportLength : report.length());
    if (cut)
        text += "...";
    text.trimRight();
    text += "\r\n\r\nThe installation log could not be written:\r\n";
    text += logPath;
    if (!error.isBlank()) {
        text += "\r\n";
        text += error;
    }
    return text;
}

String logViewerCommand(const String& windowsDir, const String& logPath) {
    // Only the program path is quoted; the log path follows as given, after one space.
    String command = "\"";
    command += joinPath(windowsDir, "notepad.exe");
    command += "\" ";
    command += logPath;
    return command;
}
