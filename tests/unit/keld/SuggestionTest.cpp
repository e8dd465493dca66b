/*
 * Tests the spelling distance and nearest-name choice behind "did you mean" hints, then the
 * messages readProjectText gives for misspelt keys and values. spellingDistance counts added,
 * dropped and replaced letters and swapped neighbours, ignoring capitals. nearestName suggests a
 * known name only when the distance is small for the word's length. Each project here must be
 * refused, with its position and, where a name is near enough, the suggestion.
 */
#include "keld/project/Suggestion.h"
#include "keld/project/Project.h"

#include <gtest/gtest.h>

namespace {

TEST(SuggestionTest, TheDistanceCountsAddedDroppedReplacedAndSwappedLetters) {
    struct Case {
        const char* a;
        const char* b;
        size_t distance;
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "abc", 3},
        {"pubisher", "publisher", 1},          // dropped
        {"publisherr", "publisher", 1},        // added
        {"verzion", "version", 1},             // replaced
        {"vesrion", "version", 1},             // swapped neighbours
        {"Uninstallable", "uninstallable", 0}, // capitals
        {"kitten", "sitting", 3},
    };
    // Both argument orders are checked, so the distance must be symmetric.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(keld::spellingDistance(c.a, c.b), c.distance);
        EXPECT_EQ(keld::spellingDistance(c.b, c.a), c.distance);
    }
}

TEST(SuggestionTest, OnlyANameNearEnoughIsSuggested) {
    const std::vector<std::string> known = {"name",        "publisher",  "version",
                                            "install-dir", "top-centre", "top-center"};
    struct Case {
        const char* given;
        const char* suggested; // "" for none
    };
    // The cases bound the threshold: two edits are too many in two or three letters but allowed in
    // seven, and three edits are refused.
    const Case cases[] = {
        {"pubisher", "publisher"},
        {"Version", "version"},
        {"nam", "name"},        // one edit in three letters
        {"nm", ""},             // two edits in two letters
        {"nmx", ""},            // two edits in three letters
        {"verzyon", "version"}, // two edits in seven letters
        {"vrsn", ""},           // three edits
        {"installdir", "install-dir"},
        {"colour", ""},
        {"top-centr", "top-centre"}, // the nearest of two near ones
        {"top-cent", "top-centre"},  // a tie: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // On a tie the earlier name in the list wins: "top-cent" is two edits from both spellings
        // and gets "top-centre".
        EXPECT_EQ(keld::nearestName(c.given, known), c.suggested);
    }
}

// What the publisher reads for a misspelt key or name, from a project.
TEST(SuggestionTest, UnknownKeysAndNamesSayWhatWasMeant) {
    const std::string product = "[product]\nname = \"A\"\n";
    struct Case {
        const char* what;
        std::string toml;
        std::string message; // after "p.toml"
    };
    // Columns point at the offending text: 1 for a key, the name inside [[ ]] for a section, and
    // the opening quote of a string value, such as 10 in a flags list. Far-off flags and
    // placements list the known names instead of suggesting one.
    const Case cases[] = {
        {"misspelt key", product + "pubisher = \"Acme\"\n",
         ":3:1: unknown key \"pubisher\" in [product]; did you mean \"publisher\"?"},
        {"key in capitals", product + "Version = \"2\"\n",
         ":3:1: unknown key \"Version\" in [product]; did you mean \"version\"?"},
        {"far-off key", product + "colour = \"red\"\n",
         ":3:1: unknown key \"colour\" in [product]"},
        {"key of a list",
         product + "[[associations]]\nextension = \".a\"\ncommand = \"a\"\ndefualt = true\n",
         ":6:1: unknown key \"defualt\" in [[associations]]; did you mean \"default\"?"},
        {"section", product + "[[file]]\nsource = \"a\"\n",
         ":3:3: unknown key \"file\" in the project; did you mean \"files\"?"},
        {"misspelt flag", product + "flags = [\"Uninstalable\"]\n",
         ":3:10: unknown flag \"Uninstalable\"; did you mean \"Uninstallable\"?"},
        {"flag in small letters", product + "flags = [\"uninstallable\"]\n",
         ":3:10: unknown flag \"uninstallable\"; did you mean \"Uninstallable\"?"},
        {"far-off flag", product + "flags = [\"Nope\"]\n",
         ":3:10: unknown flag \"Nope\"; known are \"RefuseReinstall\", "
         "\"UninstallerStartMenuShortcut\", \"Uninstallable\""},
        {"system", product + "excluded-systems = [\"Windows2000\"]\n",
         ":3:21: unknown system \"Windows2000\"; did you mean \"Windows 2000\"?"},
        {"title position", product + "[display]\ntitle-position = \"top-centr\"\n",
         ":4:18: unknown title position \"top-centr\"; did you mean \"top-centre\"?"},
        {"kind", product + "[[files]]\nsource = \"a\"\nkind = \"fnt\"\n",
         ":5:8: unknown kind \"fnt\"; did you mean \"font\"?"},
        {"rule", product + "[[files]]\nsource = \"a\"\nexists = \"when-abset\"\n",
         ":5:10: unknown rule \"when-abset\"; did you mean \"when-absent\"?"},
        {"attribute", product + "[[files]]\nsource = \"a\"\nattributes = [\"readonly\"]\n",
         ":5:15: unknown attribute \"readonly\"; did you mean \"read-only\"?"},
        {"condition", product + "[[delete]]\npattern = \"a\"\ncondition = \"size-atleast\"\n",
         ":5:13: unknown condition \"size-atleast\"; did you mean \"size-at-least\"?"},
        {"value type", product + "[[uninstall-values]]\nname = \"A\"\ntype = \"nubmer\"\n",
         ":5:8: unknown type \"nubmer\"; did you mean \"number\"?"},
        {"compression", product + "[output]\ncompression = \"fsat\"\n",
         ":4:15: unknown compression \"fsat\"; did you mean \"fast\"?"},
        {"far-off data placement", product + "[output]\ndata = \"beyond\"\n",
         ":4:8: unknown data placement \"beyond\"; known are \"section\" or \"beyond-image\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keld::Project project;
        keld::ProjectErrors errors;
        EXPECT_FALSE(keld::readProjectText(c.toml, "p.toml", project, errors));
        const std::string expected = "p.toml" + c.message;
        // A message matches only if it starts with the expected text and has a suggestion exactly
        // when one is expected. Text after that prefix may differ.
        const bool suggests = expected.find("did you mean") != std::string::npos;
        std::string all;
        bool found = false;
        for (const std::string& message : errors.messages) {
            // All messages are gathered so a failure shows what was actually said.
            all += message + "\n";
            found = found || (message.rfind(expected, 0) == 0 &&
                              (message.find("did you mean") != std::string::npos) == suggests);
        }
        EXPECT_TRUE(found) << all;
    }
}

} // namespace
