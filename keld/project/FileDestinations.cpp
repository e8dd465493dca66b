/*
 * Works out where each project file lands on the target machine and keeps one entry per
 * destination. destinationOf completes a file's name with the installer's own fileTarget rules,
 * but against marker roots instead of real folders. It then rewrites each marker as %Name%, so the
 * result reads as a path variable. FileDestinations indexes the caller's files vector by that
 * destination, folded to lower case. add either appends a new file, refuses a second source for a
 * destination already taken, or lets Merge fold a repeated listing of the same source into the
 * earlier entry; Merge works on a copy, so a refused merge leaves the stored entry unchanged.
 */
#include "keld/project/FileDestinations.h"

#include "actions/Placement.h"
#include "core/Path.h"
#include "format/FileEntry.h"
#include "keld/project/CodePage.h"
#include "keld/project/ProjectNames.h"
#include "keld/seam/Files.h"

namespace keld {

namespace {

// A place stands in the path as a root no real path has: a server name that
// starts with a byte Windows takes in no name. The installer's own rules then
// complete a target against it as against the folder on the machine.
const char kPlaceMark[] = {'\\', '\\', '\x01', '\0'};

// The mark followed by the variable's name. shownWithVariables takes the name to run up to the
// next backslash, so no name may contain one.
String place(const char* name) {
    String path(kPlaceMark);
    path += name;
    return path;
}

// Each path variable as its place; the uninstall folder lies below the
// installation folder, as the installer makes it.
class Places : public PathVariableSource {
public:
    // The uninstall folder is joined below the InstallDir place with the project's subfolder. A
    // file bound for it is therefore shown as "%InstallDir%\<subdir>\..." rather than under a
    // variable of its own.
    explicit Places(const std::string& uninstallSubdir)
        : uninstallDir_(::joinPath(place("InstallDir"),
                                   String(uninstallSubdir.data(), int(uninstallSubdir.size())))) {}

