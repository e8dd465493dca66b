/*
 * Tests unknownPathVariable, which returns the first %Name% token that is not one of the
 * installer's path variables, or an empty string. Also tests pathVariableList, the text that lists
 * those variables. A fixture then writes a project.toml beside dist/notes.exe and reads it with
 * readProject. This shows that each key whose text the installer expands is checked, with the
 * error placed at that key, while [batches] texts are not checked.
 */
#include "keld/project/PathVariableNames.h"
#include "keld/project/Project.h"
#include "tests/unit/keld/ProjectTestFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(PathVariableNamesTest, OnlyTheInstallersVariablesPassAndOtherPercentsAreNoVariables) {
    struct Case {
        const char* text;
        const char* unknown; // "" when every token is a variable of the installer
    };
    // Names match in any case. Digit arguments such as %1 and %*, the %% escape, lone percents,
    // percents around spaced text and a URL's percent escapes are not taken as variables. Any
    // other name is reported whole with its percents, including names with digits, parentheses or
    // an underscore.
    const Case cases[] = {
        {"%InstallDir%\\bin", ""},
        {"%installdir%\\%SYSTEMDIR%", ""},
        {"%InstallDir%%Temp%", ""},
        {"%SMProgramsAllDir%\\%InstallerFilename%", ""},
        {"\"%InstallDir%\\notes.exe\" \"%1\"", ""},
        {"\"%InstallDir%\\a.exe\" \"%1\" \"%2\" %*", ""},
        {"%1%2", ""},
        {"100%% sure", ""},
        {"50% off", ""},
        {"%", ""},
        {"a % b % c", ""},
        {"https://example.com/caf%C3%A9%20menu", ""},
        {"%%Bogus%%", ""},
        {"%Bogus%", "%Bogus%"},
        {"%InstalDir%\\x", "%InstalDir%"},
        {"%ProgramFiles%\\Acme", "%ProgramFiles%"},
        {"%ProgramFiles(x86)%\\Acme", "%ProgramFiles(x86)%"},
        {"%InstallDir%\\%APPDATA%", "%APPDATA%"},
        {"50% off %Bogus%", "%Bogus%"},
        {"%InstallDir%%_x%", "%_x%"},
        {"%Temp2%", "%Temp2%"},
        {"%OS%", "%OS%"},
    };
    // Only the first unknown token is returned: in "50% off %Bogus%" the stray percent is passed
    // over and %Bogus% comes back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keld::unknownPathVariable(c.text), c.unknown);
    }
}

TEST(PathVariableNamesTest, TheListNamesEveryVariableOnce) {
    const std::string list = keld::pathVariableList();
    // rfind at position 0 can only match at the start, so this checks how the list begins. The end
    // check compares the last bytes and shows the final two names are joined by "and".
    EXPECT_EQ(list.rfind("%BootDrive%, %CommonDir%, %InstallDir%, ", 0), 0u) << list;
    const std::string end = ", %Temp% and %WinDir%";
    EXPECT_EQ(list.substr(list.size() - end.size()), end) << list;
    for (const char* name : {"%UninstallDir%", "%SMProgramsAllDir%", "%InstallerDrive%"})
        EXPECT_NE(list.find(name), std::string::npos) << name;
}

class PathVariablesInProjectsTest : public ::testing::Test {
protected:
    // Every case with a [[files]] entry names dist/notes.exe. Without that file, readProject would
    // add a missing-source error and the single-error checks would fail.
    PathVariablesInProjectsTest() { folder_.write("dist/notes.exe", "MZ program"); }

    std::vector<std::string> errorsOf(const std::string& toml) {
        keld::Project project;
        keld::ProjectErrors errors;
        // The return value is ignored: the collected messages are what the tests compare, whether
        // the read succeeded or not.
        keld::readProject(folder_.write("project.toml", toml), project, errors);
        return errors.messages;
    }

    // Used only to print every message when an expectation fails.
    static std::string joined(const std::vector<std::string>& messages) {
        std::string all;
        for (const std::string& message : messages)
            all += message + "\n";
        return all;
    }

    ProjectTestFolder folder_;
};

const std::string kProduct = "[product]\nname = \"Acme\"\n";
const std::string kFile = "[[files]]\nsource = \"dist/notes.exe\"\n";

