/*
 * Checks names and backslash-joined paths against what a Windows file system will hold and returns
 * a readable reason, or empty text when there is none. pathProblem cuts a path into names and
 * passes each to fileNameProblem. Depending on the form, it first skips a drive and leading
 * backslashes, lets a whole "%...%" name through, or allows an empty last name. isDeviceName
 * catches the reserved device names in any letter case.
 */
#include "keld/project/WindowsNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace keld {

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices whatever extension
// follows, and with blanks before the extension too.
bool isDeviceName(const std::string& name) {
    // Only the text before the first dot counts, so "nul.txt" and "Com1.log.txt" are both devices.
    std::string stem = upper(name.substr(0, name.find('.')));
    // Blanks before the extension are dropped first, so "NUL .txt" is a device too.
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

std::string fileNameProblem(const std::string& name) {
    if (name.empty())
        return "has an empty name (two backslashes in a row, or none at all)";
    if (name == "..")
        return "climbs out of its folder with \"..\"";
    if (name == ".")
        return "names a folder \".\", which Windows does not keep";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // This test comes before strchr, because strchr with '\0' would find the string's own
        // terminator.
        if (byte < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            return std::string("holds the control character ") + hex +
                   ", which Windows does not take in a name";
        }
        // A backslash is absent from this list because names reach this function already split at
        // backslashes.
        if (std::strchr("<>:\"|?*/", c))
            return std::string("holds the character '") + c +
                   "', which Windows does not take in a name";
    }
    if (name.back() == '.' || name.back() == ' ')
        return "\"" + name + "\" ends with a " + (name.back() == '.' ? "dot" : "blank") +
               ", which Windows drops from a name";
    if (isDeviceName(name))
        return "\"" + name + "\" is the name of a device in Windows, not of a file";
    return std::string();
}

std::string pathProblem(const std::string& path, PathForm form) {
    size_t start = 0;
    if (form == PathForm::Override) {
        // Example: "C:\\Program Files" skips "C:" and both backslashes, so checking starts at
        // "Program Files".
        if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
            start = 2;
        while (start < path.size() && path[start] == '\\')
            ++start;
    }
    if (path.empty())
        return "is empty";
    // This runs after the empty-path test, so path[0] exists.
    if (form == PathForm::Relative && (path[0] == '\\' || path.find(':') != std::string::npos))
        return "must be a relative path";
    for (;;) {
        const size_t end = path.find('\\', start);
        // When no backslash follows, `end` is npos and substr takes the rest of the path.
        const std::string name = path.substr(start, end - start);
        const bool last = end == std::string::npos;
        // In an override, an empty last name after a root or a separator is allowed, as in
        // "Tools\" or "C:\". An empty name anywhere else is reported.
        if (!(form == PathForm::Override && name.empty() && last && start > 0)) {
            // A path variable such as %InstallDir% stands for a whole folder.
            const bool variable = form != PathForm::Names && name.size() > 2 &&
                                  name.front() == '%' && name.back() == '%';
            // A variable skips the name checks entirely, including the character checks.
            const std::string problem = variable ? std::string() : fileNameProblem(name);
            if (!problem.empty())
                return problem;
        }
        if (last)
            return std::string();
        start = end + 1;
    }
}

} // namespace keld
