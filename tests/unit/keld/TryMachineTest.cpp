// What `keld try` reads from the throwaway machine: Wine's registry files,
// shortcuts, Install.LOG, and the changes it sorts into its report.
#include "keld/try/ShellLink.h"
#include "keld/try/TryReport.h"
#include "keld/try/WineMachine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using keld::Machine;
using keld::Registry;

// A Wine registry file: a version header, comment and option lines, keys in brackets with doubled
// backslashes followed by a number, and values as plain strings or in dword, str(n), hex(2) and
// hex forms. The Wide value runs onto a second line after a trailing backslash, and Accent uses \x
// escapes of two and four hex digits.
const char kSystemReg[] = "WINE REGISTRY Version 2\n"
                          ";; All keys relative to \\\\Machine\n"
                          "\n"
                          "#arch=win64\n"
                          "\n"
                          "[Software\\\\Acme\\\\Notes] 1797212306\n"
                          "#time=1dd8b6bd0a5ed5c\n"
                          "@=\"default\"\n"
                          "\"Quoted \\\"name\\\"\"=\"C:\\\\Program Files\\\\a.exe\"\n"
                          "\"Count\"=dword:0000002a\n"
                          "\"Expand\"=str(2):\"%ProgramFiles%\\\\Acme\"\n"
                          "\"List\"=str(7):\"one\\0two\\0\"\n"
                          "\"Wide\"=hex(2):43,00,3a,00,5c,00,e9,00,\\\n"
                          "  00,00\n"
                          "\"Bytes\"=hex:01,ab,ff\n"
                          "\"Accent\"=\"caf\\xe9 \\x20ac\"\n"
                          "\n"
                          "[Software\\\\Classes\\\\.acmenote] 1797212306\n"
                          "@=\"AcmeNotes.Note\"\n";

TEST(WineRegistry, ReadsKeysValuesAndTheParentsTheFileLeavesOut) {
    Registry registry;
    std::string error;
    // Keys are prefixed with the given root, HKLM here, and their doubled backslashes become
    // single ones.
    ASSERT_TRUE(keld::readWineRegistry(kSystemReg, "HKLM", registry, error)) << error;
    const keld::RegistryValues& notes = registry.at("HKLM\\Software\\Acme\\Notes");
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"", "default"},       {"Quoted \"name\"", "C:\\Program Files\\a.exe"},
        {"Count", "42"},       {"Expand", "%ProgramFiles%\\Acme"},
        {"List", "one | two"}, {"Wide", "C:\\\xc3\xa9"},
        {"Bytes", "01 ab ff"}, {"Accent", "caf\xc3\xa9 \xe2\x82\xac"},
    };
    // registryValueText shows a dword in decimal, multi-string parts joined by " | ", raw bytes as
    // spaced hex, and hex(2) data and escaped text as UTF-8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(notes.count(c.name));
        EXPECT_EQ(keld::registryValueText(notes.at(c.name)), c.shown);
    }
    // Keys that exist only because their subkeys do.
    for (const char* key : {"HKLM\\Software", "HKLM\\Software\\Acme", "HKLM\\Software\\Classes"})
        EXPECT_TRUE(registry.count(key)) << key;
}

