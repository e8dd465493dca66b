/*
 * Runs uninstallProduct and startSelfDelete end to end against a scratch directory and registry.
 * Each test builds an uninstall entry with files, shared-DLL counts, fonts, registry keys and
 * associations, writes Uninstall.DAT with the digest the entry stores, runs the uninstaller, and
 * then checks what went and what stayed. The Uninstall fixture takes a machine-wide mutex before
 * ShellScratch::SetUp and releases it last in TearDown. It saves programState and displaySettings
 * and restores them afterwards, and switches on automatic and uninstall mode. SelfDelete adds a
 * wait for the batch file that removes the uninstaller and then itself.
 */
#include "ShellScratch.h"

#include "actions/SharedFilesText.h"
#include "actions/UninstallEntry.h"
#include "actions/UninstallRecord.h"
#include "actions/win32/Placement.h"
#include "core/Sha256.h"
#include "program/win32/Program.h"
#include "tests/unit/DibBytes.h"
#include "ui/DisplaySettings.h"
#include "ui/win32/PackedDibFile.h"
#include "ui/win32/Progress.h"
#include "uninstall/win32/Uninstall.h"

#include <cstdlib>

namespace {

const char kUninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// The entry's key name differs from its DisplayName "Acme Notes", so the tests can tell which of
// the two the uninstaller uses.
const char kName[] = "Acme Notes 1";

// A product installed into the scratch directory, as its entry and its
// Uninstall.DAT describe it, removed in automatic mode. The second uninstall
// batch runs from the root of the drive, where every test process would
// write the same batch file: the tests take turns.
class Uninstall : public ShellScratch {
protected:
    void SetUp() override {
        // The name makes the mutex shared by every test process, not only this one. WAIT_ABANDONED
        // still hands over ownership, so a crashed earlier holder does not block the test.
        turn_ = CreateMutexA(nullptr, FALSE, "VarnokeTestDriveRootBatch");
        ASSERT_NE(turn_, nullptr);
        const DWORD waited = WaitForSingleObject(turn_, 120000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << waited;
        ShellScratch::SetUp();
        // The state is saved before any change, so TearDown can undo the mode switches and
        // whatever the uninstaller set.
        savedProgram_ = programState();
        savedDisplay_ = displaySettings();
        programState().automaticMode = true;
        programState().uninstallMode = true;
        // The uninstall batches run through the command processor named in COMSPEC.
        const char* comspec = std::getenv("COMSPEC");
        ASSERT_NE(comspec, nullptr);
        startupValues().commandProcessor = comspec;
        makeDir("app");
        makeDir("app\\Uninstall");
        // An unrelated entry under the same root; later checks confirm that the uninstaller leaves
        // it alone.
        setText(machine(), std::string(kUninstallRoot) + "\\Other Product", "DisplayName", "Other");
        setValue("DisplayName", "Acme Notes");
        setValue("InstallLocation", path("app"));
        setValue("UninstallSubdir", "Uninstall");
        setValue("ProductFlags", "4");
    }
    void TearDown() override {
        closeProgressDialog();
        // The uninstaller shows the background; the window goes, the class
        // stays registered for the next test in this process.
        if (programState().backgroundWindow)
            DestroyWindow(programState().backgroundWindow);
        // backgroundClassRegistered is taken from the current state, not the saved one, because
        // the window class outlives the window and a restored false would misreport it.
        const bool registered = programState().backgroundClassRegistered;
        programState() = savedProgram_;
        programState().backgroundClassRegistered = registered;
        displaySettings() = savedDisplay_;
        ShellScratch::TearDown();
        // turn_ stays null only when CreateMutexA failed, and then there is nothing to release.
        if (turn_) {
            ReleaseMutex(turn_);
            CloseHandle(turn_);
        }
    }

    static std::string entry() { return std::string(kUninstallRoot) + "\\" + kName; }
    void setValue(const char* name, const std::string& value) const {
        setText(machine(), entry(), name, value);
    }
    std::string valueOf(const char* name) const { return textOf(machine(), entry(), name); }
    bool entryExists() const { return keyExists(machine(), entry()); }

    // Uninstall.DAT with the list and every message the uninstaller needs,
    // and the entry's digest that vouches for it.
    void writeRecord(std::initializer_list<std::string> lines,
                     const std::string& associations = "") const {
        String list;
        // Every line, including the last one, ends in "\r\n".
        for (const std::string& line : lines) {
            list += line.c_str();
            list += "\r\n";
        }
        Array<String> strings;
        // One "Message N" text goes in for each id in kUninstallStringIds, so any message the
        // uninstaller looks up exists; a later test reads back "Message 58".
        for (int id : kUninstallStringIds)
            strings.append(String::formatted("Message %d", id));
        const String text = uninstallDataText(list, strings, associations.c_str());
        makeFile("app\\Uninstall\\Uninstall.DAT", str(text));
        // The digest covers the exact text written, and the entry stores it. The record therefore
        // has to be written through this helper for the uninstaller to accept it.
        setValue("UninstallDataDigest", str(sha256Hex(text)));
    }
    std::string record() const { return contentOf("app\\Uninstall\\Uninstall.DAT"); }

    // This reads the reference count that SharedDLLs keeps for a file path. The first test expects
    // -1 once the product's only reference is gone.
    long count(const std::string& file) const {
        return numberOf(machine(), kSharedDlls, file.c_str());
    }

private:
    HANDLE turn_ = nullptr;
    ProgramState savedProgram_;
    DisplaySettings savedDisplay_;
};

TEST_F(Uninstall, EverythingRecordedGoesAndTheEntryWithIt) {
    makeDir("app\\doc");
    makeDir("app\\data");
    makeFile("app\\notes.exe", "exe");
    makeFile("app\\doc\\guide.txt", "guide");
    makeFile("app\\data\\user.doc", "the user's own");
    makeFile("app\\Uninstall\\Install.LOG", "log");
    makeDir("user\\Programs\\Acme");
    makeFile("user\\Programs\\Acme\\Notes.lnk", "link");
    makeDir("shared");
    makeFile("shared\\s.dll", "dll");
    // A count of 1 means this product holds the last reference, so the file and its folder are
    // expected to go.
    setNumber(machine(), kSharedDlls, path("shared\\s.dll").c_str(), 1);
    makeDir("fonts");
    setText(user(), kShellFoldersKey, "Fonts", path("fonts"));
    makeFile("fonts\\ACME.TTF", "font");
    setText(machine(), fontsRegistryKey(), "Acme (TrueType)", "ACME.TTF");
    setText(machine(), "Software\\Acme\\Notes", "Colour", "blue");
    setText(user(), "Software\\Acme\\Notes", "Recent", "x");
    setText(classes(), ".acmeu", "", "AcmeU.Note");
    setText(classes(), "AcmeU.Note\\shell\\open\\command", "", "notes.exe %1");
    setValue("ProductStartMenu", "Acme");
    setValue("SharedPath", path("shared"));
    setValue("SharedFiles", "\"" + path("shared\\s.dll") + "\"");
    setValue("ProductFonts", "\"Acme (TrueType)\" \"ACME.TTF\" ");
    setValue("ProductRegistry", "Acme\\Notes");
    setValue("UninstallBatch1", "echo one>\"" + path("one.txt") + "\"");
    setValue("UninstallBatch2", "echo two>\"" + path("two.txt") + "\"");
    // Entries starting with "~" are directories. "app\\data" is listed but holds a file the
    // product never installed, so it stays while "app\\doc" goes.
    writeRecord({path("app\\notes.exe"), path("app\\doc\\guide.txt"), "~" + path("app\\doc"),
                 "~" + path("app\\data"), path("user\\Programs\\Acme\\Notes.lnk")},
                ".acmeu~!~AcmeU.Note~!~open~!~ETSVec\r\n");

    EXPECT_TRUE(uninstallProduct(kName));

    // Install.LOG and Uninstall.DAT go even though the list never names them. The "Acme" start
    // menu folder goes as named by ProductStartMenu, and "shared" goes once its last shared DLL is
    // removed.
    for (const char* gone :
         {"app\\notes.exe", "app\\doc", "app\\Uninstall\\Install.LOG",
          "app\\Uninstall\\Uninstall.DAT", "user\\Programs\\Acme", "shared", "fonts\\ACME.TTF"})
        EXPECT_FALSE(exists(gone)) << gone;
    // What the product did not install stays, with the directories holding it.
    EXPECT_EQ(contentOf("app\\data\\user.doc"), "the user's own");
    EXPECT_TRUE(exists("user\\Programs"));
    EXPECT_EQ(count(path("shared\\s.dll")), -1);
    EXPECT_EQ(textOf(machine(), fontsRegistryKey(), "Acme (TrueType)"), "<none>");
    EXPECT_FALSE(keyExists(machine(), "Software\\Acme"));
    EXPECT_FALSE(keyExists(user(), "Software\\Acme"));
    EXPECT_FALSE(keyExists(classes(), ".acmeu"));
    EXPECT_FALSE(keyExists(classes(), "AcmeU.Note"));
    EXPECT_TRUE(exists("one.txt"));
    EXPECT_TRUE(exists("two.txt"));
    EXPECT_FALSE(entryExists());
    EXPECT_EQ(textOf(machine(), std::string(kUninstallRoot) + "\\Other Product", "DisplayName"),
              "Other");
    // After a full removal nothing is left to uninstall and the progress dialog has been closed.
    EXPECT_EQ(uninstallList(), "");
    EXPECT_EQ(programState().progressDialog, nullptr);
}

// A file in use stays: the entry, a record of what is left and the second
// batch wait for the next run, and what was done is not done twice.
TEST_F(Uninstall, AProblemKeepsTheEntryForASecondRun) {
    makeDir("app\\bin");
    makeFile("app\\a.txt", "a");
    makeFile("app\\bin\\locked.dll", "b");
    makeDir("shared");
    makeFile("shared\\s.dll", "dll");
    // Three references, so a single run should bring the count down to 2 and no lower.
    setNumber(machine(), kSharedDlls, path("shared\\s.dll").c_str(), 3);
    setValue("SharedFiles", "\"" + path("shared\\s.dll") + "\"");
    setValue("ProductRegistry", "Acme\\Notes");
    setValue("ProductFonts", "\"Acme (TrueType)\" \"ACME.TTF\" ");
    setValue("UninstallBatch1", "echo one>>\"" + path("one.txt") + "\"");
    setValue("UninstallBatch2", "echo two>\"" + path("two.txt") + "\"");
    writeRecord({path("app\\a.txt"), path("app\\bin\\locked.dll"), "~" + path("app\\bin")},
                ".acmeu~!~AcmeU.Note~!~open\r\n");
    // Sharing only reads makes the file impossible to delete while this handle is open, which is
    // the problem the uninstaller has to survive.
    HANDLE locked = CreateFileA(path("app\\bin\\locked.dll").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);

    EXPECT_FALSE(uninstallProduct(kName));
    CloseHandle(locked);
    EXPECT_FALSE(exists("app\\a.txt"));
    EXPECT_TRUE(entryExists());
    // The second batch is kept for the run that completes the removal, and it has not run yet.
    EXPECT_EQ(valueOf("UninstallBatch2"), "echo two>\"" + path("two.txt") + "\"");
    EXPECT_FALSE(exists("two.txt"));
    // Steps that finished have their entry values deleted, so the second run skips them. The
    // shared count, for one, stays at 2.
    for (const char* done : {"UninstallBatch1", "ProductFonts", "ProductRegistry", "SharedFiles"})
        EXPECT_EQ(valueOf(done), "<none>") << done;
    EXPECT_EQ(count(path("shared\\s.dll")), 2);
    const UninstallRecord left = readUninstallRecord(record().c_str());
    // What is left of the list is the locked file and its directory, followed by the empty lines
    // the test expects.
    EXPECT_EQ(str(left.fileList),
              path("app\\bin\\locked.dll") + "\r\n~" + path("app\\bin") + "\r\n\r\n\r\n");
    EXPECT_EQ(str(*left.strings.find(58, 0)), "Message 58");
    // The association was undone in the first run, so none is kept for the second.
    EXPECT_EQ(left.associations.count(), 0);

    // The globals are reset as a fresh process would have them before the second run.
    installation() = Installation();
    installSettings() = InstallSettings();
    EXPECT_TRUE(uninstallProduct(kName));
    EXPECT_FALSE(exists("app\\bin"));
    EXPECT_FALSE(entryExists());
    EXPECT_EQ(count(path("shared\\s.dll")), 2);
    // ">>" appends, so a single "one" line shows that the first batch ran only once.
    EXPECT_EQ(contentOf("one.txt"), "one\r\n");
    EXPECT_TRUE(exists("two.txt"));
}

TEST_F(Uninstall, WithoutAUsableEntryNothingIsRemoved) {
    struct Case {
        const char* label;
        const char* name;
        const char* value; // the value to change
        const char* to;    // null: deleted
    } cases[] = {
        {"no such product", "Acme Notes 2", nullptr, nullptr},
        {"blank name", "", nullptr, nullptr},
        {"the root itself", "\\", nullptr, nullptr},
        {"stray backslash", "Acme Notes 1\\", nullptr, nullptr},
        {"no location", kName, "InstallLocation", nullptr},
        {"blank location", kName, "InstallLocation", "  "},
        {"relative location", kName, "InstallLocation", "app"},
        {"drive without its root", kName, "InstallLocation", "C:"},
        {"subdirectory outside", kName, "UninstallSubdir", "..\\.."},
    };
    makeFile("app\\a.txt", "a");
    writeRecord({path("app\\a.txt")});
    // The entry's location and subdirectory are saved so each case starts from a usable entry
    // whatever the last case changed.
    for (const Case& c : cases) {
        const std::string location = valueOf("InstallLocation");
        const std::string subdir = valueOf("UninstallSubdir");
        if (c.value) {
            if (c.to)
                setValue(c.value, c.to);
            else
                RegDeleteKeyValueA(machine(), entry().c_str(), c.value);
        }
        // In every case the uninstall fails without touching files, the entry or the other
        // product, and without opening a progress dialog.
        EXPECT_FALSE(uninstallProduct(c.name)) << c.label;
        EXPECT_TRUE(exists("app\\a.txt")) << c.label;
        EXPECT_TRUE(entryExists()) << c.label;
        EXPECT_TRUE(keyExists(machine(), std::string(kUninstallRoot) + "\\Other Product"))
            << c.label;
        EXPECT_EQ(programState().progressDialog, nullptr) << c.label;
        setValue("InstallLocation", location);
        setValue("UninstallSubdir", subdir);
    }
}

TEST_F(Uninstall, WithoutARecordTheRegistryItemsStillGo) {
    setText(machine(), "Software\\Acme\\Notes", "Colour", "blue");
    setValue("ProductRegistry", "Acme\\Notes");
    // With no Uninstall.DAT at all, the ProductRegistry keys and the entry itself are still
    // removed.
    EXPECT_TRUE(uninstallProduct(kName));
    EXPECT_FALSE(keyExists(machine(), "Software\\Acme"));
    EXPECT_FALSE(entryExists());
}

// RemoveInstallDir takes the whole tree, user files and all, but only after a
// removal without problems and never a folder that holds the user's own.
TEST_F(Uninstall, TheWholeInstallTreeGoesOnlyWhenThatIsSafe) {
    struct Case {
        const char* label;
        const char* location;
        bool problem;
        bool treeStays;
    } cases[] = {
        {"product folder", "app", false, false},
        {"after a problem", "app", true, true},
        {"a folder that holds the desktop", "user", false, true},
    };
    for (const Case& c : cases) {
        const std::string dir = c.location;
        // CreateDirectoryA simply fails on a folder that already exists, as "user" may, so the
        // loop can reuse it.
        CreateDirectoryA(path(dir).c_str(), nullptr);
        makeDir(dir + "\\more");
        makeFile(dir + "\\more\\user.doc", "mine");
        makeFile(dir + "\\a.txt", "a");
        setText(machine(), entry(), "DisplayName", "Acme Notes");
        setValue("InstallLocation", path(dir));
        // Uninstallable and RemoveInstallDir are combined here, and the result is stored as a
        // decimal string.
        setValue("ProductFlags", std::to_string(Uninstallable | RemoveInstallDir));
        // An empty subdirectory puts Uninstall.DAT directly in the install folder.
        setValue("UninstallSubdir", "");
        const std::string list = path(dir + "\\a.txt") + "\r\n";
        makeFile(dir + "\\Uninstall.DAT", list);
        // The digest covers a record made of the file list alone, the same text written to
        // Uninstall.DAT.
        setValue("UninstallDataDigest", str(sha256Hex(String(list.c_str()))));
        HANDLE locked = INVALID_HANDLE_VALUE;
        if (c.problem)
            locked = CreateFileA(path(dir + "\\a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
        // Success is expected only in the case without a locked file.
        EXPECT_EQ(uninstallProduct(kName), !c.problem) << c.label;
        if (locked != INVALID_HANDLE_VALUE)
            CloseHandle(locked);
        EXPECT_EQ(exists(dir + "\\more\\user.doc"), c.treeStays) << c.label;
        // The desktop folder under "user" survives every case.
        EXPECT_TRUE(exists("user\\Desktop")) << c.label;
        installation() = Installation();
        installSettings() = InstallSettings();
    }
}

// The association's backup was kept under the name the product had then,
// which without a DisplayName is the uninstall key's.
TEST_F(Uninstall, WithoutADisplayNameTheProductGoesByItsKey) {
    // A DisplayName made only of blanks counts as missing.
    setValue("DisplayName", " ");
    setText(classes(), ".acmeu", "", "AcmeU.Note");
    // The backup of the extension's earlier type is kept in a value named after the product; the
    // test expects it restored as the default.
    setText(classes(), ".acmeu", "Acme Notes 1 Backup", "txtfile");
    setText(classes(), "AcmeU.Note\\shell\\open\\command", "", "notes.exe %1");
    writeRecord({}, ".acmeu~!~AcmeU.Note~!~open~!~TSVc\r\n");
    EXPECT_TRUE(uninstallProduct(kName));
    EXPECT_EQ(str(installSettings().productName), kName);
    EXPECT_EQ(textOf(classes(), ".acmeu"), "txtfile");
    EXPECT_FALSE(keyExists(classes(), "AcmeU.Note"));
}

TEST_F(Uninstall, TheBackgroundShowsWhatTheEntryStoredOrTheDefaults) {
    // No display values are stored yet, so every setting below is expected to fall back to its
    // default.
    EXPECT_TRUE(uninstallProduct(kName));
    const DisplaySettings& plain = displaySettings();
    EXPECT_EQ(str(plain.displayTitle), "");
    EXPECT_EQ(plain.titleColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(plain.titleShadow, 1);
    EXPECT_EQ(plain.topColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(plain.bottomColor, 0u);
    EXPECT_TRUE(plain.monoColor);
    EXPECT_EQ(plain.titlePosition, 0);
    EXPECT_EQ(str(plain.titleFont), "");
    EXPECT_FALSE(plain.maximizeBackground);
    EXPECT_TRUE(plain.backgroundBitmap.isEmpty());

    setValue("DisplayTitle", "Acme Notes\r\nSetup");
    setValue("ProductFlags", std::to_string(Uninstallable | BackgroundBitmap | MaximizeBackground));
    setValue("TitleFont", "Arial");
    setValue("TaskbarText", "Removing Acme");
    setValue("InstallLocation", path("app"));
    setValue("UninstallSubdir", "Uninstall");
    for (const auto& number : {std::make_pair("TitleColor", 0x112233),
                               {"TitleShadow", 3},
                               {"TopColor", 0x445566},
                               {"BottomColor", 0x778899},
                               {"MonoColor", 0},
                               {"TitlePosition", 5},
                               {"StretchMode", 0x102},
                               {"BitmapSize", 80}})
        setNumber(machine(), entry(), number.first, DWORD(number.second));
    // An 8-bit image with three palette colours, saved under the name the uninstaller looks for in
    // its own folder.
    DibShape shape;
    shape.bitsPerPixel = 8;
    shape.colorsUsed = 3;
    PackedDib picture;
    ASSERT_TRUE(picture.loadFromMemory(dibBytes(shape, patternBytes(12), patternBytes(8))));
    ASSERT_TRUE(savePackedDibFile(picture, at("app\\Uninstall\\Installer Background.BMP")));
    // Installation is cleared so the second run reads everything from the entry again.
    installation() = Installation();
    EXPECT_TRUE(uninstallProduct(kName));
    const DisplaySettings& stored = displaySettings();
    EXPECT_EQ(str(stored.displayTitle), "Acme Notes\r\nSetup");
    EXPECT_EQ(stored.titleColor, 0x112233u);
    EXPECT_EQ(stored.titleShadow, 3);
    EXPECT_EQ(stored.topColor, 0x445566u);
    EXPECT_EQ(stored.bottomColor, 0x778899u);
    EXPECT_FALSE(stored.monoColor);
    EXPECT_EQ(stored.titlePosition, 5);
    EXPECT_EQ(str(stored.titleFont), "Arial");
    EXPECT_EQ(str(stored.taskbarText), "Removing Acme");
    EXPECT_TRUE(stored.maximizeBackground);
    EXPECT_EQ(stored.stretchMode, 2); // its low byte
    EXPECT_EQ(stored.bitmapSize, 80);
    EXPECT_EQ(stored.backgroundBitmap.data(), picture.data());
}

class SelfDelete : public Uninstall {
protected:
    // The batch deletes itself last; false when it is still there after a while.
    bool waitForBatch(const std::string& batch) const {
        // The batch gets at most 200 checks 100 ms apart, about 20 seconds.
        for (int i = 0; i < 200 && exists(batch); ++i)
            Sleep(100);
        return !exists(batch);
    }
};

TEST_F(SelfDelete, TheBatchRemovesTheUninstallerAndTheEmptiedDirectories) {
    installation().installDir = at("app");
    installation().uninstallDir = at("app\\Uninstall");
    installSettings().uninstallSubdir = "Uninstall";
    makeFile("app\\Uninstall\\Uninstall.exe", "uninstaller");
    startupValues().installerPath = at("app\\Uninstall\\Uninstall.exe");
    // 0 means the batch was written and started.
    EXPECT_EQ(startSelfDelete(at("delunins.bat")), 0);
    EXPECT_TRUE(waitForBatch("delunins.bat"));
    // The uninstaller and both directories go, since nothing else was left in them.
    EXPECT_FALSE(exists("app"));
}

// Started from anywhere else (the installer itself, with /u), the program is
// not the product's to delete; a directory holding files stays.
TEST_F(SelfDelete, AProgramOutsideTheUninstallDirectoryAndFilledDirectoriesStay) {
    installation().installDir = at("app");
    installation().uninstallDir = at("app\\Uninstall");
    installSettings().uninstallSubdir = "Uninstall";
    makeDir("download");
    makeFile("download\\setup.exe", "installer");
    makeFile("app\\user.doc", "mine");
    startupValues().installerPath = at("download\\setup.exe");
    EXPECT_EQ(startSelfDelete(at("delunins.bat")), 0);
    EXPECT_TRUE(waitForBatch("delunins.bat"));
    EXPECT_TRUE(exists("download\\setup.exe"));
    // The uninstall directory is emptied and removed, while "app" stays because it still holds the
    // user's file.
    EXPECT_FALSE(exists("app\\Uninstall"));
    EXPECT_TRUE(exists("app\\user.doc"));
}

TEST_F(SelfDelete, ABatchThatCannotBeWrittenOrStartedIsReported) {
    installation().installDir = at("app");
    // 1 means the batch could not be written, here because its folder does not exist.
    EXPECT_EQ(startSelfDelete(at("missing\\delunins.bat")), 1);
    startupValues().commandProcessor = "\"" + at("no command processor.exe") + "\"";
    // 2 means the command processor could not be started. The batch is already written and, with
    // nothing to run it, stays on disk.
    EXPECT_EQ(startSelfDelete(at("delunins.bat")), 2);
    EXPECT_TRUE(exists("delunins.bat"));
}

} // namespace
