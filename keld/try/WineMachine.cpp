/*
 * Reads a Wine prefix into a Machine and compares two such snapshots. readMachine lists every
 * entry under drive_c with its size and write time, then parses system.reg into HKLM and user.reg
 * into HKCU through readWineRegistry, which stores each value's data as the raw text after its
 * equals sign. registryValueText turns that raw text into readable form only when a report asks,
 * and compareMachines diffs two snapshots by path, key and value name while skipping Wine's device
 * bookkeeping. The escape and hex helpers serve both the parser and the renderer.
 */
#include "keld/try/WineMachine.h"

#include "keld/project/CodePage.h"
#include "keld/seam/Files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace keld {

namespace {

// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromUnits(const std::vector<uint32_t>& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        // A high surrogate followed by a low one makes one code point: D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The text of an escaped string as Wine writes it, from `text[i]` up to the
// unescaped `end` character (or the end of the text); `i` is left after it.
// Escapes: "\\", "\"", "\[" and the like, C's "\n" family, "\x" with up to four
// hex digits (one UTF-16 unit) and octal.
std::string unescape(const std::string& text, size_t& i, char end) {
    std::vector<uint32_t> units;
    while (i < text.size() && text[i] != end) {
        const char c = text[i++];
        // A backslash at the very end of the text has nothing to escape and is kept as itself.
        if (c != '\\' || i >= text.size()) {
            // Wine writes ASCII only; anything else is taken as it stands.
            units.push_back(uint8_t(c));
            continue;
        }
        const char e = text[i++];
        // Parallel tables: a letter's index in kLetters picks its code, so \t gives 9.
        static const char kLetters[] = "abtnvfre";
        static const uint32_t kCodes[] = {7, 8, 9, 10, 11, 12, 13, 27};
        // e is tested first because strchr also finds the terminating zero, whose index would lie
        // past the end of kCodes.
        if (const char* letter = e ? std::strchr(kLetters, e) : nullptr) {
            units.push_back(kCodes[letter - kLetters]);
        } else if (e == 'x') {
            uint32_t value = 0;
            // At most four hex digits, one UTF-16 unit: \x41 gives 0x41, and a fifth digit is left
            // as plain text.
            for (int digits = 0; digits < 4 && i < text.size() && isHex(text[i]); ++digits) {
                const char d = text[i++];
                // d | 0x20 lowers A to F so one formula serves both cases.
                value = value * 16 + uint32_t(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
            }
            units.push_back(value);
        } else if (e >= '0' && e <= '7') {
            uint32_t value = uint32_t(e - '0');
            // Octal takes up to three digits in all, the first already read: \101 gives 65.
            for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                 ++digits)
                value = value * 8 + uint32_t(text[i++] - '0');
            units.push_back(value);
        } else {
            // Any other escaped character stands for itself, as with \\, \" and \[.
            units.push_back(uint8_t(e));
        }
    }
    if (i < text.size())
        ++i; // the closing character
    return utf8FromUnits(units);
}

// "01,ab,ff" as bytes.
std::vector<uint8_t> hexBytes(const std::string& list) {
    std::vector<uint8_t> bytes;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        // Empty items are skipped, so a trailing comma or ",," adds no byte.
        if (!item.empty())
            bytes.push_back(uint8_t(std::strtoul(item.c_str(), nullptr, 16)));
        start = end + 1;
    }
    return bytes;
}

std::string utf16Text(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> units;
    // Little-endian pairs; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8);
    return utf8FromUnits(units);
}

// A list of strings ("a\0b\0\0") shown as "a | b".
std::string listText(const std::string& joined) {
    std::string out;
    size_t start = 0;
    while (start < joined.size()) {
        size_t end = joined.find('\0', start);
        if (end == std::string::npos)
            end = joined.size();
        // Empty pieces are skipped, so "a\0\0b\0\0" shows as "a | b".
        if (end > start) {
            if (!out.empty())
                out += " | ";
            out += joined.substr(start, end - start);
        }
        start = end + 1;
    }
    return out;
}

std::string trimmedEnd(std::string text) {
    // Strips the carriage return of CRLF lines along with trailing blanks.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

} // namespace

