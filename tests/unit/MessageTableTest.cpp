/*
 * Tests the message table, a grid of texts by message id and language, and the functions that turn
 * its texts into finished messages. messageFrom looks a text up and fills in its product and
 * Windows directory placeholders. formatWithCode, formatWithText and formatMessage expand
 * printf-like codes themselves, and the cases check that stray codes such as %n or %x come out as
 * written.
 */
#include "program/MessageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const String& s) {
    return std::string(s.c_str(), s.length());
}

TEST(MessageTable, MissingRowOrColumnGivesEmptyText) {
    MessageTable table;
    // An empty table, a column or row past the end and a negative row each give an empty text
    // rather than a failure.
    EXPECT_EQ(str(messageFrom(table, 0, 0, String("P"), String("C:\\W"))), "");
    table.resize(2, 1);
    table.set(1, 0, String("Hello"));
    EXPECT_EQ(str(messageFrom(table, 1, 0, String("P"), String("C:\\W"))), "Hello");
    EXPECT_EQ(str(messageFrom(table, 1, 1, String("P"), String("C:\\W"))), "");
    EXPECT_EQ(str(messageFrom(table, 2, 0, String("P"), String("C:\\W"))), "");
    EXPECT_EQ(str(messageFrom(table, -1, 0, String("P"), String("C:\\W"))), "");
}

TEST(MessageTable, SetGrowsAndKeepsExistingTexts) {
    MessageTable table;
    // set grows the table as far as needed: row 40 in column 2 makes 41 messages in 3 languages,
    // and a cell never set is found and reads as an empty string.
    table.set(0, 0, String("zero"));
    table.set(40, 2, String("forty"));
    EXPECT_EQ(table.messageCount(), 41);
    EXPECT_EQ(table.languageCount(), 3);
    EXPECT_EQ(str(*table.find(0, 0)), "zero");
    EXPECT_EQ(str(*table.find(40, 2)), "forty");
    EXPECT_EQ(str(*table.find(40, 0)), "");
}

TEST(MessageTable, FillsProductAndWindowsDirectoryInAnyCase) {
    MessageTable table;
    // Only the exact words <product> and <os> are replaced, in any case; "<prod>" is left as
    // written.
    table.set(5, 0, String("Install <Product> into <os>\\<PRODUCT>? <OS> <prod>"));
    EXPECT_EQ(str(messageFrom(table, 5, 0, String("Acme Notes"), String("C:\\WINDOWS"))),
              "Install Acme Notes into C:\\WINDOWS\\Acme Notes? C:\\WINDOWS <prod>");
}

TEST(MessageTable, CorruptionTextTakesOnlyTheCode) {
    // formatWithCode puts the code in place of each %d and one percent sign in place of %%; every
    // other code, and a percent at the end, is copied as it stands.
    struct Case {
        const char* format;
        int code;
        const char* text;
    } cases[] = {
        {"Error code: %d", 42, "Error code: 42"},
        {"%d%% done, %d again", 7, "7% done, 7 again"},
        {"hostile %s %n %x", 3, "hostile %s %n %x"},
        {"trailing %", 1, "trailing %"},
        {"", 9, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(formatWithCode(String(c.format), c.code)), c.text) << c.format;
}

TEST(MessageTable, TextMessagesTakeOnlyTheText) {
    // formatWithText does the same for %s and the text, which is inserted without being scanned
    // again, so "%s %d" inside it comes through unchanged.
    struct Case {
        const char* format;
        const char* text;
        const char* result;
    } cases[] = {
        {"Shortcut to %s", "notes.exe", "Shortcut to notes.exe"},
        {"%s and %s, 100%%", "x", "x and x, 100%"},
        {"hostile %d %n %x %", "y", "hostile %d %n %x %"},
        {"no argument", "z", "no argument"},
        {"%s", "%s %d", "%s %d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(formatWithText(String(c.format), String(c.text))), c.result) << c.format;
}

TEST(MessageTable, MessagesTakeTheirValuesInOrder) {
    // formatMessage fills codes from its list in order, and a code with no value left becomes
    // empty: "%s %s %s" with one value gives "one" and two blanks, and %d takes the "7" as well.
    EXPECT_EQ(str(formatMessage("<product> needs %s, but drive %c: has only %s free.",
                                {"3 MB", 'C', "1 MB"})),
              "<product> needs 3 MB, but drive C: has only 1 MB free.");
    EXPECT_EQ(str(formatMessage("%s %s %s", {"one"})), "one  ");
    EXPECT_EQ(str(formatMessage("%n%x%%%d", {"7"})), "%n%x%7");
    EXPECT_EQ(str(formatMessage("no values", {})), "no values");
}

} // namespace
