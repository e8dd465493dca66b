/*
 * Reads a project file into a Project and collects every problem as a "file:line:column: message"
 * text in ProjectErrors. ProjectReading's typed look-ups share one rule: an absent key returns
 * true and leaves `out` untouched, while a present but wrong value is reported and returns false,
 * so each section reader keeps its defaults and goes on after a mistake. readProjectText parses
 * the TOML and checks the top-level section names. It takes the code page from [product] before
 * any text is converted, then runs the section readers in a fixed order. It succeeds only when the
 * error list ends up empty.
 */
#include "keld/project/ProjectReading.h"

#include "keld/project/ProjectKeys.h"
#include "keld/project/Suggestion.h"
#include "keld/seam/Files.h"
#include "keld/seam/PathText.h"

#include <algorithm>

namespace keld {

std::string describe(const SourceLocation& where, const std::string& what) {
    // A line of 0 or less marks a problem with no place in the file. That gives "p.toml: msg"
    // instead of "p.toml:3:7: msg".
    if (where.line <= 0)
        return where.file + ": " + what;
    return where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
           ": " + what;
}

void ProjectReading::error(const toml::source_region& where, const std::string& what) {
    // Messages always name the project file and the start of the region.
    errors_.messages.push_back(describe(
        SourceLocation{project_.path, int(where.begin.line), int(where.begin.column)}, what));
}

void ProjectReading::error(const std::string& what) {
    errors_.messages.push_back(describe(SourceLocation{project_.path, 0, 0}, what));
}

void ProjectReading::onlyKeys(const toml::table& table, const std::vector<std::string>& known,
                              const std::string& tableName) {
    // Each key is compared for an exact match, and each unknown key gets its own message with a
    // suggestion from didYouMean.
    for (auto&& [key, value] : table) {
        const std::string name(key.str());
        if (std::find(known.begin(), known.end(), name) == known.end())
            error(key.source(),
                  "unknown key \"" + name + "\" in " + tableName + didYouMean(name, known));
    }
}

void ProjectReading::onlyKeys(const toml::table& table, const char* section) {
    // The known names come from projectKeys() and the heading from sectionHeading, so the list of
    // keys lives in one place.
    const ProjectSection& s = projectSection(section);
    std::vector<std::string> known;
    for (const ProjectKey& key : s.keys)
        known.push_back(key.name);
    onlyKeys(table, known, sectionHeading(s));
}

void ProjectReading::onlySections(const toml::table& root) {
    std::vector<std::string> known;
    for (const ProjectSection& section : projectKeys())
        known.push_back(section.name);
    onlyKeys(root, known, "the project");
}

bool ProjectReading::text(const toml::table& table, const char* key, std::string& out) {
    const toml::node* node = table.get(key);
    if (!node)
        return true;
    const auto* value = node->as_string();
    if (!value) {
        error(*node, std::string("\"") + key + "\" must be a text in double quotes");
        return false;
    }
    if (value->get().find('\0') != std::string::npos) {
        error(*node, std::string("\"") + key + "\" must not hold a zero character");
        return false;
    }
    out = value->get();
    return true;
}

bool ProjectReading::text(const toml::table& table, const char* key, String& out) {
    std::string value;
    if (!table.get(key))
        return true;
    std::string converted;
    // The text is read as UTF-8 and then converted to codePage_. `out` is assigned only when both
    // steps succeed.
    if (!text(table, key, value) || !installerText(*table.get(key), value, converted))
        return false;
    out = String(converted.data(), int(converted.size()));
    return true;
}

bool ProjectReading::installerText(const toml::node& where, const std::string& utf8,
                                   std::string& out) {
    CodePageFailure failure;
    // On a failure, toCodePage fills in `failure`, and describeFailure turns it into the message
    // for the text.
    if (toCodePage(utf8, codePage_, out, failure))
        return true;
    error(where, "the text \"" + utf8 + "\" " + describeFailure(utf8, codePage_, failure));
    return false;
}

bool ProjectReading::installerFile(const std::string& path, const std::string& utf8,
                                   std::string& out) {
    // Editors on Windows start UTF-8 with a byte order mark, which is no text.
    const bool marked = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // The mark lies before the first character, so the lines and columns counted in the stripped
    // text still match the file.
    const std::string text = marked ? utf8.substr(3) : utf8;
    CodePageFailure failure;
    if (toCodePage(text, codePage_, out, failure))
        return true;
    int line = 0, column = 0;
    // The failing byte offset becomes a line and column within the page file, and the message
    // names the page's path, not the project's.
    lineAndColumn(text, failure.offset, line, column);
    errors_.messages.push_back(describe(SourceLocation{path, line, column},
                                        "the page " + describeFailure(text, codePage_, failure)));
    return false;
}

bool ProjectReading::codePageKey(const toml::table& table, int& out) {
    int64_t value = 0;
    // An absent key keeps the caller's default code page. A present one must lie in 0 to 65535 and
    // have a table in codePageTable.
    if (!table.get("codepage"))
        return true;
    if (!integer(table, "codepage", 0, 65535, value))
        return false;
    if (!codePageTable(int(value))) {
        error(*table.get("codepage"), "keld writes the Windows code pages " + codePageList() +
                                          ", not " + std::to_string(value));
        return false;
    }
    out = int(value);
    return true;
}

bool ProjectReading::boolean(const toml::table& table, const char* key, bool& out) {
    const toml::node* node = table.get(key);
    if (!node)
        return true;
    if (const auto* value = node->as_boolean()) {
        out = value->get();
        return true;
    }
    error(*node, std::string("\"") + key + "\" must be true or false");
    return false;
}

bool ProjectReading::integer(const toml::table& table, const char* key, int64_t min, int64_t max,
                             int64_t& out) {
    const toml::node* node = table.get(key);
    if (!node)
        return true;
    const auto* value = node->as_integer();
    if (!value) {
        error(*node, std::string("\"") + key + "\" must be a whole number");
        return false;
    }
    // The bounds are inclusive. With 0 and 255, a value of 256 reads "must lie between 0 and 255,
    // not 256".
    if (value->get() < min || value->get() > max) {
        error(*node, std::string("\"") + key + "\" must lie between " + std::to_string(min) +
                         " and " + std::to_string(max) + ", not " + std::to_string(value->get()));
        return false;
    }
    out = value->get();
    return true;
}

bool ProjectReading::colour(const toml::table& table, const char* key, int32_t& out) {
    std::string value;
    if (!table.get(key))
        return true;
    if (!text(table, key, value))
        return false;
    // It must be exactly '#' followed by six hex digits, so "#FFF" and "1E90FF" are refused.
    const bool shaped = value.size() == 7 && value[0] == '#' &&
                        value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) {
        error(*table.get(key), std::string("\"") + key + "\" must be a colour such as \"#1E90FF\"");
        return false;
    }
    const auto rgb = static_cast<uint32_t>(std::stoul(value.substr(1), nullptr, 16));
    // Red and blue swap places: "#1E90FF" gives rgb 0x1E90FF and is stored as 0xFF901E.
    out = static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    return true;
}