bool readWineRegistry(const std::string& text, const std::string& root, Registry& into,
                      std::string& error) {
    size_t pos = 0;
    int lineNumber = 0;
    // Points at the current section's values in into; null until the first section header.
    RegistryValues* key = nullptr;
    bool header = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = trimmedEnd(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        // Long data goes on over lines ending in a backslash.
        while (!line.empty() && line.back() == '\\' && pos < text.size()) {
            end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            std::string next = trimmedEnd(text.substr(pos, end - pos));
            pos = end + 1;
            ++lineNumber;
            next.erase(0, next.find_first_not_of(" \t"));
            line.pop_back();
            line += next;
        }
        if (!header) {
            // The first line, even a blank or a comment, must be the header.
            if (line.rfind("WINE REGISTRY Version ", 0) != 0) {
                error = "not a Wine registry file";
                return false;
            }
            header = true;
            continue;
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t i = 1;
            // The name runs up to the first unescaped ], and anything after it on the line is
            // ignored.
            const std::string name = unescape(line, i, ']');
            // An empty section name is the root itself; otherwise the unescaped name goes below
            // the root, so the file's [Software\\App] under HKLM gives HKLM\Software\App. A
            // section named again returns to the same values.
            key = &into[name.empty() ? root : root + "\\" + name];
            continue;
        }
        if (!key) {
            error = "line " + std::to_string(lineNumber) + " holds a value outside any key";
            return false;
        }
        std::string name;
        size_t i = 0;
        // @ is the default value, stored under the empty name.
        if (line[0] == '@') {
            i = 1;
        } else if (line[0] == '"') {
            i = 1;
            name = unescape(line, i, '"');
        } else {
            error = "line " + std::to_string(lineNumber) + " is neither a key nor a value";
            return false;
        }
        // The data is kept raw, type prefix and escapes included, for registryValueText to decode
        // later; a repeated name keeps the last line's data.
        if (i >= line.size() || line[i] != '=') {
            error = "line " + std::to_string(lineNumber) + " has a value without its data";
            return false;
        }
        (*key)[name] = line.substr(i + 1);
    }
    // Reached with no header only when the text is empty.
    if (!header) {
        error = "not a Wine registry file";
        return false;
    }
    // The file leaves out a key whose subkeys say it exists: it is there all the same.
    std::vector<std::string> parents;
    // Each key's ancestors are walked upward until one that exists; they are collected first and
    // added after the loop, so the walk does not change the container it is iterating.
    for (const auto& [path, values] : into) {
        (void)values;
        // cut > 0 stops before an empty parent: with only HKLM\Software\App present, this adds
        // HKLM\Software and then HKLM.
        for (size_t cut = path.rfind('\\'); cut != std::string::npos && cut > 0;
             cut = path.rfind('\\', cut - 1)) {
            const std::string parent = path.substr(0, cut);
            if (into.count(parent))
                break;
            parents.push_back(parent);
        }
    }
    // A parent collected twice is harmless: into[parent] creates it once, with no values.
    for (const std::string& parent : parents)
        into[parent];
    return true;
}

std::string registryValueText(const std::string& data) {
    size_t i = 0;
    // Quoted data is a plain string.
    if (!data.empty() && data[0] == '"') {
        i = 1;
        return unescape(data, i, '"');
    }
    // str(n):"..." is a string with its type number; type 7 is a list of strings shown joined, any
    // other is returned as its text.
    if (data.rfind("str(", 0) == 0) {
        const size_t colon = data.find("):\"");
        if (colon == std::string::npos)
            return data;
        i = colon + 3;
        // Compares exactly the characters between str( and ):, so str(7) is a list but str(70) is
        // not.
        const bool list = data.compare(4, colon - 4, "7") == 0;
        const std::string text = unescape(data, i, '"');
        return list ? listText(text) : text;
    }
    if (data.rfind("dword:", 0) == 0)
        return std::to_string(std::strtoul(data.c_str() + 6, nullptr, 16));
    if (data.rfind("hex", 0) == 0) {
        const size_t colon = data.find(':');
        if (colon == std::string::npos)
            return data;
        // The type is whatever sits between hex and the colon, such as (7) in hex(7):..., or empty
        // for plain hex:.
        const std::string type = data.substr(3, colon - 3);
        const std::vector<uint8_t> bytes = hexBytes(data.substr(colon + 1));
        // Types 1, 2 and 7 hold UTF-16 text; passing them through listText also drops their
        // terminating zeros.
        if (type == "(1)" || type == "(2)" || type == "(7)")
            return listText(utf16Text(bytes));
        // Type b with exactly eight bytes is a little-endian 64-bit number, so the loop reads from
        // the last byte down.
        if (type == "(b)" && bytes.size() == 8) {
            uint64_t value = 0;
            for (size_t b = 8; b-- > 0;)
                value = value << 8 | bytes[b];
            return std::to_string(value);
        }
        // Anything else shows as lowercase hex pairs separated by spaces, such as "01 ab".
        static const char kDigits[] = "0123456789abcdef";
        std::string out;
        for (uint8_t byte : bytes) {
            if (!out.empty())
                out += ' ';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
        return out;
    }
    // Data in no known form is returned unchanged.
    return data;
}

bool readMachine(const std::string& prefix, Machine& machine, std::string& error) {
    namespace fs = std::filesystem;
    // Reset first, so a failed read never leaves entries mixed in from an earlier machine.
    machine = Machine();
    const fs::path drive = toFsPath(prefix) / "drive_c";
    std::error_code ec;
    // Folders denied by permission are skipped rather than ending the walk; any other error fails
    // the whole read.
    fs::recursive_directory_iterator it(drive, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        error = "cannot read " + fromFsPath(drive) + ": " + ec.message();
        return false;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            error = "cannot read " + fromFsPath(drive) + ": " + ec.message();
            return false;
        }
        const fs::directory_entry& entry = *it;
        // Keys are Windows paths: drive_c/windows/win.ini becomes C:\windows\win.ini.
        std::string relative = fromFsPath(entry.path().lexically_relative(drive));
        std::replace(relative.begin(), relative.end(), '/', '\\');
        MachineFile file;
        std::error_code statError;
        // symlink_status reports a link itself, so links are not followed and count as neither
        // folder nor regular file, leaving size and modified as the MachineFile was made.
        const fs::file_status status = entry.symlink_status(statError);
        file.folder = fs::is_directory(status);
        if (fs::is_regular_file(status)) {
            // Errors reading the size or time land in statError and are not checked; only regular
            // files carry a size and time.
            file.size = int64_t(entry.file_size(statError));
            // The time is kept as the clock's raw tick count, used only for the equality test in
            // compareMachines.
            file.modified = int64_t(entry.last_write_time(statError).time_since_epoch().count());
        }
        machine.files["C:\\" + relative] = file;
    }
    // Both files are read into one registry, each under its own root.
    const std::pair<const char*, const char*> files[] = {{"system.reg", "HKLM"},
                                                         {"user.reg", "HKCU"}};
    for (const auto& [name, root] : files) {
        std::string text;
        const std::string path = fromFsPath(toFsPath(prefix) / name);
        if (!readFile(path, text)) {
            error = unreadableFile("the registry file", path);
            return false;
        }
        std::string problem;
        if (!readWineRegistry(text, root, machine.registry, problem)) {
            error = path + ": " + problem;
            return false;
        }
    }
    return true;
}

