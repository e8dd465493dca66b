/*
 * Tests keld::readProject on TOML projects written into a ProjectTestFolder that already holds a
 * program, help pages, a license text, a UTF-16 text and a file that is no bitmap. Refused
 * projects are checked through the messages in ProjectErrors, each starting with the project
 * file's path and, where known, ":line:column". Accepted ones are checked through the files,
 * names, attributes and message table the Project ends up with. The cases cover key values,
 * messages per language, source expansion and its order, names Windows cannot hold, and file
 * associations.
 */
#include "format/FileEntry.h"
#include "keld/project/DefaultMessages.h"
#include "keld/project/Project.h"
#include "keld/seam/PathText.h"
#include "tests/unit/keld/ProjectTestFolder.h"

#include <gtest/gtest.h>

namespace {

using keld::Project;
using keld::ProjectErrors;

// A refused case: a label for the trace, the project text, and a piece expected among the
// messages. The loops prefix a piece that starts with ':' with the project path, so it must match
// right after the path; other pieces may match anywhere.
struct BrokenProject {
    const char* what;
    std::string toml;
    std::string message; // expected among the errors; ":line:column: ..." right after the path
};

const std::string kProduct = "[product]\nname = \"Acme\"\n";

class ProjectReaderTest : public ::testing::Test {
protected:
    // The sources the cases name. utf16.txt starts with the UTF-16 little-endian byte order mark
    // FF FE and holds zero bytes, and picture.bmp has plain text where a bitmap would be.
    ProjectReaderTest() {
        folder_.write("dist/notes.exe", "MZ program");
        folder_.write("dist/help/a.html", "a");
        folder_.write("dist/help/b.html", "b");
        folder_.write("license.txt", "line one\nline two\n");
        folder_.write("utf16.txt", std::string("\xFF\xFEL\0i", 5));
        folder_.write("picture.bmp", "not a bitmap at all");
    }

    // Each call overwrites project.toml, so every case reads only its own text.
    bool read(const std::string& toml, Project& project, ProjectErrors& errors) {
        const std::string path = folder_.write("project.toml", toml);
        return keld::readProject(path, project, errors);
    }

    // The messages of a project keld must refuse, one a line; `count` gets
    // how many there were.
    std::string refusals(const std::string& toml, size_t* count = nullptr) {
        Project project;
        ProjectErrors errors;
        EXPECT_FALSE(read(toml, project, errors));
        std::string all;
        for (const std::string& message : errors.messages)
            all += message + "\n";
        if (count)
            *count = errors.messages.size();
        return all;
    }

