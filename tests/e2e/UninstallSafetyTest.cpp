// What the uninstaller must leave alone: things of the user's and of other
// programs' that an installation met, or that someone wrote into its record
// since. Each product is installed by a real setup.exe and removed through
// the command its uninstall entry registers, as Add/Remove Programs runs it.
#include "ArchiveFixture.h"
#include "Wine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char kUninstallRoot[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string fileText(const std::string& path) {
    const keld::Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string tag() {
    return std::to_string(getpid());
}

std::string prefixPath(const std::string& rest) {
    return std::string(std::getenv("WINEPREFIX")) + rest;
}

std::string valueOf(const std::string& key, const std::string& name) {
    const auto value = readRegistry32(key, name);
    return value ? value->data : "<none>";
}

std::string defaultOf(const std::string& key) {
    return valueOf(key, "");
}

// The windows that are not the uninstaller's own progress dialog.
std::vector<Window> withoutProgress(const RunResult& run) {
    std::vector<Window> seen;
    for (const Window& w : run.windows)
        if (!(w.caption == "Message 55" && w.text.rfind("Message 71", 0) == 0))
            seen.push_back(w);
    return seen;
}

// An uninstallable product of readme.txt and tool.exe under a name of its own.
struct Product {
    InstallSettings settings;
    std::vector<keld::FileRecord> files = standardFiles();

    explicit Product(const std::string& name) {
        const std::string unique = name + " " + tag();
        settings = archiveTestSettings();
        settings.productName = unique.c_str();
        settings.uninstallKey = unique.c_str();
        settings.uninstallerName = "Uninstall.exe";
        settings.uninstallSubdir = "Uninstall";
        settings.productFlags |= Uninstallable;
        for (int id : {63, 64})
            settings.messageTable.set(id, 0, "");
    }

    std::string entry() const {
        return kUninstallRoot + std::string(settings.uninstallKey.c_str());
    }
};

struct Installed {
    BuiltSetup setup;
    std::string dir; // the install directory, as the test sees it
};

// A silent installation into `windowsDir` (default: "installed" beside setup.exe).
Installed install(const Product& product, const std::string& windowsDir = "") {
    Installed installed;
    installed.setup = buildSetupWithFiles(product.settings, product.files);
    installed.dir = installedDir(installed.setup);
    const std::string target = windowsDir.empty() ? toWinePath(installed.dir) : windowsDir;
    RunResult run =
        runUnderRobot({installed.setup.exe, "/a", "/d:" + target}, {"watch:Message 54"}, 60);
    EXPECT_EQ(run.error, "") << run.output;
    return installed;
}

// Runs the entry's QuietUninstallString as it stands, and waits for the
// clean-up batch it leaves.
RunResult uninstallQuietly(const Product& product) {
    const auto command = readRegistry32(product.entry(), "QuietUninstallString");
    EXPECT_TRUE(command.has_value()) << product.entry();
    if (!command)
        return RunResult();
    RunResult run = runCommandLineUnderRobot(command->data, {"progress:Message 55"}, 60);
    EXPECT_EQ(run.error, "") << run.output;
    EXPECT_TRUE(cleanupBatchesFinished());
    return run;
}

