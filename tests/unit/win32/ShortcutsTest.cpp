/*
 * Tests the shortcut pass: each test appends ShortcutRecords to the installation's shortcut list,
 * calls createShortcuts and sometimes createUninstallerShortcuts, then checks link files, install
 * log, uninstall list and problem report. For each record, createShortcuts makes a desktop, Start
 * Menu and startup link as its flags ask, in that order, under the user's or everyone's scratch
 * folders. It logs each link under DetailedLog, lists the links of non-permanent records with the
 * folders it made as "~" lines, and reports failures and goes on. A desktop folder setting moves
 * desktop links into that folder, written first with its Desktop.ini and icon.
 */
#include "ShellScratch.h"

#include "actions/win32/Shortcuts.h"
#include "platform/ErrorText.h"
#include "platform/OsVersion.h"

namespace {

class ShortcutPass : public ShellScratch {
protected:
    void SetUp() override {
        ShellScratch::SetUp();
        InstallSettings& s = installSettings();
        s.languages = {"English"};
        // Entries 31 and 33 are the texts the tests below expect as the prefix of write failures
        // and as the uninstaller shortcut's name.
        s.messageTable.resize(40, 1);
        s.messageTable.set(31, 0, "Cannot write");
        s.messageTable.set(33, 0, "Uninstall Acme");
        // Start Menu links go into this folder below Programs.
        s.productStartMenu = "Acme\\Notes";
        s.uninstallerName = "unacme.exe";
        s.uninstallKey = "AcmeNotes";
        makeDir("app");
        makeDir("app\\Uninstall");
        // The uninstall directory receives the desktop folder icon and one of the uninstaller's
        // links.
        installation().installDir = at("app");
        installation().uninstallDir = at("app\\Uninstall");
    }

