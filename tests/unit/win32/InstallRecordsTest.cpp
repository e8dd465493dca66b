/*
 * Tests that write an installation's records and read them back: the uninstall entry under the
 * machine's Uninstall key, the Uninstall.DAT record with its digest, the check that an entry
 * vouches for that record, and the install log. Every test runs on process-wide state
 * (installation(), installSettings(), displaySettings(), programState()), which the fixture saves,
 * resets to one known product and restores. The record comes first because writeUninstallData
 * yields the digest that writeUninstallEntry stores. readVouchedRecord then compares a record file
 * with that stored digest.
 */
#include "FileScratch.h"

#include "actions/Installation.h"
#include "actions/UninstallEntry.h"
#include "actions/win32/InstallRecords.h"
#include "core/Path.h"
#include "platform/Registry.h"
#include "program/InstallSettings.h"
#include "program/win32/Program.h"
#include "ui/DisplaySettings.h"

namespace {

const char* const kInstallSource = "D:\\dist\\setup.exe";

class InstallRecords : public FileScratch {
protected:
    void SetUp() override {
        FileScratch::SetUp();
        savedInstallation_ = installation();
        savedSettings_ = installSettings();
        savedDisplay_ = displaySettings();
        InstallSettings& s = installSettings();
        s = InstallSettings();
        s.productName = "Acme Notes";
        // The process id makes the key name differ between test processes, so two runs at once
        // write different entries; TearDown deletes this key.
        s.uninstallKey = String::formatted("VarnokeTest-%lu", GetCurrentProcessId());
        s.uninstallerName = "uninst.exe";
        s.uninstallSubdir = "Uninstall";
        s.languages = {"English"};
        // The table holds 72 message ids for one language, each filled with "Message <id>" so any
        // message looked up has text; ids 10 and 43 then get the texts the tests look for, "Remove
        // Acme Notes?" once <product> is replaced and the closing "Done" of an always-written log.
        s.messageTable.resize(72, 1);
        for (int id = 0; id < 72; ++id)
            s.messageTable.set(id, 0, String::formatted("Message %d", id));
        s.messageTable.set(10, 0, "Remove <product>?");
        s.messageTable.set(43, 0, "Done");
        installation() = Installation();
        // Both folders must exist because the record is written into the uninstall folder, and the
        // uninstaller path in the entry is built from it plus uninstallerName.
        installation().installDir = at("app");
        installation().uninstallDir = at("app\\Uninstall");
        makeDir("app");
        makeDir("app\\Uninstall");
        entryKey_ = std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
                    s.uninstallKey.c_str();
    }
    void TearDown() override {
        // The entry is removed first, then the automatic mode the log test turns on, then the
        // saved globals go back before the scratch files are removed.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, entryKey_.c_str());
        programState().automaticMode = false;
        installation() = savedInstallation_;
        installSettings() = savedSettings_;
        displaySettings() = savedDisplay_;
        FileScratch::TearDown();
    }

    // A value of the entry as text (numbers in decimal), or "<missing>".
    std::string value(const char* name) const {
        // Answering "<no key>" when the key itself is absent lets a test tell "nothing was
        // registered" from a single missing value.
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryKey_.c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return "<no key>";
        char data[1024] = {};
        // One byte less than the zeroed buffer, so a string stored without its terminating null
        // still ends in one.
        DWORD size = sizeof data - 1;
        DWORD type = 0;
        std::string result = "<missing>";
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) ==
            ERROR_SUCCESS) {
            // For example a REG_DWORD of 1024 reads "dword:1024", a REG_EXPAND_SZ of "C:\x" reads
            // "expand:C:\x", and a plain string reads as itself.
            if (type == REG_DWORD)
                result = "dword:" + std::to_string(*reinterpret_cast<DWORD*>(data));
            else
                result = std::string(type == REG_EXPAND_SZ ? "expand:" : "") + data;
        }
        RegCloseKey(key);
        return result;
    }

    std::string entryKey_;

private:
    Installation savedInstallation_;
    InstallSettings savedSettings_;
    DisplaySettings savedDisplay_;
};

