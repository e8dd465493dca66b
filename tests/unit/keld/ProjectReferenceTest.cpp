// docs/project.md against what keld reads: the sections, their keys, the
// names a key takes, the message arguments, and the examples. The page's
// markup: a section is a heading "## [name]" or "## [[name]]"; its keys are the
// rows "| `key` |" before its first "###" heading; a key's names are the rows
// "| `"name"` |" below a heading "### `key`"; the message numbers are the rows
// "| 13 | ... | `%d` |" below "### Message numbers".
#include "keld/project/DefaultMessages.h"
#include "keld/project/Project.h"
#include "keld/project/ProjectKeys.h"
#include "keld/seam/Files.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <map>
#include <set>
#include <sstream>

namespace {

// One "## [name]" or "## [[name]]" section as the page documents it, filled in by readReference.
struct DocumentedSection {
    bool list = false;
    std::set<std::string> keys;
    // Keyed by the key of a "### `key`" heading; each set holds the quoted names from that
    // heading's rows, without their quotes.
    std::map<std::string, std::set<std::string>> names; // by key
};

struct Reference {
    std::map<std::string, DocumentedSection> sections;
    // Message number to the first code span of the row's third cell, or "" when that cell has
    // none.
    std::map<int, std::string> messageArguments;
    std::vector<std::string> examples;
};

// Trims spaces only, not tabs; an empty or all-space cell gives "".
std::string trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// The cells of a table row "| a | b |".
std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    // Starts after the row's leading bar, and each cell ends at the next bar, so "| `a` | b |"
    // gives "`a`" and "b". Text after the last bar is not a cell.
    size_t at = 1;
    for (size_t bar; (bar = row.find('|', at)) != std::string::npos; at = bar + 1)
        cells.push_back(trimmed(row.substr(at, bar - at)));
    return cells;
}

// What `code` spans in `text`: "a" of "`a`", each of them.
std::vector<std::string> codeSpans(const std::string& text) {
    std::vector<std::string> spans;
    // Backticks pair up left to right, so "x `a` y `b`" gives "a" and "b", and a lone last
    // backtick is dropped.
    for (size_t open = text.find('`'); open != std::string::npos;) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos)
            break;
        spans.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return spans;
}

// A line-by-line state machine: fenced TOML blocks become examples, "##" headings choose the
// section, "###" headings choose a key or the message table, and table rows are sorted into keys,
// names or message arguments.
Reference readReference(const std::string& page) {
    Reference r;
    std::istringstream lines(page);
    std::string line, example;
    // Null outside a recognised "## [name]" heading, so rows under any other heading are ignored,
    // including a message table not placed below a section.
    DocumentedSection* section = nullptr;
    std::string sub;         // the "###" heading's key, "" before the first
    // Stays true until the next "##" heading, which is why a section's key rows must come before
    // its first "###".
    bool subheading = false; // below a "###" heading
    bool inExample = false, inMessages = false;
    while (std::getline(lines, line)) {
        // A checkout with Windows line breaks reads the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Inside a fence, every line goes into the example, headings and rows included, until a
        // line that is exactly "```".
        if (inExample) {
            if (line == "```") {
                r.examples.push_back(example);
                inExample = false;
            } else {
                example += line + "\n";
            }
            continue;
        }
        // Only a fence opened as exactly "```toml" counts as an example; any other code block is
        // read as ordinary lines.
        if (line == "```toml") {
            inExample = true;
            example.clear();
        } else if (line.rfind("## ", 0) == 0) {
            const std::string heading = line.substr(3);
            // "[[files]]" gives brackets 2 and the name "files", its 13 characters less 4. "[[x]"
            // starts like a list but does not end with "]]", so it opens no section.
            const bool list = heading.rfind("[[", 0) == 0;
            const size_t brackets = list ? 2 : 1;
            section = nullptr;
            subheading = inMessages = false;
            if (heading.size() > 2 * brackets && heading[0] == '[' &&
                heading.compare(heading.size() - brackets, brackets, list ? "]]" : "]") == 0) {
                // operator[] makes the entry on first sight; a later heading with the same name
                // reuses that entry and overwrites its list flag.
                section = &r.sections[heading.substr(brackets, heading.size() - 2 * brackets)];
                section->list = list;
            }
        } else if (line.rfind("### ", 0) == 0) {
            const std::vector<std::string> spans = codeSpans(line);
            subheading = true;
            // A heading with no code span, or with more than one, leaves sub empty, so the rows
            // below it add no names.
            sub = spans.size() == 1 ? spans[0] : std::string();
            inMessages = line == "### Message numbers";
        } else if (line.rfind("| ", 0) == 0 && section) {
            const std::vector<std::string> cells = cellsOf(line);
            const std::vector<std::string> spans = codeSpans(cells.empty() ? "" : cells[0]);
            // Checked before std::stoi, so a first cell such as "id" or "" is never handed to it.
            const bool digits = !cells.empty() && !cells[0].empty() &&
                                cells[0].find_first_not_of("0123456789") == std::string::npos;
            // A row "| 13 | text | `%d` |" has three cells, so 13 maps to "%d".
            if (inMessages && digits && cells.size() == 3) {
                const std::vector<std::string> arguments = codeSpans(cells[2]);
                r.messageArguments[std::stoi(cells[0])] = arguments.empty() ? "" : arguments[0];
            } else if (!subheading && spans.size() == 1 && cells[0] == "`" + spans[0] + "`") {
                section->keys.insert(spans[0]);
            } else if (subheading && !sub.empty()) {
                // A span in any cell of the row counts if it is wrapped in double quotes with at
                // least one character between them, so `""` adds nothing.
                for (const std::string& span : spans)
                    if (span.size() > 2 && span.front() == '"' && span.back() == '"')
                        section->names[sub].insert(span.substr(1, span.size() - 2));
            }
        }
    }
    return r;
}