// Types that existed before the product adopted them keep everything but the
// verb it added: the "" form finds the extension's type, the "!name" form
// too when there is one.
TEST(UninstallSafety, AdoptedFileTypesAreLeftAsTheyWere) {
    Product product("Adopt");
    struct Adopted {
        std::string extension;
        std::string type;
        const char* asked; // the association's file type
        bool withVerb;     // the type had a verb of its own before
    };
    const std::vector<Adopted> adopted = {
        {".vkad" + tag(), "VkAdopted.Doc" + tag(), "", true},
        {".vkal" + tag(), "VkAdopted.Lone" + tag(), "!Acme.Lone", false},
    };
    for (const Adopted& a : adopted) {
        writeRegistry32("HKCR\\" + a.extension, "", a.type);
        writeRegistry32("HKCR\\" + a.type, "", "The user's type");
        writeRegistry32("HKCR\\" + a.type + "\\DefaultIcon", "", "C:\\users.ico,0");
        if (a.withVerb)
            writeRegistry32("HKCR\\" + a.type + "\\shell\\edit\\command", "", "edit.exe \"%1\"");
        FileAssociation association;
        association.extension = a.extension.c_str();
        association.fileType = a.asked;
        association.fileTypeDescription = "Acme document";
        association.verb = "acmeopen";
        association.verbLabel = "Open with Acme";
        association.commandLine = "\"%InstallDir%\\tool.exe\" \"%1\"";
        product.settings.fileAssociations.append(association);
    }
    const Installed installed = install(product);
    for (const Adopted& a : adopted)
        ASSERT_EQ(defaultOf("HKCR\\" + a.type + "\\shell\\acmeopen\\command"),
                  "\"" + toWinePath(installed.dir) + "\\tool.exe\" \"%1\"")
            << a.type;

    const RunResult run = uninstallQuietly(product);
    EXPECT_TRUE(withoutProgress(run).empty()) << windowsSeen(run);
    EXPECT_FALSE(readRegistry32(product.entry(), "UninstallString").has_value());
    for (const Adopted& a : adopted) {
        EXPECT_EQ(defaultOf("HKCR\\" + a.extension), a.type);
        EXPECT_EQ(defaultOf("HKCR\\" + a.type), "The user's type");
        EXPECT_EQ(defaultOf("HKCR\\" + a.type + "\\DefaultIcon"), "C:\\users.ico,0");
        EXPECT_FALSE(registryKeyExists32("HKCR\\" + a.type + "\\shell\\acmeopen")) << a.type;
        if (a.withVerb) {
            EXPECT_EQ(defaultOf("HKCR\\" + a.type + "\\shell\\edit\\command"), "edit.exe \"%1\"");
        }
        deleteRegistryKey32("HKCR\\" + a.extension);
        deleteRegistryKey32("HKCR\\" + a.type);
    }
}