// One write with many settings, then a second write over the same key, to see which values a later
// installation replaces, removes or keeps.
TEST_F(InstallRecords, UninstallEntryHoldsWhatTheUninstallerReadsBack) {
    InstallSettings& s = installSettings();
    s.productFlags = Uninstallable | RestartRequired;
    s.displayVersion = "2.05";
    s.publisher = "Acme";
    // With equal colours and monoColor set, the first write leaves no BottomColor; the second
    // write clears monoColor while the colours stay equal, and then writes it.
    s.topColor = s.bottomColor = 0x102030;
    s.monoColor = true;
    s.shortcutMode = 1;
    // A number becomes a DWORD, a number of zero removes the value, and expanded text is stored as
    // REG_EXPAND_SZ with %InstallDir% replaced, here giving "<root>\app\help".
    UninstallData size{"EstimatedSize", UninstallNumber, "1024"};
    UninstallData zero{"Zero", UninstallNumber, "0"};
    UninstallData help{"HelpLink", UninstallExpandText, "%InstallDir%\\help"};
    s.uninstallData = {size, zero, help};
    displaySettings().displayTitle = "Acme Notes Setup";
    // A value an older installation left, which a zero now removes.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, entryKey_.c_str(), &key), ERROR_SUCCESS);
    const DWORD one = 1;
    RegSetValueExA(key, "Zero", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    // BottomColor=1 is stale too; the write below is expected to remove it along with Zero.
    RegSetValueExA(key, "BottomColor", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                   sizeof one);
    RegCloseKey(key);

    // 64 characters, the length writeUninstallData produces; the entry is expected to hold it
    // unchanged as UninstallDataDigest.
    const std::string digest(64, 'a');
    installation().createdFolder = at("app");
    ASSERT_TRUE(writeUninstallEntry(digest.c_str(), kInstallSource));
    // Quoted, so that a space in the path cannot start another program.
    const std::string program = "\"" + root() + "\\app\\Uninstall\\uninst.exe\"";
    // The quiet form puts /a between the quoted program and the same /u:"<key>" argument.
    const std::string argument = std::string("/u:\"") + s.uninstallKey.c_str() + "\"";
    EXPECT_EQ(value("UninstallString"), program + " " + argument);
    EXPECT_EQ(value("QuietUninstallString"), program + " /a " + argument);
    EXPECT_EQ(value("UninstallDataDigest"), digest);
    EXPECT_EQ(value("InstallSource"), kInstallSource);
    EXPECT_EQ(value("CreatedFolder"), root() + "\\app");
    EXPECT_EQ(value("DisplayName"), "Acme Notes");
    EXPECT_EQ(value("DisplayVersion"), "2.05");
    // "2.05" is split at the dot, and the minor part "05" is read as the number 5.
    EXPECT_EQ(value("VersionMajor"), "dword:2");
    EXPECT_EQ(value("VersionMinor"), "dword:5");
    // No "dword:" prefix is expected, so the product flags are stored as text in decimal.
    EXPECT_EQ(value("ProductFlags"), std::to_string(Uninstallable | RestartRequired));
    EXPECT_EQ(value("ShortcutMode"), "dword:1");
    EXPECT_EQ(value("ProductRegistry"), "<missing>");
    EXPECT_EQ(value("DisplayTitle"), "Acme Notes Setup");
    EXPECT_EQ(value("TopColor"), "dword:" + std::to_string(0x102030));
    EXPECT_EQ(value("BottomColor"), "<missing>");
    EXPECT_EQ(value("MonoColor"), "dword:1");
    EXPECT_EQ(value("BitmapSize"), "<missing>");
    EXPECT_EQ(value("EstimatedSize"), "dword:1024");
    EXPECT_EQ(value("Zero"), "<missing>");
    EXPECT_EQ(value("HelpLink"), "expand:" + root() + "\\app\\help");
    EXPECT_EQ(value("InstallLocation"), root() + "\\app");
    // Only its presence is checked, since the date comes from the clock.
    EXPECT_NE(value("InstallDate"), "<missing>");
    EXPECT_EQ(str(installation().problemReport), "");

    // A later installation without a version drops it; the numbers stay.
    s.displayVersion = "";
    s.monoColor = false;
    // An empty created folder leaves the CreatedFolder value of the first write in place.
    installation().createdFolder = "";
    ASSERT_TRUE(writeUninstallEntry(digest.c_str(), kInstallSource));
    EXPECT_EQ(value("DisplayVersion"), "<missing>");
    EXPECT_EQ(value("CreatedFolder"), root() + "\\app");
    EXPECT_EQ(value("BottomColor"), "dword:" + std::to_string(0x102030));
    // Unlike a zero UninstallData number, a cleared monoColor is written as dword:0 rather than
    // removed.
    EXPECT_EQ(value("MonoColor"), "dword:0");
}

TEST_F(InstallRecords, UninstallDataIsWrittenWhole) {
    // A longer file from before must leave none of its bytes behind the new text, so the record is
    // written whole and not over the old bytes.
    makeFile("app\\Uninstall\\Uninstall.DAT", std::string(5000, 'x'));
    installation().uninstallList = "C:\\Acme\\a.txt\r\n";
    installation().associationList = ".acn~!~AcmeNote~!~open\r\n";
    String digest;
    ASSERT_TRUE(writeUninstallData(digest));
    const std::string text = contentOf("app\\Uninstall\\Uninstall.DAT");
    EXPECT_EQ(str(digest).size(), 64u);
    // The record starts with the uninstall list and two empty lines. Then comes a [Strings]
    // section holding message 10 under "~10" with <product> replaced by the product name, followed
    // by "~15".
    EXPECT_EQ(
        text.rfind("C:\\Acme\\a.txt\r\n\r\n\r\n[Strings]\r\n~10\r\nRemove Acme Notes?\r\n~15\r\n",
                   0),
        0u)
        << text;
    EXPECT_EQ(text.find("xxxx"), std::string::npos);
    EXPECT_NE(text.find("[Associations]\r\n.acn~!~AcmeNote~!~open\r\n"), std::string::npos);

    // With the uninstall folder absent the write fails and the digest comes back empty, which
    // writeUninstallEntry then refuses, as NoEntryWithoutAWholeRecord shows.
    installation().uninstallDir = at("missing");
    installSettings().uninstallSubdir = "missing\\deeper";
    EXPECT_FALSE(writeUninstallData(digest));
    EXPECT_EQ(str(digest), "");
}

// The entry vouches for the record it was written with, and for no other:
// neither one changed since, nor one without a digest in the entry.
TEST_F(InstallRecords, TheEntryVouchesOnlyForTheRecordWrittenWithIt) {
    installation().uninstallList = "C:\\Acme\\a.txt\r\n";
    String digest;
    ASSERT_TRUE(writeUninstallData(digest));
    ASSERT_TRUE(writeUninstallEntry(digest, kInstallSource));
    RegistryKey entry;
    ASSERT_NE(
        entry.openSoftware(joinPath(kUninstallEntryRoot, installSettings().uninstallKey), false, 0),
        kRegOpenFailed);
    const String path = at("app\\Uninstall\\Uninstall.DAT");
    String text;
    EXPECT_TRUE(readVouchedRecord(entry, path, text));
    EXPECT_EQ(str(text), contentOf("app\\Uninstall\\Uninstall.DAT"));
    const std::string original = contentOf("app\\Uninstall\\Uninstall.DAT");
    // One extra line in front of the record, naming another file, is enough to break the match.
    makeFile("app\\Uninstall\\Uninstall.DAT", "C:\\Windows\\win.ini\r\n" + original);
    EXPECT_FALSE(readVouchedRecord(entry, path, text));
    EXPECT_EQ(str(text).rfind("C:\\Windows\\win.ini", 0), 0u); // still read, for its messages
    // Putting the original bytes back makes the record vouched for again, so the check depends on
    // the content alone.
    makeFile("app\\Uninstall\\Uninstall.DAT", original);
    EXPECT_TRUE(readVouchedRecord(entry, path, text));
    entry.deleteValue(kUninstallDataDigestValue);
    EXPECT_FALSE(readVouchedRecord(entry, path, text));
}

// An uninstaller or record that did not land whole registers nothing.
TEST_F(InstallRecords, NoEntryWithoutAWholeRecord) {
    // An empty digest makes the write fail before the key is created.
    EXPECT_FALSE(writeUninstallEntry(String(), kInstallSource));
    EXPECT_EQ(value("UninstallString"), "<no key>");
    EXPECT_NE(str(installation().problemReport).find("Unable to save the uninstall information"),
              std::string::npos);
}

TEST_F(InstallRecords, TheLogGrowsByABlockWhenThereWereProblemsOrItIsAlwaysWanted) {
    programState().automaticMode = true;
    InstallSettings& s = installSettings();
    s.productFlags = Uninstallable;
    installation().installLog = "Deleted file: old.txt\r\n";

    finishInstallation(false, "");
    EXPECT_EQ(contentOf("app\\Uninstall\\Install.LOG"), "<missing>");

    // Each finish with problems appends one block to the same log; the call passing true is
    // expected to give "Install type: Reinstall", the first "Install type: New".
    finishInstallation(false, "Cannot write x\r\n");
    finishInstallation(true, "Cannot write y\r\n");
    const std::string log = contentOf("app\\Uninstall\\Install.LOG");
    EXPECT_EQ(log.rfind("\r\nInstallation log for: Acme Notes\r\nInstall date: ", 0), 0u) << log;
    // The search starts at 2 to step past the first block's own leading "\r\nInstallation log
    // for:".
    const size_t second = log.find("\r\nInstallation log for: Acme Notes", 2);
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_NE(log.find("Install type: New\r\n"), std::string::npos);
    EXPECT_NE(log.find("Install type: Reinstall\r\n", second), std::string::npos);
    EXPECT_NE(log.find("\r\n\r\nDeleted file: old.txt\r\n\r\nCannot write x\r\n"),
              std::string::npos)
        << log;
    // 16 is the length of "Cannot write y\r\n", 14 characters plus a line break, so the log ends
    // with the last problem text.
    EXPECT_EQ(log.substr(log.size() - 16), "Cannot write y\r\n");

    // With AlwaysWriteLog a finish without problems still appends a block, which ends in message
    // 43, "Done", and an empty line: 8 characters in all.
    s.productFlags |= AlwaysWriteLog;
    finishInstallation(false, "");
    const std::string always = contentOf("app\\Uninstall\\Install.LOG");
    EXPECT_EQ(always.substr(always.size() - 8), "Done\r\n\r\n") << always;
}

} // namespace
