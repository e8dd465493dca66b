/*
 * Checks the path rules that limit what an uninstaller may delete. Paths are first collapsed the
 * way Windows resolves "." and "..". Comparisons then work component by component. Chains of
 * directories are built deepest first and stop before the install directory, a known folder or a
 * root. Known locations, subdirectories and registry key paths are validated, and the cleanup
 * batch text removes the uninstaller and the emptied directories.
 */
#include "uninstall/UninstallPaths.h"
#include "uninstall/CleanupBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string str(const String& s) {
    return std::string(s.c_str(), size_t(s.length()));
}

// Copies an `Array<String>` into standard strings so chains compare as vectors.
std::vector<std::string> strs(const Array<String>& list) {
    std::vector<std::string> out;
    for (const String& s : list)
        out.push_back(str(s));
    return out;
}

using Paths = std::vector<std::string>;

TEST(UninstallPaths, DotComponentsResolveAsWindowsResolvesThem) {
    struct Case {
        const char* path;
        const char* collapsed;
    } cases[] = {
        {"C:\\Acme\\sub", "C:\\Acme\\sub"},
        {"C:\\Acme\\sub\\", "C:\\Acme\\sub"},
        {"C:\\Acme\\.\\sub\\..\\x", "C:\\Acme\\x"},
        {"C:\\Windows\\System32\\..", "C:\\Windows"},
        {"C:\\..\\..\\x", "C:\\x"},
        {"C:\\", "C:\\"},
        {"C:\\Acme\\\\sub", "C:\\Acme\\sub"},
        {"\\\\srv\\share\\a\\..\\..\\b", "\\\\srv\\share\\b"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(collapseDotComponents(c.path)), c.collapsed) << c.path;
}

// Matching ignores letter case and a trailing separator on the root. A path equal to the root, a
// sibling such as "Acme2", or a path that collapses outside the root is not below it. An empty
// root holds nothing.
TEST(UninstallPaths, BelowMeansStrictlyInsideComponentByComponent) {
    struct Case {
        const char* path;
        const char* root;
        bool below;
    } cases[] = {
        {"C:\\Acme\\sub", "C:\\Acme", true},
        {"c:\\ACME\\sub", "C:\\Acme\\", true},
        {"C:\\Acme", "C:\\Acme", false},
        {"C:\\Acme2\\sub", "C:\\Acme", false},
        {"C:\\Acme\\..\\Other", "C:\\Acme", false},
        {"C:\\Acme\\x", "C:\\", true},
        {"C:\\Acme", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isBelowPath(c.path, c.root), c.below) << c.path << " in " << c.root;
}

// The list includes one empty entry, and the cases below expect it to block nothing.
const Array<String> kKnownFolders = {"C:\\Windows", "C:\\Program Files", "C:\\Users\\me\\Desktop",
                                     "", "C:\\Users\\me\\Documents"};

TEST(UninstallPaths, RecordedDirectoriesGoUpToTheInstallDirectoryOnly) {
    struct Case {
        const char* directory;
        Paths chain;
    } cases[] = {
        {"C:\\Acme\\a\\b", {"C:\\Acme\\a\\b", "C:\\Acme\\a"}},
        {"c:\\acme\\A\\", {"c:\\acme\\A"}},
        {"C:\\Acme", {}},
        {"C:\\Acme\\a\\..\\b", {"C:\\Acme\\b"}},
        // Outside the install directory the walk stops before a known folder
        // or a drive root.
        {"C:\\Users\\me\\Desktop\\Acme\\Tools",
         {"C:\\Users\\me\\Desktop\\Acme\\Tools", "C:\\Users\\me\\Desktop\\Acme"}},
        {"D:\\Elsewhere\\x", {"D:\\Elsewhere\\x", "D:\\Elsewhere"}},
        {"C:\\Windows", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strs(recordedDirectoryChain(c.directory, "C:\\Acme\\", kKnownFolders)), c.chain)
            << c.directory;
}

// The chain starts at the programs folder joined with the name and goes up, stopping before the
// programs folder itself.
TEST(UninstallPaths, TheStartMenuFolderIsRemovedUpToThePrograms) {
    const String programs = "C:\\Users\\me\\Start Menu\\Programs";
    EXPECT_EQ(strs(startMenuChain(programs, "Acme\\Notes")),
              (Paths{"C:\\Users\\me\\Start Menu\\Programs\\Acme\\Notes",
                     "C:\\Users\\me\\Start Menu\\Programs\\Acme"}));
    EXPECT_EQ(strs(startMenuChain(programs, "Acme")),
              Paths{"C:\\Users\\me\\Start Menu\\Programs\\Acme"});
    // Empty, blank and dot names, and names that climb out of the programs folder, give no chain.
    // An empty programs folder gives none either.
    for (const char* name : {"", " ", "..", "..\\..", "Acme\\..\\..", "."})
        EXPECT_EQ(strs(startMenuChain(programs, name)), Paths{}) << name;
    EXPECT_EQ(strs(startMenuChain("", "Acme")), Paths{});

    // Twenty-five components give a chain of only `kMaxStartMenuLevels` entries.
    std::string deep;
    for (int i = 0; i < 25; ++i)
        deep += "d\\";
    EXPECT_EQ(startMenuChain(programs, deep.c_str()).count(), kMaxStartMenuLevels);
}

TEST(UninstallPaths, TheWholeInstallTreeGoesOnlyWhenItHoldsNoKnownFolder) {
    struct Case {
        const char* installDir;
        bool removable;
    } cases[] = {
        {"C:\\Program Files\\Acme", true},
        {"C:\\Users\\me\\Documents\\Acme", true},
        {"C:\\Program Files", false},
        {"c:\\program files\\", false},
        {"C:\\Windows", false},
        {"C:\\Program Files\\Acme\\..\\..\\Windows", false},
        {"C:\\Users\\me", false}, // holds the desktop and the documents
        {"C:\\Users\\me\\Documents", false},
        {"C:\\", false},
        {"C:\\Acme\\..", false},
        {"Acme", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayRemoveInstallTree(c.installDir, kKnownFolders), c.removable) << c.installDir;
}

TEST(UninstallPaths, TheEntrysPlacesMustStayPlaces) {
    // A product installed at a drive root can be removed; its tree never goes whole.
    for (const char* dir :
         {"C:\\Acme", "\\\\srv\\share\\Acme", "C:\\Program Files\\Acme Notes", "D:\\", "C:\\"})
        EXPECT_TRUE(isUsableInstallLocation(dir)) << dir;
    for (const char* dir :
         {"", "   ", "Acme", "C:Acme", "D:", "C:\\Acme\\..", "C:\\Ac*me", "\\\\srv\\share\\", "\\"})
        EXPECT_FALSE(isUsableInstallLocation(dir)) << dir;
    // Subdirectories must be relative and may use "." or ".." only while staying inside;
    // "a\\..\\.." climbs out.
    for (const char* subdir : {"", "Uninstall", "a\\b", ".", "a\\..\\b"})
        EXPECT_TRUE(isUsableSubdir(subdir)) << subdir;
    for (const char* subdir : {"..", "..\\Windows", "a\\..\\..", "C:\\Windows", "\\Windows", "a*"})
        EXPECT_FALSE(isUsableSubdir(subdir)) << subdir;
}

// The folders made on the way to the install directory go, deepest first;
// never one above what the installation made, a known folder or a root.
TEST(UninstallPaths, OnlyTheParentsTheInstallationCreatedAreRemoved) {
    // The chain runs from the install directory's parent up to `created` inclusive, compared
    // without letter case and after collapsing. Entries keep the install path's letter case
    // ("c:\\tools" gives "C:\\Tools"). It stops before a known folder or a root, and a `created`
    // that is not a parent gives nothing.
    struct Case {
        const char* installDir;
        const char* created;
        Paths chain;
    } cases[] = {
        {"C:\\Program Files\\Acme\\Notes", "C:\\Program Files\\Acme", {"C:\\Program Files\\Acme"}},
        {"C:\\Tools\\Acme\\Notes", "c:\\tools", {"C:\\Tools\\Acme", "C:\\Tools"}},
        {"C:\\Tools\\Acme\\Notes\\", "C:\\Tools\\Acme\\", {"C:\\Tools\\Acme"}},
        {"C:\\Program Files\\Acme", "C:\\Program Files\\Acme", {}}, // the install directory alone
        {"C:\\Program Files\\Acme", "", {}},
        {"C:\\Program Files\\Acme", "C:\\Program Files", {}}, // a known folder
        {"C:\\Acme\\Notes", "C:\\", {"C:\\Acme"}},            // never the root
        {"C:\\Acme\\Notes", "D:\\Acme", {}},                  // not a parent
        {"C:\\Acme\\Notes", "C:\\Other", {}},
        {"C:\\Acme\\Notes", "C:\\Acme\\Notes\\..\\..", {"C:\\Acme"}},
        {"D:\\", "D:\\", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strs(createdParentChain(c.installDir, c.created, kKnownFolders)), c.chain)
            << c.installDir << " / " << c.created;
}

// The install directory comes first, then the parents in the order given. With no uninstaller
// path, the batch has no delete loop.
TEST(CleanupBatch, TheCreatedParentsFollowTheInstallDirectory) {
    Array<String> parents;
    parents.append("C:\\Tools\\Acme");
    parents.append("C:\\Tools");
    EXPECT_EQ(str(cleanupBatchText("", cleanupDirectories("C:\\Tools\\Acme\\Notes", "", parents),
                                   "T:\\u.bat")),
              "rd \"C:\\Tools\\Acme\\Notes\"\r\nrd \"C:\\Tools\\Acme\"\r\nrd \"C:\\Tools\"\r\n"
              "del \"T:\\u.bat\"\r\n");
}

// Key paths must be relative with no doubled separator. The cases refuse a top component of
// Microsoft (in any case), Classes, Policies or Wow6432Node. They compare whole components, so
// "MicrosoftAcme" passes.
TEST(UninstallPaths, OnlyTheProductsOwnKeysAreDeleted) {
    for (const char* path : {"Acme", "Acme\\Notes", "Acme\\Notes\\", "MicrosoftAcme"})
        EXPECT_TRUE(isProductKeyPath(path)) << path;
    for (const char* path :
         {"", "\\", "\\Acme", "Acme\\\\Notes", "Microsoft", "microsoft\\Windows\\CurrentVersion",
          "Classes\\.txt", "Policies", "Wow6432Node\\Acme"})
        EXPECT_FALSE(isProductKeyPath(path)) << path;
}

// Each call drops the last component, ignoring a trailing separator, and returns true. At the top
// component it returns false and leaves that component in `path`.
TEST(UninstallPaths, ParentKeysAreWalkedUpToTheTopComponent) {
    String path = "Acme\\Notes\\Settings\\";
    Paths walk;
    while (parentKeyPath(path))
        walk.push_back(str(path));
    EXPECT_EQ(walk, (Paths{"Acme\\Notes", "Acme"}));
    EXPECT_EQ(str(path), "Acme");
}

// The uninstaller's delete is retried through ":Repeat" until the file no longer exists. The
// subdirectory is then removed before the install directory, and the batch deletes itself last.
TEST(CleanupBatch, DeletesTheUninstallerThenTheEmptiedDirectoriesThenItself) {
    EXPECT_EQ(
        str(cleanupBatchText("C:\\Acme\\Uninstall\\Uninstall.exe",
                             cleanupDirectories("C:\\Acme", "Uninstall"), "c:\\delunins.bat")),
        ":Repeat\r\n"
        "del \"C:\\Acme\\Uninstall\\Uninstall.exe\"\r\n"
        "if exist \"C:\\Acme\\Uninstall\\Uninstall.exe\" goto Repeat\r\n"
        "rd \"C:\\Acme\\Uninstall\"\r\n"
        "rd \"C:\\Acme\"\r\n"
        "del \"c:\\delunins.bat\"\r\n");
    EXPECT_EQ(str(cleanupBatchText("", cleanupDirectories("C:\\Acme", ""), "c:\\delunins.bat")),
              "rd \"C:\\Acme\"\r\ndel \"c:\\delunins.bat\"\r\n");
    // The command processor would expand "%Acme%".
    EXPECT_EQ(str(cleanupBatchText("C:\\100%\\%Acme%\\u.exe", cleanupDirectories("C:\\100%", ""),
                                   "c:\\d.bat")),
              ":Repeat\r\ndel \"C:\\100%%\\%%Acme%%\\u.exe\"\r\n"
              "if exist \"C:\\100%%\\%%Acme%%\\u.exe\" goto Repeat\r\n"
              "rd \"C:\\100%%\"\r\ndel \"c:\\d.bat\"\r\n");
}

} // namespace