    // Every variable except UninstallDir maps to a place named after itself. When the installer's
    // expansion meets a %Name% in a target, it yields the same mark that shownWithVariables later
    // turns back into %Name%.
    String value(PathVariable variable) const override {
        if (variable == PathVariable::UninstallDir)
            return uninstallDir_;
        return place(pathVariableName(variable));
    }

private:
    String uninstallDir_;
};

// The marks back as "%Name%".
std::string shownWithVariables(const String& path) {
    std::string shown(path.c_str(), size_t(path.length()));
    const std::string mark = kPlaceMark;
    // Each search resumes where the replacement begins. The "%Name%" text starts with a percent,
    // not the mark, so it is never matched again. Example: mark + "InstallDir\help\a.html" becomes
    // "%InstallDir%\help\a.html".
    for (size_t at = shown.find(mark); at != std::string::npos; at = shown.find(mark, at)) {
        // A place with nothing after it, such as a file targeted at the folder itself, ends at the
        // end of the string.
        size_t end = shown.find('\\', at + mark.size());
        if (end == std::string::npos)
            end = shown.size();
        const std::string name = shown.substr(at + mark.size(), end - at - mark.size());
        shown.replace(at, end - at, "%" + name + "%");
    }
    return shown;
}

// The installer's comparison: ASCII letters alike in either case.
std::string folded(std::string text) {
    // Only A to Z change. Bytes of other code pages compare as they are, so two names that differ
    // only in the case of a non-ASCII letter count as different destinations.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string position(const SourceLocation& where) {
    return where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

std::string attributesText(int32_t attributes) {
    std::string text = "[";
    for (const std::string& name : bitNames(attributeNames(), uint32_t(attributes)))
        text += (text.size() > 1 ? ", " : "") + inQuotes(name);
    return text + "]";
}

// Merges `later`, the same source for the same destination, into `into`: a
// value one entry leaves at its default the other may set. Returns what both
// set differently, as "another KEY: HERE here, THERE there"; empty when none.
class Merge {
public:
    Merge(ProjectFile& into, const ProjectFile& later, int codePage)
        : into_(into), later_(later), codePage_(codePage) {}

    // Checks run in a fixed order, and the first conflict ends the merge with into_ partly
    // changed. add merges into a copy, so a partial merge never reaches the stored entry.
    std::string run() {
        // The kind places the file: the entry that says one places it.
        if (later_.kind != into_.kind) {
            // Two different kinds conflict unless one of them is the default install-dir kind; in
            // that case the other kind wins.
            if (into_.kind != InstallDirFile && later_.kind != InstallDirFile)
                return differ("\"kind\"", kindName(later_.kind), kindName(into_.kind));
            // When the earlier entry had the default kind, it takes the later entry's name, target
            // and in-uninstall-dir bit along with its kind, since these together decide where the
            // file goes.
            if (into_.kind == InstallDirFile) {
                into_.kind = later_.kind;
                into_.name = later_.name;
                into_.target = later_.target;
                into_.options =
                    (into_.options & ~InUninstallDir) | (later_.options & InUninstallDir);
            }
        }
        // These flags only add behaviour, so the union of both entries' flags is kept.
        into_.options |= later_.options & (Permanent | DesktopShortcut | StartMenuShortcut);
        const int32_t rule = into_.options & ExistenceRuleMask;
        const int32_t laterRule = later_.options & ExistenceRuleMask;
        // AlwaysInstall is treated here as no rule given: it yields to any other rule, while two
        // other rules that differ conflict.
        if (rule != laterRule) {
            if (rule != AlwaysInstall && laterRule != AlwaysInstall)
                return differ("\"exists\"", ruleName(laterRule), ruleName(rule));
            into_.options |= laterRule;
        }
        // Checked after merging, because one entry's shortcut flags may now sit alongside the
        // other entry's kind.
        if ((into_.options & (DesktopShortcut | StartMenuShortcut)) && into_.kind != InstallDirFile)
            return "; desktop and Start Menu shortcuts are for files of the kind \"install-dir\", "
                   "and one of the entries makes it " +
                   kindName(into_.kind);
        // -1 is the unset attributes value, as in ProjectFile. take fills an unset side and fails
        // only when both sides are set and differ.
        if (!take(into_.attributes, later_.attributes, -1))
            return differ("\"attributes\"", attributesText(later_.attributes),
                          attributesText(into_.attributes));
        // detail holds something different by kind: the font name, the version for kinds from
        // SystemFile up, and otherwise the shortcut name. The label used in a conflict message
        // follows the kind.
        const std::string detail = into_.kind == FontFile     ? "\"font-name\""
                                   : into_.kind >= SystemFile ? "\"version\""
                                                              : "shortcut name";
        const struct {
            std::string what;
            std::string* value;
            const std::string* laterValue;
        } texts[] = {
            {detail, &into_.detail, &later_.detail},
            {"\"shortcut-icon\"", &into_.icon, &later_.icon},
            {"\"shortcut-arguments\"", &into_.arguments, &later_.arguments},
            {"\"shortcut-working-dir\"", &into_.workingDirectory, &later_.workingDirectory},
        };
        // The texts are held in the project's code page and are converted back for the message.
        for (const auto& text : texts)
            if (!take(*text.value, *text.laterValue, std::string()))
                return differ(text.what, inQuotes(fromCodePage(*text.laterValue, codePage_)),
                              inQuotes(fromCodePage(*text.value, codePage_)));
        // If either entry named a version, the merged entry is still marked as given.
        into_.versionGiven = into_.versionGiven || later_.versionGiven;
        return std::string();
    }

private:
    // Example with -1 as unset: into -1 and later 2 sets into to 2; into 2 and later 2 or -1
    // leaves it as it is; into 1 and later 2 returns false.
    template <typename T> static bool take(T& into, const T& later, const T& unset) {
        if (later == unset || later == into)
            return true;
        if (into != unset)
            return false;
        into = later;
        return true;
    }

    static std::string differ(const std::string& what, const std::string& here,
                              const std::string& there) {
        // here is the later entry's value and there the earlier one's, since the conflict is
        // reported at the later entry.
        return " with another " + what + ": " + here + " here, " + there + " there";
    }

    static std::string kindName(int32_t kind) {
        return inQuotes(nameOf(destinationKindNames(), uint64_t(kind)));
    }

    static std::string ruleName(int32_t rule) {
        return inQuotes(nameOf(existenceRuleNames(), uint64_t(rule)));
    }

    ProjectFile& into_;
    const ProjectFile& later_;
    int codePage_;
};

} // namespace

// Builds a FileEntry from the fields the installer uses for placement and gives each target place
// a mark instead of a real folder. The same name, kind, options and target therefore always yield
// the same text, and two entries compare equal when their completed paths match.
std::string destinationOf(const ProjectFile& file, const std::string& uninstallSubdir) {
    const Places places(uninstallSubdir);
    FileEntry entry;
    entry.name = String(file.name.data(), int(file.name.size()));
    entry.kind = file.kind;
    entry.options = file.options;
    entry.target = String(file.target.data(), int(file.target.size()));
    TargetPlaces targets;
    targets.installDir = places.value(PathVariable::InstallDir);
    targets.uninstallDir = places.value(PathVariable::UninstallDir);
    targets.sharedDir = places.value(PathVariable::SharedDir);
    targets.fontDir = places.value(PathVariable::FontDir);
    targets.systemDir = places.value(PathVariable::SystemDir);
    return shownWithVariables(fileTarget(entry, targets, places).path);
}

FileDestinations::FileDestinations(std::vector<ProjectFile>& files, std::string uninstallSubdir,
                                   int codePage)
    : files_(files), uninstallSubdir_(std::move(uninstallSubdir)), codePage_(codePage) {
    // Entries already in files are indexed as they are. When two of them share a destination,
    // emplace keeps the first index.
    for (size_t i = 0; i < files_.size(); ++i)
        byDestination_.emplace(folded(destinationOf(files_[i], uninstallSubdir_)), i);
}

std::string FileDestinations::add(const ProjectFile& file) {
    const std::string destination = destinationOf(file, uninstallSubdir_);
    // One lookup both tests and claims the destination. The stored index is files_.size(), which
    // is exactly where push_back puts the new file.
    const auto [found, added] = byDestination_.emplace(folded(destination), files_.size());
    if (added) {
        files_.push_back(file);
        return std::string();
    }
    ProjectFile& first = files_[found->second];
    const std::string shown = inQuotes(fromCodePage(destination, codePage_));
    // A destination already taken by a different source is refused without attempting a merge.
    if (!sameFile(first.source, file.source))
        return inQuotes(file.source) + " and " + inQuotes(first.source) + " (" +
               position(first.where) + ") both install to " + shown +
               "; one destination takes one file";
    // Merging into a copy keeps first unchanged when Merge reports a conflict.
    ProjectFile merged = first;
    const std::string conflict = Merge(merged, file, codePage_).run();
    if (!conflict.empty())
        return inQuotes(file.source) + " is listed again for " + shown + " (first at " +
               position(first.where) + ")" + conflict;
    first = merged;
    return std::string();
}

} // namespace keld