    ProjectTestFolder folder_;
};

TEST_F(ProjectReaderTest, BrokenProjectsSayWhereAndWhat) {
    // Twenty-one entries, one over the limit of 20. Each names license.txt, which exists, so only
    // the count is refused.
    std::string twentyOne = "license = [";
    for (int i = 0; i < 21; ++i)
        twentyOne += std::string(i ? ", " : "") + "\"license.txt\"";
    twentyOne += "]\n";
    const BrokenProject cases[] = {
        {"TOML syntax", "[product]\nname = \n", ":2:8: "},
        {"no product", "[output]\n", ": the project has no [product] table"},
        {"blank name", "[product]\nname = \"  \"\n", ":2:8: the product needs a \"name\""},
        {"misspelt flag", kProduct + "flags = [\"Uninstalable\"]\n",
         ":3:10: unknown flag \"Uninstalable\""},
        {"misspelt key", kProduct + "pubisher = \"Acme\"\n",
         ":3:1: unknown key \"pubisher\" in [product]"},
        {"number for text", kProduct + "version = 2.1\n",
         ":3:11: \"version\" must be a text in double quotes"},
        {"colour", kProduct + "[display]\ntop-color = \"#12345\"\n",
         ":4:13: \"top-color\" must be a colour such as \"#1E90FF\""},
        {"step pause", kProduct + "step-pause = 10000\n",
         ":3:14: \"step-pause\" must lie between 0 and 9999, not 10000"},
        {"bitmap size", kProduct + "[display]\nbitmap-size = 101\n",
         "\"bitmap-size\" must lie between 0 and 100"},
        {"not a bitmap", kProduct + "[display]\nbitmap = \"picture.bmp\"\n",
         ":4:10: the background bitmap is not a .bmp file"},
        {"21 licence pages", kProduct + "[pages]\n" + twentyOne,
         ":4:11: at most 20 license pages, not 21"},
        {"missing page", kProduct + "[pages]\nreadme = \"gone.txt\"\n",
         ":4:10: cannot read the file"},
        {"UTF-16 page", kProduct + "[pages]\nreadme = \"utf16.txt\"\n",
         "holds a zero byte; save it as UTF-8 text"},
        {"message conversions",
         kProduct + "[[languages]]\nname = \"English\"\n"
                    "messages = { 13 = \"Broken: %s\" }\n",
         ":5:19: message 13 must hold %d (what the installer fills in), not \"%s\""},
        {"message number",
         kProduct + "[[languages]]\nname = \"English\"\n"
                    "messages = { 72 = \"x\" }\n",
         ":5:14: \"72\" is not a message number (0 to 71)"},
        {"partial language",
         kProduct + "[[languages]]\nname = \"Deutsch\"\n"
                    "messages = { 0 = \"<product> Installation\" }\n",
         ":3:1: the language \"Deutsch\" must give every message; it lacks 2, 3,"},
        {"missing source", kProduct + "[[files]]\nsource = \"dist/gone.exe\"\n",
         ":4:10: no file \"dist/gone.exe\""},
        {"pattern matches nothing", kProduct + "[[files]]\nsource = \"dist/*.dll\"\n",
         ":4:10: no file \"dist/*.dll\""},
        {"unknown kind", kProduct + "[[files]]\nsource = \"dist/notes.exe\"\nkind = \"driver\"\n",
         ":5:8: unknown kind \"driver\"; known are \"install-dir\", \"shared\""},
        {"font without name",
         kProduct + "[[files]]\nsource = \"dist/notes.exe\"\nkind = \"font\"\n",
         "a font needs its \"font-name\""},
        {"shortcut on a pattern",
         kProduct + "[[files]]\nsource = \"dist/help/*\"\nstart-menu-shortcut = \"Help\"\n",
         ":4:10: \"name\", \"target\", \"font-name\" and shortcuts need a single source file"},
        {"two shortcut names",
         kProduct + "[[files]]\nsource = \"dist/notes.exe\"\ndesktop-shortcut = \"A\"\n"
                    "start-menu-shortcut = \"B\"\n",
         "a file's shortcuts share one name; \"A\" and \"B\" differ"},
        {"version on a plain file",
         kProduct + "[[files]]\nsource = \"dist/notes.exe\"\nversion = \"1.0\"\n",
         ":5:11: only the kinds \"system\", \"com-server\", \"type-library\" and \"versioned\""},
        {"absolute destination",
         kProduct + "[[files]]\nsource = \"dist/notes.exe\"\nname = \"C:\\\\x.exe\"\n",
         "the destination \"C:\\x.exe\" must be a relative path"},
        {"deletion date",
         kProduct + "[[delete]]\npattern = \"*.tmp\"\ncondition = \"date-equal\"\n"
                    "value = \"yesterday\"\n",
         ":6:9: a date condition needs a date \"value\""},
        {"deletion end marker", kProduct + "[[delete]]\npattern = \"~~THE END~~\"\n",
         "would end the deletion list"},
        {"association language",
         kProduct + "[[associations]]\nextension = \".txt\"\ncommand = \"x\"\n"
                    "language = \"Deutsch\"\n",
         ":6:12: the language \"Deutsch\" is not one of the project's languages"},
        {"association without command", kProduct + "[[associations]]\nextension = \".txt\"\n",
         "an association needs a \"command\""},
        {"uninstall value type",
         kProduct + "[[uninstall-values]]\nname = \"X\"\ntype = \"binary\"\n",
         ":5:8: unknown type \"binary\"; known are \"text\", \"expand-text\" or \"number\""},
        {"compression", kProduct + "[output]\ncompression = \"max\"\n",
         ":4:15: unknown compression \"max\"; known are \"best\", \"fast\" or \"none\""},
        {"contradicting compression",
         kProduct + "flags = [\"CompressedData\"]\n[output]\ncompression = \"none\"\n",
         "the flag \"CompressedData\" contradicts compression = \"none\""},
        {"blank volume name", kProduct + "[output]\nvolume-name = \" \"\n",
         "\"volume-name\" must not be blank"},
        {"patch without Uninstallable",
         kProduct + "uninstaller-patch = \"license.txt\"\nuninstaller-patch-offset = 16\n",
         "an uninstaller patch needs the flag \"Uninstallable\""},
        {"uninstallable without an uninstaller name",
         kProduct + "flags = [\"Uninstallable\"]\nuninstaller-name = \"\"\n",
         ":4:20: an uninstallable product needs an \"uninstaller-name\""},
        {"uninstallable with a blank uninstaller name",
         kProduct + "flags = [\"Uninstallable\"]\nuninstaller-name = \"   \"\n",
         ":4:20: an uninstallable product needs an \"uninstaller-name\""},
        {"patch without its offset",
         kProduct + "flags = [\"Uninstallable\"]\nuninstaller-patch = \"license.txt\"\n",
         ":1:1: \"uninstaller-patch\" and \"uninstaller-patch-offset\" go together"},
        {"patch at offset 0",
         kProduct + "flags = [\"Uninstallable\"]\nuninstaller-patch = \"license.txt\"\n"
                    "uninstaller-patch-offset = 0\n",
         ":1:1: \"uninstaller-patch\" and \"uninstaller-patch-offset\" go together"},
        {"offset without its patch",
         kProduct + "flags = [\"Uninstallable\"]\nuninstaller-patch-offset = 16\n",
         ":1:1: \"uninstaller-patch\" and \"uninstaller-patch-offset\" go together"},
    };
    for (const BrokenProject& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string all = refusals(c.toml);
        // Every message names the project file; a position follows it where there is one.
        const std::string expected =
            c.message[0] == ':' ? folder_.path("project.toml") + c.message : c.message;
        // Every output begins with the project path and a colon, even when the first message has
        // no position, such as a missing [product] table.
        EXPECT_EQ(all.rfind(folder_.path("project.toml") + ":", 0), 0u) << all;
        EXPECT_NE(all.find(expected), std::string::npos) << all;
    }
}

TEST_F(ProjectReaderTest, MissingProjectFileIsNamed) {
    Project project;
    ProjectErrors errors;
    EXPECT_FALSE(keld::readProject(folder_.path("none.toml"), project, errors));
    // A missing project gives exactly one message, which repeats the path inside quotes.
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], folder_.path("none.toml") + ": cannot read the project file \"" +
                                      folder_.path("none.toml") + "\": there is no such file");
}

