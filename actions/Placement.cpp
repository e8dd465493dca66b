/*
 * Decides where archive entries go and how versions and deletion conditions are judged.
 * compareVersionStrings orders version texts by their numbers and a final letter. fileTarget turns
 * a FileEntry into a target path, rewriting the entry when its target is a bare name.
 * sharedFileEntry builds the marked line for shared files, and deletionConditionHolds tests a
 * file's time or size. fileSpecificationPatterns expands a multi-line specification into absolute
 * patterns.
 */
#include "actions/Placement.h"

#include "actions/SharedFilesText.h"
#include "core/ByteBuffer.h"
#include "core/DateTime.h"
#include "core/Path.h"
#include "core/StringParse.h"
#include "format/ArchiveLayout.h"

#include <climits>

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct Version {
    Array<int64_t> numbers;
    char suffix = 0;
};

// Each run of digits becomes one number, saturated at INT32_MAX. A dot before any number counts as
// 0, other dots and characters are skipped, and the last letter seen is the suffix. For example,
// "1.10b" gives {1, 10} and 'b', while ".5" gives {0, 5}.
Version parseVersion(const char* text) {
    Version v;
    for (const char* p = text ? text : ""; *p;) {
        if (isDigit(*p)) {
            int64_t number = 0;
            for (; isDigit(*p); ++p)
                if (number < INT32_MAX)
                    number = number * 10 + (*p - '0');
            v.numbers.append(number < INT32_MAX ? number : INT32_MAX);
            continue;
        }
        if (*p == '.' && v.numbers.count() == 0)
            v.numbers.append(0);
        else if (isLetter(*p))
            v.suffix = *p;
        ++p;
    }
    return v;
}

int clampToInt(int64_t value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

} // namespace

int compareVersionStrings(const char* a, const char* b) {
    const Version va = parseVersion(a);
    const Version vb = parseVersion(b);
    // Numbers are compared in order. For example, "1.2" against "1.10" gives 2 - 10 = -8, and
    // "1.2" against "1.2.1" gives -1 because the shorter list runs out first. Only when both lists
    // end together does the suffix decide, and no letter (0) sorts before any letter.
    for (int i = 0;; ++i) {
        if (i == va.numbers.count()) {
            if (i < vb.numbers.count())
                return -1;
            return int(static_cast<unsigned char>(va.suffix)) -
                   int(static_cast<unsigned char>(vb.suffix));
        }
        if (i == vb.numbers.count())
            return 1;
        if (va.numbers[i] != vb.numbers[i])
            return clampToInt(va.numbers[i] - vb.numbers[i]);
    }
}

FileTarget fileTarget(FileEntry& entry, const TargetPlaces& places,
                      const PathVariableSource& variables) {
    FileTarget result;
    // A target without a backslash is only a new name: it moves into entry.name and the entry is
    // placed as though no target were given, which changes the caller's entry.
    if (!entry.target.isEmpty() && entry.target.findChar('\\') < 0) {
        entry.name = entry.target;
        entry.target.clear();
    }
    if (entry.target.isEmpty()) {
        // InUninstallDir overrides the kind, and the result stays outside the install tree.
        if (entry.options & InUninstallDir) {
            result.path = joinPath(places.uninstallDir, entry.name);
            return result;
        }
        switch (entry.kind) {
        case InstallDirFile:
        case StartupFile:
        case VersionedFile:
            result.path = joinPath(places.installDir, entry.name);
            result.inInstallTree = true;
            break;
        case SharedFile:
            result.path = joinPath(places.sharedDir, entry.name);
            break;
        case FontFile:
            result.path = joinPath(places.fontDir, entry.name);
            break;
        case SystemFile:
        case ComServerFile:
        case TypeLibraryFile:
            result.path = joinPath(places.systemDir, entry.name);
            break;
        default:
            // An unknown kind leaves the path empty and sets the code.
            result.code = UnknownFileKind;
            break;
        }
        return result;
    }
    result.path = entry.target;
    expandPathVariables(result.path, variables);
    // A relative target is made absolute against the shared directory for shared files and against
    // the install directory otherwise.
    makeAbsolute(result.path,
                 (entry.kind == SharedFile ? places.sharedDir : places.installDir).c_str());
    // A target ending in "\" names a folder, so the entry's file name is appended; for example,
    // "%InstallDir%\Bin\" with name "a.dll" ends in "\Bin\a.dll".
    if (result.path.lastChar() == '\\')
        result.path += fileNamePart(entry.name);
    // Every explicit target counts as in the install tree, wherever it points.
    result.inInstallTree = true;
    return result;
}

