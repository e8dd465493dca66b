/*
 * Checks how shared-file list text is read and written. The `paths` helper keeps calling
 * `takeSharedFileEntry` on one `rest` string until it returns false, so each test sees every path
 * the text yields, in order. `appendSharedFileEntry` builds the same text, so the final test can
 * write a list and read it back. The tests cover marker stripping, the stop at the first empty
 * entry, damaged text, and quote doubling.
 */
#include "actions/SharedFilesText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies by length rather than up to a zero byte, so the test text keeps every byte of the
// `String`.
std::string str(const String& s) {
    return std::string(s.c_str(), static_cast<size_t>(s.length()));
}

// Every path the text gives, in order.
std::vector<std::string> paths(const char* text) {
    // The same `rest` is handed to `takeSharedFileEntry` on every turn, and `path` receives each
    // entry until the call returns false.
    String rest(text);
    std::vector<std::string> found;
    String path;
    while (takeSharedFileEntry(rest, path))
        found.push_back(str(path));
    return found;
}

using Paths = std::vector<std::string>;

TEST(SharedFilesText, EntriesLoseTheirQuotesAndMarkers) {
    // The four entries end in a blank, a `^`, the byte 0xA9, and no marker. Each entry comes back
    // unquoted and without its marker.
    EXPECT_EQ(paths("\"C:\\S\\a.dll \";\"C:\\S\\b.dll^\";\"C:\\S\\c.tlb\xA9\";\"C:\\S\\d.dll\""),
              (Paths{"C:\\S\\a.dll", "C:\\S\\b.dll", "C:\\S\\c.tlb", "C:\\S\\d.dll"}));
    // Only one marker goes.
    EXPECT_EQ(paths("\"C:\\S\\x^^\""), Paths{"C:\\S\\x^"});
}

TEST(SharedFilesText, TakingApartStopsAtTheFirstEmptyEntry) {
    struct Case {
        const char* text;
        Paths paths;
    } cases[] = {
        {"", {}},
        {"\"\"", {}},
        {"\" \";\"C:\\a\"", {}}, // a marker alone is an empty entry
        {"\"C:\\a\";;\"C:\\b\"", {"C:\\a"}},
        {"\"C:\\a\";\"\";\"C:\\b\"", {"C:\\a"}},
    };
    // Each case stops at its first empty entry, even when a good entry follows it, so later paths
    // are lost.
    for (const Case& c : cases)
        EXPECT_EQ(paths(c.text), c.paths) << c.text;
}

// Unquoted text still splits at ";". An unclosed quote takes the rest of the text. Text after a
// closing quote becomes an entry of its own. A doubled quote inside quotes reads as one quote.
TEST(SharedFilesText, DamagedTextsStillEnd) {
    struct Case {
        const char* text;
        Paths paths;
    } cases[] = {
        {"C:\\a;C:\\b^", {"C:\\a", "C:\\b"}}, // unquoted entries run to the ";"
        {"\"C:\\a;b", {"C:\\a;b"}},           // an open quote runs to the end
        {"\"C:\\a\"x;\"C:\\b\"", {"C:\\a", "x", "C:\\b"}},
        {"\"C:\\a\"\"b\"", {"C:\\a\"b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths(c.text), c.paths) << c.text;
}

// Entries carry their markers when written but lose them when read. For example, "C:\\S\\a.dll "
// is written with its blank and reads back as "C:\\S\\a.dll".
TEST(SharedFilesText, WhatIsWrittenReadsBack) {
    const std::vector<std::string> entries = {"C:\\S\\a.dll ", "C:\\S\\b.dll^", "C:\\S\\c.tlb\xA9",
                                              "C:\\S\\plain.dll", "C:\\odd\"name"};
    String text;
    for (const std::string& entry : entries)
        appendSharedFileEntry(text, String(entry.c_str()));
    // Each entry is wrapped in quotes, the entries are joined by ";" with none after the last, and
    // the quote inside "odd\"name" is doubled.
    EXPECT_EQ(str(text), "\"C:\\S\\a.dll \";\"C:\\S\\b.dll^\";\"C:\\S\\c.tlb\xA9\";"
                         "\"C:\\S\\plain.dll\";\"C:\\odd\"\"name\"");
    EXPECT_EQ(paths(text.c_str()), (Paths{"C:\\S\\a.dll", "C:\\S\\b.dll", "C:\\S\\c.tlb",
                                          "C:\\S\\plain.dll", "C:\\odd\"name"}));
}

} // namespace
