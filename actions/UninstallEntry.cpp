/*
 * Derives the uninstall entry's command line and its version numbers from plain text.
 */
#include "actions/UninstallEntry.h"

#include "core/StringParse.h"

bool hasVersionNumbers(const String& displayVersion) {
    return displayVersion.findChar('.') >= 0;
}

int32_t versionMajor(const String& displayVersion) {
    return toInt(displayVersion);
}

int32_t versionMinor(const String& displayVersion) {
    // Parsing starts right after the first "."; for "1.25" this gives 25, and versionMajor gives
    // 1.
    int pos = displayVersion.findChar('.') + 1;
    return parseIntAt(displayVersion, pos);
}

String quotedCommandLine(const String& program, const String& arguments) {
    String line = "\"";
    line += program;
    line += '"';
    if (!arguments.isEmpty()) {
        line += ' ';
        line += arguments;
    }
    return line;
}