    ShortcutRecord record(const char* caption, bool desktop, bool startMenu, bool startup,
                          bool permanent = false) const {
        ShortcutRecord r;
        r.desktop = desktop;
        r.startMenu = startMenu;
        r.startup = startup;
        r.permanent = permanent;
        // The target is only named, never created; the links are made all the same.
        r.target = at(std::string("app\\") + caption + ".exe");
        r.caption = caption;
        return r;
    }
    void add(const ShortcutRecord& r) { installation().shortcutList.append(r); }
};

TEST_F(ShortcutPass, EveryRecordGetsItsLinksLoggedAndListed) {
    installSettings().productFlags |= DetailedLog;
    ShortcutRecord notes = record("Notes", true, true, false);
    notes.arguments = "/fresh";
    notes.icon = at("app\\Uninstall\\notes.ico");
    add(notes);
    add(record("Tray", false, false, true));
    // A caption with a folder and the permanent flag set.
    add(record("Tools\\Kept", true, true, false, true));
    createShortcuts();

    const std::string desktop = path("user\\Desktop\\");
    const std::string programs = path("user\\Programs\\Acme\\Notes\\");
    const std::string startup = path("user\\Startup\\");
    // Log order follows the records, and within one record it runs desktop, Start Menu, then
    // startup.
    EXPECT_EQ(log(), "Desktop Shortcut(Notes) -> " + desktop + "Notes.LNK\r\n" +
                         "Start Menu Shortcut(Notes) -> " + programs + "Notes.LNK\r\n" +
                         "Startup Shortcut(Tray) -> " + startup + "Tray.LNK\r\n" +
                         "Desktop Shortcut(Tools\\Kept) -> " + desktop + "Tools\\Kept.LNK\r\n" +
                         "Start Menu Shortcut(Tools\\Kept) -> " + programs + "Tools\\Kept.LNK\r\n");
    // The permanent record's links are made but never listed.
    EXPECT_EQ(uninstallList(),
              desktop + "Notes.LNK\r\n" + programs + "Notes.LNK\r\n" + startup + "Tray.LNK\r\n");
    EXPECT_TRUE(exists("user\\Desktop\\Tools\\Kept.LNK"));
    const LinkContents contents = readLink(programs + "Notes.LNK");
    EXPECT_EQ(contents.target, path("app\\Notes.exe"));
    EXPECT_EQ(contents.arguments, "/fresh");
    EXPECT_EQ(contents.iconPath, path("app\\Uninstall\\notes.ico"));
    // Asking for desktop links sets desktopChanged.
    EXPECT_TRUE(installation().desktopChanged);
    EXPECT_EQ(problems(), "");
}

// A name with folders makes them below the place; they are listed once each,
// after the link, so that the uninstaller removes them when they are empty.
TEST_F(ShortcutPass, FoldersANameMakesAreListedAfterItsLink) {
    add(record("Tools\\Config", true, true, true));
    add(record("Tools\\Help", false, true, false));
    createShortcuts();
    const std::string desktop = path("user\\Desktop\\Tools");
    const std::string programs = path("user\\Programs\\Acme\\Notes\\Tools");
    const std::string startup = path("user\\Startup\\Tools");
    // Config lists each link followed by the Tools folder made for it; Help's Tools folder in the
    // Start Menu exists by then, so only its link is added.
    EXPECT_EQ(uninstallList(), desktop + "\\Config.LNK\r\n~" + desktop + "\r\n" + programs +
                                   "\\Config.LNK\r\n~" + programs + "\r\n" + startup +
                                   "\\Config.LNK\r\n~" + startup + "\r\n" + programs +
                                   "\\Help.LNK\r\n");
}

TEST_F(ShortcutPass, WithoutDetailedLogOrDesktopLinksNothingIsLoggedOrAnnounced) {
    add(record("Notes", false, true, true));
    createShortcuts();
    EXPECT_EQ(log(), "");
    EXPECT_FALSE(installation().desktopChanged);
    // Start Menu links still land under the product folder, and startup links directly in Startup.
    EXPECT_TRUE(exists("user\\Programs\\Acme\\Notes\\Notes.LNK"));
    EXPECT_TRUE(exists("user\\Startup\\Notes.LNK"));
}

TEST_F(ShortcutPass, AllUsersModeUsesEveryonesFolders) {
    // Mode 1 selects everyone's folders for all three places.
    installSettings().shortcutMode = 1;
    add(record("Notes", true, true, true));
    createShortcuts();
    EXPECT_TRUE(exists("all\\Desktop\\Notes.LNK"));
    EXPECT_TRUE(exists("all\\Programs\\Acme\\Notes\\Notes.LNK"));
    EXPECT_TRUE(exists("all\\Startup\\Notes.LNK"));
    EXPECT_FALSE(exists("user\\Desktop\\Notes.LNK"));
}

TEST_F(ShortcutPass, AFailedLinkIsReportedAndThePassGoesOn) {
    const std::string tooLong(260, 'x');
    // The 260-character caption puts the desktop link past the path limit.
    add(record(tooLong.c_str(), true, false, false));
    add(record("Notes", false, true, false));
    createShortcuts();
    const std::string link = path("user\\Desktop\\" + tooLong + ".LNK");
    // The report is the "Cannot write" message with the link path, then the system text for the
    // error, each ending in CRLF.
    EXPECT_EQ(problems(), "Cannot write " + link + "\r\n" +
                              str(systemErrorText(ERROR_FILENAME_EXCED_RANGE)) + "\r\n");
    // Only the second record's link is listed; the failed one is not.
    EXPECT_EQ(uninstallList(), path("user\\Programs\\Acme\\Notes\\Notes.LNK") + "\r\n");
    // The desktop was asked for, so the shell is still told.
    EXPECT_TRUE(installation().desktopChanged);
}

TEST_F(ShortcutPass, DesktopLinksGoIntoTheDesktopFolderMadeOnceWithItsIcon) {
    installSettings().productFlags |= DetailedLog;
    installSettings().desktopFolder = "Acme Notes";
    // The length-taking constructor keeps the embedded null, so all 8 bytes reach the icon file.
    installSettings().desktopFolderIcon = String("ICO\0data", 8);
    add(record("Notes", true, false, false));
    add(record("Help", true, false, false));
    createShortcuts();

    const std::string folder = path("user\\Desktop\\Acme Notes");
    const std::string icon = path("app\\Uninstall\\Desktop Icon.ico");
    // The icon is written into the uninstall directory under a fixed name.
    EXPECT_EQ(contentOf("app\\Uninstall\\Desktop Icon.ico"), std::string("ICO\0data", 8));
    EXPECT_EQ(contentOf("user\\Desktop\\Acme Notes\\Desktop.ini"),
              "[.ShellClassInfo]\r\nIconFile=" + icon + "\r\nIconIndex=0\r\n");
    // The folder is marked system, which is what makes the shell read its Desktop.ini.
    EXPECT_NE(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_SYSTEM, 0u);
    const DWORD ini = GetFileAttributesA((folder + "\\Desktop.ini").c_str());
    EXPECT_EQ(ini & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    // Desktop.ini, the folder and the icon are listed once, before the links, however many records
    // go into the folder.
    EXPECT_EQ(uninstallList(), folder + "\\Desktop.ini\r\n~" + folder + "\r\n" + icon + "\r\n" +
                                   folder + "\\Notes.LNK\r\n" + folder + "\\Help.LNK\r\n");
    EXPECT_EQ(log(), "Desktop Folder Shortcut(Notes) -> " + folder + "\\Notes.LNK\r\n" +
                         "Desktop Folder Shortcut(Help) -> " + folder + "\\Help.LNK\r\n");
    // Nothing is placed on the desktop itself.
    EXPECT_FALSE(exists("user\\Desktop\\Notes.LNK"));
    EXPECT_EQ(problems(), "");
}

// A reinstallation finds the Desktop.ini it left hidden and system.
TEST_F(ShortcutPass, AReinstallationRewritesItsHiddenDesktopIni) {
    installSettings().desktopFolder = "Acme Notes";
    installSettings().desktopFolderIcon = "ICO";
    add(record("Notes", true, false, false));
    createShortcuts();
    // The second run keeps the install directory but uses a new uninstall directory, so
    // Desktop.ini must change to name the new icon.
    const Installation first = installation();
    installation() = Installation();
    installation().installDir = first.installDir;
    installation().uninstallDir = at("app\\Uninstall2");
    makeDir("app\\Uninstall2");
    add(record("Notes", true, false, false));
    createShortcuts();
    EXPECT_EQ(contentOf("user\\Desktop\\Acme Notes\\Desktop.ini"),
              "[.ShellClassInfo]\r\nIconFile=" + path("app\\Uninstall2\\Desktop Icon.ico") +
                  "\r\nIconIndex=0\r\n");
    EXPECT_EQ(problems(), "");
}

TEST_F(ShortcutPass, WithoutADesktopLinkNoDesktopFolderIsMade) {
    installSettings().desktopFolder = "Acme Notes";
    installSettings().desktopFolderIcon = "ICO";
    add(record("Notes", false, true, true));
    createShortcuts();
    EXPECT_FALSE(exists("user\\Desktop\\Acme Notes"));
    EXPECT_FALSE(exists("app\\Uninstall\\Desktop Icon.ico"));
}

TEST_F(ShortcutPass, ADesktopFolderOrIconThatCannotBeMadeIsReported) {
    installSettings().desktopFolder = "Acme Notes";
    installSettings().desktopFolderIcon = "ICO";
    // A file where the folder should be, and no uninstall directory for the icon.
    makeFile("user\\Desktop\\Acme Notes", "in the way");
    // The folder path is blocked by a file and the uninstall directory does not exist, so folder,
    // icon and link all fail.
    installation().uninstallDir = at("app\\missing");
    add(record("Notes", true, false, false));
    createShortcuts();
    const std::string folder = path("user\\Desktop\\Acme Notes");
    const std::string report = problems();
    // The directory failure opens the report, and the icon and link failures follow it.
    EXPECT_EQ(report.find("Failed to create directory " + folder + ": "), 0u) << report;
    EXPECT_NE(report.find("Failed to create desktop shortcut folder icon \"" +
                          path("app\\missing\\Desktop Icon.ico") + "\"\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Cannot write " + folder + "\\Notes.LNK\r\n"), std::string::npos)
        << report;
    // Listed all the same, so that the uninstaller tries.
    EXPECT_EQ(uninstallList().find(folder + "\\Desktop.ini\r\n~" + folder + "\r\n"), 0u);
}

TEST_F(ShortcutPass, TheUninstallersShortcutsStartItForThisProduct) {
    InstallSettings& s = installSettings();
    // Uninstallable is required; the three shortcut flags choose the desktop folder, Start Menu
    // and uninstall directory links.
    s.productFlags |= Uninstallable | UninstallerDesktopShortcut | UninstallerStartMenuShortcut |
                      UninstallerShortcutInUninstallDir | DetailedLog;
    s.desktopFolder = "Acme Notes";
    add(record("Notes", false, true, false));
    // The desktop link is appended as a record and made by createShortcuts, as its Desktop Folder
    // log line shows, so this call comes first.
    addUninstallerDesktopShortcut();
    createShortcuts();
    // The Start Menu and uninstall directory links come from this call and are logged as
    // Uninstaller Shortcut.
    createUninstallerShortcuts();

    const std::string uninstaller = path("app\\Uninstall\\unacme.exe");
    const std::string inFolder = path("user\\Desktop\\Acme Notes\\Uninstall Acme.LNK");
    const std::string inMenu = path("user\\Programs\\Acme\\Notes\\Uninstall Acme.LNK");
    const std::string inUninstallDir = path("app\\Uninstall\\Uninstall Acme.LNK");
    for (const std::string& link : {inFolder, inMenu, inUninstallDir}) {
        const LinkContents contents = readLink(link);
        ASSERT_TRUE(contents.loaded) << link;
        EXPECT_EQ(contents.target, uninstaller);
        // The uninstaller is pointed at this product by its quoted uninstall key.
        EXPECT_EQ(contents.arguments, "/u:\"AcmeNotes\"");
        EXPECT_EQ(contents.iconPath, uninstaller);
        EXPECT_EQ(contents.workingDirectory, "");
    }
    const std::string listed = uninstallList();
    for (const std::string& link : {inFolder, inMenu, inUninstallDir})
        EXPECT_NE(listed.find(link + "\r\n"), std::string::npos) << link;
    EXPECT_NE(log().find("Desktop Folder Shortcut(Uninstall Acme) -> " + inFolder + "\r\n"),
              std::string::npos)
        << log();
    EXPECT_NE(log().find("Uninstaller Shortcut -> " + inMenu + "\r\nUninstaller Shortcut -> " +
                         inUninstallDir + "\r\n"),
              std::string::npos)
        << log();
    EXPECT_EQ(problems(), "");
}

// Windows 95 and 98 with user profiles get a copy of each of everyone's Start
// Menu links in the user's own Programs folder: the copies are the product's
// too, so they are listed (and logged) like the links they copy, or they would
// outlive the uninstallation, one of them pointing at the deleted uninstaller.
TEST_F(ShortcutPass, TheUsersCopiesOfEveryonesStartMenuLinksAreListedOn95And98) {
    InstallSettings& s = installSettings();
    s.productFlags |= Uninstallable | UninstallerStartMenuShortcut | DetailedLog;
    s.shortcutMode = 1;
    // Profiles are turned on in the scratch machine key that stands for HKEY_LOCAL_MACHINE.
    setNumber(machine(), "Network\\Logon", "UserProfiles", 1);
    // Minor 0 is Windows 95 and 10 is Windows 98, and both get per-user copies.
    for (uint32_t minor : {0u, 10u}) {
        // The lists and log are cleared each round, so one round's entries cannot satisfy the next
        // round's checks.
        installation().uninstallList.clear();
        installation().installLog.clear();
        installation().shortcutList.clear();
        add(record("Notes", false, true, false));
        add(record("Kept", false, true, false, true));
        OsVersion version;
        version.platform = kPlatformWindows;
        version.major = 4;
        version.minor = minor;
        overrideOsVersion(&version);
        createShortcuts();
        createUninstallerShortcuts();
        // The faked version is withdrawn before any check runs.
        overrideOsVersion(nullptr);

        const std::string listed = uninstallList();
        for (const char* folder : {"all", "user"}) {
            const std::string programs = path(std::string(folder) + "\\Programs\\Acme\\Notes\\");
            for (const char* name : {"Notes.LNK", "Uninstall Acme.LNK"}) {
                EXPECT_TRUE(exists(std::string(folder) + "\\Programs\\Acme\\Notes\\" + name))
                    << minor << folder << name;
                EXPECT_NE(listed.find(programs + name + "\r\n"), std::string::npos)
                    << minor << " " << programs << name << "\n"
                    << listed;
            }
            EXPECT_NE(log().find("Start Menu Shortcut(Notes) -> " + programs + "Notes.LNK\r\n"),
                      std::string::npos)
                << log();
            EXPECT_NE(log().find("Uninstaller Shortcut -> " + programs + "Uninstall Acme.LNK\r\n"),
                      std::string::npos)
                << log();
            // A permanent record's links stay, copy and all.
            EXPECT_TRUE(exists(std::string(folder) + "\\Programs\\Acme\\Notes\\Kept.LNK"));
            // The permanent record gets its copy too, but neither the link nor the copy is listed.
            EXPECT_EQ(listed.find("Kept.LNK"), std::string::npos) << listed;
        }
    }
    EXPECT_EQ(problems(), "");
}

TEST_F(ShortcutPass, AProductThatCannotBeUninstalledGetsNoUninstallerShortcuts) {
    installSettings().productFlags |= UninstallerDesktopShortcut | UninstallerStartMenuShortcut |
                                      UninstallerShortcutInUninstallDir;
    addUninstallerDesktopShortcut();
    createShortcuts();
    createUninstallerShortcuts();
    // Without Uninstallable, addUninstallerDesktopShortcut appends no record.
    EXPECT_EQ(installation().shortcutList.count(), 0);
    EXPECT_EQ(uninstallList(), "");
    EXPECT_FALSE(exists("app\\Uninstall\\Uninstall Acme.LNK"));
    // No desktop link was made, so desktopChanged stays false.
    EXPECT_FALSE(installation().desktopChanged);
}

} // namespace
