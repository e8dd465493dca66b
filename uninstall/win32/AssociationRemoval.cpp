#include "uninstall/win32/AssociationRemoval.h"

#include "actions/Associations.h"
#include "actions/UninstallRecord.h"
#include "actions/win32/Associations.h"
#include "actions/win32/ShellNotify.h"
#include "platform/Registry.h"

#include <windows.h>

namespace {

// Puts back the default value kept under the backup name; true when there
// was one.
bool restoreBackup(RegistryKey& key, const String& backupName) {
    const String backup = key.readString(backupName, String(), 0);
    if (backup.isBlank())
        return false;
    key.writeText(String(), backup, 0);
    key.deleteValue(backupName);
    return true;
}

// Undoes the default value of the open key: the kept one comes back, or the
// value goes when the installation set it where there was none.
void undoDefault(RegistryKey& key, const String& backupName, bool filled) {
    if (!restoreBackup(key, backupName) && filled)
        key.deleteValue(String());
}

bool has(uint16_t made, uint16_t bit) {
    return (made & bit) != 0;
}

// The extension key, made or not. One that now points to another product's
// type is left alone: putting back what this product replaced would take the
// extension from the product that took it over since. The key, or the value
// the installation set, goes only when the type is gone too.
void restoreExtension(const RecordedAssociation& association, const String& backupName,
                      bool typeGone) {
    RegistryKey key;
    if (key.open(HKEY_CLASSES_ROOT, association.extension, kRegOpenExisting) == kRegOpenFailed)
        return;
    const String current = key.readString(String(), String(), 0);
    if (!current.isBlank() && current.compare(association.fileType, false) != 0) {
        key.deleteValue(backupName);
        return;
    }
    if (has(association.made, MadeExtensionKey) && typeGone) {
        key.close();
        deleteClassesKey(association.extension);
        return;
    }
    // While the type stays for another product's keys, the extension keeps
    // leading to it.
    undoDefault(key, backupName, typeGone && has(association.made, MadeExtensionValue));
}

// In the open "shell" key: the verb goes when the installation made it;
// otherwise only its command's value is undone.
void removeVerb(RegistryKey& key, const RecordedAssociation& association,
                const String& backupName) {
    if (key.openRelative(association.verb, kRegOpenExisting) == kRegOpenFailed)
        return;
    bool restored = false;
    if (key.openRelative("command", kRegOpenExisting) != kRegOpenFailed) {
        restored = restoreBackup(key, backupName);
        if (!restored && !has(association.made, MadeVerbKey) &&
            has(association.made, MadeCommandValue))
            key.deleteValue(String());
        key.close();
    }
    key.close();
    if (!restored && has(association.made, MadeVerbKey))
        key.deleteSubKey(association.verb, 0);
}

// A key below the open type: its value undone, and the key itself removed
// when the installation made it and nothing else lives below it.
void undoTypePart(RegistryKey& key, const char* name, const String& backupName, bool madeKey,
                  bool filled) {
    if (key.openRelative(name, kRegOpenExisting) == kRegOpenFailed)
        return;
    const bool restored = restoreBackup(key, backupName);
    if (!restored && filled)
        key.deleteValue(String());
    const bool empty = key.subKeyCount() == 0;
    key.close();
    if (!restored && madeKey && empty)
        key.deleteSubKey(name, 0);
}

// The verb of one line, in its type's "shell".
void removeLineVerb(const RecordedAssociation& association, const String& backupName) {
    RegistryKey key;
    if (key.open(HKEY_CLASSES_ROOT, association.fileType, kRegOpenExisting) == kRegOpenFailed)
        return;
    if (key.openRelative("shell", kRegOpenExisting) != kRegOpenFailed) {
        removeVerb(key, association, backupName);
        key.close();
    }
}

// The type's own values and keys, once its verbs are gone; `made` joins what
// every line of the type made.
void removeTypeParts(const String& fileType, uint16_t made, const String& backupName) {
    RegistryKey key;
    if (key.open(HKEY_CLASSES_ROOT, fileType, kRegOpenExisting) == kRegOpenFailed)
        return;
    undoDefault(key, backupName, has(made, MadeTypeValue));
    undoTypePart(key, "DefaultIcon", backupName, has(made, MadeIconKey), has(made, MadeIconValue));
    undoTypePart(key, "shell", backupName, has(made, MadeShellKey), has(made, MadeShellValue));
    // A type the installation made goes once nothing of anyone else's is
    // left below it; one it found stays whatever it holds.
    const bool gone = has(made, MadeTypeKey) && key.subKeyCount() == 0;
    key.close();
    if (gone)
        deleteClassesKey(fileType);
}

bool classesKeyExists(const String& name) {
    RegistryKey key;
    return key.open(HKEY_CLASSES_ROOT, name, kRegOpenExisting | kRegReadOnly) != kRegOpenFailed;
}

} // namespace

void removeFileAssociations(const Array<RecordedAssociation>& associations,
                            const String& productName) {
    const String backupName = associationBackupName(productName);
    // Verbs first, then each type once with what all its lines made, then
    // the extensions: several extensions may share one type.
    for (const RecordedAssociation& association : associations)
        removeLineVerb(association, backupName);
    for (int i = 0; i < associations.count(); ++i) {
        const String& fileType = associations[i].fileType;
        bool seen = false;
        uint16_t made = 0;
        for (int j = 0; j < associations.count(); ++j) {
            if (associations[j].fileType.compare(fileType, false) != 0)
                continue;
            seen = seen || j < i;
            made = uint16_t(made | associations[j].made);
        }
        if (!seen)
            removeTypeParts(fileType, made, backupName);
    }
    for (const RecordedAssociation& association : associations)
        restoreExtension(association, backupName, !classesKeyExists(association.fileType));
    notifyAssociationsChanged();
}
