/*
 * Turns file associations into the text the uninstaller keeps: the name of the backup value,
 * whether an association applies, its dotted extension, and the bit set of what it made, written
 * as letters and read back. appendAssociationLine joins these into one [Associations] line, using
 * associationMadeText for its last field.
 */
#include "actions/Associations.h"

String associationBackupName(const String& productName) {
    String name = productName;
    name += " Backup";
    name.removeChars("\\\r\n\t");
    return name;
}

bool associationApplies(const FileAssociation& association, const String& languageName) {
    if (association.extension.isEmpty())
        return false;
    // With no language the association applies to every installation; otherwise the two names must
    // be equal.
    return association.language.isEmpty() || association.language == languageName;
}

String dottedExtension(const String& extension) {
    String dotted = extension;
    dotted.prependCharOnce('.');
    return dotted;
}

namespace {

// kMadeLetters and kMadeBits are parallel: the letter at index i stands for the bit at index i,
// and the string's ending zero ends both loops, so both must keep the same length and order.
const char kMadeLetters[] = "ETISVetisc";
const uint16_t kMadeBits[] = {MadeExtensionKey, MadeTypeKey,        MadeIconKey,   MadeShellKey,
                              MadeVerbKey,      MadeExtensionValue, MadeTypeValue, MadeIconValue,
                              MadeShellValue,   MadeCommandValue};

} // namespace

// Letters follow the table's order, not the bits' order in `made`; for example, 0x1001 gives "Ec".
String associationMadeText(uint16_t made) {
    String text;
    for (int i = 0; kMadeLetters[i]; ++i)
        if (made & kMadeBits[i])
            text += kMadeLetters[i];
    return text;
}

// Each character is matched against every letter; for example, "cE" gives 0x1 | 0x1000 = 0x1001,
// and an unknown or repeated letter adds nothing.
uint16_t associationMadeFromText(const String& text) {
    uint16_t made = 0;
    for (int i = 0; i < text.length(); ++i)
        for (int j = 0; kMadeLetters[j]; ++j)
            if (text.charAt(i) == kMadeLetters[j])
                made = uint16_t(made | kMadeBits[j]);
    return made;
}

void appendAssociationLine(String& list, const String& extension, const String& fileType,
                           const String& verb, uint16_t made) {
    list += extension;
    list += "~!~";
    list += fileType;
    list += "~!~";
    list += verb;
    // A zero set leaves the line with three fields and no trailing separator.
    if (made != 0) {
        list += "~!~";
        list += associationMadeText(made);
    }
    list += "\r\n";
}
