/*
 * Exercises shared-file reference counting against the scratch machine key. updateSharedFileCounts
 * adds one to each listed file's value under the SharedDLLs key and records the list as quoted,
 * semicolon-joined text. releaseSharedFiles takes such text, gives the counts back and deletes
 * files whose count runs out. Counts are read back through numberOf, where -1 means no value, and
 * every test sets installation fields before calling, which ShellScratch resets between tests.
 */
#include "ShellScratch.h"

#include "actions/SharedFilesText.h"
#include "actions/win32/SharedCounts.h"
#include "uninstall/win32/SharedCountRelease.h"

namespace {

const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

class SharedCounts : public ShellScratch {
protected:
    void SetUp() override {
        ShellScratch::SetUp();
        // Counting happens only for uninstallable products, so every test starts with the flag set
        // and the one test that needs it off clears it.
        installSettings().productFlags |= Uninstallable;
    }
    // Registry value names are the plain file paths, so a count is looked up by path alone.
    long count(const char* path) const { return numberOf(machine(), kSharedDlls, path); }
    void setCount(const char* path, DWORD value) const {
        setNumber(machine(), kSharedDlls, path, value);
    }
    static std::string sharedText() { return str(installation().sharedFilesText); }
};

TEST_F(SharedCounts, EachFileCountsOnceMoreAndIsListedWithItsMarker) {
    setCount("C:\\S\\a.dll", 2);
    installation().sharedFileList = {"C:\\S\\a.dll ", "C:\\S\\b.dll^", "C:\\S\\c.tlb\xA9",
                                     "C:\\S\\d.dll"};
    // a.dll already holds 2 and goes to 3, while the other three had no value and start at 1.
    updateSharedFileCounts();
    EXPECT_EQ(count("C:\\S\\a.dll"), 3);
    EXPECT_EQ(count("C:\\S\\b.dll"), 1);
    EXPECT_EQ(count("C:\\S\\c.tlb"), 1);
    EXPECT_EQ(count("C:\\S\\d.dll"), 1);
    EXPECT_EQ(count("C:\\S\\b.dll^"), -1) << "the marker is no part of the name";
    // The text keeps each entry exactly as listed, trailing marker included, in list order.
    EXPECT_EQ(sharedText(),
              "\"C:\\S\\a.dll \";\"C:\\S\\b.dll^\";\"C:\\S\\c.tlb\xA9\";\"C:\\S\\d.dll\"");
    EXPECT_EQ(problems(), "");
}

// The previous installation's counts are given back first, so reinstalling
// the same files changes nothing and dropped files lose their count.
TEST_F(SharedCounts, AReinstallationGivesBackWhatItCountedBefore) {
    setCount("C:\\S\\kept.dll", 1);
    setCount("C:\\S\\shared.dll", 3);
    setCount("C:\\S\\dropped.dll", 1);
    setCount("C:\\S\\others.dll", 2);
    installation().reinstall = true;
    installation().previousSharedFiles =
        "\"C:\\S\\kept.dll^\";\"C:\\S\\shared.dll \";\"C:\\S\\dropped.dll\";"
        "\"C:\\S\\others.dll\xA9\"";
    installation().sharedFileList = {"C:\\S\\kept.dll^", "C:\\S\\shared.dll "};
    // Counts are first lowered for the previous list, then raised for the new one: kept.dll
    // 1-1+1=1, shared.dll 3-1+1=3, dropped.dll 1-1=0 loses its value, and others.dll 2-1=1 stays
    // counted for other products.
    updateSharedFileCounts();
    EXPECT_EQ(count("C:\\S\\kept.dll"), 1);
    EXPECT_EQ(count("C:\\S\\shared.dll"), 3);
    EXPECT_EQ(count("C:\\S\\dropped.dll"), -1);
    EXPECT_EQ(count("C:\\S\\others.dll"), 1);
    EXPECT_EQ(sharedText(), "\"C:\\S\\kept.dll^\";\"C:\\S\\shared.dll \"");
}

TEST_F(SharedCounts, OnlyAReinstallationGivesCountsBack) {
    setCount("C:\\S\\a.dll", 2);
    installation().previousSharedFiles = "\"C:\\S\\a.dll\"";
    installation().sharedFileList = {"C:\\S\\a.dll"};
    // Without reinstall the previous text is ignored, so a.dll only gains: 2+1=3.
    updateSharedFileCounts();
    EXPECT_EQ(count("C:\\S\\a.dll"), 3);
}

TEST_F(SharedCounts, AProductThatCannotBeUninstalledCountsNothing) {
    installSettings().productFlags &= ~uint64_t(Uninstallable);
    installation().sharedFileList = {"C:\\S\\a.dll"};
    updateSharedFileCounts();
    EXPECT_EQ(count("C:\\S\\a.dll"), -1);
    EXPECT_EQ(sharedText(), "");
}

// Nothing was counted, so the uninstaller must still find the previous list.
TEST_F(SharedCounts, AnInaccessibleKeyIsReportedAndKeepsThePreviousList) {
    // HKEY_LOCAL_MACHINE now stands for a deleted key, so opening SharedDLLs below it fails.
    makeInaccessible(HKEY_LOCAL_MACHINE);
    installation().reinstall = true;
    installation().previousSharedFiles = "\"C:\\S\\old.dll\"";
    installation().sharedFileList = {"C:\\S\\new.dll"};
    updateSharedFileCounts();
    EXPECT_EQ(problems(),
              "Registry error: unable to increment shared file reference counts.\r\n\r\n");
    EXPECT_EQ(sharedText(), "\"C:\\S\\old.dll\"");
}

// The uninstaller gives each count back; the file goes with its last count.
TEST_F(SharedCounts, ReleasingRemovesTheFilesNoProductCountsAnyMore) {
    // Each row gives a file name, the marker appended to its entry, its count before and after
    // release, and whether the file should remain.
    struct File {
        const char* name;
        const char* marker;
        long long count; // before; -1: no value
        long long after; // -1: no value
        bool stays;
    } files[] = {
        {"used.dll", "", 3, 2, true},
        {"last.dll", "", 1, -1, false},
        {"uncounted.dll", "", -1, -1, false},
        {"counted.dll", " ", 1, -1, true},
        // A DWORD above 0x7FFFFFFF counts many products, not none.
        {"many.dll", "", 0x80000001LL, 0x80000000LL, true},
    };
    makeDir("shared");
    String text;
    for (const File& f : files) {
        const std::string file = path(std::string("shared\\") + f.name);
        makeFile(std::string("shared\\") + f.name, "x");
        // A row with count -1 gets no value at all, which shows that an uncounted entry is removed
        // like one whose count runs out.
        if (f.count >= 0)
            setCount(file.c_str(), DWORD(f.count));
        // Entries are joined the same way updateSharedFileCounts joins them.
        appendSharedFileEntry(text, String((file + f.marker).c_str()));
    }
    EXPECT_TRUE(releaseSharedFiles(text));
    for (const File& f : files) {
        const std::string file = path(std::string("shared\\") + f.name);
        const long got = count(file.c_str());
        // numberOf returns the DWORD through a 32-bit long, so 0x80000000 comes back negative;
        // casting to DWORD and widening restores 2147483648, while the -1 no-value mark is kept as
        // is.
        EXPECT_EQ(got == -1 ? -1LL : static_cast<long long>(static_cast<DWORD>(got)), f.after)
            << f.name;
        EXPECT_EQ(exists(std::string("shared\\") + f.name), f.stays) << f.name;
    }
}

TEST_F(SharedCounts, ReleasingStopsAtAnEmptyEntryAndTouchesNoRelativePath) {
    makeFile("victim.dll", "x");
    char saved[MAX_PATH];
    // The current directory moves to the scratch root so that the relative "victim.dll" would name
    // the real file if release acted on it; EXPECT rather than ASSERT makes sure the restore at
    // the end is always reached.
    GetCurrentDirectoryA(MAX_PATH, saved);
    SetCurrentDirectoryA(root().c_str());
    makeFile("after.dll", "x");
    const std::string after = path("after.dll");
    setCount(after.c_str(), 1);
    // The empty middle entry ends the walk, so after.dll keeps its count of 1 and its file, and
    // release still reports success.
    EXPECT_TRUE(releaseSharedFiles(String("\"victim.dll\";\"\";\"") + after.c_str() + "\""));
    EXPECT_TRUE(exists("victim.dll"));
    EXPECT_EQ(count(after.c_str()), 1);
    EXPECT_TRUE(exists("after.dll"));
    SetCurrentDirectoryA(saved);
}

TEST_F(SharedCounts, ReleasingWithAnInaccessibleKeyChangesNothing) {
    makeFile("a.dll", "x");
    makeInaccessible(HKEY_LOCAL_MACHINE);
    // Failure comes back as false, and the file is left in place.
    EXPECT_FALSE(releaseSharedFiles(String("\"") + at("a.dll") + "\""));
    EXPECT_TRUE(exists("a.dll"));
}

} // namespace