// "a, b" of the names in `one` that `other` lacks.
std::string lacking(const std::set<std::string>& one, const std::set<std::string>& other) {
    // The set iterates in sorted order, so the result is stable: one {a, b, c} against other {b}
    // gives "a, c". "" means every name in one is also in other, and EXPECT_EQ against "" prints
    // the missing names on failure.
    std::string list;
    for (const std::string& name : one)
        if (!other.count(name))
            list += (list.empty() ? "" : ", ") + name;
    return list;
}

class ProjectReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string page;
        // A fatal failure in SetUp keeps the test bodies from running against an empty reference.
        ASSERT_TRUE(keld::readFile(VARNOKE_SOURCE_DIR "/docs/project.md", page));
        reference_ = readReference(page);
    }

    Reference reference_;
};

TEST_F(ProjectReferenceTest, ThePageDocumentsEveryKeyTheReaderTakesAndNoOther) {
    std::set<std::string> read;
    for (const keld::ProjectSection& s : keld::projectKeys()) {
        const std::string heading = keld::sectionHeading(s);
        read.insert(s.name);
        SCOPED_TRACE(heading);
        const auto documented = reference_.sections.find(s.name);
        if (documented == reference_.sections.end()) {
            ADD_FAILURE() << "docs/project.md has no section \"## " << heading << "\"";
            continue;
        }
        // A section keld reads as a list must be headed "## [[name]]", and any other section "##
        // [name]".
        EXPECT_EQ(documented->second.list, s.list) << "documented with the other brackets";
        std::set<std::string> keys;
        for (const keld::ProjectKey& key : s.keys)
            keys.insert(key.name);
        EXPECT_EQ(lacking(keys, documented->second.keys), "")
            << "keys keld reads that docs/project.md does not document";
        EXPECT_EQ(lacking(documented->second.keys, keys), "")
            << "keys docs/project.md documents that keld does not read";
    }
    std::set<std::string> documented;
    for (const auto& [name, section] : reference_.sections)
        documented.insert(name);
    EXPECT_EQ(lacking(documented, read), "")
        << "sections docs/project.md documents that keld does not read";
}

TEST_F(ProjectReferenceTest, ThePageListsTheNamesEachKeyTakes) {
    for (const keld::ProjectSection& s : keld::projectKeys()) {
        const auto documented = reference_.sections.find(s.name);
        if (documented == reference_.sections.end())
            continue; // reported by the test of the keys
        for (const keld::ProjectKey& key : s.keys) {
            SCOPED_TRACE(keld::sectionHeading(s) + " " + key.name);
            std::set<std::string> names;
            // A key without a values function takes no names, so any name listed under its "###"
            // heading is reported by the second check.
            if (key.values)
                for (const keld::NamedValue& value : key.values())
                    names.insert(value.name);
            const auto found = documented->second.names.find(key.name);
            const std::set<std::string> listed =
                found == documented->second.names.end() ? std::set<std::string>() : found->second;
            EXPECT_EQ(lacking(names, listed), "")
                << "names keld takes that the page's \"### `" << key.name << "`\" lacks";
            EXPECT_EQ(lacking(listed, names), "") << "names the page lists that keld does not take";
        }
        // Catches "###" headings that name keys the section lacks, which the loop over the
        // section's own keys never reaches.
        std::set<std::string> keys, keysWithNames;
        for (const keld::ProjectKey& key : s.keys)
            keys.insert(key.name);
        for (const auto& [key, names] : documented->second.names)
            keysWithNames.insert(key);
        EXPECT_EQ(lacking(keysWithNames, keys), "")
            << "names listed under " << keld::sectionHeading(s) << " for keys it does not have";
    }
}

TEST_F(ProjectReferenceTest, TheMessageNumbersCarryTheArgumentsKeldDemands) {
    for (int id = 0; id < keld::kMessageIdCount; ++id) {
        SCOPED_TRACE("message " + std::to_string(id));
        const auto row = reference_.messageArguments.find(id);
        if (row == reference_.messageArguments.end()) {
            ADD_FAILURE() << "no row under \"### Message numbers\"";
            continue;
        }
        EXPECT_EQ(row->second, keld::messageArguments(id));
    }
    // Once every id has been found, a larger map can only mean rows numbered kMessageIdCount or
    // above.
    EXPECT_EQ(reference_.messageArguments.size(), size_t(keld::kMessageIdCount));
}

TEST_F(ProjectReferenceTest, TheExamplesUseOnlyKeysAndNamesKeldKnows) {
    // Fatal, since with no examples the loop would pass without checking anything.
    ASSERT_FALSE(reference_.examples.empty());
    for (const std::string& example : reference_.examples) {
        SCOPED_TRACE(example);
        EXPECT_TRUE(toml::parse(example)) << "not TOML";
        keld::Project project;
        keld::ProjectErrors errors;
        keld::readProjectText(example, "example.toml", project, errors);
        // Only messages containing "unknown" fail the test; other errors from reading an example,
        // such as those about the files it names, are allowed.
        for (const std::string& message : errors.messages)
            EXPECT_EQ(message.find("unknown"), std::string::npos) << message;
    }
}

} // namespace