TEST_F(ProjectReaderTest, EnglishDefaultsFillWhatTheProjectLeavesOut) {
    Project project;
    ProjectErrors errors;
    // Only message 42 is given. The reader still fills the one language with all kMessageIdCount
    // messages, taking the rest from defaultMessage.
    ASSERT_TRUE(read(kProduct + "[[languages]]\nname = \"English\"\n"
                                "messages = { 42 = \"Done: <product>.\" }\n",
                     project, errors))
        << errors.messages[0];
    const MessageTable& table = project.settings.messageTable;
    ASSERT_EQ(table.languageCount(), 1);
    ASSERT_EQ(table.messageCount(), keld::kMessageIdCount);
    EXPECT_STREQ(table.find(42, 0)->c_str(), "Done: <product>.");
    EXPECT_EQ(table.find(13, 0)->c_str(), keld::defaultMessage(13));
    EXPECT_STREQ(project.settings.languages[0].c_str(), "English");
}

TEST_F(ProjectReaderTest, EveryDefaultMessageCarriesTheConversionsOfItsRole) {
    // A default that did not match its role would be refused in a project.
    for (int id = 0; id < keld::kMessageIdCount; ++id) {
        Project project;
        ProjectErrors errors;
        std::string text = keld::defaultMessage(id);
        // Each default goes back in as a project message inside a TOML basic string, so backslash,
        // CR and LF are written as escapes. The read fails if a default's conversions do not fit
        // its role, as the "message conversions" case shows for %s against %d.
        std::string escaped;
        for (char c : text)
            escaped += c == '\\'   ? "\\\\"
                       : c == '\r' ? "\\r"
                       : c == '\n' ? "\\n"
                                   : std::string(1, c);
        EXPECT_TRUE(read(kProduct + "[[languages]]\nname = \"English\"\nmessages = { " +
                             std::to_string(id) + " = \"" + escaped + "\" }\n",
                         project, errors))
            << id << ": " << (errors.messages.empty() ? "" : errors.messages[0]);
    }
}

