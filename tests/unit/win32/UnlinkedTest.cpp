// Links where the installer expects its own files and folders, made as an
// ordinary user would make them: Windows has no way to make one under Wine,
// so the Unix commands do it, which Wine starts as it starts Windows programs.
// Wine shows a linked folder with the reparse-point attribute, as NTFS
// shows a junction.
#include "FileScratch.h"

#include "platform/Directory.h"
#include "platform/File.h"
#include "platform/FileHelpers.h"
#include "platform/PrivateFolder.h"
#include "platform/Unlinked.h"

#include <string>

namespace {

using UnixName = char*(CDECL*)(const WCHAR*);

std::string unixPath(const std::string& windowsPath) {
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return std::string();
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    char* name = unixName(wide);
    std::string result = name ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Runs a shell command line; true when it ended with status 0. Wine starts
// a Unix program but cannot wait for it: the script leaves a mark when done.
bool shell(const std::string& script) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    static int count = 0;
    const std::string mark = std::string(temp) + "varnoke-shell-" +
                             std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
    std::string line = "Z:\\bin\\sh -c \"(" + script + ") && echo ok > '" + unixPath(mark) +
                       "' || echo failed > '" + unixPath(mark) + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    char result[8] = {};
    for (int i = 0; i < 600 && result[0] == 0; ++i) {
        Sleep(100);
        HANDLE h = CreateFileA(mark.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        DWORD got = 0;
        if (!ReadFile(h, result, 2, &got, nullptr) || got < 2)
            result[0] = 0;
        CloseHandle(h);
    }
    DeleteFileA(mark.c_str());
    return result[0] == 'o' && result[1] == 'k';
}

class Unlinked : public FileScratch {
protected:
    // Windows cannot take the links away without following them.
    void TearDown() override {
        const std::string root = unixPath(this->root());
        if (!root.empty())
            shell("rm -rf '" + root + "'");
        FileScratch::TearDown();
    }

    // `relative` moved aside and made a link to `target`, or a second name
    // of it.
    void swapForLink(const std::string& relative, const std::string& target) const {
        const std::string from = unixPath(path(relative));
        ASSERT_FALSE(from.empty()) << "needs Wine's wine_get_unix_file_name";
        ASSERT_TRUE(shell("mv '" + from + "' '" + from + ".aside' 2>/dev/null; ln -s '" +
                          unixPath(path(target)) + "' '" + from + "'"))
            << relative;
    }
    void makeSecondName(const std::string& relative, const std::string& target) const {
        ASSERT_TRUE(shell("ln '" + unixPath(path(target)) + "' '" + unixPath(path(relative)) + "'"))
            << relative;
    }
    void makeVictim() const {
        makeDir("victim");
        makeDir("victim\\inner");
        makeFile("victim\\data.txt", "victim's data");
        makeFile("victim\\inner\\deep.txt", "victim's deep");
    }
    void expectVictimUntouched() const {
        EXPECT_EQ(contentOf("victim\\data.txt"), "victim's data");
        EXPECT_EQ(contentOf("victim\\inner\\deep.txt"), "victim's deep");
    }
};

TEST_F(Unlinked, RemovalTakesPlainItemsAndNothingThroughALink) {
    makeVictim();
    makeDir("app");
    makeDir("app\\sub");
    makeDir("app\\empty");
    makeFile("app\\plain.txt", "p");
    makeFile("app\\sub\\data.txt", "mine");
    makeFile("app\\locked.txt", "r");
    SetFileAttributesA(path("app\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    swapForLink("app\\sub", "victim");
    swapForLink("app\\plain-link.txt", "victim\\data.txt");

    PlaceCheck check;
    EXPECT_EQ(removeUnlinked(at("app\\plain.txt"), check), Removal::Removed);
    EXPECT_EQ(removeUnlinked(at("app\\locked.txt"), check), Removal::Removed);
    EXPECT_EQ(removeUnlinked(at("app\\empty"), check), Removal::Removed);
    EXPECT_EQ(removeUnlinked(at("app\\missing.txt"), check), Removal::Missing);
    EXPECT_EQ(removeUnlinked(at("app\\sub\\data.txt"), check), Removal::Refused);
    EXPECT_EQ(removeUnlinked(at("app\\sub\\inner\\deep.txt"), check), Removal::Refused);
    EXPECT_EQ(removeUnlinked(at("app\\plain-link.txt"), check), Removal::Refused);
    EXPECT_FALSE(exists("app\\plain.txt"));
    EXPECT_FALSE(exists("app\\locked.txt"));
    EXPECT_FALSE(exists("app\\empty"));
    expectVictimUntouched();
    // The same folder again, now plain: the check looks again.
    makeFile("app\\again.txt", "a");
    EXPECT_EQ(removeUnlinked(at("app\\again.txt"), check), Removal::Removed);
}

TEST_F(Unlinked, TheInstallersOwnFilesAreNotWrittenThroughALinkOrASecondName) {
    makeVictim();
    makeDir("app");
    swapForLink("app\\Install.LOG", "victim\\data.txt");
    makeSecondName("app\\Second.LOG", "victim\\inner\\deep.txt");
    makeDir("app\\sub");
    swapForLink("app\\sub", "victim");

    EXPECT_FALSE(appendToFile(at("app\\Install.LOG"), "log block\r\n", 0));
    EXPECT_FALSE(appendToFile(at("app\\Second.LOG"), "log block\r\n", 0));
    EXPECT_FALSE(writeFile(at("app\\Install.LOG"), String("record")));
    EXPECT_FALSE(writeFile(at("app\\sub\\data.txt"), String("record")));
    // A new file through a linked folder is refused and taken back.
    EXPECT_FALSE(writeFile(at("app\\sub\\new.txt"), String("record")));
    EXPECT_FALSE(exists("victim\\new.txt"));
    File file;
    EXPECT_EQ(file.open(at("app\\sub\\made.txt").c_str(), OpenAlways | NoLinks), FileAccessDenied);
    EXPECT_FALSE(exists("victim\\made.txt"));
    expectVictimUntouched();

    // Plain files of its own are written as ever.
    EXPECT_TRUE(appendToFile(at("app\\Own.LOG"), "one\r\n", 0));
    EXPECT_TRUE(appendToFile(at("app\\Own.LOG"), "two\r\n", 0));
    EXPECT_EQ(contentOf("app\\Own.LOG"), "one\r\ntwo\r\n");
    EXPECT_TRUE(writeFile(at("app\\Own.DAT"), String("first")));
    EXPECT_TRUE(writeFile(at("app\\Own.DAT"), String("second")));
    EXPECT_EQ(contentOf("app\\Own.DAT"), "second");
}

// A user racing the tree removal swaps a folder for a link after its parent
// was listed and before the walk reaches it: the walk must not follow.
std::string gSwapFrom;
std::string gSwapTo;

void swapDuringWalk(const String& entry) {
    const std::string name = str(entry);
    if (gSwapFrom.empty() || name.size() < 4 || name.compare(name.size() - 4, 4, "\\sub") != 0)
        return;
    shell("mv '" + gSwapFrom + "' '" + gSwapFrom + ".aside' && ln -s '" + gSwapTo + "' '" +
          gSwapFrom + "'");
    gSwapFrom.clear();
}

TEST_F(Unlinked, TheTreeRemovalDoesNotFollowAFolderSwappedDuringTheWalk) {
    makeVictim();
    makeDir("tree");
    makeDir("tree\\sub");
    makeFile("tree\\sub\\mine.txt", "mine");
    makeFile("tree\\a.txt", "a");
    gSwapFrom = unixPath(path("tree\\sub"));
    gSwapTo = unixPath(path("victim"));
    ASSERT_FALSE(gSwapFrom.empty());
    setTreeWalkHook(swapDuringWalk);
    removeDirectoryTree(at("tree"));
    setTreeWalkHook(nullptr);
    EXPECT_TRUE(gSwapFrom.empty()) << "the walk never reached the folder";
    expectVictimUntouched();
    EXPECT_FALSE(exists("tree\\a.txt"));
}

TEST_F(Unlinked, TheTreeRemovalRefusesAFolderThatIsALinkOrLiesBehindOne) {
    makeVictim();
    makeDir("holder");
    swapForLink("holder\\product", "victim");
    EXPECT_FALSE(removeDirectoryTree(at("holder\\product")));
    EXPECT_FALSE(removeDirectoryTree(at("holder\\product\\inner")));
    expectVictimUntouched();
}

// The folder the uninstaller moves itself into on another volume is made
// new, with its access list, or not at all. (Wine keeps no access lists:
// who may enter is for Windows to show.)
TEST_F(Unlinked, APrivateFolderIsMadeNewOrNotAtAll) {
    EXPECT_TRUE(createPrivateFolder(at("private")));
    EXPECT_TRUE(exists("private"));
    EXPECT_FALSE(createPrivateFolder(at("private")));
    EXPECT_FALSE(createPrivateFolder(at("missing\\private")));
}

} // namespace
