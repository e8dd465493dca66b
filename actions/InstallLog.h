#pragma once
// Install.LOG as text: the block an installation appends to it, the report
// when it could not be written, and how it is shown. actions/win32/
// InstallRecords.h writes it; its form is fixed.

#include "core/String.h"

inline constexpr char kInstallLogName[] = "Install.LOG";

// What the log block's head says about the installation.
struct InstallLogHead {
    String productName;
    String installDate; // "d-M-yy h:ii:ssap"
    bool uninstallable = false;
    bool reinstall = false;
    String installDir;
    String displayVersion;
};

// The head of a log block, up to and including its empty line.
String installLogHeadText(const InstallLogHead& head);
// The whole block: head, the log when it is not blank, then the report.
String installLogBlock(const InstallLogHead& head, const String& installLog, const String& report);

// The finishing report when Install.LOG could not be written: the problems
// themselves (the first kShownReportLength characters), then which log failed
// and why, since there is no log to point at.
inline constexpr int kShownReportLength = 2000;
String unwrittenLogReport(const String& report, const String& logPath, const String& error);

// Opens the log in Notepad from the Windows directory, never one that the
// search path would find first beside the installer.
String logViewerCommand(const String& windowsDir, const String& logPath);