TEST(WineRegistry, RefusesWhatIsNoRegistryFile) {
    // Refused are empty text, a REGEDIT4 export, a value before any key, and a line that is
    // neither a key nor a value.
    for (const char* text :
         {"", "REGEDIT4\n[HKEY_LOCAL_MACHINE]\n", "WINE REGISTRY Version 2\n\"Orphan\"=\"value\"\n",
          "WINE REGISTRY Version 2\n[Key] 1\nnonsense\n"}) {
        Registry registry;
        std::string error;
        EXPECT_FALSE(keld::readWineRegistry(text, "HKLM", registry, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// Builds a snapshot from a path-to-file map and a key-to-values map. Values stay in their
// registry-file text form, with quotes and type prefixes.
Machine machine(std::map<std::string, keld::MachineFile> files, Registry registry) {
    Machine m;
    m.files = std::move(files);
    m.registry = std::move(registry);
    return m;
}

TEST(MachineChanges, NameWhatChangedAndIgnoreWinesOwnDeviceBookkeeping) {
    // C:\windows differs only in its third field, win.ini in its second, and the device class key
    // only in DriverDateData, which must not be reported.
    const Machine before =
        machine({{"C:\\windows", {true, 0, 1}},
                 {"C:\\windows\\win.ini", {false, 10, 1}},
                 {"C:\\gone.txt", {false, 3, 1}}},
                {{"HKLM\\Software\\Kept", {{"A", "\"1\""}}},
                 {"HKLM\\Software\\Old", {{"X", "\"x\""}}},
                 {"HKLM\\System\\CurrentControlSet\\Control\\Class\\{4D36E968}\\0000",
                  {{"DriverDateData", "hex:01"}}}});
    const Machine after =
        machine({{"C:\\windows", {true, 0, 2}},
                 {"C:\\windows\\win.ini", {false, 12, 1}},
                 {"C:\\new.txt", {false, 5, 1}}},
                {{"HKLM\\Software\\Kept", {{"A", "\"2\""}, {"B", "dword:00000001"}}},
                 {"HKLM\\Software\\New", {}},
                 {"HKLM\\System\\CurrentControlSet\\Control\\Class\\{4D36E968}\\0000",
                  {{"DriverDateData", "hex:02"}}}});
    const keld::MachineChanges changes = keld::compareMachines(before, after);
    EXPECT_EQ(changes.filesAdded, std::vector<std::string>{"C:\\new.txt"});
    EXPECT_EQ(changes.filesRemoved, std::vector<std::string>{"C:\\gone.txt"});
    // A folder's own time changes with what is in it: not a change of the folder.
    EXPECT_EQ(changes.filesChanged, std::vector<std::string>{"C:\\windows\\win.ini"});
    EXPECT_EQ(changes.keysAdded, std::vector<std::string>{"HKLM\\Software\\New"});
    EXPECT_EQ(changes.keysRemoved, std::vector<std::string>{"HKLM\\Software\\Old"});
    // Three value changes: A changed and B added in the kept key, and X gone with its removed key.
    // The device value is not among them.
    ASSERT_EQ(changes.values.size(), 3u);
    EXPECT_EQ(changes.values[0].name, "A");
    EXPECT_EQ(changes.values[0].before, "\"1\"");
    EXPECT_EQ(changes.values[0].after, "\"2\"");
    EXPECT_EQ(changes.values[1].name, "B");
    // A removed value keeps the key it was in and has an empty after.
    EXPECT_EQ(changes.values[2].key, "HKLM\\Software\\Old");
    EXPECT_TRUE(changes.values[2].after.empty());
    // Identical snapshots give no changes at all.
    EXPECT_TRUE(keld::compareMachines(after, after).empty());
}

TEST(TryReport, SortsTheInstallationsChangesForAPerson) {
    const std::string entry =
        "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Acme";
    const Machine before =
        machine({{"C:\\autoexec.bat", {false, 0, 1}}}, {{"HKLM\\Software\\Classes", {}}});
    const Machine after =
        machine({{"C:\\autoexec.bat", {false, 30, 2}},
                 {"C:\\Acme", {true, 0, 1}},
                 {"C:\\Acme\\app.exe", {false, 100, 1}},
                 {"C:\\Menu\\App.lnk", {false, 9, 1}}},
                {{"HKLM\\Software\\Classes", {}},
                 {entry, {{"DisplayName", "\"Acme\""}}},
                 {"HKLM\\Software\\Classes\\.acme", {{"", "\"Acme.File\""}}},
                 {"HKLM\\System\\CurrentControlSet\\Control\\Session Manager",
                  {{"PendingFileRenameOperations", "str(7):\"\\\\??\\\\C:\\\\a.tmp\\0\\0\""}}},
                 {"HKLM\\Software\\Acme", {{"Level", "dword:00000003"}}}});
    // The callback that reads shortcut bytes always fails here, so the shortcut is listed with a
    // note instead of its target.
    const keld::TryInstallation made = keld::describeInstallation(
        before, after, [](const std::string&, std::vector<uint8_t>&) { return false; });
    // Only app.exe counts as a file; the new folder, the .lnk shortcut and the changed
    // autoexec.bat each go to their own list.
    ASSERT_EQ(made.files.size(), 1u);
    EXPECT_EQ(made.files[0].what, "C:\\Acme\\app.exe");
    EXPECT_EQ(made.files[0].detail, "100 bytes");
    ASSERT_EQ(made.folders.size(), 1u);
    ASSERT_EQ(made.shortcuts.size(), 1u);
    EXPECT_EQ(made.shortcuts[0].detail, "(its target cannot be read)");
    // The uninstall entry is found under the Wow6432Node view.
    EXPECT_EQ(made.uninstallKey, entry);
    ASSERT_EQ(made.uninstallValues.size(), 1u);
    EXPECT_EQ(made.uninstallValues[0].detail, "Acme");
    ASSERT_EQ(made.fileTypes.size(), 1u);
    // A default value is shown as (default), and string values lose their quotes.
    EXPECT_EQ(made.fileTypes[0].detail, "(default) = Acme.File");
    // PendingFileRenameOperations under Session Manager marks a restart as pending.
    ASSERT_EQ(made.restartPending.size(), 1u);
    ASSERT_EQ(made.pathChanges.size(), 1u);
    EXPECT_EQ(made.pathChanges[0].what, "C:\\autoexec.bat");
    ASSERT_EQ(made.registry.size(), 1u);
    // Any other new value is listed here, with a dword shown in decimal.
    EXPECT_EQ(made.registry[0].detail, "Level = 3");
    EXPECT_TRUE(made.changedOutside.empty());

    // Taken back whole but for one value: that value is what is left.
    Machine uninstalled = before;
    // The value is added to a key that already existed before, so the leftover is a value, not a
    // key.
    uninstalled.registry["HKLM\\Software\\Classes"]["Stale"] = "\"x\"";
    const std::vector<keld::TryItem> left = keld::describeLeftovers(before, uninstalled);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].detail, "registry value Stale = x");
    EXPECT_TRUE(keld::describeLeftovers(before, before).empty());
}

// The log splits into blocks, each starting with the "Installation log for" header, and only the
// last block decides. It is clean when its last line is a success text. Otherwise its lines are
// the problems, joined by CRLF without the trailing blank line. A log whose last block has nothing
// after its header gets a fixed message.
TEST(TryReport, InstallLogSaysProblemsUnlessItsLastBlockEndsInSuccess) {
    const std::vector<std::string> success = {"Installation Complete"};
    const std::string header = "\r\nInstallation log for: Acme\r\nInstall date: 1-2-26\r\n\r\n";
    const struct {
        std::string log;
        std::string problems;
    } cases[] = {
        {header + "File copied\r\n\r\nInstallation Complete\r\n\r\n", ""},
        {header + "Could not write C:\\a\r\nNot installed: C:\\a\r\n\r\n",
         "Could not write C:\\a\r\nNot installed: C:\\a"},
        // An earlier block's success does not hide the last block's problem.
        {header + "Installation Complete\r\n\r\n" + header + "Failed\r\n\r\n", "Failed"},
        {header + "Failed\r\n\r\n" + header + "Installation Complete\r\n\r\n", ""},
        {header, "Install.LOG ends without its closing text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keld::installLogProblems(c.log, success), c.problems) << c.log;
}

// A shortcut as the shell writes it: the header, the link information with the
// local path, and the arguments in UTF-16.
std::vector<uint8_t> shortcut(const std::string& path, const std::u16string& arguments) {
    // The 0x4C-byte header starts with its own size, and byte 20 holds the link flags.
    std::vector<uint8_t> bytes(0x4C, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(0, 0x4C);
    put32(20, 0x2 | 0x20 | 0x80); // link information, arguments, Unicode
    const uint32_t infoHeader = 28;
    // The link information is its 28-byte header, the path and two zeros: one zero ends the path,
    // and the other is the empty common suffix that offset 24 points at.
    const uint32_t size = infoHeader + uint32_t(path.size()) + 2;
    std::vector<uint8_t> info(size, 0);
    auto info32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            info[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    info32(0, size);
    info32(4, infoHeader);
    info32(8, 1);           // volume and local path
    info32(16, infoHeader); // the local path
    info32(24, size - 1);   // an empty common suffix
    std::copy(path.begin(), path.end(), info.begin() + infoHeader);
    bytes.insert(bytes.end(), info.begin(), info.end());
    // The argument count is a little-endian 16-bit number of UTF-16 units. Only its low byte is
    // set, so this helper holds at most 255 units.
    bytes.push_back(uint8_t(arguments.size()));
    bytes.push_back(0);
    for (char16_t c : arguments) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

TEST(ShellLink, ReadsTheTargetAndArgumentsAndRefusesACutFile) {
    const std::vector<uint8_t> bytes = shortcut("C:\\Acme\\app.exe", u"/u:\"Acme\"");
    keld::ShellLinkTarget target;
    ASSERT_TRUE(keld::readShellLink(bytes, target));
    EXPECT_EQ(target.path, "C:\\Acme\\app.exe");
    EXPECT_EQ(target.arguments, "/u:\"Acme\"");
    // Wine counts the arguments' terminating zero as one of their characters.
    ASSERT_TRUE(keld::readShellLink(shortcut("C:\\a.exe", std::u16string(u"/x\0", 3)), target));
    EXPECT_EQ(target.arguments, "/x");
    // Every shorter file is refused or read within its bytes, never past them.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(length));
        keld::ShellLinkTarget partial;
        if (keld::readShellLink(cut, partial)) {
            // A prefix cut only inside the arguments still holds the whole path. A reader that
            // accepts such a prefix must give that full path, never part of it.
            EXPECT_EQ(partial.path, "C:\\Acme\\app.exe") << length;
        }
    }
}

// printTryReport says PASSED when there are no problems and no leftovers. One of each gives FAILED
// with singular counts, the leftover as path and detail separated by two spaces, and the problem
// after "problem: ". The JSON form carries the same verdict as a boolean.
TEST(TryReport, TheTextSaysPassedOnlyWithoutProblemsAndLeftovers) {
    keld::TryReport report;
    report.setup = "setup.exe";
    report.ran = true;
    std::ostringstream passed;
    keld::printTryReport(report, passed);
    EXPECT_NE(passed.str().find("PASSED"), std::string::npos) << passed.str();
    report.leftovers.push_back({"C:\\left.txt", "file, 5 bytes"});
    report.problems.push_back("the installation reports problems: disk full");
    std::ostringstream failed;
    keld::printTryReport(report, failed);
    for (const char* said : {"FAILED: 1 problem, 1 leftover", "C:\\left.txt  file, 5 bytes",
                             "problem: the installation reports problems: disk full"})
        EXPECT_NE(failed.str().find(said), std::string::npos) << failed.str();
    EXPECT_FALSE(keld::tryReportJson(report)["passed"].get<bool>());
}

} // namespace
