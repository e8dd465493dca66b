// Whole uninstallations under Wine: a product installed by a real installer,
// then removed by the Uninstall.exe the installation left, as Add/Remove
// Programs starts it; what is left on disk and in the registry afterwards,
// and the questions and reports as a person sees them.
#include "ArchiveFixture.h"
#include "Wine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// The progress dialog and the first question share their caption, message 55.
const char kWatchProgress[] = "progress:Message 55";
// Each product's uninstall entry sits under this key, named by its uninstall key; Product::entry
// appends that name, e.g. "...\Uninstall\Silent 1234".
const char kUninstallRoot[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// SharedDLLs holds one value per shared file, named by its Windows path, whose data is a count:
// install expects "0x1" after one installation, and expectProductGone expects the value to be
// gone.
const char kSharedDlls[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// Registered fonts are values under this key, named by the font's display name
// (Product::fontName).
const char kFontsKey[] = "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The bytes are kept as they are, so "\r\n" line ends stay and can be compared literally, as the
// in-use test does.
std::string fileText(const std::string& path) {
    const keld::Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A path the installer wrote ("C:\..." or "Z:\...") as the test sees it.
std::string unixPath(const std::string& windowsPath) {
    // The first two characters (drive letter and colon) are dropped, so the input must start with
    // them; substr throws std::out_of_range on anything shorter. Example: "C:\Apps\X" gives rest
    // "/Apps/X", then "$WINEPREFIX/drive_c/Apps/X"; WINEPREFIX must be set.
    std::string rest = windowsPath.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    const char drive = char(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    // Z: is mapped to the Unix root here, so its rest is already the Unix path.
    if (drive == 'z')
        return rest;
    return std::string(std::getenv("WINEPREFIX")) + "/drive_" + std::string(1, drive) + rest;
}

// The process id keeps names apart between test processes; within one process the name passed to
// Product keeps them apart.
std::string tag() {
    return std::to_string(getpid());
}

// An uninstallable product with a file in a subfolder, shortcuts on the desktop
// and in its Start Menu folder, a shared file, a font, an association and a
// registry key of its own, under names no other test uses.
struct Product {
    InstallSettings settings;
    std::vector<keld::FileRecord> files;
    std::string fontName;
    std::string fontFile;
    std::string extension;
    std::string fileType;
    std::string registryKey;

    explicit Product(const std::string& name) {
        // Every name below derives from this, e.g. "Silent 1234" for pid 1234, so the entry, Start
        // Menu folder and registry key are this product's alone.
        const std::string unique = name + " " + tag();
        settings = archiveTestSettings();
        settings.productName = unique.c_str();
        settings.uninstallKey = unique.c_str();
        settings.uninstallerName = "Uninstall.exe";
        settings.uninstallSubdir = "Uninstall";
        settings.productFlags |= Uninstallable | UninstallerStartMenuShortcut | DetailedLog;
        settings.productStartMenu = unique.c_str();
        registryKey = "Varnoke Tests\\" + unique;
        settings.productRegistry = registryKey.c_str();
        // Message 53 becomes the opening question; the Asked test expects "<product>" replaced by
        // the product name. Messages 63 and 64 are set to empty text.
        for (int id : {53, 63, 64})
            settings.messageTable.set(id, 0, id == 53 ? "Remove <product>?" : "");
        // Messages without a text set show as "Message N", as the captions "Message 55" and
        // "Message 15" below show. Message 10 gets the problem list in %s, e.g.
        // "Problems:\r\nMessage 58 C:\...\readme.txt\r\n".
        settings.messageTable.set(10, 0, "Problems:\r\n%s");

        files = standardFiles();
        // files[1].detail names a shortcut; the Folders test replaces it with a folder-qualified
        // name, and Install.LOG then shows lines with "Shortcut(" followed by that name.
        files[1].detail = ("Tool " + unique).c_str();
        keld::FileRecord guide;
        guide.name = "docs\\guide.txt";
        guide.data.assign(100, 'g');
        files.push_back(guide);
        keld::FileRecord shared;
        // The pid in the name means the SharedDLLs count starts from nothing, so install can
        // expect exactly "0x1".
        shared.name = "shared" + tag() + ".dll";
        shared.kind = 1;
        shared.data.assign(300, 's');
        files.push_back(shared);
        // fontName is the value name under kFontsKey; fontFile is the file name in the Fonts
        // folder, e.g. "VK1234Sil.TTF" for pid 1234 and name "Silent".
        fontName = "Varnoke Test " + unique + " (TrueType)";
        fontFile = "VK" + tag() + name.substr(0, 3) + ".TTF";
        keld::FileRecord font;
        font.name = fontFile;
        font.kind = 4;
        font.detail = fontName;
        font.data.assign(64, 'f');
        files.push_back(font);

        // Only the first three letters of the name are used, e.g. ".vk1234Sil" and
        // "Varnoke.Test1234Sil"; the test names in this file all differ in those letters.
        extension = ".vk" + tag() + name.substr(0, 3);
        fileType = "Varnoke.Test" + tag() + name.substr(0, 3);
        FileAssociation association;
        association.extension = extension.c_str();
        association.fileType = fileType.c_str();
        association.fileTypeDescription = "Varnoke test document";
        association.verb = "open";
        association.verbLabel = "&Open";
        association.commandLine = "\"%InstallDir%\\tool.exe\" \"%1\"";
        association.defaultIcon = "%InstallDir%\\tool.exe,0";
        settings.fileAssociations = {association};
    }

    // The full key that readRegistry32 is given for UninstallString, SharedFiles and
    // InstallLocation.
    std::string entry() const {
        return kUninstallRoot + std::string(settings.uninstallKey.c_str());
    }
};

struct Installed {
    BuiltSetup setup;
    std::string dir;         // the install directory
    std::string uninstaller; // Uninstall.exe
    // Read right after installation, before any uninstall rewrites or deletes it, so
    // expectProductGone can check every path it listed.
    std::string record;      // Uninstall.DAT as the installation wrote it
    std::string sharedFile;  // Windows path
};

// Failures are EXPECTs, not ASSERTs, so a partly filled Installed can still be returned and the
// calling test goes on.
Installed install(const Product& product) {
    Installed installed;
    installed.setup = buildSetupWithFiles(product.settings, product.files);
    RunResult run = runUnderRobot(silentInstall(installed.setup), {"watch:Message 54"}, 60);
    EXPECT_EQ(run.error, "") << run.output;
    installed.dir = installedDir(installed.setup);
    installed.uninstaller = installed.dir + "/Uninstall/Uninstall.exe";
    EXPECT_TRUE(exists(installed.uninstaller));
    // Uninstall.DAT sits beside Uninstall.exe in the Uninstall subfolder the settings name.
    installed.record = fileText(installed.dir + "/Uninstall/Uninstall.DAT");
    const auto shared = readRegistry32(product.entry(), "SharedFiles");
    EXPECT_TRUE(shared.has_value());
    // The SharedFiles data loses its first and last character to leave the bare Windows path. If
    // the value is missing, sharedFile stays empty and unixPath on the next line throws.
    if (shared)
        installed.sharedFile = shared->data.substr(1, shared->data.size() - 2);
    EXPECT_TRUE(exists(unixPath(installed.sharedFile))) << installed.sharedFile;
    // Looked up under the path just read, so it is the same file the installation counted.
    const auto count = readRegistry32(kSharedDlls, installed.sharedFile);
    EXPECT_TRUE(count.has_value() && count->data == "0x1") << installed.sharedFile;
    return installed;
}

std::string uninstallArgument(const Product& product, bool automatic) {
    // Example: automatic with key "Silent 1234" gives `/a /u:"Silent 1234"`. Automatic runs show
    // no questions; without /a the tests expect the opening question first.
    return std::string(automatic ? "/a " : "") + "/u:\"" + product.settings.uninstallKey.c_str() +
           "\"";
}

// The clean-up batch runs on after the uninstaller; it is gone once it has
// deleted itself.
bool cleanupFinished() {
    // Asserted before any absence checks, because the uninstaller and its Uninstall folder are
    // left for this batch to remove.
    return cleanupBatchesFinished();
}

// Every file and directory Uninstall.DAT listed.
std::vector<std::string> listedPaths(const std::string& record) {
    std::vector<std::string> paths;
    // Only the part before "[Strings]" lists paths; without that section, find returns npos and
    // the whole record is read.
    std::istringstream lines(record.substr(0, record.find("[Strings]")));
    std::string line;
    while (std::getline(lines, line)) {
        // getline splits on '\n' only, and the file uses "\r\n", so the '\r' has to go before the
        // path is converted.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines carry no path; the kept record in the in-use test is one path followed by
        // blank lines.
        if (line.empty())
            continue;
        // A leading '~' is dropped before conversion, e.g. "~C:\X\docs" becomes
        // "$WINEPREFIX/drive_c/X/docs".
        paths.push_back(unixPath(line[0] == '~' ? line.substr(1) : line));
    }
    return paths;
}

void dropProgress(RunResult& run) {
    run.windows.erase(std::remove_if(run.windows.begin(), run.windows.end(),
                                     [](const Window& w) {
                                         // Progress windows share caption "Message 55" with the
                                         // opening question, so text is also checked; rfind(...,
                                         // 0) == 0 is a prefix test for "Message 71". Questions
                                         // stay in the list.
                                         return w.caption == "Message 55" &&
                                                w.text.rfind("Message 71", 0) == 0;
                                     }),
                      run.windows.end());
}

void expectProductGone(const Product& product, const Installed& installed) {
    // Covers files and directories alike, since the record lists both.
    for (const std::string& path : listedPaths(installed.record))
        EXPECT_FALSE(exists(path)) << path;
    EXPECT_FALSE(readRegistry32(product.entry(), "UninstallString").has_value());
    EXPECT_FALSE(readRegistry32(kSharedDlls, installed.sharedFile).has_value());
    EXPECT_FALSE(exists(unixPath(installed.sharedFile)));
    // The shared file's folder, cut at the last backslash, must be gone as well as the file.
    EXPECT_FALSE(
        exists(unixPath(installed.sharedFile.substr(0, installed.sharedFile.rfind('\\')))));
    EXPECT_FALSE(readRegistry32(kFontsKey, product.fontName).has_value());
    EXPECT_FALSE(exists(std::string(std::getenv("WINEPREFIX")) + "/drive_c/windows/Fonts/" +
                        product.fontFile));
    // Both association keys, the extension and the file type, must be gone from HKCR.
    EXPECT_FALSE(registryKeyExists32("HKCR\\" + product.extension));
    EXPECT_FALSE(registryKeyExists32("HKCR\\" + product.fileType));
    EXPECT_FALSE(registryKeyExists32("HKLM\\Software\\" + product.registryKey));
    EXPECT_FALSE(registryKeyExists32("HKCU\\Software\\" + product.registryKey));
}

TEST(UninstallTest, ASilentUninstallRemovesWhatTheInstallationMadeAndThenItself) {
    const Product product("Silent");
    const Installed installed = install(product);
    // What the installation made is all there, and a file of the user's beside it.
    ASSERT_GE(listedPaths(installed.record).size(), 6u) << installed.record;
    for (const std::string& path : listedPaths(installed.record))
        ASSERT_TRUE(exists(path)) << path;
    ASSERT_TRUE(registryKeyExists32("HKCR\\" + product.fileType));
    ASSERT_TRUE(readRegistry32(kFontsKey, product.fontName).has_value());
    ASSERT_TRUE(registryKeyExists32("HKLM\\Software\\" + product.registryKey));
    // Not listed in Uninstall.DAT, so it must survive; its presence also keeps the install
    // directory itself, which the other tests expect removed.
    std::ofstream(installed.dir + "/notes of mine.txt") << "mine";

    RunResult run = runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, true),
                                     {kWatchProgress}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    dropProgress(run);
    // Once progress windows are dropped an automatic run shows nothing, not even the closing
    // report the Asked test sees.
    EXPECT_TRUE(run.windows.empty()) << windowsSeen(run);
    // Exit code 1 is expected here after a full removal, as it is in the Asked test after the user
    // declines.
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(cleanupFinished());

    expectProductGone(product, installed);
    EXPECT_FALSE(exists(installed.uninstaller));
    EXPECT_FALSE(exists(installed.dir + "/Uninstall"));
    EXPECT_EQ(fileText(installed.dir + "/notes of mine.txt"), "mine");
}

// The tool's shortcuts named with a folder: the folders they made on the desktop
// and in the Start Menu go with the product, and so does its Start Menu folder.
TEST(UninstallTest, FoldersAShortcutsNameMadeGoWithTheProduct) {
    Product product("Folders");
    const std::string tools = "Tools " + tag();
    // The shortcut name now carries a folder, e.g. "Tools 1234\Tool", so the installer creates a
    // Tools folder in each place it puts that shortcut.
    product.files[1].detail = (tools + "\\Tool").c_str();
    // AlwaysWriteLog makes Install.LOG exist, which this test reads to learn the real shortcut
    // paths.
    product.settings.productFlags |= AlwaysWriteLog;
    const Installed installed = install(product);
    const std::string log = fileText(installed.dir + "/Uninstall/Install.LOG");
    std::vector<std::string> folders;
    std::istringstream lines(log);
    std::string line;
    // Only log lines naming a shortcut in the Tools folder and holding " -> " count; the link path
    // follows the arrow.
    while (std::getline(lines, line)) {
        if (line.find("Shortcut(" + tools + "\\") == std::string::npos ||
            line.find(" -> ") == std::string::npos)
            continue;
        std::string link = line.substr(line.find(" -> ") + 4);
        if (!link.empty() && link.back() == '\r')
            link.pop_back();
        folders.push_back(link.substr(0, link.rfind('\\')));
        // A Start Menu line adds the parent too: the product's Start Menu folder. folders.back()
        // is a prefix of link, so its last backslash cuts link one level higher, e.g. "...\Folders
        // 1234\Tools 1234\Tool.lnk" adds "...\Folders 1234\Tools 1234" and then "...\Folders
        // 1234".
        if (line.rfind("Start Menu", 0) == 0)
            folders.push_back(link.substr(0, folders.back().rfind('\\')));
    }
    // Three folders: the desktop Tools folder, the Start Menu Tools folder and the product's Start
    // Menu folder.
    ASSERT_EQ(folders.size(), 3u) << log;
    for (const std::string& folder : folders)
        ASSERT_TRUE(exists(unixPath(folder))) << folder;

    RunResult run = runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, true),
                                     {kWatchProgress}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(cleanupFinished());
    expectProductGone(product, installed);
    for (const std::string& folder : folders)
        EXPECT_FALSE(exists(unixPath(folder))) << folder;
}

// An update installed over the product, then the uninstall: what only the
// earlier version placed goes too, folder and all.
TEST(UninstallTest, AfterAnUpdateNothingOfEitherVersionStays) {
    Product product("Update");
    keld::FileRecord earlier;
    earlier.name = "old\\only in 1.0.txt";
    earlier.data.assign(20, 'o');
    product.files.push_back(earlier);
    const Installed installed = install(product);
    ASSERT_TRUE(exists(installed.dir + "/old/only in 1.0.txt"));

    Product update = product;
    // pop_back removes `earlier`, the last file pushed, so the update no longer has it; settings
    // are unchanged, so it installs to the same directory under the same uninstall key.
    update.files.pop_back();
    keld::FileRecord later;
    later.name = "new\\only in 2.0.txt";
    later.data.assign(20, 'n');
    update.files.push_back(later);
    const BuiltSetup second = buildSetupWithFiles(update.settings, update.files);
    RunResult run = runUnderRobot(silentInstall(second), {"watch:Message 54"}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    ASSERT_TRUE(exists(installed.dir + "/new/only in 2.0.txt"));

    // The uninstaller and argument of the first installation; expectProductGone below checks its
    // record, read before the update.
    run = runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, true),
                           {kWatchProgress}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    ASSERT_TRUE(cleanupFinished());
    expectProductGone(product, installed);
    EXPECT_FALSE(exists(installed.dir + "/new"));
    EXPECT_FALSE(exists(installed.dir + "/old"));
    // With no user file left, the install directory goes as well.
    EXPECT_FALSE(exists(installed.dir));
}

TEST(UninstallTest, AskedFirstThenRemovedWithAClosingReport) {
    const Product product("Asked");
    const Installed installed = install(product);

    RunResult declined =
        runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, false), {"No"}, 60);
    ASSERT_EQ(declined.error, "") << declined.output;
    ASSERT_EQ(declined.windows.size(), 1u) << windowsSeen(declined);
    EXPECT_EQ(declined.windows[0].caption, "Message 55");
    // Message 53's text with "<product>" replaced by the product name.
    EXPECT_EQ(declined.windows[0].text,
              "Remove " + std::string(product.settings.productName.c_str()) + "?");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(exists(installed.dir + "/readme.txt"));
    EXPECT_TRUE(readRegistry32(product.entry(), "UninstallString").has_value());

    // "Yes" accepts the question and "OK" closes the report; kWatchProgress sits between them in
    // the robot's list.
    RunResult accepted = runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, false),
                                          {"Yes", kWatchProgress, "OK"}, 60);
    ASSERT_EQ(accepted.error, "") << accepted.output;
    dropProgress(accepted);
    ASSERT_EQ(accepted.windows.size(), 2u) << windowsSeen(accepted);
    // The closing report, caption message 15 and text message 34, both shown as "Message N"
    // because no text was set for them.
    EXPECT_EQ(accepted.windows[1].caption, "Message 15");
    EXPECT_EQ(accepted.windows[1].text, "Message 34");
    ASSERT_TRUE(cleanupFinished());
    expectProductGone(product, installed);
    EXPECT_FALSE(exists(installed.dir));
}