bool ProjectReading::time(const toml::table& table, const char* key,
                          std::optional<TimeStamp>& out) {
    const toml::node* node = table.get(key);
    if (!node)
        return true;
    TimeStamp stamp;
    if (const auto* dt = node->as_date_time()) {
        const toml::date_time& v = dt->get();
        stamp = TimeStamp{v.date.year, v.date.month,  v.date.day,
                          v.time.hour, v.time.minute, v.time.second};
    } else if (const auto* d = node->as_date()) {
        stamp.year = d->get().year;
        stamp.month = d->get().month;
        stamp.day = d->get().day;
    } else {
        error(*node, std::string("\"") + key +
                         "\" must be a date and time such as 2024-05-01T12:00:00, or a date");
        return false;
    }
    out = stamp;
    return true;
}

std::string ProjectReading::resolve(const std::string& path) const {
    // The base folder is folderOf(path), set in readProjectText.
    return joinPath(project_.baseDir, path);
}

bool ProjectReading::readSource(const toml::node& where, const std::string& path,
                                std::string& out) {
    if (!readFile(path, out)) {
        error(where, unreadableFile("the file", path));
        return false;
    }
    // Only files that were read are recorded in settingsSources.
    project_.settingsSources.push_back(path);
    return true;
}

bool ProjectReading::fileContents(const toml::table& table, const char* key, String& out) {
    std::string name;
    if (!table.get(key))
        return true;
    if (!text(table, key, name))
        return false;
    std::string bytes;
    if (!readSource(*table.get(key), resolve(name), bytes))
        return false;
    // The bytes are kept as read, with no code page conversion.
    out = String(bytes.data(), int(bytes.size()));
    return true;
}

const toml::table* ProjectReading::table(const toml::table& parent, const char* key) {
    const toml::node* node = parent.get(key);
    // An absent key gives null without a message, so callers that need the table, such as
    // readProductSection, check the key themselves.
    if (!node)
        return nullptr;
    if (const toml::table* t = node->as_table())
        return t;
    error(*node, std::string("\"") + key + "\" must be a table ([" + key + "])");
    return nullptr;
}

const toml::array* ProjectReading::tables(const toml::table& parent, const char* key) {
    const toml::node* node = parent.get(key);
    if (!node)
        return nullptr;
    const toml::array* array = node->as_array();
    if (array && array->is_array_of_tables())
        return array;
    // An empty list is also taken as zero tables.
    if (array && array->empty())
        return array;
    error(*node, std::string("\"") + key + "\" must be a list of tables ([[" + key + "]])");
    return nullptr;
}

bool readProjectText(const std::string& text, const std::string& path, Project& project,
                     ProjectErrors& errors) {
    // The project is reset so nothing from an earlier read remains. `errors` is not cleared, and
    // new messages are appended to it.
    project = Project();
    project.path = path;
    project.baseDir = folderOf(path);
    ProjectReading r(project, errors);

    // toml++ is built to return its errors (cmake/HeaderLibraries.cmake).
    toml::parse_result parsed = toml::parse(text, path);
    // A parse error stops everything, with that one message.
    if (!parsed) {
        r.error(parsed.error().source(), std::string(parsed.error().description()));
        return false;
    }
    const toml::table root = std::move(parsed).table();
    // Unknown sections are reported, but reading goes on.
    r.onlySections(root);
    // The product's code page first: every name and path is written in it.
    if (const toml::table* product = root.get_as<toml::table>("product")) {
        int codePage = kDefaultCodePage;
        r.codePageKey(*product, codePage);
        r.useCodePage(codePage);
    }
    // Product comes before display because the taskbar text defaults to the product name.
    // readOutput comes after the flags have been read.
    readProductSection(r, root);
    readDisplaySection(r, root);
    readPagesAndBatches(r, root);
    readLanguages(r, root);
    readRegistryLists(r, root);
    readFiles(r, root);
    readOutput(r, root);
    // The result reflects every message in `errors`, including any the caller had put there.
    return errors.empty();
}

bool readProject(const std::string& path, Project& project, ProjectErrors& errors) {
    std::string text;
    if (!readFile(path, text)) {
        project = Project();
        // An unreadable project file gets a message with no line or column.
        errors.messages.push_back(path + ": " + unreadableFile("the project file", path));
        return false;
    }
    return readProjectText(text, path, project, errors);
}

} // namespace keld
