/*
 * Checks how Date, Time and DateTime turn format strings into text. Each test builds a fixed
 * moment, formats it and compares the result with literal expected text, mostly through case
 * tables run in a loop. Letters are codes, and a doubled letter pads the value or gives its full
 * name. Anything that is not a code for the value being formatted is copied as written. The
 * process-wide default formats are used for null and empty formats, and one test changes them in
 * place and restores them before it ends.
 */
#include "core/DateFormat.h"
#include "core/DateTime.h"
#include "core/String.h"
#include "tests/unit/KnownZones.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies by length into std::string so gtest can compare both sides and print them as text.
std::string text(const String& s) {
    return std::string(s.c_str(), size_t(s.length()));
}

// Date takes month, day, year, so this is 5 December 2026 at 15:04:05.
const DateTime kLogMoment(Date(12, 5, 2026), Time(15, 4, 5));

TEST(DateFormat, InstallLogLine) {
    // Traced: d is 5, M is Dec, yy is 2026, h turns 15 into 3, ii and ss pad to 04 and 05, and ap
    // gives p for the afternoon.
    EXPECT_EQ(text(kLogMoment.format("d-M-yy h:ii:ssap")), "5-Dec-2026 3:04:05p");
}

TEST(DateFormat, MonthNameOrdinalDayAndYear) {
    EXPECT_EQ(text(Date(7, 3, 2005).format("MM D, yy")), "July 3rd, 2005");
}

struct CodeCase {
    const char* fmt;
    const char* expected;
};

TEST(DateFormat, EveryCodeOfADateAndTime) {
    // Sunday 3 July 2005, 09:07:02.
    const DateTime moment(Date(7, 3, 2005), Time(9, 7, 2));
    // w counts Sunday as 1, y keeps two year digits while Y and YY spell the year out, and "ddd"
    // reads as "dd" then "d", giving 03 followed by 3. On a DateTime, Q is copied as a plain
    // letter.
    const CodeCase cases[] = {
        {"d", "3"},   {"dd", "03"},   {"D", "3rd"},   {"DD", "third"},
        {"m", "7"},   {"mm", "07"},   {"M", "Jul"},   {"MM", "July"},
        {"w", "1"},   {"ww", "01"},   {"W", "Sun"},   {"WW", "Sunday"},
        {"y", "05"},  {"yy", "2005"}, {"Y", "five"},  {"YY", "two thousand five"},
        {"Q", "Q"},   {"h", "9"},     {"hh", "09"},   {"H", "9"},
        {"HH", "09"}, {"i", "7"},     {"ii", "07"},   {"s", "2"},
        {"ss", "02"}, {"ap", "a"},    {"AP", "a.m."}, {"aP", "a"},
        {"a", "a"},   {"A-", "A-"},   {"ddd", "033"}, {"[x] 100%", "[x] 100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(moment.format(c.fmt)), c.expected) << c.fmt;
}

TEST(DateFormat, DatesKnowTheQuarterButNoTimeCodes) {
    // On a bare Date, Q prints the quarter, so July gives Q3, and each Q is read alone, so QQ
    // doubles it; time and zone letters come out as written.
    const CodeCase cases[] = {
        {"Q", "Q3"},
        {"QQ", "Q3Q3"},
        {"h:ii:ss ap b", "h:ii:ss ap b"},
        {"WW, MM D", "Sunday, July 3rd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(Date(7, 3, 2005).format(c.fmt)), c.expected) << c.fmt;
}

TEST(DateFormat, TwelveHourClock) {
    // Midnight prints as 12 a.m. and noon as 12 p.m.; hh pads the twelve-hour value, so hour 13
    // gives 01.
    const struct {
        int32_t hour;
        const char* expected;
    } cases[] = {
        {0, "12a 12 a.m."},  {1, "1a 01 a.m."},  {11, "11a 11 a.m."},
        {12, "12p 12 p.m."}, {13, "1p 01 p.m."}, {23, "11p 11 p.m."},
    };
    for (const auto& c : cases) {
        const DateTime moment(Date(1, 1, 2001), Time(c.hour, 0, 0));
        EXPECT_EQ(text(moment.format("hap hh AP")), c.expected) << c.hour;
    }
}

// The zone in force now, whatever the moment printed.
TEST(DateFormat, ZoneOffsetCodeFollowsTheClockInKnownZones) {
    // inEachKnownZone runs the check once per zone, and zone.written holds the offset text that
    // zone must print, alone or inside a longer format.
    inEachKnownZone([](const KnownZone& zone) {
        EXPECT_EQ(text(kLogMoment.format("b")), zone.written);
        EXPECT_EQ(text(kLogMoment.format("HH:ii b")), std::string("15:04 ") + zone.written);
    });
}

TEST(DateFormat, SpelledOutDays) {
    const struct {
        int32_t day;
        const char* words;
    } cases[] = {{1, "first"},          {2, "second"},     {5, "fifth"},
                 {8, "eighth"},         {9, "ninth"},      {11, "eleventh"},
                 {12, "twelfth"},       {20, "twentieth"}, {21, "twenty-first"},
                 {22, "twenty-second"}, {30, "thirtieth"}, {31, "thirty-first"}};
    for (const auto& c : cases)
        EXPECT_EQ(text(Date(1, c.day, 2001).format("DD")), c.words) << c.day;
    // YY spells the whole year in words and Y only its last two digits, so 1984 gives eighty-four.
    EXPECT_EQ(text(Date(1, 1, 1984).format("YY / Y")),
              "one thousand nine hundred eighty-four / eighty-four");
}

TEST(DateFormat, DefaultsForNullAndEmptyFormats) {
    // For kLogMoment the date default prints 12/5/26, and a DateTime joins the date and time
    // defaults with a space.
    EXPECT_EQ(text(defaultDateFormat()), "m/d/y");
    EXPECT_EQ(text(defaultDateTimeFormat()), "m/d/y h:ii:ssap");
    EXPECT_EQ(text(defaultTimeFormat()), "h:ii:ssap");
    EXPECT_EQ(text(kLogMoment.date().format(nullptr)), "12/5/26");
    EXPECT_EQ(text(kLogMoment.date().format("")), "12/5/26");
    EXPECT_EQ(text(kLogMoment.format(nullptr)), "12/5/26 3:04:05p");
    EXPECT_EQ(text(kLogMoment.time().format("")), "3:04:05p");
}

TEST(DateFormat, AChangedDefaultIsUsed) {
    // The default is returned by reference, so writing to it changes every later null-format call;
    // EXPECT rather than ASSERT keeps the restore below reachable even when the check fails.
    String& format = defaultDateFormat();
    const String saved = format;
    format = "yy-mm-dd";
    EXPECT_EQ(text(kLogMoment.date().format(nullptr)), "2026-12-05");
    format = saved;
}

TEST(DateFormat, UnsetFieldsPrintAsTheyAre) {
    // An unset Date prints its zero fields, with yy padding to four zeros, and its month and
    // weekday names as empty text.
    EXPECT_EQ(text(Date().format("m/d/yy")), "0/0/0000");
    EXPECT_EQ(text(Date().format("MM|WW")), "|");
}

TEST(DateFormat, FormatNowPrintsTheClock) {
    // The clock is read before and after formatNow because a minute may turn over between the
    // calls, and the result must match one of the two readings.
    const String before = DateTime::now().format("yy-mm-dd HH:ii");
    const String now = formatNow("yy-mm-dd HH:ii");
    const String after = DateTime::now().format("yy-mm-dd HH:ii");
    EXPECT_TRUE(now == before || now == after) << now.c_str();
}

} // namespace