// Every text the installer expands is checked, at its own key; the message
// lists the variables there are.
TEST_F(PathVariablesInProjectsTest, AnUnknownVariableIsRefusedAtItsKey) {
    struct Case {
        std::string toml;
        std::string where; // ":line:column: \"key\" names %Name%"
    };
    const Case cases[] = {
        {"[product]\nname = \"Acme\"\ninstall-dir = \"%ProgramFiles%\\\\Acme\"\n",
         ":3:15: \"install-dir\" names %ProgramFiles%"},
        {kProduct + kFile + "target = \"%InstalDir%\\\\bin\\\\\"\n",
         ":5:10: \"target\" names %InstalDir%"},
        {kProduct + kFile + "desktop-shortcut = \"Notes\"\nshortcut-arguments = \"/d %Docs%\"\n",
         ":6:22: \"shortcut-arguments\" names %Docs%"},
        {kProduct + kFile +
             "start-menu-shortcut = \"Notes\"\nshortcut-working-dir = \"%USERPROFILE%\"\n",
         ":6:24: \"shortcut-working-dir\" names %USERPROFILE%"},
        {kProduct + "[[delete]]\npattern = \"%WINDIR%\\\\x.tmp;%SystemRoot%\\\\y.tmp\"\n",
         ":4:11: \"pattern\" names %SystemRoot%"},
        {kProduct + "[[associations]]\nextension = \".an\"\ntype = \"A.Note\"\n"
                    "command = \"\\\"%InstallDirectory%\\\\a.exe\\\" \\\"%1\\\"\"\n",
         ":6:11: \"command\" names %InstallDirectory%"},
        {kProduct + "[[associations]]\nextension = \".an\"\ntype = \"A.Note\"\n"
                    "command = \"a.exe\"\nicon = \"%AppDir%\\\\a.exe,0\"\n",
         ":7:8: \"icon\" names %AppDir%"},
        {kProduct + "[[uninstall-values]]\nname = \"HelpLink\"\nvalue = \"%Bogus%\\\\help.html\"\n",
         ":5:9: \"value\" names %Bogus%"},
        {kProduct + "[[uninstall-values]]\nname = \"X\"\ntype = \"expand-text\"\n"
                    "value = \"%SystemDrive%\\\\x\"\n",
         ":6:9: \"value\" names %SystemDrive%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toml);
        const std::vector<std::string> errors = errorsOf(c.toml);
        // Exactly one error, so the unknown variable is the only thing the case raises.
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_EQ(errors[0].rfind(folder_.path("project.toml") + c.where +
                                      ", which is no path variable of the installer; it knows "
                                      "%BootDrive%, %CommonDir%, %InstallDir%, ",
                                  0),
                  0u)
            << errors[0];
    }
}

// The same texts with the installer's variables in any case, and the texts
// the installer hands to the command processor as they are, build.
TEST_F(PathVariablesInProjectsTest, KnownVariablesAndBatchTextsPass) {
    // Variables in unusual case, %% and %1 pass, as do a URL in an uninstall value and a
    // number-typed value. The [batches] texts pass even with %Bogus%, %PATH% and the misspelt
    // %InstalDir%.
    const std::string texts[] = {
        "[product]\nname = \"Acme\"\ninstall-dir = \"%programsdir%\\\\Acme\"\n",
        kProduct + kFile + "target = \"%SYSTEMDIR%\\\\acme\\\\\"\nkind = \"system\"\n",
        kProduct + kFile +
            "desktop-shortcut = \"Notes\"\nshortcut-arguments = \"/p 100%%\"\n"
            "shortcut-working-dir = \"%DocumentDir%\"\n",
        kProduct + "[[delete]]\npattern = \"%WinDir%\\\\acme*.tmp\"\n",
        kProduct + "[[associations]]\nextension = \".an\"\ntype = \"A.Note\"\n"
                   "command = \"\\\"%InstallDir%\\\\a.exe\\\" \\\"%1\\\" %*\"\n"
                   "icon = \"%InstallDir%\\\\a.exe,0\"\n",
        kProduct + "[[uninstall-values]]\nname = \"URLInfoAbout\"\n"
                   "value = \"https://example.com/caf%C3%A9\"\n",
        kProduct + "[[uninstall-values]]\nname = \"NoModify\"\ntype = \"number\"\nvalue = 1\n",
        kProduct + "[batches]\npre-install = \"set OLD=%PATH%\\necho %1 %OLD% 100%%\"\n"
                   "exit = \"if exist %Bogus% del %~dp0x\"\n"
                   "uninstall-1 = \"echo %InstalDir%\"\n",
    };
    for (const std::string& toml : texts) {
        SCOPED_TRACE(toml);
        const std::vector<std::string> errors = errorsOf(toml);
        EXPECT_TRUE(errors.empty()) << joined(errors);
    }
}

} // namespace
