/*
 * Keeps one shared set of start-up values and derives the installer's parts, the command processor
 * and the temporary directory from the system's raw answers.
 */
#include "core/StartupValues.h"

#include "core/Path.h"
#include "core/ProcessWide.h"

StartupValues& startupValues() {
    static ProcessWide<StartupValues> values;
    return values.get();
}

void deriveInstallerParts(StartupValues& values) {
    const String& path = values.installerPath;
    values.installerFileName = fileNamePart(path);
    values.installerDir = directoryPart(path);
    char first = path.charAt(0);
    // Clearing bit 0x20 upper-cases an ASCII letter: "d:\setup.exe" gives 'D', and "D:" stays 'D'.
    bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    values.installerDrive =
        letter && path.charAt(1) == ':' ? static_cast<char>(first & ~0x20) : '\0';
}

String commandProcessorFrom(const String& expandedComspec, bool expanded,
                            const String& windowsDir) {
    String result = expandedComspec;
    // An undefined variable comes back from the expansion as itself.
    if (!expanded || result.isBlank() || result.compare("%comspec%", false, 0x7FFFFFFF) == 0)
        result = joinPath(windowsDir, String("command.com"));
    // The fallback path is quoted too when the Windows directory holds white space.
    if (result.containsWhiteSpace())
        result.quote();
    return result;
}

String tempDirFrom(const String& systemTempPath) {
    String result = systemTempPath;
    result.removeTrailingChar('\\');
    // A bare "\" becomes empty here and falls back too.
    if (result.isEmpty())
        result.assign("c:\\temp");
    return result;
}