TEST_F(ProjectReaderTest, FoldersAndPatternsExpandInByteOrderUnderTheirDestination) {
    Project project;
    ProjectErrors errors;
    folder_.write("dist/help/sub/c.html", "c");
    // A folder source takes everything below it, sub-folders included, under "docs\"; the trailing
    // '/' of into adds no second separator. "*.html" matches only the folder's own files, so
    // sub/c.html appears once.
    ASSERT_TRUE(read(kProduct + "[[files]]\nsource = \"dist/help\"\ninto = \"docs/\"\n"
                                "[[files]]\nsource = \"dist/help/*.html\"\ninto = \"flat\"\n"
                                "permanent = true\nattributes = [\"read-only\", \"hidden\"]\n",
                     project, errors))
        << errors.messages[0];
    std::vector<std::string> names;
    for (const keld::ProjectFile& f : project.files)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"docs\\a.html", "docs\\b.html", "docs\\sub\\c.html",
                                               "flat\\a.html", "flat\\b.html"}));
    // files[3] is flat\a.html, the first file of the second entry. Read-only and hidden give 1 | 2
    // = 0x3, and -1 marks an entry that sets no attributes.
    EXPECT_EQ(project.files[3].options, Permanent);
    EXPECT_EQ(project.files[3].attributes, 0x3);
    EXPECT_EQ(project.files[0].attributes, -1);
}

// Sources named in each form the building machine takes: a folder with a final
// separator, a rooted path (a drive letter on Windows), Windows's backslashes,
// and names outside ASCII, which reach the archive as the project spells them.
TEST_F(ProjectReaderTest, SourcesAreFoundInEveryFormOfPath) {
    Project project;
    ProjectErrors errors;
    // The name holds a two-byte UTF-8 sequence. In the archive names it becomes a single byte, as
    // do those of the into folder.
    folder_.write("dist/caf\xC3\xA9.txt", "e");
    folder_.write("dist/guide/g.html", "g");
    folder_.write("dist/help0/h.html", "h");
    const bool windows = keld::kHostPathStyle == keld::PathStyle::Windows;
    // Written with the host's separator. The '*' spans help, help0 and guide, and '?' matches the
    // one-letter page names.
    const std::string pattern = windows ? "dist\\*\\?.html" : "dist/*/?.html";
    // TOML literal strings ('...') take backslashes as they are.
    ASSERT_TRUE(
        read(kProduct + "[[files]]\nsource = 'dist/help/'\n" + "[[files]]\nsource = '" +
                 folder_.path("dist/notes.exe") + "'\n" + "[[files]]\nsource = '" + pattern +
                 "'\ninto = 'flat'\n" +
                 "[[files]]\nsource = 'dist/caf\xC3\xA9.txt'\ninto = 'd\xC3\xA9j\xC3\xA0'\n",
             project, errors))
        << errors.messages[0];
    // A source ending in a separator gives names relative to that folder, so help's pages carry no
    // folder prefix. The absolute source keeps only its file name.
    std::vector<std::string> names;
    for (const keld::ProjectFile& f : project.files)
        names.push_back(f.name);
    // The installer's names are in the product's code page, Windows-1252 here.
    EXPECT_EQ(names, (std::vector<std::string>{"a.html", "b.html", "notes.exe", "flat\\a.html",
                                               "flat\\b.html", "flat\\g.html", "flat\\h.html",
                                               "d\xE9j\xE0\\caf\xE9.txt"}));
}

