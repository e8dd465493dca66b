/*
 * Tests shell-style name matching and pattern expansion under both path styles. The table pins the
 * rules: matching is case-sensitive; *, ? and bracket classes work, with ! or ^ for negation; a
 * leading ] or a trailing - is literal; an unclosed [ is plain text; and a leading dot is matched
 * only by a literal dot. The expansion test writes a small tree into a throwaway folder and
 * expands patterns that have wildcards in both folder and file parts.
 */
#include "keld/project/SourcePattern.h"
#include "keld/seam/PathText.h"
#include "tests/unit/keld/ProjectTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using keld::PathStyle;

TEST(SourcePattern, NamesMatchAsTheShellMatchesThem) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.html", "index.html", true},
        {"*.html", "index.htm", false},
        {"*.html", "index.HTML", false},
        {"*", "", true},
        {"*", "a", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"[ab].txt", "b.txt", true},
        {"[ab].txt", "c.txt", false},
        {"[a-c]x", "bx", true},
        {"[!a-c]x", "bx", false},
        {"[!a-c]x", "dx", true},
        {"[^a-c]x", "dx", true},
        {"[]]x", "]x", true},
        {"[a-]x", "-x", true},
        {"[abc", "[abc", true},
        {"[abc", "a", false},
        {"*", ".hidden", false},
        {"?hidden", ".hidden", false},
        {"[.]hidden", ".hidden", false},
        {".*", ".hidden", true},
        {"**.txt", "a.txt", true},
        {"*\xC3\xA9*", "caf\xC3\xA9.txt", true},
    };
    // Each case is checked under both styles, so none of these may depend on how a backslash is
    // read.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(keld::matchesName(c.pattern, c.name, PathStyle::Posix), c.matches);
        EXPECT_EQ(keld::matchesName(c.pattern, c.name, PathStyle::Windows), c.matches);
    }
}

TEST(SourcePattern, BackslashQuotesOnPosixOnly) {
    // Under Posix a backslash makes the next character literal, even inside brackets. Only Posix
    // is checked here.
    EXPECT_TRUE(keld::matchesName("a\\*", "a*", PathStyle::Posix));
    EXPECT_FALSE(keld::matchesName("a\\*", "ab", PathStyle::Posix));
    EXPECT_TRUE(keld::matchesName("\\.*", ".hidden", PathStyle::Posix));
    EXPECT_TRUE(keld::matchesName("[\\]]", "]", PathStyle::Posix));
}

TEST(SourcePattern, ExpandsEveryWildcardFolderOfThisMachine) {
    ProjectTestFolder folder;
    folder.write("dist/help/a.html", "a");
    folder.write("dist/help/b.htm", "b");
    folder.write("dist/help/.c.html", "c");
    folder.write("dist/guide/d.html", "d");
    folder.write("dist/guide.html", "e");
    folder.write("dist/caf\xC3\xA9/f.html", "f");

    // The order of expandPattern's results is not pinned, so they are sorted before comparing.
    auto expand = [&](const std::string& pattern) {
        std::vector<std::string> found = keld::expandPattern(folder.path(pattern));
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(expand("dist/help/*.html"),
              std::vector<std::string>{folder.path("dist/help/a.html")});
    EXPECT_EQ(expand("dist/*/*.html"),
              (std::vector<std::string>{folder.path("dist/caf\xC3\xA9/f.html"),
                                        folder.path("dist/guide/d.html"),
                                        folder.path("dist/help/a.html")}));
    // A wildcard in the last part matches folders as well as files.
    EXPECT_EQ(expand("dist/gui*"), (std::vector<std::string>{folder.path("dist/guide"),
                                                             folder.path("dist/guide.html")}));
    // A pattern starting with a dot does reach hidden files, which "*.html" above left out.
    EXPECT_EQ(expand("dist/help/.*"), std::vector<std::string>{folder.path("dist/help/.c.html")});
    // A missing folder, whether named outright or reached through a wildcard, yields an empty
    // list.
    EXPECT_TRUE(expand("dist/none/*.html").empty());
    EXPECT_TRUE(expand("dist/*/none.html").empty());
}

} // namespace
