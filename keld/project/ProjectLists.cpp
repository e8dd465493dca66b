// The [[delete]], [[associations]] and [[uninstall-values]] lists.
#include "core/DateTime.h"
#include "keld/project/PathVariableNames.h"
#include "keld/project/ProjectNames.h"
#include "keld/project/ProjectReading.h"
#include "keld/project/WindowsNames.h"

namespace keld {

namespace {

// The deletion conditions 1 to 3 compare dates, 4 to 6 sizes.
constexpr uint64_t kFirstDateCondition = 1, kLastDateCondition = 3;
constexpr uint64_t kFirstSizeCondition = 4, kLastSizeCondition = 6;

// An absent key returns true and leaves out untouched, so callers preset out with their default: 0
// for a condition, UninstallText for a type. A present key that is not text, or not one of names,
// returns false after an error from unknownName that offers a suggestion or the full list.
bool named(ProjectReading& r, const toml::table& table, const char* key,
           const std::vector<NamedValue>& names, uint64_t& out) {
    std::string name;
    if (!table.get(key))
        return true;
    if (!r.text(table, key, name))
        return false;
    const std::optional<uint64_t> value = valueOf(names, name);
    if (!value) {
        r.error(*table.get(key), unknownName(key, &name, names));
        return false;
    }
    out = *value;
    return true;
}

// A blank value is reported at the key when it is written (pattern = "  "), or at the table when
// it is absent.
void required(ProjectReading& r, const toml::table& table, const char* key, const String& value,
              const char* what) {
    if (value.isBlank())
        r.error(table.get(key) ? table.get(key)->source() : table.source(),
                std::string(what) + " needs a \"" + key + "\"");
}

void readDeletions(ProjectReading& r, const toml::table& root, InstallSettings& s) {
    const toml::array* list = r.tables(root, "delete");
    if (!list)
        return;
    // A list that is too long is reported, yet every entry is still read and appended.
    if (int64_t(list->size()) > kMaxFileDeletions)
        r.error(list->source(), "at most " + std::to_string(kMaxFileDeletions) +
                                    " [[delete]] entries, not " + std::to_string(list->size()));
    for (const toml::node& node : *list) {
        const toml::table& t = *node.as_table();
        r.onlyKeys(t, "delete");
        FileDeletion d;
        r.text(t, "pattern", d.pattern);
        required(r, t, "pattern", d.pattern, "a [[delete]] entry");
        onlyPathVariables(r, t, "pattern");
        if (d.pattern.equals(kDeletionListEnd))
            r.error(*t.get("pattern"), std::string("the pattern \"") + kDeletionListEnd +
                                           "\" would end the deletion list");
        // An absent or unknown condition stays 0, which deletionConditionNames names "always".
        uint64_t condition = 0;
        named(r, t, "condition", deletionConditionNames(), condition);
        d.condition = uint8_t(condition);
        r.text(t, "value", d.conditionValue);
        DateTime date;
        // A date condition needs a value that DateTime can parse. A size condition only needs a
        // non-blank value; its digits are not checked here.
        if (condition >= kFirstDateCondition && condition <= kLastDateCondition &&
            !date.parse(d.conditionValue.c_str()))
            r.error(t.get("value") ? t.get("value")->source() : t.source(),
                    "a date condition needs a date \"value\" such as \"2024-05-01 12:00\"");
        if (condition >= kFirstSizeCondition && condition <= kLastSizeCondition &&
            d.conditionValue.isBlank())
            r.error(t.source(), "a size condition needs a size \"value\" in bytes");
        bool atRestart = false;
        r.boolean(t, "at-restart", atRestart);
        d.flags = atRestart ? kDeleteAtRestart : 0;
        s.fileDeletions.append(d);
    }
}

// The installer would put a missing dot in front, but an extension written
// without one is more often a slip ("txt", or "*.txt" from a file dialog) than
// meant: keld takes it as the registry names it, one key below the classes.
void checkExtension(ProjectReading& r, const toml::table& t) {
    // A value that is not a string, or is blank, returns early; those cases fall to r.text and
    // required.
    const toml::node* node = t.get("extension");
    const auto* text = node ? node->as_string() : nullptr;
    if (!text || String(text->get().c_str()).isBlank())
        return;
    const std::string& extension = text->get();
    std::string problem;
    if (extension[0] != '.') {
        // For "*.txt", the stem starts at 't', so the message suggests ".txt". For "*." there is
        // no stem, and the general message is used.
        const size_t stem = extension.find_first_not_of("*.");
        problem = stem == std::string::npos
                      ? "needs its leading dot and a name after it, as in \".txt\""
                      : "needs its leading dot: \"." + extension.substr(stem) + "\"";
    } else if (extension.size() == 1) {
        problem = "is a dot alone; the extension follows it, as in \".txt\"";
    } else if (extension.find('\\') != std::string::npos) {
        problem = "holds a backslash, which would make it a key below another";
    } else {
        // Any other extension is judged by fileNameProblem, where an empty result means no
        // problem.
        problem = fileNameProblem(extension);
    }
    if (!problem.empty())
        r.error(*node, "the extension \"" + extension + "\" " + problem);
}

// Without a type the installer adds the verb to the type the extension already
// has, and fails where it has none, which a product's own extension has not on
// a fresh machine. "!Name" asks for the extension's type on purpose, and falls
// back to Name.
void checkFileType(ProjectReading& r, const toml::table& t, const String& fileType) {
    // The '!' is stripped before the blank test, so "!" alone counts as no type while
    // "!AcmeNotes.Note" passes.
    String name = fileType;
    name.removeLeadingChar('!');
    if (!name.isBlank())
        return;
    r.error(t.get("type") ? t.get("type")->source() : t.source(),
            "an association needs a \"type\", the file type its extension opens as (such as "
            "\"AcmeNotes.Note\"); \"!AcmeNotes.Note\" takes the type the extension already has "
            "and that name where it has none");
}

void readAssociations(ProjectReading& r, const toml::table& root, InstallSettings& s) {
    const toml::array* list = r.tables(root, "associations");
    if (!list)
        return;
    if (int64_t(list->size()) > kAssociationCountRange.max)
        r.error(list->source(), "too many [[associations]]: " + std::to_string(list->size()));
    for (const toml::node& node : *list) {
        const toml::table& t = *node.as_table();
        r.onlyKeys(t, "associations");
        FileAssociation a;
        // Preset as the verb the association uses when none is read from the table.
        a.verb = "open";
        r.text(t, "extension", a.extension);
        r.text(t, "type", a.fileType);
        r.text(t, "description", a.fileTypeDescription);
        r.text(t, "verb", a.verb);
        r.text(t, "label", a.verbLabel);
        r.text(t, "command", a.commandLine);
        r.text(t, "language", a.language);
        r.text(t, "icon", a.defaultIcon);
        bool isDefault = false;
        r.boolean(t, "default", isDefault);
        a.flags = isDefault ? kAssociationDefaultVerb : 0;
        // The checks run after every key is read. Each one reports on its own, so one entry can
        // yield several errors.
        required(r, t, "extension", a.extension, "an association");
        checkExtension(r, t);
        checkFileType(r, t, a.fileType);
        required(r, t, "verb", a.verb, "an association");
        required(r, t, "command", a.commandLine, "an association");
        onlyPathVariables(r, t, "command");
        onlyPathVariables(r, t, "icon");
        // An association for a language the installer does not carry never applies.
        bool known = a.language.isEmpty();
        for (const String& language : s.languages)
            known = known || language.equalsString(a.language);
        if (!known)
            r.error(*t.get("language"), std::string("the language \"") + a.language.c_str() +
                                            "\" is not one of the project's languages");
        s.fileAssociations.append(a);
    }
}

void readUninstallValues(ProjectReading& r, const toml::table& root, InstallSettings& s) {
    const toml::array* list = r.tables(root, "uninstall-values");
    if (!list)
        return;
    if (int64_t(list->size()) > kUninstallDataCountRange.max)
        r.error(list->source(), "too many [[uninstall-values]]: " + std::to_string(list->size()));
    for (const toml::node& node : *list) {
        const toml::table& t = *node.as_table();
        r.onlyKeys(t, "uninstall-values");
        UninstallData d;
        r.text(t, "name", d.name);
        required(r, t, "name", d.name, "an uninstall value");
        // Defaults to plain text when no type is given.
        uint64_t type = UninstallText;
        named(r, t, "type", uninstallValueTypeNames(), type);
        d.type = uint8_t(type);
        // An integer is accepted only for the number type, and is stored as its decimal text:
        // value = 42 with type "number" stores "42". Every other value goes through r.text and the
        // path-variable check.
        if (const toml::node* value = t.get("value");
            value && value->is_integer() && type == UninstallNumber) {
            d.value = String(std::to_string(value->as_integer()->get()).c_str());
        } else {
            r.text(t, "value", d.value);
            onlyPathVariables(r, t, "value");
        }
        s.uninstallData.append(d);
    }
}

} // namespace

// Fills the project's settings in a fixed order. Associations check against s.languages, so this
// call belongs after readLanguages.
void readRegistryLists(ProjectReading& r, const toml::table& root) {
    InstallSettings& s = r.project().settings;
    readDeletions(r, root, s);
    readAssociations(r, root, s);
    readUninstallValues(r, root, s);
}

} // namespace keld