// A file in use stays, is reported, and is what the kept Uninstall.DAT lists; the
// uninstaller stays for the second run, which finishes the job.
TEST(UninstallTest, AFileInUseIsReportedAndTheSecondRunFinishes) {
    const Product product("InUse");
    const Installed installed = install(product);
    // The Windows form of the readme path: the robot holds that file, and the report and kept
    // record both name it.
    const std::string readme = toWinePath(installed.dir + "/readme.txt");

    RunResult first = runUnderRobotHolding(installed.uninstaller, uninstallArgument(product, false),
                                           readme, {"Yes", kWatchProgress, "OK"}, 60);
    ASSERT_EQ(first.error, "") << first.output;
    dropProgress(first);
    ASSERT_EQ(first.windows.size(), 2u) << windowsSeen(first);
    EXPECT_EQ(first.windows[1].caption, "Question"); // message 20
    EXPECT_EQ(first.windows[1].text, "Problems:\r\nMessage 58 " + readme + "\r\n");
    EXPECT_TRUE(exists(installed.dir + "/readme.txt"));
    // Other files are still removed while readme.txt is held.
    EXPECT_FALSE(exists(installed.dir + "/tool.exe"));
    EXPECT_TRUE(exists(installed.uninstaller));
    EXPECT_TRUE(readRegistry32(product.entry(), "UninstallString").has_value());
    const std::string left = fileText(installed.dir + "/Uninstall/Uninstall.DAT");
    // The kept record lists only readme.txt before "[Strings]", followed by two blank lines.
    EXPECT_EQ(left.substr(0, left.find("[Strings]")), readme + "\r\n\r\n\r\n") << left;
    // The counts were given back once, and are not given back again.
    EXPECT_FALSE(readRegistry32(kSharedDlls, installed.sharedFile).has_value());
    EXPECT_FALSE(readRegistry32(product.entry(), "SharedFiles").has_value());

    // The second run is automatic, so it must show no question and simply finish the job.
    RunResult second = runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, true),
                                        {kWatchProgress}, 60);
    ASSERT_EQ(second.error, "") << second.output << windowsSeen(second);
    ASSERT_TRUE(cleanupFinished());
    expectProductGone(product, installed);
    EXPECT_FALSE(exists(installed.dir));
}

