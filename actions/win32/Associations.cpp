#include "actions/win32/Associations.h"

#include "actions/Associations.h"
#include "actions/Installation.h"
#include "actions/UninstallRecord.h"
#include "actions/win32/PathVariables.h"
#include "actions/win32/ShellNotify.h"
#include "platform/Registry.h"
#include "program/InstallSettings.h"

#include <windows.h>

namespace {

// Sets the key's default value, first keeping the value it replaces under the
// backup name: unless it is blank or the same but for case, and unless an
// earlier installation already kept one there, which must survive for the
// uninstaller to put back. `made` gets `filled` when there was no value to keep.
bool writeWithBackup(RegistryKey& key, const String& value, const String& backupName,
                     uint16_t& made, uint16_t filled) {
    const String old = key.readString(String(), String(), 0);
    if (old.isBlank())
        made = uint16_t(made | filled);
    else if (old.compare(value.c_str(), false) != 0 &&
             key.readString(backupName, String(), 0).isBlank())
        key.writeText(backupName, old, 0);
    return key.writeText(String(), value, 0);
}

// openRelative that notes in `made` a key it had to create.
bool openNoting(RegistryKey& key, const char* name, uint16_t& made, uint16_t created) {
    const int opened = key.openRelative(name, 0);
    if (opened == kRegCreated)
        made = uint16_t(made | created);
    return opened != kRegOpenFailed;
}

// The type's icon, description and verb, in the type key that is open.
// True when the verb's command was written.
bool describeFileType(RegistryKey& key, const FileAssociation& association, bool adopt,
                      const String& backupName, uint16_t& made) {
    if (!adopt && !association.fileTypeDescription.isBlank())
        writeWithBackup(key, association.fileTypeDescription, backupName, made, MadeTypeValue);
    if (!association.defaultIcon.isBlank() && openNoting(key, "DefaultIcon", made, MadeIconKey)) {
        String icon = association.defaultIcon;
        expandPathVariables(icon);
        writeWithBackup(key, icon, backupName, made, MadeIconValue);
        key.close();
    }
    // A blank verb would put its label and command on "shell" itself.
    if (association.verb.isBlank() || !openNoting(key, "shell", made, MadeShellKey))
        return false;
    if (association.flags & kAssociationDefaultVerb)
        writeWithBackup(key, association.verb, backupName, made, MadeShellValue);
    bool written = false;
    if (openNoting(key, association.verb.c_str(), made, MadeVerbKey)) {
        key.writeText(String(), association.verbLabel, 0);
        if (key.openRelative("command", 0)) {
            String command = association.commandLine;
            expandPathVariables(command);
            written = writeWithBackup(key, command, backupName, made, MadeCommandValue);
            key.close();
        }
        key.close();
    }
    key.close();
    return written;
}

// What an earlier installation of the product recorded as made for the same
// line: its keys are still the product's after this one finds them in place.
uint16_t madeBefore(const String& extension, const String& fileType, const String& verb) {
    for (const RecordedAssociation& earlier : installation().previousAssociations)
        if (earlier.extension.compare(extension, false) == 0 &&
            earlier.fileType.compare(fileType, false) == 0 &&
            earlier.verb.compare(verb, false) == 0)
            return earlier.made;
    return 0;
}

void associate(const FileAssociation& association, const String& backupName) {
    Installation& state = installation();
    const String extension = dottedExtension(association.extension);
    String fileType = association.fileType;
    bool adopt = fileType.isEmpty() || fileType.firstChar() == '!';
    uint16_t made = 0;

    RegistryKey key;
    const int extensionOpened =
        key.open(HKEY_CLASSES_ROOT, extension, fileType.isEmpty() ? kRegOpenExisting : 0);
    if (extensionOpened == kRegOpenFailed) {
        if (adopt) {
            state.problemReport.appendFormat(
                "Association failed/key inaccessible:  \"%s\".\r\n\r\n", extension.c_str());
            return;
        }
    } else {
        if (extensionOpened == kRegCreated)
            made |= MadeExtensionKey;
        if (adopt) {
            const String existing = key.readString(String(), String(), 0);
            if (!existing.isEmpty()) {
                fileType = existing;
            } else if (fileType.firstChar() == '!' && !String(fileType.c_str() + 1).isBlank()) {
                // No type yet: the extension takes the name after the "!".
                fileType.removeFirst(1);
                adopt = false;
            } else {
                // Also a bare "!": a blank type would be the classes root itself.
                state.problemReport.appendFormat("Association failed/no label:  \"%s\".\r\n\r\n",
                                                 extension.c_str());
                key.close();
                if (made & MadeExtensionKey)
                    deleteClassesKey(extension);
                return;
            }
        }
        if (!adopt)
            writeWithBackup(key, fileType, backupName, made, MadeExtensionValue);
        key.close();
    }

    bool associated = false;
    const int typeOpened = key.open(HKEY_CLASSES_ROOT, fileType, 0);
    if (typeOpened != kRegOpenFailed) {
        if (typeOpened == kRegCreated)
            made |= MadeTypeKey;
        associated = describeFileType(key, association, adopt, backupName, made);
        key.close();
    }
    made |= madeBefore(extension, fileType, association.verb);
    appendAssociationLine(state.associationList, extension, fileType, association.verb, made);
    if (!associated)
        state.problemReport.appendFormat("Failed to associate file type:  \"%s\".\r\n\r\n",
                                         extension.c_str());
}

} // namespace

void deleteClassesKey(const String& name) {
    RegistryKey root;
    root.deleteKeyAt(HKEY_CLASSES_ROOT, String(), name, 0);
}

void createFileAssociations() {
    const InstallSettings& settings = installSettings();
    if (settings.fileAssociations.count() == 0)
        return;
    const String backupName = associationBackupName(settings.productName);
    const String* language = settings.languages.tryAt(settings.currentLanguage);
    const String languageName = language ? *language : String();
    for (const FileAssociation& association : settings.fileAssociations)
        if (associationApplies(association, languageName))
            associate(association, backupName);
    notifyAssociationsChanged();
}