bool sharedFileEntry(const FileEntry& entry, const String& target, String& listed) {
    char marker = 0;
    switch (entry.kind) {
    case SharedFile:
        // A permanent shared file gets the count-only marker and a plain one gets none. System
        // files always count only, and permanent COM servers and type libraries take the
        // count-only marker instead of their own.
        marker = entry.permanent() ? kCountOnlyMarker : 0;
        break;
    case SystemFile:
        marker = kCountOnlyMarker;
        break;
    case ComServerFile:
        marker = entry.permanent() ? kCountOnlyMarker : kComServerMarker;
        break;
    case TypeLibraryFile:
        marker = entry.permanent() ? kCountOnlyMarker : kTypeLibraryMarker;
        break;
    default:
        return false;
    }
    listed = target;
    if (marker)
        listed += marker;
    return true;
}

bool deletionConditionHolds(int condition, const String& value, const TimeStamp& fileTime,
                            uint64_t fileSize, CorruptionCode& code) {
    // Conditions 1 to 3 compare the file's time with a date: equal, on or after, or on or before.
    // An unparsable date sets BadDeletionDate and the condition fails.
    if (condition >= 1 && condition <= 3) {
        DateTime wanted;
        if (!wanted.parse(value.c_str())) {
            code = BadDeletionDate;
            return false;
        }
        const DateTime file = fileTime.toDateTime();
        // When the value has no valid time, only the dates are compared, so condition 1 holds at
        // any time on that day.
        const int order =
            wanted.time().isValid() ? compare(file, wanted) : compare(file.date(), wanted.date());
        return condition == 1 ? order == 0 : condition == 2 ? order >= 0 : order <= 0;
    }
    if (condition >= 4 && condition <= 6) {
        const int64_t wanted = toInt(value);
        // A size above INT64_MAX is clamped before it is compared with the signed value;
        // conditions 4 to 6 mean equal, at least and at most.
        const int64_t size = fileSize > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(fileSize);
        return condition == 4 ? size == wanted : condition == 5 ? size >= wanted : size <= wanted;
    }
    // Any other condition, 0 included, puts no limit on deletion.
    return true;
}

void fileSpecificationPatterns(const String& specification, const String& defaultDir,
                               Array<String>& patterns) {
    String rest = specification;
    while (!rest.isEmpty()) {
        String line = takeLine(rest);
        line.trim();
        const int separator = lastSeparator(line);
        String directory;
        // A directory is taken only when the last separator is a backslash. After a drive colon
        // the backslash is kept, so "C:\*.txt" gives "C:\" rather than "C:".
        if (separator >= 0 && line.charAt(separator) == '\\') {
            const bool afterDrive = separator > 0 && line.charAt(separator - 1) == ':';
            directory = substring(line, 0, afterDrive ? separator + 1 : separator);
        }
        // A missing or blank directory falls back to defaultDir, and a relative one is completed
        // against it.
        if (directory.isBlank())
            directory = defaultDir;
        else
            makeAbsolute(directory, defaultDir.c_str());
        Array<String> items;
        // For example, "Docs\*.txt;*.doc" gives "Docs\*.txt" completed against defaultDir and
        // "*.doc" completed against defaultDir\Docs.
        split(line, items, ";", 0);
        for (int i = 0; i < items.count(); ++i) {
            String& item = items[i];
            if (item.isEmpty())
                continue;
            // The first item carries the line's directory itself; completing
            // it against that directory would name it twice.
            makeAbsolute(item, i == 0 ? defaultDir.c_str() : directory.c_str());
            patterns.append(item);
        }
    }
}