// With ConfirmFontRemoval and ConfirmUninstallDeletion each font and each shared
// file whose count runs out is asked about.
TEST(UninstallTest, FontsAndSharedFilesAreAskedAboutOneByOne) {
    Product product("Confirm");
    // With both flags set, each font and each shared file whose count runs out gets its own
    // question.
    product.settings.productFlags |= ConfirmFontRemoval | ConfirmUninstallDeletion;
    product.settings.messageTable.set(56, 0, "Remove the font %s?");
    product.settings.messageTable.set(57, 0, "Font");
    product.settings.messageTable.set(59, 0, "Delete %s?");
    product.settings.messageTable.set(35, 0, "Shared file");
    const Installed installed = install(product);

    RunResult run = runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, false),
                                     {"Yes", kWatchProgress, "No", "Yes", "OK"}, 60);
    ASSERT_EQ(run.error, "") << run.output << windowsSeen(run);
    dropProgress(run);
    // After progress is dropped: the opening question, the font question, the shared-file question
    // and the report.
    ASSERT_EQ(run.windows.size(), 4u) << windowsSeen(run);
    EXPECT_EQ(run.windows[1].caption, "Font");
    EXPECT_EQ(run.windows[1].text, "Remove the font " + product.fontName + "?");
    EXPECT_EQ(run.windows[2].caption, "Shared file");
    EXPECT_EQ(run.windows[2].text, "Delete " + installed.sharedFile + "?");
    EXPECT_EQ(run.windows[3].caption, "Message 15");
    ASSERT_TRUE(cleanupFinished());
    // The font the user kept stays registered, with its file.
    const std::string fontPath =
        std::string(std::getenv("WINEPREFIX")) + "/drive_c/windows/Fonts/" + product.fontFile;
    EXPECT_TRUE(readRegistry32(kFontsKey, product.fontName).has_value());
    EXPECT_TRUE(exists(fontPath));
    // The uninstall left the font file in the prefix's Fonts folder, so the test deletes it
    // itself.
    std::filesystem::remove(fontPath);
    EXPECT_FALSE(exists(unixPath(installed.sharedFile)));
    EXPECT_FALSE(readRegistry32(product.entry(), "UninstallString").has_value());
}

