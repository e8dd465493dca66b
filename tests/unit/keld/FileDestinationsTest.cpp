/*
 * Tests how readProject treats file entries that land on the same destination. The fixture creates
 * two folders, dist/a and dist/b, holding the same three file names with different contents. Each
 * case builds project.toml from a fixed product section plus [[files]] entries and reads it.
 * Different sources for one destination must fail with a single message naming both sources and
 * positions. The same source listed twice must merge into one file, unless the two listings set an
 * option to different values.
 */
#include "format/FileEntry.h"
#include "keld/project/Project.h"
#include "keld/seam/PathText.h"
#include "tests/unit/keld/ProjectTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The uninstall subfolder named here is why the uninstall-folder cases expect
// %InstallDir%\Uninstall.
const std::string kProduct = "[product]\nname = \"Acme\"\nuninstall-subdir = \"Uninstall\"\n";

// A folder's files are named as the system lists them, which on Windows may
// mix the separators; elsewhere the message is compared as it stands.
std::string hostSeparators(std::string text) {
    // The swap happens only on Windows hosts, and it is applied to both sides of the comparison,
    // so a path listed with either separator compares equal.
    if (keld::kHostPathStyle == keld::PathStyle::Windows)
        std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The source is written between quotes as it is given, and rest must supply its own trailing
// newlines. In the cases, a C++ "\\\\" becomes a TOML "\\", which is one backslash.
std::string entry(const std::string& source, const std::string& rest = "") {
    return "[[files]]\nsource = \"" + source + "\"\n" + rest;
}

class FileDestinationsTest : public ::testing::Test {
protected:
    // Each file's content names its folder, so the two copies of a name are never identical.
    FileDestinationsTest() {
        for (const char* folder : {"a", "b"}) {
            const std::string from = std::string(" from ") + folder;
            folder_.write(std::string("dist/") + folder + "/readme.txt", "readme" + from);
            folder_.write(std::string("dist/") + folder + "/x.dll", "library" + from);
            folder_.write(std::string("dist/") + folder + "/f.ttf", "font" + from);
        }
    }

    // Clears the previous read's result and errors, and keeps the text so that sourcePosition can
    // find lines in it.
    bool read(const std::string& entries) {
        project_ = keld::Project();
        errors_ = keld::ProjectErrors();
        toml_ = kProduct + entries;
        return keld::readProject(folder_.write("project.toml", toml_), project_, errors_);
    }

    // "project.toml:LINE:10", the position of the n-th "source" (from 0).
    std::string sourcePosition(int n) const {
        // Each search resumes at the start of the last source line found, which lies past that
        // line's newline, so the n-th match is reached after n + 1 searches.
        size_t at = 0;
        for (int i = 0; i <= n; ++i)
            at = toml_.find("\nsource = ", at) + 1;
        int line = 1;
        for (size_t i = 0; i < at; ++i)
            line += toml_[i] == '\n';
        return folder_.path("project.toml") + ":" + std::to_string(line) + ":10";
    }

    // Joins every message, one per line, for the assertion output.
    std::string errors() const {
        std::string all;
        for (const std::string& message : errors_.messages)
            all += message + "\n";
        return all;
    }

    ProjectTestFolder folder_;
    keld::Project project_;
    keld::ProjectErrors errors_;
    std::string toml_;
};

// Two sources for one place, however each names it, are refused at the
// second, naming the first; places that only look alike are not.
TEST_F(FileDestinationsTest, TwoFilesForOnePlaceAreRefusedWithBothPositions) {
    struct Case {
        const char* what;
        std::string entries;
        const char* file;        // in dist/a and dist/b
        const char* destination; // as the second entry names it
    };
    // Every case lists dist/a first and dist/b second, so the second entry is the one refused. The
    // destinations differ in letter case, separators or spelling, and must still be recognised as
    // one place.
    const Case cases[] = {
        {"one name twice", entry("dist/a/readme.txt") + entry("dist/b/readme.txt"), "readme.txt",
         "%InstallDir%\\readme.txt"},
        {"letter case",
         entry("dist/a/readme.txt", "name = \"Docs\\\\ReadMe.TXT\"\n") +
             entry("dist/b/readme.txt", "into = \"docs\"\n"),
         "readme.txt", "%InstallDir%\\docs\\readme.txt"},
        // Shown as the project spells it, whatever the code page.
        {"letter case outside ASCII",
         entry("dist/a/readme.txt", "name = \"caf\xC3\xA9.txt\"\n") +
             entry("dist/b/readme.txt", "name = \"CAF\xC3\xA9.txt\"\n"),
         "readme.txt", "%InstallDir%\\CAF\xC3\xA9.txt"},
        {"a folder, then a file from elsewhere", entry("dist/a") + entry("dist/b/readme.txt"),
         "readme.txt", "%InstallDir%\\readme.txt"},
        {"a target naming the place",
         entry("dist/a/readme.txt") +
             entry("dist/b/readme.txt", "target = \"%INSTALLDIR%\\\\readme.txt\"\n"),
         "readme.txt", "%InstallDir%\\readme.txt"},
        {"a relative target",
         entry("dist/a/readme.txt", "into = \"doc\"\n") +
             entry("dist/b/readme.txt", "target = \"doc\\\\\"\n"),
         "readme.txt", "%InstallDir%\\doc\\readme.txt"},
        {"a target that renames",
         entry("dist/a/readme.txt", "name = \"info.txt\"\n") +
             entry("dist/b/readme.txt", "target = \"info.txt\"\n"),
         "readme.txt", "%InstallDir%\\info.txt"},
        {"the uninstall folder by option and by name",
         entry("dist/a/readme.txt", "in-uninstall-dir = true\n") +
             entry("dist/b/readme.txt", "into = \"Uninstall\"\n"),
         "readme.txt", "%InstallDir%\\Uninstall\\readme.txt"},
        {"the uninstall folder by its variable",
         entry("dist/a/readme.txt", "in-uninstall-dir = true\n") +
             entry("dist/b/readme.txt", "target = \"%UninstallDir%\\\\\"\n"),
         "readme.txt", "%InstallDir%\\Uninstall\\readme.txt"},
        {"the system folder by kind and by target",
         entry("dist/a/x.dll", "kind = \"system\"\n") +
             entry("dist/b/x.dll", "target = \"%SystemDir%\\\\x.dll\"\n"),
         "x.dll", "%SystemDir%\\x.dll"},
        {"the fonts folder",
         entry("dist/a/f.ttf", "kind = \"font\"\nfont-name = \"F\"\n") +
             entry("dist/b/f.ttf", "target = \"%FontDir%\\\\\"\n"),
         "f.ttf", "%FontDir%\\f.ttf"},
        {"the shared folder",
         entry("dist/a/x.dll", "kind = \"shared\"\n") +
             entry("dist/b/x.dll", "kind = \"shared\"\n"),
         "x.dll", "%SharedDir%\\x.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read(c.entries));
        // Exactly one message: the clash is reported once, at the second entry, not again for the
        // first.
        ASSERT_EQ(errors_.messages.size(), 1u) << errors();
        const std::string file = c.file;
        // The expected text is the second source's position, both paths with the second one first,
        // the first entry's position in parentheses, and then the destination.
        EXPECT_EQ(hostSeparators(errors_.messages[0]),
                  hostSeparators(sourcePosition(1) + ": \"" + folder_.path("dist/b/" + file) +
                                 "\" and \"" + folder_.path("dist/a/" + file) + "\" (" +
                                 sourcePosition(0) + ") both install to \"" + c.destination +
                                 "\"; one destination takes one file"));
    }
    // Each pair differs in kind, folder, target or name, so the two files land in different places
    // and both must be kept.
    const std::string near[] = {
        entry("dist/a/x.dll") + entry("dist/b/x.dll", "kind = \"system\"\n"),
        entry("dist/a/x.dll", "kind = \"shared\"\n") + entry("dist/b/x.dll", "kind = \"system\"\n"),
        entry("dist/a/readme.txt", "into = \"a\"\n") + entry("dist/b/readme.txt", "into = \"b\"\n"),
        entry("dist/a/readme.txt", "in-uninstall-dir = true\n") + entry("dist/b/readme.txt"),
        entry("dist/a/readme.txt") +
            entry("dist/b/readme.txt", "target = \"%SystemDir%\\\\readme.txt\"\n"),
        entry("dist/a/readme.txt", "name = \"readme.txt.bak\"\n") + entry("dist/b/readme.txt"),
    };
    for (const std::string& entries : near) {
        SCOPED_TRACE(entries);
        EXPECT_TRUE(read(entries)) << errors();
        EXPECT_EQ(project_.files.size(), 2u);
    }
}

// One source listed again for the same place stays one file, at its first
// position, with what each entry adds.
TEST_F(FileDestinationsTest, OneSourceListedTwiceIsOneFileWithTheOptionsOfBoth) {
    // The kind and options values are the integer constants from FileEntry.h, with options OR-ed
    // together. Attributes is -1 where no entry sets any.
    struct Expected {
        const char* name;
        int32_t kind;
        int32_t options;
        int32_t attributes;
        const char* detail;
    };
    struct Case {
        const char* what;
        std::string entries;
        size_t files;
        size_t at; // the merged file's index
        Expected merged;
    };
    // A folder entry expands to its three files. Going by the indices below, they come in the
    // order f.ttf, readme.txt, x.dll, and a merged file keeps the position of its first listing,
    // so readme.txt stays at 1 after a folder and at 0 before one.
    const Case cases[] = {
        {"a folder, then its file for a shortcut",
         entry("dist/a") + entry("dist/a/readme.txt", "start-menu-shortcut = \"Read Me\"\n"),
         3,
         1,
         {"readme.txt", InstallDirFile, StartMenuShortcut, -1, "Read Me"}},
        {"a file with a shortcut, then its folder",
         entry("dist/a/readme.txt", "desktop-shortcut = \"Read Me\"\n") + entry("dist/a"),
         3,
         0,
         {"readme.txt", InstallDirFile, DesktopShortcut, -1, "Read Me"}},
        {"two shortcuts of one name, the source spelt two ways",
         entry("dist/a/readme.txt", "desktop-shortcut = \"R\"\n") +
             entry("dist/./a/readme.txt", "start-menu-shortcut = \"R\"\n"),
         1,
         0,
         {"readme.txt", InstallDirFile, DesktopShortcut | StartMenuShortcut, -1, "R"}},
        {"options and attributes",
         entry("dist/a/readme.txt", "permanent = true\n") +
             entry("dist/a/readme.txt", "attributes = [\"hidden\"]\nexists = \"when-absent\"\n"),
         1,
         0,
         {"readme.txt", InstallDirFile, Permanent | InstallWhenAbsent, 0x2, ""}},
        {"a folder's file made versioned",
         entry("dist/a") + entry("dist/a/x.dll", "kind = \"versioned\"\nversion = \"1.2\"\n"),
         3,
         2,
         {"x.dll", VersionedFile, 0, -1, "1.2"}},
        {"a folder's file started at logon",
         entry("dist/a") + entry("dist/a/readme.txt", "startup-shortcut = \"R\"\n"),
         3,
         1,
         {"readme.txt", StartupFile, 0, -1, "R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(read(c.entries)) << errors();
        ASSERT_EQ(project_.files.size(), c.files);
        const keld::ProjectFile& f = project_.files[c.at];
        EXPECT_EQ(f.name, c.merged.name);
        EXPECT_EQ(f.kind, c.merged.kind);
        EXPECT_EQ(f.options, c.merged.options);
        EXPECT_EQ(f.attributes, c.merged.attributes);
        EXPECT_EQ(f.detail, c.merged.detail);
        // The merged file's line must be the first entry's. stoi reads the number after
        // "project.toml:" and stops at the next colon.
        EXPECT_EQ(f.where.line,
                  std::stoi(sourcePosition(0).substr(folder_.path("project.toml").size() + 1)));
    }
}

// Options that the two listings of one source both set, differently, are
// refused with both positions: one file carries one of each.
TEST_F(FileDestinationsTest, OptionsThatContradictEachOtherAreRefused) {
    struct Case {
        const char* what;
        std::string entries;
        const char* file;
        const char* destination;
        const char* conflict;
    };
    // Both entries name the same file in dist/a. In the message, "here" is the second entry's
    // value and "there" is the first's. In the kinds case, the target puts the system file at
    // %InstallDir% so that it meets the other entry.
    const Case cases[] = {
        {"shortcut names",
         entry("dist/a/readme.txt", "desktop-shortcut = \"A\"\n") +
             entry("dist/a/readme.txt", "start-menu-shortcut = \"B\"\n"),
         "readme.txt", "%InstallDir%\\readme.txt",
         " with another shortcut name: \"B\" here, \"A\" there"},
        {"kinds",
         entry("dist/a/x.dll", "kind = \"versioned\"\n") +
             entry("dist/a/x.dll", "kind = \"system\"\ntarget = \"%InstallDir%\\\\x.dll\"\n"),
         "x.dll", "%InstallDir%\\x.dll",
         " with another \"kind\": \"system\" here, \"versioned\" there"},
        {"rules",
         entry("dist/a/readme.txt", "exists = \"never\"\n") +
             entry("dist/a/readme.txt", "exists = \"when-absent\"\n"),
         "readme.txt", "%InstallDir%\\readme.txt",
         " with another \"exists\": \"when-absent\" here, \"never\" there"},
        {"attributes",
         entry("dist/a/readme.txt", "attributes = [\"read-only\"]\n") +
             entry("dist/a/readme.txt", "attributes = [\"hidden\", \"system\"]\n"),
         "readme.txt", "%InstallDir%\\readme.txt",
         " with another \"attributes\": [\"hidden\", \"system\"] here, [\"read-only\"] there"},
        {"a startup file with a desktop shortcut",
         entry("dist/a/readme.txt", "startup-shortcut = \"R\"\n") +
             entry("dist/a/readme.txt", "desktop-shortcut = \"R\"\n"),
         "readme.txt", "%InstallDir%\\readme.txt",
         "; desktop and Start Menu shortcuts are for files of the kind \"install-dir\", and one of "
         "the entries makes it \"startup\""},
        {"shortcut arguments",
         entry("dist/a/readme.txt", "desktop-shortcut = \"R\"\nshortcut-arguments = \"/a\"\n") +
             entry("dist/a/readme.txt", "desktop-shortcut = \"R\"\nshortcut-arguments = \"/b\"\n"),
         "readme.txt", "%InstallDir%\\readme.txt",
         " with another \"shortcut-arguments\": \"/b\" here, \"/a\" there"},
        {"versions",
         entry("dist/a/x.dll", "kind = \"versioned\"\nversion = \"1.0\"\n") +
             entry("dist/a/x.dll", "kind = \"versioned\"\nversion = \"2.0\"\n"),
         "x.dll", "%InstallDir%\\x.dll", " with another \"version\": \"2.0\" here, \"1.0\" there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read(c.entries));
        ASSERT_EQ(errors_.messages.size(), 1u) << errors();
        // Unlike the clashes between two sources, this message says "is listed again" and names
        // only one path, followed by the first position and the conflicting option.
        EXPECT_EQ(errors_.messages[0], sourcePosition(1) + ": \"" +
                                           folder_.path(std::string("dist/a/") + c.file) +
                                           "\" is listed again for \"" + c.destination +
                                           "\" (first at " + sourcePosition(0) + ")" + c.conflict);
    }
}

} // namespace
