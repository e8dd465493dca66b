/*
 * Maps the fixed names a project writes to the numbers the installer stores, and back again. Each
 * table is a function-local static vector of NamedValue, built on first call, so ProjectKeys can
 * hold the functions and reach the same table each time. valueOf and nameOf search a table
 * linearly, and bitNames splits a bit mask into names. nameList and unknownName shape the message
 * for a name the reader does not know, using didYouMean's suggestion when it returns one.
 */
#include "keld/project/ProjectNames.h"

#include "format/FileEntry.h"
#include "format/SettingsLayout.h"
#include "keld/project/Suggestion.h"
#include "ui/TitleLayout.h"

#include <cstdio>

namespace keld {

const std::vector<NamedValue>& productFlagNames() {
// The macro makes each entry's text the enumerator's own spelling, so "RefuseReinstall" maps to
// RefuseReinstall's value. valueOf compares exactly, so the case must match.
#define KELD_FLAG(name)                                                                            \
    { #name, name }
    static const std::vector<NamedValue> names = {
        KELD_FLAG(RefuseReinstall),
        KELD_FLAG(UninstallerStartMenuShortcut),
        KELD_FLAG(Uninstallable),
        KELD_FLAG(ConfirmFontRemoval),
        KELD_FLAG(CompressedData),
        KELD_FLAG(AlwaysWriteLog),
        KELD_FLAG(AskInstallDir),
        KELD_FLAG(AutomaticInstall),
        KELD_FLAG(AutomaticUninstall),
        KELD_FLAG(RemoveInstallDir),
        KELD_FLAG(ReplaceInUse),
        KELD_FLAG(AddToPath),
        KELD_FLAG(RestartRequired),
        KELD_FLAG(BackgroundBitmap),
        KELD_FLAG(MasterProduct),
        KELD_FLAG(ConfirmUninstallDeletion),
        KELD_FLAG(VerifyWrites),
        KELD_FLAG(ClearAttributes),
        KELD_FLAG(DetailedLog),
        KELD_FLAG(NoCancel),
        KELD_FLAG(NoFinishMessage),
        KELD_FLAG(HidePreInstallBatch),
        KELD_FLAG(HidePostInstallBatch),
        KELD_FLAG(HideExitBatch),
        KELD_FLAG(HideUninstallBatch1),
        KELD_FLAG(HideUninstallBatch2),
        KELD_FLAG(NoReinstallPrompt),
        KELD_FLAG(NoBackgroundWindow),
        KELD_FLAG(ConfirmInstallDir),
        KELD_FLAG(VerifyInstaller),
        KELD_FLAG(UninstallerDesktopShortcut),
        KELD_FLAG(ErrorsInAutomaticMode),
        KELD_FLAG(CompareVersionsOnReinstall),
        KELD_FLAG(RefuseNetworkPath),
        KELD_FLAG(UninstallerShortcutInUninstallDir),
        KELD_FLAG(MaximizeBackground),
        KELD_FLAG(AskRestartInAutomaticMode),
        KELD_FLAG(KeepDisplayTitle),
    };
#undef KELD_FLAG
    return names;
}

const std::vector<NamedValue>& destinationKindNames() {
    static const std::vector<NamedValue> names = {
        {"install-dir", InstallDirFile},
        {"shared", SharedFile},
        {"font", FontFile},
        {"startup", StartupFile},
        {"system", SystemFile},
        {"com-server", ComServerFile},
        {"type-library", TypeLibraryFile},
        {"versioned", VersionedFile},
    };
    return names;
}

const std::vector<NamedValue>& existenceRuleNames() {
    static const std::vector<NamedValue> names = {
        {"always", AlwaysInstall},
        {"never", NeverInstall},
        {"when-present", InstallWhenPresent},
        {"when-absent", InstallWhenAbsent},
    };
    return names;
}

const std::vector<NamedValue>& attributeNames() {
    // The bits the installer takes from a file's record.
    static const std::vector<NamedValue> names = {
        {"read-only", 0x1}, {"hidden", 0x2},      {"system", 0x4},     {"archive", 0x20},
        {"normal", 0x80},   {"temporary", 0x100}, {"offline", 0x1000},
    };
    return names;
}

const std::vector<NamedValue>& systemNames() {
    static const std::vector<NamedValue> names = {
        {"Other", 0x1},         {"Win32s", 0x2},
        {"Windows 95", 0x4},    {"Windows 98", 0x8},
        {"Windows ME", 0x10},   {"Windows NT 3", 0x20},
        {"Windows NT 4", 0x40}, {"Windows 2000", 0x80},
        {"Windows XP", 0x100},  {"Windows Server 2003", 0x200},
    };
    return names;
}

const std::vector<NamedValue>& uninstallValueTypeNames() {
    static const std::vector<NamedValue> names = {
        {"text", UninstallText},
        {"expand-text", UninstallExpandText},
        {"number", UninstallNumber},
    };
    return names;
}

const std::vector<NamedValue>& deletionConditionNames() {
    static const std::vector<NamedValue> names = {
        {"always", 0},     {"date-equal", 1},    {"date-not-before", 2}, {"date-not-after", 3},
        {"size-equal", 4}, {"size-at-least", 5}, {"size-at-most", 6},
    };
    return names;
}

const std::vector<NamedValue>& titlePositionNames() {
    // Both spellings map to one value, so nameOf returns the first one listed, "top-centre" or
    // "bottom-centre".
    static const std::vector<NamedValue> names = {
        {"none", NoTitle},
        {"top-left", TitleTopLeft},
        {"top-centre", TitleTopCentre},
        {"top-center", TitleTopCentre},
        {"top-right", TitleTopRight},
        {"bottom-left", TitleBottomLeft},
        {"bottom-centre", TitleBottomCentre},
        {"bottom-center", TitleBottomCentre},
        {"bottom-right", TitleBottomRight},
    };
    return names;
}

const std::vector<NamedValue>& compressionNames() {
    static const std::vector<NamedValue> names = {
        {"best", uint64_t(CompressionChoice::Best)},
        {"fast", uint64_t(CompressionChoice::Fast)},
        {"none", uint64_t(CompressionChoice::None)},
    };
    return names;
}

const std::vector<NamedValue>& dataPlacementNames() {
    static const std::vector<NamedValue> names = {
        {"section", uint64_t(DataChoice::Section)},
        {"beyond-image", uint64_t(DataChoice::BeyondImage)},
    };
    return names;
}

// An exact, case-sensitive match; the first matching entry wins.
std::optional<uint64_t> valueOf(const std::vector<NamedValue>& table, const std::string& name) {
    for (const NamedValue& entry : table)
        if (name == entry.name)
            return entry.value;
    return std::nullopt;
}

// Returns the first entry with that value, or an empty string when none has it.
std::string nameOf(const std::vector<NamedValue>& table, uint64_t value) {
    for (const NamedValue& entry : table)
        if (entry.value == value)
            return entry.name;
    return std::string();
}

std::vector<std::string> bitNames(const std::vector<NamedValue>& table, uint64_t bits) {
    std::vector<std::string> names;
    for (const NamedValue& entry : table) {
        // An entry matches only when it is non-zero and all its bits are set. Matched bits are
        // cleared, so earlier entries take precedence over later ones that share bits. With
        // attributeNames, 0x23 gives "read-only", "hidden" and "archive", leaving 0.
        if (entry.value != 0 && (bits & entry.value) == entry.value) {
            names.push_back(entry.name);
            bits &= ~entry.value;
        }
    }
    // Bits no entry covers are appended as one hex string: 0x401 with attributeNames gives
    // "read-only" and "0x400".
    if (bits != 0) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(bits));
        names.push_back(hex);
    }
    return names;
}

std::string nameList(const std::vector<NamedValue>& table) {
    std::string list;
    for (size_t i = 0; i < table.size(); ++i) {
        // Three entries a, b and c give "\"a\", \"b\" or \"c\""; a single entry gives just
        // "\"a\"".
        if (i > 0)
            list += i + 1 == table.size() ? " or " : ", ";
        list += std::string("\"") + table[i].name + "\"";
    }
    return list;
}

std::string unknownName(const std::string& what, const std::string* given,
                        const std::vector<NamedValue>& table) {
    // With no given name, the message lists every known name. Otherwise didYouMean is asked first,
    // and the full list is used only when it returns an empty suggestion.
    if (!given)
        return "unknown " + what + "; known are " + nameList(table);
    std::vector<std::string> names;
    for (const NamedValue& entry : table)
        names.push_back(entry.name);
    const std::string suggestion = didYouMean(*given, names);
    return "unknown " + what + " \"" + *given + "\"" +
           (suggestion.empty() ? "; known are " + nameList(table) : suggestion);
}

} // namespace keld
