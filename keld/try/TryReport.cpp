/*
 * Turns two machine snapshots into lists a person reads: describeInstallation sorts what an
 * installation added or changed into files, shortcuts, the uninstall entry, file types, PATH,
 * restart work and the rest, and describeLeftovers lists every difference left after uninstalling.
 * Both start from compareMachines, so they see the same additions, changes and deletions in its
 * order. installLogProblems reduces an installer's log to the text that signals failure.
 * printTryReport and tryReportJson then render a filled TryReport, the first as sections dropped
 * when empty, the second with every list present.
 */
#include "keld/try/TryReport.h"

#include "keld/try/ShellLink.h"

#include <algorithm>
#include <ostream>

namespace keld {

namespace {

// Only ASCII letters are folded, so comparisons here ignore case for A to Z and nothing beyond.
std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Case-insensitive on both sides: HKCU\SOFTWARE\Classes\x contains \software\classes\.
bool contains(const std::string& text, const std::string& part) {
    return lowerCase(text).find(lowerCase(part)) != std::string::npos;
}

// Singular only for exactly 1: 0 gives "0 bytes".
std::string bytesText(int64_t size) {
    return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

// "Name = data", "(default) = data", or "Name deleted (was data)".
std::string valueLine(const ValueChange& change) {
    // An empty name is the key's default value; an empty before or after is how compareMachines
    // marks a value that was absent.
    const std::string name = change.name.empty() ? "(default)" : change.name;
    if (change.after.empty())
        return name + " deleted (was " + registryValueText(change.before) + ")";
    std::string line = name + " = " + registryValueText(change.after);
    if (!change.before.empty())
        line += " (was " + registryValueText(change.before) + ")";
    return line;
}

// Lower case, because it is matched against lowerCase(key).
const char kUninstallKeys[] = "\\microsoft\\windows\\currentversion\\uninstall\\";

// True only for a key exactly one level below Uninstall: after the prefix, ...\Uninstall\App has
// no further backslash, ...\Uninstall\App\Sub has one, and the Uninstall key itself lacks the
// prefix's trailing backslash. sizeof counts the terminating zero, hence the - 1.
bool isUninstallEntry(const std::string& key) {
    const std::string lower = lowerCase(key);
    const size_t at = lower.find(kUninstallKeys);
    return at != std::string::npos &&
           lower.find('\\', at + sizeof kUninstallKeys - 1) == std::string::npos;
}

bool isBelowUninstallEntry(const std::string& key, const std::string& entry) {
    // Appending a backslash keeps an entry ...\App from matching ...\App2; the test is
    // case-sensitive, and an empty entry matches nothing.
    return !entry.empty() && (key == entry || key.rfind(entry + "\\", 0) == 0);
}

bool isClasses(const std::string& key) {
    // The second test also catches HKCU\Software\Classes itself, which the first misses for want
    // of a trailing backslash.
    return contains(key, "\\Software\\Classes\\") || contains(key, "HKCU\\Software\\Classes");
}

bool isPathValue(const ValueChange& change) {
    // Only a value named Path, under a key ending in \Session Manager\Environment or equal to
    // HKCU\Environment, counts, in any letter case.
    return lowerCase(change.name) == "path" &&
           (endsWith(lowerCase(change.key), "\\session manager\\environment") ||
            lowerCase(change.key) == "hkcu\\environment");
}

std::string fileName(const std::string& path) {
    // A forward slash is no separator here, and a path without a backslash is its own name.
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TryInstallation describeInstallation(const Machine& before, const Machine& after,
                                     const MachineFileReader& read) {
    // Computed once; every list below is filled in the order compareMachines gives.
    const MachineChanges changes = compareMachines(before, after);
    TryInstallation made;
    // The first added key that is an Uninstall entry becomes the entry; any later one is handled
    // as an ordinary key.
    for (const std::string& key : changes.keysAdded)
        if (made.uninstallKey.empty() && isUninstallEntry(key))
            made.uninstallKey = key;
    for (const std::string& path : changes.filesAdded) {
        // Each added path comes from after.files, so at finds it.
        const MachineFile& file = after.files.at(path);
        if (file.folder) {
            made.folders.push_back({path, std::string()});
        } else if (endsWith(lowerCase(path), ".lnk")) {
            // A shortcut whose file cannot be read or parsed is still listed, with the fallback
            // detail.
            std::vector<uint8_t> bytes;
            ShellLinkTarget target;
            std::string detail = "(its target cannot be read)";
            if (read(path, bytes) && readShellLink(bytes, target)) {
                std::string arguments = target.arguments;
                // Trailing spaces are dropped so the detail does not end in blanks: target
                // C:\app.exe with arguments "/x " gives "C:\app.exe /x".
                while (!arguments.empty() && arguments.back() == ' ')
                    arguments.pop_back();
                detail = target.path + (arguments.empty() ? "" : " " + arguments);
            }
            made.shortcuts.push_back({path, detail});
        } else if (lowerCase(fileName(path)) == "wininit.ini") {
            // A new wininit.ini, matched by name in any folder, is work left for the next restart
            // rather than a product file.
            made.restartPending.push_back({path, "new, " + bytesText(file.size)});
        } else {
            made.files.push_back({path, bytesText(file.size)});
        }
    }
    for (const std::string& path : changes.filesChanged) {
        // A file that existed before and changed is sorted by name: autoexec.bat as a PATH change,
        // wininit.ini as restart work, anything else as a change outside the product.
        const std::string name = lowerCase(fileName(path));
        if (name == "autoexec.bat")
            made.pathChanges.push_back({path, "changed"});
        else if (name == "wininit.ini")
            made.restartPending.push_back({path, "changed"});
        else
            made.changedOutside.push_back({path, "changed"});
    }
    // Every removed file counts as a change outside the product.
    for (const std::string& path : changes.filesRemoved)
        made.changedOutside.push_back({path, "deleted"});
    for (const ValueChange& change : changes.values) {
        // Checked first, so values inside the uninstall entry and its subkeys never reach the
        // categories below. Only values set on the entry key itself become uninstall values;
        // deletions there and values in its subkeys go to the general registry list.
        if (isBelowUninstallEntry(change.key, made.uninstallKey)) {
            if (change.key == made.uninstallKey && !change.after.empty())
                made.uninstallValues.push_back({change.name, registryValueText(change.after)});
            else
                made.registry.push_back({change.key, valueLine(change)});
        } else if (lowerCase(change.name) == "pendingfilerenameoperations") {
            // Matched by value name under any key.
            made.restartPending.push_back({change.key, valueLine(change)});
        } else if (isPathValue(change)) {
            made.pathChanges.push_back({change.key, valueLine(change)});
        } else if (isClasses(change.key)) {
            // Values under a Classes key go to file types; anything not matched above falls
            // through to the general list.
            made.fileTypes.push_back({change.key, valueLine(change)});
        } else {
            made.registry.push_back({change.key, valueLine(change)});
        }
    }
    // Keys made without a value of their own, and keys the installation deleted.
    auto hasValues = [&](const std::string& key) {
        // A key with values of its own already shows through them, so only a key missing or empty
        // in after is listed on its own.
        const auto found = after.registry.find(key);
        return found != after.registry.end() && !found->second.empty();
    };
    // The uninstall key is left out because it has its own heading.
    for (const std::string& key : changes.keysAdded)
        if (!hasValues(key) && key != made.uninstallKey)
            (isClasses(key) ? made.fileTypes : made.registry).push_back({key, "(key)"});
    // Removed keys always go to the general list, whatever their path; their values were already
    // listed as deletions above.
    for (const std::string& key : changes.keysRemoved)
        made.registry.push_back({key, "(key deleted)"});
    return made;
}

// Sorts nothing: every difference goes into one list in compareMachines order, with a detail
// saying what kind it is.
std::vector<TryItem> describeLeftovers(const Machine& before, const Machine& after) {
    const MachineChanges changes = compareMachines(before, after);
    std::vector<TryItem> left;
    for (const std::string& path : changes.filesAdded) {
        const MachineFile& file = after.files.at(path);
        // Added folders read as "folder", added files with their size.
        left.push_back({path, file.folder ? "folder" : "file, " + bytesText(file.size)});
    }
    for (const std::string& path : changes.filesChanged)
        left.push_back({path, "changed since before the installation"});
    for (const std::string& path : changes.filesRemoved)
        left.push_back({path, "deleted: it was there before the installation"});
    for (const std::string& key : changes.keysAdded)
        left.push_back({key, "registry key"});
    for (const std::string& key : changes.keysRemoved)
        left.push_back({key, "registry key deleted: it was there before the installation"});
    // A value of a removed key is skipped because the key's own line already covers it; the search
    // is linear in keysRemoved for each value.
    for (const ValueChange& change : changes.values)
        if (std::find(changes.keysRemoved.begin(), changes.keysRemoved.end(), change.key) ==
            changes.keysRemoved.end())
            left.push_back({change.key, "registry value " + valueLine(change)});
    return left;
}

std::string installLogProblems(const std::string& log,
                               const std::vector<std::string>& successTexts) {
    // Only the last block counts when the log holds several runs.
    const size_t block = log.rfind("Installation log for: ");
    // With no block header the whole log is returned as the problem, so an empty log gives empty,
    // which reads as no problem.
    if (block == std::string::npos)
        return log;
    // The header ends at the first blank line after the block start; with none, body stays empty
    // and the fallback message below is returned.
    const size_t header = log.find("\r\n\r\n", block);
    std::string body = header == std::string::npos ? std::string() : log.substr(header + 4);
    // Trailing line ends are stripped so a success text matches whether or not the log ends with a
    // newline.
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n'))
        body.pop_back();
    // Empty success texts are ignored, since every body would end with one.
    for (const std::string& success : successTexts)
        if (!success.empty() && endsWith(body, success))
            return std::string();
    return body.empty() ? "Install.LOG ends without its closing text" : body;
}

namespace {

void printItems(std::ostream& out, const char* title, const std::vector<TryItem>& items) {
    // An empty section prints nothing, not even its title.
    if (items.empty())
        return;
    out << title << ":\n";
    for (const TryItem& item : items)
        out << "  " << item.what << (item.detail.empty() ? "" : "  " + item.detail) << "\n";
}

// what and detail name the JSON keys, so each list uses field names fitting its contents, such as
// path and size for files.
nlohmann::ordered_json itemsJson(const std::vector<TryItem>& items, const char* what,
                                 const char* detail) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TryItem& item : items) {
        nlohmann::ordered_json one;
        one[what] = item.what;
        // An empty detail leaves its key out rather than writing an empty string.
        if (!item.detail.empty())
            one[detail] = item.detail;
        list.push_back(one);
    }
    return list;
}

} // namespace

// Sections print in a fixed order: the windows, what was made, the uninstall command and
// leftovers, notes and problems, and a closing summary line.
void printTryReport(const TryReport& report, std::ostream& out) {
    out << "keld try " << report.setup << " ("
        << (report.dialogs ? "through its dialogs" : "silently, /a") << ", "
        << (report.windowsVersion.empty() ? "Wine's default Windows" : report.windowsVersion)
        << ")\n\n";
    for (const TryWindow& window : report.windows) {
        out << "window " << window.number << " (" << window.stage << "): \"" << window.caption
            << "\"";
        if (!window.pressed.empty())
            out << ", pressed \"" << window.pressed << "\"";
        if (!window.picture.empty())
            out << ", " << window.picture;
        out << "\n";
        if (!window.text.empty())
            out << "  " << window.text << "\n";
    }
    if (!report.windows.empty())
        out << "\n";
    const TryInstallation& made = report.installation;
    out << "The installation made:\n";
    printItems(out, "Files", made.files);
    printItems(out, "Folders", made.folders);
    printItems(out, "Shortcuts", made.shortcuts);
    // The entry prints as a heading with its values indented below, even when it has none.
    if (!made.uninstallKey.empty()) {
        out << "Uninstall entry " << made.uninstallKey << ":\n";
        for (const TryItem& value : made.uninstallValues)
            out << "  " << value.what << " = " << value.detail << "\n";
    }
    printItems(out, "File types", made.fileTypes);
    printItems(out, "Other registry keys and values", made.registry);
    printItems(out, "PATH", made.pathChanges);
    printItems(out, "Waiting for a restart", made.restartPending);
    printItems(out, "Changed outside the product", made.changedOutside);
    out << "\n";
    if (!report.uninstallCommand.empty())
        out << "Uninstalled with: " << report.uninstallCommand << "\n";
    // Leftovers always get a line, "nothing" when empty, since they decide whether the run passed.
    if (report.leftovers.empty())
        out << "Left after the uninstallation: nothing\n";
    else
        printItems(out, "Left after the uninstallation", report.leftovers);
    out << "\n";
    for (const std::string& note : report.notes)
        out << "note: " << note << "\n";
    for (const std::string& problem : report.problems)
        out << "problem: " << problem << "\n";
    // PASSED needs both counts at zero, as passed() decides.
    out << (report.passed() ? "PASSED" : "FAILED") << ": " << report.problems.size()
        << (report.problems.size() == 1 ? " problem, " : " problems, ") << report.leftovers.size()
        << (report.leftovers.size() == 1 ? " leftover" : " leftovers") << "\n";
}

// Unlike the text, every field and list is written even when empty, so each key is always there;
// only a window's pressed and picture are left out when empty.
nlohmann::ordered_json tryReportJson(const TryReport& report) {
    nlohmann::ordered_json j;
    j["setup"] = report.setup;
    j["windows_version"] = report.windowsVersion;
    j["dialogs"] = report.dialogs;
    j["passed"] = report.passed();
    j["problems"] = report.problems;
    j["notes"] = report.notes;
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (const TryWindow& window : report.windows) {
        nlohmann::ordered_json one;
        one["number"] = window.number;
        one["stage"] = window.stage;
        one["caption"] = window.caption;
        one["text"] = window.text;
        if (!window.pressed.empty())
            one["pressed"] = window.pressed;
        if (!window.picture.empty())
            one["picture"] = window.picture;
        windows.push_back(one);
    }
    j["windows"] = windows;
    const TryInstallation& made = report.installation;
    nlohmann::ordered_json installation;
    installation["files"] = itemsJson(made.files, "path", "size");
    installation["folders"] = itemsJson(made.folders, "path", "detail");
    installation["shortcuts"] = itemsJson(made.shortcuts, "path", "target");
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    // An object keyed by value name; the default value appears under the empty key.
    for (const TryItem& value : made.uninstallValues)
        entry[value.what] = value.detail;
    installation["uninstall_key"] = made.uninstallKey;
    installation["uninstall_values"] = entry;
    installation["file_types"] = itemsJson(made.fileTypes, "key", "value");
    installation["registry"] = itemsJson(made.registry, "key", "value");
    installation["path"] = itemsJson(made.pathChanges, "where", "change");
    installation["restart_pending"] = itemsJson(made.restartPending, "where", "what");
    installation["changed_outside"] = itemsJson(made.changedOutside, "path", "change");
    j["installation"] = installation;
    j["uninstall_command"] = report.uninstallCommand;
    j["leftovers"] = itemsJson(report.leftovers, "what", "detail");
    return j;
}

} // namespace keld
