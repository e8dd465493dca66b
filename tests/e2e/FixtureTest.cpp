// The fixture's readers of the robot's lines and of reg.exe's output.
#include "Wine.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace e2e {
namespace {

TEST(FixtureTest, ReadsTheRobotLinesAndKeepsAnythingElseApart) {
    RunResult result;
    // Only lines that parse as robot JSON become windows or the exit code; the Wine line between
    // them lands in strayText with its newline kept. The escaped \r\n in the JSON text must come
    // back as the two real characters, and 3221225477 is above the largest 32-bit signed int, so
    // the exit value must survive as a 64-bit number.
    parseRobotOutput("{\"window\":1,\"caption\":\"C\",\"text\":\"a\\r\\nb\",\"buttons\":"
                     "[{\"id\":6,\"label\":\"Yes\",\"default\":true},{\"id\":7,\"label\":\"No\"}],"
                     "\"pressed\":\"No\"}\n"
                     "wine: something\n"
                     "{\"exit\":3221225477}\n",
                     result);
    ASSERT_EQ(result.windows.size(), 1u);
    EXPECT_EQ(result.windows[0].text, "a\r\nb");
    ASSERT_EQ(result.windows[0].buttons.size(), 2u);
    EXPECT_EQ(result.windows[0].buttons[1].id, 7);
    EXPECT_EQ(result.windows[0].pressed, "No");
    EXPECT_EQ(result.exitCode, 3221225477LL);
    EXPECT_EQ(result.strayText, "wine: something\n");
    EXPECT_EQ(result.error, "");
}

// Each case counts its starts in a file: only a start that ended in failure
// before printing anything is made again, and at most three times in all.
TEST(FixtureTest, StartsAgainOnlyWhatNeverPrinted) {
    // Each script first runs echo >>"$0", which appends one newline to the counter file, so the
    // file's line count equals the number of starts; a case killed by a signal expects status -1.
    struct Case {
        const char* what;
        const char* script; // after counting the start
        int starts;
        int status;
    } cases[] = {
        {"a failure with no output at all", "exit 1", 3, 1},
        {"a success with no output", "exit 0", 1, 0},
        {"a failure that printed on stdout", "echo ran; exit 1", 1, 1},
        {"a failure that printed on stderr", "echo ran >&2; exit 1", 1, 1},
        {"a failure after the first start", "[ $(wc -l <\"$0\") -ge 2 ] || exit 1; echo ok", 2, 0},
        {"a program killed by a signal", "kill -9 $$", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so each case counts from zero; sh -c takes the argument after
        // the script as $0, which is how the script finds this file.
        const std::string counter = testing::TempDir() + "e2e-starts";
        std::remove(counter.c_str());
        const ProcessResult run =
            runWine({"sh", "-c", std::string("echo >>\"$0\"; ") + c.script, counter}, 30);
        std::FILE* file = std::fopen(counter.c_str(), "r");
        int starts = 0;
        // A missing file leaves starts at 0.
        for (int ch; file && (ch = std::fgetc(file)) != EOF;)
            starts += ch == '\n';
        if (file)
            std::fclose(file);
        // In the fifth case the first start finds one line, exits 1 without output and is started
        // again; the second finds two lines, prints ok and exits 0, giving 2 starts and status 0.
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(FixtureTest, FindsARegistryValueByItsWholeName) {
    const std::string output = "\r\nHKEY_LOCAL_MACHINE\\Software\\Acme\r\n"
                               "    Install Dir    REG_SZ    C:\\Program Files\\Acme    x\r\n"
                               "    Install    REG_DWORD    0x1\r\n"
                               "    (Default)    REG_SZ    \r\n\r\n";
    // Names are matched whole: "Install" must not pick up "Install Dir", "Dir" matches nothing,
    // and "" finds (Default) with empty data. The data is everything after the type column, so the
    // inner four-space run of the Install Dir value is kept.
    auto dir = parseRegQuery(output, "Install Dir");
    ASSERT_TRUE(dir.has_value());
    EXPECT_EQ(dir->type, "REG_SZ");
    EXPECT_EQ(dir->data, "C:\\Program Files\\Acme    x");
    auto flag = parseRegQuery(output, "Install");
    ASSERT_TRUE(flag.has_value());
    EXPECT_EQ(flag->type, "REG_DWORD");
    EXPECT_EQ(flag->data, "0x1");
    auto byDefault = parseRegQuery(output, "");
    ASSERT_TRUE(byDefault.has_value());
    EXPECT_EQ(byDefault->data, "");
    EXPECT_FALSE(parseRegQuery(output, "Dir").has_value());
}

TEST(FixtureTest, MakesWinePathsOnDriveZ) {
    // The path is normalised before mapping: "a b/.." drops out and the Unix root becomes Z:.
    EXPECT_EQ(toWinePath("/work/a b/../c.exe"), "Z:\\work\\c.exe");
}

} // namespace
} // namespace e2e