// A pattern that finds one name in two folders gives two files for one
// destination, refused; the folders keep one order, the same with either
// separator ("help\" sorts after "help0\" as "help/" would not), so the same
// one is named first everywhere.
TEST_F(ProjectReaderTest, OneNameFromTwoFoldersIsRefusedInTheFoldersOrder) {
    Project project;
    ProjectErrors errors;
    folder_.write("dist/help0/a.html", "h");
    const bool windows = keld::kHostPathStyle == keld::PathStyle::Windows;
    // Both dist/help and dist/help0 hold a.html, so the pattern yields two files with the one
    // destination a.html.
    const std::string pattern = windows ? "dist\\help*\\a.html" : "dist/help*/a.html";
    EXPECT_FALSE(read(kProduct + "[[files]]\nsource = '" + pattern + "'\n", project, errors));
    ASSERT_EQ(errors.messages.size(), 1u);
    const std::string& message = errors.messages[0];
    // 4:10 is the source value, the key of the single entry that gives both files.
    EXPECT_EQ(message.rfind(folder_.path("project.toml") + ":4:10: \"", 0), 0u) << message;
    const size_t first = message.find("\" and \"");
    ASSERT_NE(first, std::string::npos) << message;
    // The text before the first "\" and \"" is the file named first, and it must be help's, not
    // help0's. '\' (0x5C) sorts after '0' (0x30), while '/' (0x2F) would sort before it.
    const std::string later = message.substr(0, first);
    EXPECT_EQ(later.find("help0"), std::string::npos) << message;
    EXPECT_NE(later.find("help"), std::string::npos) << message;
    EXPECT_NE(message.find("help0", first), std::string::npos) << message;
    // Both files carry the same position, and the destination is shown below %InstallDir%, as the
    // installer places it.
    EXPECT_NE(message.find("(" + folder_.path("project.toml") +
                           ":4:10) both install to \"%InstallDir%\\a.html\"; one destination "
                           "takes one file"),
              std::string::npos)
        << message;
}

} // namespace

