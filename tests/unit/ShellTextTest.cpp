/*
 * Checks the small text builders behind shortcuts and file associations. These cover how a
 * shortcut path gets its extension, how a backup value name is cleaned, which associations apply
 * to the current language, and how extensions and association list lines are formatted. Each test
 * feeds fixed strings and compares the text returned.
 */
#include "actions/Associations.h"
#include "actions/ShellLink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const String& s) {
    return std::string(s.c_str(), static_cast<size_t>(s.length()));
}

// Only a final ".lnk", in any letter case, counts as already present. Otherwise ".LNK" is
// appended, so "lnk" with no dot becomes "lnk.LNK".
TEST(ShellNames, LinksEndInLnkOnce) {
    struct Case {
        const char* path;
        const char* link;
    } cases[] = {
        {"C:\\Desk\\Notes", "C:\\Desk\\Notes.LNK"},
        {"C:\\Desk\\Notes.lnk", "C:\\Desk\\Notes.lnk"},
        {"C:\\Desk\\Notes.LnK", "C:\\Desk\\Notes.LnK"},
        {"C:\\Desk\\Notes.txt", "C:\\Desk\\Notes.txt.LNK"},
        // ".lnk" elsewhere in the path does not make the file a shortcut.
        {"C:\\My.lnk files\\Notes", "C:\\My.lnk files\\Notes.LNK"},
        {"C:\\Desk\\Notes.lnk.bak", "C:\\Desk\\Notes.lnk.bak.LNK"},
        {"lnk", "lnk.LNK"},
    };
    for (const Case& c : cases) {
        String path(c.path);
        addLinkExtension(path);
        EXPECT_EQ(str(path), c.link) << c.path;
    }
}

TEST(ShellNames, BackupValueNameHasNoKeySeparatorsOrBreaks) {
    // Backslashes, CR, LF and tab are removed before " Backup" is appended. An empty name still
    // yields " Backup".
    EXPECT_EQ(str(associationBackupName("Acme Notes")), "Acme Notes Backup");
    EXPECT_EQ(str(associationBackupName("Acme\\Notes\r\n\t2")), "AcmeNotes2 Backup");
    EXPECT_EQ(str(associationBackupName("")), " Backup");
}

// An empty language applies under any current language. Otherwise the match is exact and
// case-sensitive ("english" fails against "English"). An empty extension never applies, and a
// non-empty language never matches an empty current one.
TEST(ShellNames, AnAssociationAppliesToItsLanguageOnly) {
    struct Case {
        const char* extension;
        const char* language;
        const char* current;
        bool applies;
    } cases[] = {
        {"txt", "", "English", true},         {"txt", "English", "English", true},
        {"txt", "english", "English", false}, {"txt", "Deutsch", "English", false},
        {"", "", "English", false},           {"txt", "English", "", false},
    };
    for (const Case& c : cases) {
        FileAssociation a;
        a.extension = c.extension;
        a.language = c.language;
        EXPECT_EQ(associationApplies(a, String(c.current)), c.applies)
            << c.extension << "/" << c.language << "/" << c.current;
    }
}

TEST(ShellNames, ExtensionsAndListLines) {
    // A dot is added only when the extension lacks one.
    EXPECT_EQ(str(dottedExtension("txt")), ".txt");
    EXPECT_EQ(str(dottedExtension(".txt")), ".txt");
    String list;
    // Parts are joined by "~!~" and each line ends in CRLF. A fourth part is added only when made
    // flags are passed, as the second line shows.
    appendAssociationLine(list, ".txt", "txtfile", "open");
    appendAssociationLine(list, ".acme", "Acme.Note", "print", MadeCommandValue | MadeTypeKey);
    EXPECT_EQ(str(list), ".txt~!~txtfile~!~open\r\n.acme~!~Acme.Note~!~print~!~Tc\r\n");
}

} // namespace
