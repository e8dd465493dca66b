/*
 * Checks the values worked out at start-up. These are the installer's file name, directory and
 * drive letter taken from its full path, the command processor chosen from an expanded environment
 * value with a fallback, and the temporary directory with its trailing separator removed. Each
 * function is given prepared strings and its result is compared.
 */
#include "core/StartupValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const String& s) {
    return std::string(s.c_str(), s.length());
}

// The drive letter is uppercased ('d' gives 'D') and is 0 for UNC or bare paths. The directory
// keeps its trailing backslash only when it is a drive root, as in "d:\\".
TEST(StartupValues, SplitTheInstallerPath) {
    struct Case {
        const char* path;
        const char* name;
        const char* dir;
        char drive;
    } cases[] = {
        {"C:\\Downloads\\setup.exe", "setup.exe", "C:\\Downloads", 'C'},
        {"d:\\setup.exe", "setup.exe", "d:\\", 'D'},
        {"\\\\server\\share\\setup.exe", "setup.exe", "\\\\server\\share", 0},
        {"setup.exe", "setup.exe", "", 0},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        StartupValues values;
        // `deriveInstallerParts` reads `installerPath` and fills the other three fields of the
        // same `StartupValues`.
        values.installerPath.assign(c.path);
        deriveInstallerParts(values);
        EXPECT_EQ(str(values.installerFileName), c.name) << c.path;
        EXPECT_EQ(str(values.installerDir), c.dir) << c.path;
        EXPECT_EQ(values.installerDrive, c.drive) << c.path;
    }
}

// The result falls back to the Windows directory plus "command.com" when the expanded value is
// empty, only whitespace, still reads "%comspec%", or `ok` is false. No second backslash is added
// after "C:\\WIN 98\\". A result containing a space is wrapped in quotes.
TEST(StartupValues, CommandProcessorFallsBackAndIsQuoted) {
    struct Case {
        const char* expanded;
        bool ok;
        const char* windowsDir;
        const char* result;
    } cases[] = {
        {"C:\\WINDOWS\\system32\\cmd.exe", true, "C:\\WINDOWS", "C:\\WINDOWS\\system32\\cmd.exe"},
        {"", true, "C:\\WINDOWS", "C:\\WINDOWS\\command.com"},
        {"  \t", true, "C:\\WINDOWS", "C:\\WINDOWS\\command.com"},
        {"%comspec%", true, "C:\\WINDOWS", "C:\\WINDOWS\\command.com"},
        {"C:\\x.exe", false, "C:\\WIN 98\\", "\"C:\\WIN 98\\command.com\""},
        {"C:\\Program Files\\shell.exe", true, "C:\\WINDOWS", "\"C:\\Program Files\\shell.exe\""},
    };
    for (const Case& c : cases) {
        String result = commandProcessorFrom(String(c.expanded), c.ok, String(c.windowsDir));
        EXPECT_EQ(str(result), c.result) << c.expanded;
    }
}

TEST(StartupValues, TempDirLosesItsSeparatorOrFallsBack) {
    // One trailing backslash is removed, and an empty value falls back to "c:\\temp".
    EXPECT_EQ(str(tempDirFrom(String("C:\\TEMP\\"))), "C:\\TEMP");
    EXPECT_EQ(str(tempDirFrom(String("C:\\TEMP"))), "C:\\TEMP");
    EXPECT_EQ(str(tempDirFrom(String(""))), "c:\\temp");
}

} // namespace
