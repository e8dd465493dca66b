/*
 * Finds %Name% tokens in a project text that the installer would not expand, and reports the first
 * one at its TOML key. unknownPathVariable scans left to right, skipping doubled percents, lone
 * percents and two-hex-digit URL escapes. It checks each remaining token against the installer's
 * variable names, with case folded for ASCII letters only. onlyPathVariables applies this to one
 * key, and pathVariableList supplies the known names for the message.
 */
#include "keld/project/PathVariableNames.h"

#include "actions/PathVariables.h"
#include "keld/project/ProjectReading.h"

namespace keld {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool startsName(char c) {
    return isLetter(c) || c == '_';
}

bool continuesName(char c) {
    // Parentheses count as name characters, so "%ProgramFiles(x86)%" reads as one name.
    return startsName(c) || isDigit(c) || c == '(' || c == ')';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The installer's own comparison: ASCII letters alike in either case.
bool isPathVariable(const std::string& name) {
    for (int i = 0; i < kPathVariableCount; ++i) {
        const std::string known = pathVariableName(PathVariable(i));
        bool same = known.size() == name.size();
        for (size_t k = 0; same && k < name.size(); ++k)
            same = lower(known[k]) == lower(name[k]);
        if (same)
            return true;
    }
    return false;
}

} // namespace

std::string unknownPathVariable(const std::string& text) {
    size_t at = 0;
    while ((at = text.find('%', at)) != std::string::npos) {
        // A "%%" is skipped whole, so its second percent cannot open a token.
        if (at + 1 < text.size() && text[at + 1] == '%') {
            at += 2;
            continue;
        }
        size_t end = at + 1;
        while (end < text.size() && continuesName(text[end]))
            ++end;
        // A token needs at least one name character, a letter or "_" first, and a percent right
        // after the name. "%1%" fails the last of these.
        const bool token =
            end < text.size() && text[end] == '%' && end > at + 1 && startsName(text[at + 1]);
        // Judged by shape only: "%C3%" ends at at+3 with two hex digits between the percents, so
        // it is skipped even though it would also read as a name. "%CAFE%" is still a token.
        const bool urlEscape =
            end == at + 3 && isHexDigit(text[at + 1]) && isHexDigit(text[at + 2]);
        if (!token || urlEscape) {
            // Moving on by one character lets the closing percent of a rejected token open the
            // next one. In "%1%InstallDir%", the scan fails at index 0 and then finds
            // "%InstallDir%" starting at index 2.
            ++at;
            continue;
        }
        const std::string name = text.substr(at + 1, end - at - 1);
        if (!isPathVariable(name))
            return "%" + name + "%";
        // After a known variable, the scan resumes past its closing percent.
        at = end + 1;
    }
    return std::string();
}

std::string pathVariableList() {
    std::string list;
    for (int i = 0; i < kPathVariableCount; ++i) {
        if (i > 0)
            list += i + 1 == kPathVariableCount ? " and " : ", ";
        list += std::string("%") + pathVariableName(PathVariable(i)) + "%";
    }
    return list;
}

bool onlyPathVariables(ProjectReading& r, const toml::table& table, const char* key) {
    const toml::node* node = table.get(key);
    const auto* text = node ? node->as_string() : nullptr;
    if (!text)
        return true;
    const std::string unknown = unknownPathVariable(text->get());
    if (unknown.empty())
        return true;
    r.error(*node, std::string("\"") + key + "\" names " + unknown +
                       ", which is no path variable of the installer; it knows " +
                       pathVariableList());
    return false;
}

} // namespace keld