// A file of the user's that the installation could not replace (held open
// here) stays the user's: the uninstaller must not take it away.
TEST(UninstallSafety, AUsersFileThatCouldNotBeReplacedIsNotRemoved) {
    const Product product("Locked");
    BuiltSetup setup = buildSetupWithFiles(product.settings, product.files);
    const std::string dir = installedDir(setup);
    fs::create_directories(dir);
    writeText(dir + "/readme.txt", "the user's own readme");
    RunResult run = runUnderRobotHolding(setup.exe, "/a /d:\"" + toWinePath(dir) + "\"",
                                         toWinePath(dir + "/readme.txt"), {"watch:Message 54"}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    ASSERT_EQ(fileText(dir + "/readme.txt"), "the user's own readme");
    ASSERT_TRUE(exists(dir + "/tool.exe"));

    uninstallQuietly(product);
    EXPECT_FALSE(exists(dir + "/tool.exe"));
    EXPECT_FALSE(readRegistry32(product.entry(), "UninstallString").has_value());
    EXPECT_EQ(fileText(dir + "/readme.txt"), "the user's own readme");
}

// Lines added to Uninstall.DAT after the installation name a file and a
// folder of someone else's, a key of the classes root and a type the
// association part claims to have made: none of them goes. A record its
// entry does not vouch for contributes nothing, the product's own lines
// included; installed again over the forged record, the product writes a
// record of its own, which takes the product away, and hands nothing of the
// forged one on.
TEST(UninstallSafety, LinesAddedToTheRecordRemoveNothingOutsideTheProduct) {
    for (const bool installedAgain : {false, true}) {
        SCOPED_TRACE(installedAgain ? "installed again" : "as forged");
        const Product product(installedAgain ? "Reforged" : "Forged");
        const Installed installed = install(product);
        const std::string record = installed.dir + "/Uninstall/Uninstall.DAT";
        ASSERT_TRUE(exists(record));
        const std::string victim = installed.setup.dir + "/someone else's.txt";
        const std::string victimDir = installed.setup.dir + "/someone else's folder";
        writeText(victim, "keep me");
        fs::create_directories(victimDir);
        const std::string type = "VkVictim.Type" + tag();
        const std::string extension = ".vkvi" + tag();
        writeRegistry32("HKCR\\" + extension, "", type);
        writeRegistry32("HKCR\\" + type + "\\shell\\open\\command", "", "victim.exe \"%1\"");

        std::string text = fileText(record);
        const size_t strings = text.find("[Strings]");
        ASSERT_NE(strings, std::string::npos) << text;
        text.insert(strings, toWinePath(victim) + "\r\n~" + toWinePath(victimDir) + "\r\n!" + type +
                                 "\\shell\r\n");
        if (text.find("[Associations]") == std::string::npos)
            text += "[Associations]\r\n";
        text += extension + "~!~" + type + "~!~open~!~ETISVetisc\r\n";
        writeText(record, text);

        if (installedAgain) {
            const RunResult again =
                runUnderRobot({installed.setup.exe, "/a", "/d:" + toWinePath(installed.dir)},
                              {"watch:Message 54"}, 60);
            ASSERT_EQ(again.error, "") << again.output;
        }
        const RunResult run = uninstallQuietly(product);
        EXPECT_TRUE(withoutProgress(run).empty()) << windowsSeen(run);
        EXPECT_EQ(fileText(victim), "keep me");
        EXPECT_TRUE(exists(victimDir));
        EXPECT_EQ(defaultOf("HKCR\\" + extension), type);
        EXPECT_EQ(defaultOf("HKCR\\" + type + "\\shell\\open\\command"), "victim.exe \"%1\"");
        EXPECT_EQ(exists(installed.dir + "/readme.txt"), !installedAgain);
        EXPECT_EQ(exists(installed.dir + "/tool.exe"), !installedAgain);
        EXPECT_FALSE(readRegistry32(product.entry(), "UninstallString").has_value());
        deleteRegistryKey32("HKCR\\" + extension);
        deleteRegistryKey32("HKCR\\" + type);
    }
}

// A free drive letter of the prefix, mapped to `target` for one test.
class MappedDrive {
public:
    explicit MappedDrive(const std::string& target) {
        for (char c = 'y'; c >= 'm' && letter_ == 0; --c) {
            const std::string link = prefixPath(std::string("/dosdevices/") + c + ":");
            std::error_code error;
            if (!exists(link) && (fs::create_directory_symlink(target, link, error), !error))
                letter_ = c;
        }
    }
    ~MappedDrive() {
        if (letter_)
            fs::remove(prefixPath(std::string("/dosdevices/") + letter_ + ":"));
    }
    std::string root() const { return std::string(1, char(std::toupper(letter_))) + ":\\"; }
    bool mapped() const { return letter_ != 0; }

private:
    char letter_ = 0;
};

TEST(UninstallSafety, AProductInstalledAtADriveRootCanBeRemoved) {
    const Product product("Root");
    char folder[] = "/tmp/varnoke-drive-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string drive = folder;
    writeText(drive + "/the user's.txt", "mine");
    const MappedDrive mapping(drive);
    ASSERT_TRUE(mapping.mapped());
    install(product, mapping.root());
    ASSERT_TRUE(exists(drive + "/readme.txt"));
    ASSERT_TRUE(exists(drive + "/Uninstall/Uninstall.exe"));
    ASSERT_EQ(valueOf(product.entry(), "InstallLocation"), mapping.root());

    const RunResult run = uninstallQuietly(product);
    EXPECT_TRUE(withoutProgress(run).empty()) << windowsSeen(run);
    EXPECT_FALSE(readRegistry32(product.entry(), "UninstallString").has_value());
    EXPECT_FALSE(exists(drive + "/readme.txt"));
    EXPECT_FALSE(exists(drive + "/tool.exe"));
    EXPECT_FALSE(exists(drive + "/Uninstall"));
    // The root and what else it holds stay.
    EXPECT_EQ(fileText(drive + "/the user's.txt"), "mine");
    fs::remove_all(drive);
}

// A folder squatting on each fixed batch name (the clean-up batch on the
// system drive's root, the second uninstall batch in the install drive's
// root) stops neither batch.
TEST(UninstallSafety, SquattedBatchNamesStopNeitherBatch) {
    Product product("Squat");
    char folder[] = "/tmp/varnoke-squat-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string marker = std::string(folder) + "/second batch ran.txt";
    product.settings.uninstallBatch2 = ("echo ran> \"" + toWinePath(marker) + "\"").c_str();
    product.settings.productFlags |= HideUninstallBatch2;
    const std::string base = "VkSquat" + tag();
    const Installed installed = install(product, "C:\\" + base + "\\Acme");
    const std::string dir = prefixPath("/drive_c/" + base + "/Acme");
    ASSERT_TRUE(exists(dir + "/Uninstall/Uninstall.exe"));
    const std::vector<std::string> squatters = {prefixPath("/drive_c/delunins.bat"),
                                                prefixPath("/drive_c/KELDBAT.BAT")};
    for (const std::string& squatter : squatters)
        fs::create_directories(squatter);

    const RunResult run = uninstallQuietly(product);
    EXPECT_TRUE(withoutProgress(run).empty()) << windowsSeen(run);
    EXPECT_TRUE(exists(marker));
    EXPECT_FALSE(exists(dir + "/Uninstall/Uninstall.exe"));
    EXPECT_FALSE(exists(dir));
    for (const std::string& squatter : squatters) {
        EXPECT_TRUE(fs::is_empty(squatter)) << squatter;
        fs::remove_all(squatter);
    }
    fs::remove_all(prefixPath("/drive_c/" + base));
    fs::remove_all(folder);
}

// A path with a space is quoted in both registered commands: a program named
// after the path's first word, planted beside it (another program that ends
// with its own exit code), never runs.
TEST(UninstallSafety, TheRegisteredCommandsQuoteTheUninstallersPath) {
    const Product product("Quoted");
    BuiltSetup setup = buildSetupWithFiles(product.settings, product.files);
    const std::string dir = setup.dir + "/My Apps/Acme";
    fs::copy_file(robotExe(), setup.dir + "/My.exe");
    // The folder holds a blank: /d takes it in quotes.
    RunResult installRun =
        runUnderRobotRaw(setup.exe, "/a /d:\"" + toWinePath(dir) + "\"", {"watch:Message 54"}, 60);
    ASSERT_EQ(installRun.error, "") << installRun.output;
    const std::string uninstaller = toWinePath(dir) + "\\Uninstall\\Uninstall.exe";
    const std::string key = product.settings.uninstallKey.c_str();
    EXPECT_EQ(valueOf(product.entry(), "UninstallString"),
              "\"" + uninstaller + "\" /u:\"" + key + "\"");
    EXPECT_EQ(valueOf(product.entry(), "QuietUninstallString"),
              "\"" + uninstaller + "\" /a /u:\"" + key + "\"");

    const RunResult run = uninstallQuietly(product);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(withoutProgress(run).empty()) << windowsSeen(run);
    EXPECT_FALSE(readRegistry32(product.entry(), "UninstallString").has_value());
    EXPECT_FALSE(exists(dir + "/readme.txt"));
    EXPECT_FALSE(exists(dir));
}

// The installation into a folder whose parents it had to create removes
// those parents once empty, and never a parent that was there before.
TEST(UninstallSafety, TheParentsTheInstallationCreatedGoToo) {
    struct Case {
        const char* existing; // below the setup folder, made before installing
        const char* target;   // the install directory below the setup folder
        const char* gone;     // made by the installation: removed
        const char* stays;    // there before: kept
    } cases[] = {
        {"", "made/Acme/Notes", "made", nullptr},
        {"kept", "kept/Acme/Notes", "kept/Acme", "kept"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const Product product("Parents" + std::to_string(index++));
        BuiltSetup setup = buildSetupWithFiles(product.settings, product.files);
        if (*c.existing)
            fs::create_directories(setup.dir + "/" + c.existing);
        const std::string dir = setup.dir + "/" + c.target;
        RunResult installRun =
            runUnderRobot({setup.exe, "/a", "/d:" + toWinePath(dir)}, {"watch:Message 54"}, 60);
        ASSERT_EQ(installRun.error, "") << installRun.output;
        ASSERT_TRUE(exists(dir + "/readme.txt")) << c.target;

        const RunResult run = uninstallQuietly(product);
        EXPECT_TRUE(withoutProgress(run).empty()) << windowsSeen(run);
        EXPECT_FALSE(exists(dir)) << c.target;
        EXPECT_FALSE(exists(setup.dir + "/" + c.gone)) << c.target;
        if (c.stays) {
            EXPECT_TRUE(exists(setup.dir + "/" + c.stays)) << c.target;
        }
        EXPECT_TRUE(exists(setup.exe));
    }
}

// Without its record the uninstaller would remove nothing: an Uninstall.DAT
// that cannot be written (a folder stands in its place) leaves the product
// unregistered, and says so.
TEST(UninstallSafety, NoEntryIsRegisteredWithoutItsRecord) {
    const Product product("NoRecord");
    BuiltSetup setup = buildSetupWithFiles(product.settings, product.files);
    const std::string dir = installedDir(setup);
    fs::create_directories(dir + "/Uninstall/Uninstall.DAT");
    RunResult run =
        runUnderRobot({setup.exe, "/a", "/d:" + toWinePath(dir)}, {"watch:Message 54"}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    EXPECT_TRUE(exists(dir + "/readme.txt"));
    EXPECT_FALSE(registryKeyExists32(product.entry()));
    const std::string log = fileText(dir + "/Uninstall/Install.LOG");
    EXPECT_NE(log.find("Unable to save the uninstall information"), std::string::npos) << log;
}

// What an ordinary user can do, while the installer and the uninstaller run
// as administrator, to a product installed where every user may write (a
// folder below a drive root). Unix symbolic links made from the test stand in
// for junctions: Wine shows them with the reparse-point attribute, as NTFS
// shows junctions.
struct Exposed {
    Product product;
    std::string windowsDir; // C:\VkExposed<pid><name>\Tgt
    std::string dir;        // the same as the test sees it
    std::string top;        // the folder below the drive root

    explicit Exposed(const std::string& name) : product(name) {
        const std::string base = "VkExposed" + tag() + name;
        windowsDir = "C:\\" + base + "\\Tgt";
        top = prefixPath("/drive_c/" + base);
        dir = top + "/Tgt";
        keld::FileRecord data;
        data.name = "sub\\data.txt";
        data.data.assign(10, 'd');
        product.files.push_back(data);
    }
    ~Exposed() {
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
};

// Someone else's folder, outside every product, with files named as the
// product's are.
struct Victim {
    std::string dir;
    explicit Victim(const std::string& name) {
        dir = prefixPath("/drive_c/VkVictim" + tag() + name);
        fs::create_directories(dir + "/sub");
        for (const char* file : {"readme.txt", "tool.exe", "data.txt", "other.txt", "sub/data.txt",
                                 "config.ini", "Uninstall.exe", "Uninstall.DAT", "Install.LOG"})
            writeText(dir + "/" + file, std::string("victim's ") + file);
    }
    ~Victim() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Every file as it was.
    void expectUntouched() const {
        for (const char* file : {"readme.txt", "tool.exe", "data.txt", "other.txt", "sub/data.txt",
                                 "config.ini", "Uninstall.exe", "Uninstall.DAT", "Install.LOG"})
            EXPECT_EQ(exists(dir + "/" + file) ? fileText(dir + "/" + file) : "<gone>",
                      std::string("victim's ") + file)
                << file;
    }
};

void replaceWithLink(const std::string& path, const std::string& target) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
    fs::create_directories(fs::path(path).parent_path(), ignored);
    fs::create_symlink(target, path);
}

// Every batch, the installation's three and the uninstallation's two, is
// written elsewhere than the product's folder, cannot be rewritten while
// the command processor reads it (here the batch tries it itself, as a user
// racing it would), and runs with the install folder current but with no
// program taken from it (the command processor is told so).
TEST(UninstallSafety, BatchesRunFromPrivateFilesThatNobodyCanRewrite) {
    Exposed exposed("Batches");
    char folder[] = "/tmp/varnoke-batches-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string logs = folder;
    InstallSettings& settings = exposed.product.settings;
    settings.productFlags |= HidePreInstallBatch | HidePostInstallBatch | HideExitBatch |
                             HideUninstallBatch1 | HideUninstallBatch2;
    const std::vector<std::pair<String*, std::string>> batches = {
        {&settings.preInstallBatch, "pre"},
        {&settings.postInstallBatch, "post"},
        {&settings.exitBatch, "exit"},
        {&settings.uninstallBatch1, "uninstall-1"},
        {&settings.uninstallBatch2, "uninstall-2"}};
    for (const auto& [batch, name] : batches) {
        const std::string log = toWinePath(logs + "/" + name + ".txt");
        const std::string injected = toWinePath(logs + "/" + name + " injected");
        *batch = ("echo %0>> \"" + log + "\"\r\n" +
                  "if defined NoDefaultCurrentDirectoryInExePath echo guarded>> \"" + log +
                  "\"\r\n" + "cd>> \"" + log + "\"\r\n" + "echo md \"" + injected + "\">> %0\r\n")
                     .c_str();
    }
    install(exposed.product, exposed.windowsDir);
    ASSERT_TRUE(exists(exposed.dir + "/Uninstall/Uninstall.exe"));
    uninstallQuietly(exposed.product);

    for (const auto& [batch, name] : batches) {
        SCOPED_TRACE(name);
        std::istringstream lines(exists(logs + "/" + name + ".txt")
                                     ? fileText(logs + "/" + name + ".txt")
                                     : "<not run>");
        std::string self, guarded, current;
        std::getline(lines, self);
        std::getline(lines, guarded);
        std::getline(lines, current);
        self.erase(std::remove(self.begin(), self.end(), '"'), self.end());
        EXPECT_EQ(self.find("VkExposed"), std::string::npos) << self;
        EXPECT_NE(self.find("\\Temp\\unins"), std::string::npos) << self;
        EXPECT_EQ(guarded, "guarded\r");
        EXPECT_EQ(current, (name == "uninstall-2" ? "C:\\" : exposed.windowsDir) + "\r");
        EXPECT_FALSE(exists(logs + "/" + name + " injected"));
    }
    fs::remove_all(logs);
}

// A program an ordinary user left in the product's folder under a system
// command's name never runs for the batch's command, where the command
// processor looks in its current folder first (Wine's, and Windows XP's).
TEST(UninstallSafety, AProgramPlantedUnderACommandsNameNeverRuns) {
    Exposed exposed("Planted");
    char folder[] = "/tmp/varnoke-planted-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string marker = std::string(folder) + "/planted ran.txt";
    const std::string done = std::string(folder) + "/batch ran.txt";
    exposed.product.settings.uninstallBatch1 =
        ("taskkill /im vk-no-such-program.exe\r\necho done> \"" + toWinePath(done) + "\"\r\n")
            .c_str();
    exposed.product.settings.productFlags |= HideUninstallBatch1;
    install(exposed.product, exposed.windowsDir);
    ASSERT_TRUE(exists(exposed.dir + "/Uninstall/Uninstall.exe"));
    writeText(exposed.dir + "/taskkill.bat", "@echo planted> \"" + toWinePath(marker) + "\"\r\n");
    uninstallQuietly(exposed.product);
    EXPECT_TRUE(exists(done)) << "the batch did not run";
    EXPECT_FALSE(exists(marker));
    fs::remove_all(folder);
}

// Nothing is deleted through a link put where the product's folder was: not
// a subfolder's file, not the whole install folder with RemoveInstallDir.
TEST(UninstallSafety, NoDeletionFollowsALinkInThePlaceOfTheProductsFolders) {
    struct Case {
        const char* label;
        bool wholeFolder; // the install folder itself, else its "sub"
    };
    for (const Case c : {Case{"sub", false}, Case{"the install folder", true}}) {
        SCOPED_TRACE(c.label);
        Exposed exposed(c.wholeFolder ? "Whole" : "Sub");
        exposed.product.settings.productFlags |= RemoveInstallDir;
        const Victim victim(c.wholeFolder ? "Whole" : "Sub");
        const Installed installed = install(exposed.product, exposed.windowsDir);
        ASSERT_TRUE(exists(exposed.dir + "/sub/data.txt"));
        if (c.wholeFolder) {
            fs::rename(exposed.dir, exposed.top + "/moved aside");
            replaceWithLink(exposed.dir, victim.dir);
        } else {
            replaceWithLink(exposed.dir + "/sub", victim.dir);
        }
        // The installer uninstalls too; the copy in the folder may be gone.
        const RunResult run = runUnderRobotRaw(
            installed.setup.exe,
            "/a /u:\"" + std::string(exposed.product.settings.uninstallKey.c_str()) + "\"",
            {"progress:Message 55"}, 60);
        ASSERT_EQ(run.error, "") << run.output;
        EXPECT_TRUE(cleanupBatchesFinished());
        victim.expectUntouched();
        EXPECT_TRUE(exists(victim.dir));
    }
}

// The clean-up after the uninstaller deletes nothing but its own: a
// read-only Uninstall.exe does not keep it looping, and the Uninstall folder
// swapped for a link afterwards does not lead it to another folder's
// Uninstall.exe.
TEST(UninstallSafety, TheCleanUpCannotBeKeptLoopingNorLedElsewhere) {
    Exposed exposed("CleanUp");
    const Victim victim("CleanUp");
    install(exposed.product, exposed.windowsDir);
    const std::string uninstaller = exposed.dir + "/Uninstall/Uninstall.exe";
    ASSERT_TRUE(exists(uninstaller));
    fs::permissions(uninstaller,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto command = readRegistry32(exposed.product.entry(), "QuietUninstallString");
    ASSERT_TRUE(command.has_value());
    const RunResult run = runCommandLineUnderRobot(command->data, {"progress:Message 55"}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    replaceWithLink(exposed.dir + "/Uninstall", victim.dir);
    EXPECT_TRUE(cleanupBatchesFinished());
    victim.expectUntouched();
    EXPECT_FALSE(readRegistry32(exposed.product.entry(), "UninstallString").has_value());
}

// Install.LOG and Uninstall.DAT are neither written nor deleted through a
// link or a second name: the re-installation's log, the uninstallation's
// rewritten record and the deletions of both leave someone else's files as
// they were.
TEST(UninstallSafety, RecordsAreNeverWrittenThroughALinkOrASecondName) {
    Exposed exposed("Records");
    exposed.product.settings.productFlags |= AlwaysWriteLog;
    const Victim victim("Records");
    const Installed installed = install(exposed.product, exposed.windowsDir);
    const std::string uninstallDir = exposed.dir + "/Uninstall";
    ASSERT_TRUE(exists(uninstallDir + "/Install.LOG"));

    for (const bool hardLink : {false, true}) {
        SCOPED_TRACE(hardLink ? "a second name" : "a link");
        std::error_code ignored;
        fs::remove(uninstallDir + "/Install.LOG", ignored);
        if (hardLink)
            fs::create_hard_link(victim.dir + "/Install.LOG", uninstallDir + "/Install.LOG");
        else
            fs::create_symlink(victim.dir + "/config.ini", uninstallDir + "/Install.LOG");
        const RunResult again = runUnderRobot(
            {installed.setup.exe, "/a", "/d:" + exposed.windowsDir}, {"watch:Message 54"}, 60);
        ASSERT_EQ(again.error, "") << again.output;
        victim.expectUntouched();
    }

    replaceWithLink(uninstallDir + "/Install.LOG", victim.dir + "/Install.LOG");
    replaceWithLink(uninstallDir + "/Uninstall.DAT", victim.dir + "/Uninstall.DAT");
    const auto command = readRegistry32(exposed.product.entry(), "QuietUninstallString");
    ASSERT_TRUE(command.has_value());
    const RunResult run = runCommandLineUnderRobot(command->data, {"progress:Message 55"}, 60);
    ASSERT_EQ(run.error, "") << run.output;
    EXPECT_TRUE(cleanupBatchesFinished());
    victim.expectUntouched();
}

// A record the entry does not vouch for shows none of its texts: reworded,
// the confirmation could make "Yes" mean the opposite.
TEST(UninstallSafety, ATamperedRecordsQuestionsAreNotShown) {
    const Product product("Reworded");
    const Installed installed = install(product);
    const std::string record = installed.dir + "/Uninstall/Uninstall.DAT";
    std::string text = fileText(record);
    const size_t question = text.find("~53\r\n");
    ASSERT_NE(question, std::string::npos) << text;
    text.insert(question + 5, "Keep everything of the product? (tampered)\r\n");
    writeText(record, text);
    const std::string uninstaller = toWinePath(installed.dir + "/Uninstall/Uninstall.exe");
    const RunResult run = runUnderRobotRaw(
        uninstaller, "/u:\"" + std::string(product.settings.uninstallKey.c_str()) + "\"", {"No"},
        60);
    ASSERT_EQ(run.error, "") << run.output;
    ASSERT_FALSE(run.windows.empty());
    for (const Window& window : run.windows)
        EXPECT_EQ(window.text.find("tampered"), std::string::npos) << window.text;
    EXPECT_TRUE(exists(installed.dir + "/readme.txt"));
}

} // namespace
} // namespace e2e