std::string unixPathOf(const std::string& prefix, const std::string& windowsPath) {
    // Drops the first three characters, the drive prefix, so any drive letter maps into drive_c; a
    // path of three characters or fewer maps to drive_c itself.
    std::string relative = windowsPath.size() > 3 ? windowsPath.substr(3) : std::string();
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return fromFsPath(toFsPath(prefix) / "drive_c" / toFsPath(relative));
}

bool MachineChanges::empty() const {
    return filesAdded.empty() && filesRemoved.empty() && filesChanged.empty() &&
           keysAdded.empty() && keysRemoved.empty() && values.empty();
}

namespace {

// Wine's own bookkeeping of its devices, rewritten whenever a program starts:
// nothing an installer changes.
bool isWineBookkeeping(const std::string& key) {
    // Matched by prefix with exactly this letter case.
    static const char* const kKeys[] = {"HKLM\\System\\CurrentControlSet\\Control\\Class\\",
                                        "HKLM\\System\\CurrentControlSet\\Control\\DeviceClasses\\",
                                        "HKLM\\System\\CurrentControlSet\\Enum\\",
                                        "HKLM\\Hardware\\"};
    for (const char* prefix : kKeys)
        if (key.rfind(prefix, 0) == 0)
            return true;
    return false;
}

} // namespace

MachineChanges compareMachines(const Machine& before, const Machine& after) {
    MachineChanges changes;
    // Compared by path only; an entry that is a folder in after never counts as changed, while a
    // file counts as changed when it was a folder before or its size or time differ.
    for (const auto& [path, file] : after.files) {
        const auto old = before.files.find(path);
        if (old == before.files.end())
            changes.filesAdded.push_back(path);
        else if (!file.folder && (old->second.folder || old->second.size != file.size ||
                                  old->second.modified != file.modified))
            changes.filesChanged.push_back(path);
    }
    for (const auto& [path, file] : before.files)
        if (!after.files.count(path))
            changes.filesRemoved.push_back(path);
    // A key new in after is compared against no values, so each of its values comes out as added
    // with an empty before.
    static const RegistryValues kNone;
    for (const auto& [key, values] : after.registry) {
        if (isWineBookkeeping(key))
            continue;
        const auto old = before.registry.find(key);
        if (old == before.registry.end())
            changes.keysAdded.push_back(key);
        const RegistryValues& was = old == before.registry.end() ? kNone : old->second;
        for (const auto& [name, data] : values) {
            const auto value = was.find(name);
            // The raw data text is compared, so a change in its written form alone also counts.
            if (value == was.end())
                changes.values.push_back({key, name, std::string(), data});
            else if (value->second != data)
                changes.values.push_back({key, name, value->second, data});
        }
        for (const auto& [name, data] : was)
            if (!values.count(name))
                changes.values.push_back({key, name, data, std::string()});
    }
    // Keys gone from after are listed, and each of their values as a deletion with an empty after.
    for (const auto& [key, values] : before.registry) {
        if (after.registry.count(key) || isWineBookkeeping(key))
            continue;
        changes.keysRemoved.push_back(key);
        for (const auto& [name, data] : values)
            changes.values.push_back({key, name, data, std::string()});
    }
    return changes;
}

} // namespace keld