namespace {

// Each project is refused, at the key that says it, before anything is built.
TEST_F(ProjectReaderTest, NamesWindowsCannotHoldAreRefusedWhereTheyAreSaid) {
    const std::string file = kProduct + "[[files]]\nsource = \"dist/notes.exe\"\n";
    // The pieces name the offending part, such as "con" inside "Tools\con\Notes", or a dot or
    // blank ending a name. Device names are refused in any case and with an extension or blanks
    // after them. Files of the shared and system kinds, and those in the uninstall folder, must
    // have no folder in their destination; a folder source under system fails on help\a.html.
    const BrokenProject cases[] = {
        {"name climbing out", file + "name = \"..\\\\..\\\\Windows\\\\notes.exe\"\n",
         ":5:8: the destination \"..\\..\\Windows\\notes.exe\" climbs out of its folder"},
        {"into climbing out", file + "into = \"bin/../../..\"\n",
         ":5:8: the destination "
         "\"bin\\..\\..\\..\\notes.exe\" "
         "climbs out of its folder"},
        {"target climbing out", file + "target = \"%InstallDir%\\\\..\\\\..\\\\x.exe\"\n",
         ":5:10: the target \"%InstallDir%\\..\\..\\x.exe\" climbs out of its folder"},
        {"uninstaller name climbing out",
         kProduct + "flags = [\"Uninstallable\"]\nuninstaller-name = \"..\\\\Un.exe\"\n",
         ":4:20: \"uninstaller-name\" climbs out of its folder"},
        {"uninstall folder climbing out", kProduct + "uninstall-subdir = \"..\"\n",
         ":3:20: \"uninstall-subdir\" climbs out of its folder"},
        {"uninstall key inside another key",
         kProduct + "flags = [\"Uninstallable\"]\nuninstall-key = \"Acme\\\\Notes\"\n",
         ":4:17: \"uninstall-key\" holds a backslash"},
        {"name as the uninstall key, inside another key",
         "[product]\nname = \"Acme\\\\Notes\"\nflags = [\"Uninstallable\"]\n",
         ":2:8: the name, which names the uninstall entry when no \"uninstall-key\" is given, "
         "holds a backslash"},
        {"uninstall key longer than the registry holds",
         kProduct + "flags = [\"Uninstallable\"]\nuninstall-key = \"" + std::string(256, 'k') +
             "\"\n",
         ":4:17: \"uninstall-key\" takes 256 bytes in the product's code page; a registry key "
         "name holds at most 255"},
        {"name as the uninstall key, longer than the registry holds",
         "[product]\nname = \"" + std::string(300, 'n') + "\"\nflags = [\"Uninstallable\"]\n",
         ":2:8: the name, which names the uninstall entry when no \"uninstall-key\" is given, "
         "takes 300 bytes"},
        {"device", file + "name = \"NUL\"\n",
         ":5:8: the destination \"NUL\" \"NUL\" is the name "
         "of a device"},
        {"device with an extension", file + "name = \"com1.txt\"\n",
         "\"com1.txt\" is the name of a device in Windows"},
        {"device in a folder name", file + "into = \"Lpt9\"\n", "\"Lpt9\" is the name of a device"},
        {"device before blanks", file + "name = \"aux .log\"\n",
         "\"aux .log\" is the name of a "
         "device"},
        {"question mark", file + "name = \"what?.exe\"\n", "holds the character '?'"},
        {"less than", file + "into = \"a<b\"\n", "holds the character '<'"},
        {"pipe", file + "name = \"a|b.exe\"\n", "holds the character '|'"},
        {"double quote", file + "name = 'a\"b.exe'\n", "holds the character '\"'"},
        {"control character", file + "name = \"a\\tb.exe\"\n", "holds the control character 0x09"},
        {"colon inside", file + "name = \"a:b.exe\"\n", "must be a relative path"},
        {"trailing dot", file + "name = \"notes.\"\n", "\"notes.\" ends with a dot"},
        {"trailing blank", file + "into = \"docs \"\n", "\"docs \" ends with a blank"},
        {"empty folder name", file + "into = \"a//b\"\n", "has an empty name"},
        {"shortcut name", file + "start-menu-shortcut = \"Acme: Notes\"\n",
         ":5:23: the shortcut name \"Acme: Notes\" holds the character ':'"},
        {"shortcut climbing out", file + "start-menu-shortcut = \"..\\\\..\\\\Acme\"\n",
         ":5:23: the shortcut name \"..\\..\\Acme\" climbs out of its folder"},
        {"shortcut in a device's folder", file + "desktop-shortcut = \"Tools\\\\con\\\\Notes\"\n",
         "the shortcut name \"Tools\\con\\Notes\" \"con\" is the name of a device"},
        {"shortcut below an empty folder name", file + "startup-shortcut = \"\\\\Notes\"\n",
         "the shortcut name \"\\Notes\" has an empty name"},
        {"desktop folder climbing out", kProduct + "desktop-folder = \"..\\\\Startup\"\n",
         ":3:18: \"desktop-folder\" climbs out of its folder"},
        {"start menu folder", kProduct + "start-menu = \"Acme\\\\Notes.\"\n",
         ":3:14: \"start-menu\" \"Notes.\" ends with a dot"},
        {"shared file in a folder",
         kProduct + "[[files]]\nsource = \"dist/notes.exe\"\nkind = \"shared\"\ninto = \"sub\"\n",
         ":6:8: the destination \"sub\\notes.exe\" has a folder, but the installer places files of "
         "the kind \"shared\" straight into their folder"},
        {"system files from a folder",
         kProduct + "[[files]]\nsource = \"dist\"\nkind = \"system\"\n",
         ":4:10: the destination \"help\\a.html\" has a folder, but the installer places files of "
         "the kind \"system\""},
        {"uninstall folder file in a folder",
         file + "in-uninstall-dir = true\nname = \"x\\\\notes.exe\"\n",
         "places files marked \"in-uninstall-dir\" straight into their folder"},
    };
    // Unlike the first table, this loop checks neither how the output starts nor how many messages
    // there are, only that the piece is among them.
    for (const BrokenProject& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string all = refusals(c.toml);
        const std::string expected =
            c.message[0] == ':' ? folder_.path("project.toml") + c.message : c.message;
        EXPECT_NE(all.find(expected), std::string::npos) << all;
    }
}

// Names close to the refused ones are ordinary names, and a target override
// may start at a path variable or a drive and end at a folder.
TEST_F(ProjectReaderTest, OrdinaryNamesNearTheRefusedOnesAreTaken) {
    const std::string file = "[[files]]\nsource = \"dist/notes.exe\"\n";
    // Near misses of the refusals. console.txt and nul2 only begin with a device name, and COM0
    // and lpt10 lie outside the numbered names refused above (com1, Lpt9). "..data" is a name, not
    // "..", and a target may start at a variable or a drive and end with a separator.
    const char* const entries[] = {
        "name = \"console.txt\"\n",
        "name = \"nul2\"\n",
        "name = \"COM0\"\n",
        "name = \"lpt10.txt\"\n",
        "name = \"a.b.c\"\n",
        "name = \".profile\"\n",
        "into = \"..data\"\n",
        "target = \"%InstallDir%\\\\bin\\\\\"\n",
        "target = \"C:\\\\Tools\\\\notes.exe\"\n",
        "kind = \"system\"\ntarget = \"%SystemDir%\\\\acme\\\\\"\n",
        "kind = \"shared\"\n",
        "start-menu-shortcut = \"Tools\\\\Acme Notes\"\n",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        Project project;
        ProjectErrors errors;
        // Every entry is read beside a nested uninstall-subdir, so a backslash between two names
        // there must pass too.
        EXPECT_TRUE(read(kProduct + "uninstall-subdir = \"Uninstall\\\\Data\"\n" + file + entry,
                         project, errors))
            << errors.messages[0];
    }
    // An uninstall key at the registry's limit, and a backslash in a name that
    // names no uninstall entry.
    const std::string products[] = {
        "[product]\nname = \"" + std::string(255, 'n') + "\"\nflags = [\"Uninstallable\"]\n",
        "[product]\nname = \"Acme\\\\Notes\"\nuninstall-key = \"Acme Notes\"\n"
        "flags = [\"Uninstallable\"]\n",
        "[product]\nname = \"Acme\\\\Notes\"\n",
        kProduct + "desktop-folder = \"Acme Tools\\\\Notes\"\n",
    };
    // 255 bytes is the registry key limit, while the 256-byte key above is refused. A name with a
    // backslash passes once an uninstall-key is given or the product is not Uninstallable.
    for (const std::string& product : products) {
        SCOPED_TRACE(product);
        Project project;
        ProjectErrors errors;
        EXPECT_TRUE(read(product, project, errors)) << errors.messages[0];
    }
}

} // namespace

