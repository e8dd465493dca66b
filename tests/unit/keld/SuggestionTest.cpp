#include "keld/project/Suggestion.h"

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
        EXPECT_EQ(keld::nearestName(c.given, known), c.suggested);
    }
}

} // namespace