TEST(UninstallTest, AProductThatIsNotThereOrNotWhereItSaysIsReported) {
    const std::string missing = "Never Installed " + tag();
    // varnokeExe() is run directly with a key that no installation wrote.
    RunResult none = runUnderRobotRaw(varnokeExe(), "/u:\"" + missing + "\"", {"OK"}, 60);
    ASSERT_EQ(none.error, "") << none.output;
    ASSERT_EQ(none.windows.size(), 1u) << windowsSeen(none);
    EXPECT_EQ(none.windows[0].caption, "Error");
    EXPECT_EQ(none.windows[0].text, "No product named '" + missing + "' is installed.");
    EXPECT_EQ(none.exitCode, 1);

    const Product product("Damaged");
    const Installed installed = install(product);
    // InstallLocation is overwritten with "installed", not a full path; the uninstaller must then
    // report corrupt information and leave the product, readme and uninstaller in place.
    writeRegistry32(product.entry(), "InstallLocation", "installed");
    RunResult damaged =
        runUnderRobotRaw(installed.uninstaller, uninstallArgument(product, false), {"OK"}, 60);
    ASSERT_EQ(damaged.error, "") << damaged.output;
    ASSERT_EQ(damaged.windows.size(), 1u) << windowsSeen(damaged);
    EXPECT_EQ(damaged.windows[0].caption, "Error");
    EXPECT_EQ(damaged.windows[0].text,
              "The uninstall information for " + std::string(product.settings.productName.c_str()) +
                  " is corrupt.\r\n\r\nThe uninstallation cannot be performed.");
    EXPECT_TRUE(exists(installed.dir + "/readme.txt"));
    EXPECT_TRUE(exists(installed.uninstaller));
}

} // namespace
} // namespace e2e