namespace {

// The installer needs a type to create (or "!Name", which takes the one the
// extension has), and the extension as the registry names it, with its dot.
TEST_F(ProjectReaderTest, AssociationsNeedATypeAndADottedExtension) {
    // The base association lacks type and extension, so each case adds its own and exactly the
    // expected error may appear.
    const std::string association = kProduct + "[[associations]]\ncommand = \"x.exe\"\n";
    const std::string type = "type = \"Acme.Note\"\n";
    const BrokenProject cases[] = {
        {"no type", association + "extension = \".an\"\n",
         ":3:1: an association needs a \"type\", the file type its extension opens as"},
        {"empty type", association + "extension = \".an\"\ntype = \"\"\n",
         ":6:8: an association needs a \"type\""},
        {"blank type", association + "extension = \".an\"\ntype = \"  \"\n",
         ":6:8: an association needs a \"type\""},
        {"a bare !", association + "extension = \".an\"\ntype = \"! \"\n",
         ":6:8: an association needs a \"type\""},
        {"no dot", association + type + "extension = \"an\"\n",
         ":6:13: the extension \"an\" needs its leading dot: \".an\""},
        {"a file dialog's pattern", association + type + "extension = \"*.an\"\n",
         ":6:13: the extension \"*.an\" needs its leading dot: \".an\""},
        {"a star alone", association + type + "extension = \"*\"\n",
         ":6:13: the extension \"*\" needs its leading dot and a name after it"},
        {"a dot alone", association + type + "extension = \".\"\n",
         ":6:13: the extension \".\" is a dot alone"},
        {"a key path", association + type + "extension = \".an\\\\shell\"\n",
         ":6:13: the extension \".an\\shell\" holds a backslash"},
        {"a wildcard after the dot", association + type + "extension = \".a*\"\n",
         ":6:13: the extension \".a*\" holds the character '*'"},
    };
    for (const BrokenProject& c : cases) {
        SCOPED_TRACE(c.what);
        size_t count = 0;
        const std::string all = refusals(c.toml, &count);
        // One message only, so a bad extension or type is not reported twice or under a second
        // rule.
        EXPECT_EQ(count, 1u) << all;
        EXPECT_NE(all.find(folder_.path("project.toml") + c.message), std::string::npos) << all;
    }
    // A "!" type takes the type the extension already has, and an extension may contain more than
    // one dot.
    for (const char* accepted : {"type = \"Acme.Note\"\nextension = \".an\"\n",
                                 "type = \"!Acme.Note\"\nextension = \".txt\"\n",
                                 "type = \"Acme.Note\"\nextension = \".tar.gz\"\n"}) {
        SCOPED_TRACE(accepted);
        Project project;
        ProjectErrors errors;
        EXPECT_TRUE(read(association + accepted, project, errors)) << errors.messages[0];
    }
}

} // namespace
