/*
 * Parses the lines of the uninstaller's file list and the quoted pairs of ProductFonts. It also
 * holds the checks that decide whether a recorded path, key or font name may be acted on.
 * recordedItem classifies a line by its prefix and checks the rest with isRemovablePath or
 * isKeyPath. nextProductFont walks a string with a shared position through skipSpace and
 * takeQuoted.
 */
#include "uninstall/UninstallLists.h"

#include "actions/UninstallRecord.h"
#include "core/Path.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

void skipSpace(const String& text, int& pos) {
    while (pos < text.length() && isSpace(text.charAt(pos)))
        ++pos;
}

// The double-quoted token at `pos` without its quotes; empty when none starts there.
String takeQuoted(const String& text, int& pos) {
    String token;
    if (text.charAt(pos) != '"' || pos >= text.length())
        return token;
    const int length = text.length();
    int i = pos + 1;
    for (; i < length; ++i) {
        // A doubled quote adds one quote and continues, while a single quote ends the token and
        // leaves pos just after it. Example: "a""b" x yields a"b, with pos on the space. An
        // unterminated token runs to the end of the text.
        const char c = text.charAt(i);
        if (c == '"') {
            if (text.charAt(i + 1) != '"') {
                ++i;
                break;
            }
            ++i;
        }
        token += c;
    }
    pos = i;
    return token;
}

bool hasControlCharacter(const String& text) {
    for (int i = 0; i < text.length(); ++i)
        if (static_cast<unsigned char>(text.charAt(i)) < 0x20)
            return true;
    return false;
}

} // namespace

RecordedItem recordedItem(const String& line) {
    RecordedItem item;
    if (line.isEmpty())
        return item;
    RecordedItemKind kind = RecordedItemKind::File;
    item.value = line;
    if (line.firstChar() == '~')
        kind = RecordedItemKind::Directory;
    else if (line.firstChar() == '!')
        kind = RecordedItemKind::ClassesKey;
    // Example: ~C:\App\data becomes a Directory with the value C:\App\data. An unusable path keeps
    // its value but gets the kind None.
    if (kind != RecordedItemKind::File)
        item.value.removeFirst(1);
    const bool usable =
        kind == RecordedItemKind::ClassesKey ? isKeyPath(item.value) : isRemovablePath(item.value);
    item.kind = usable ? kind : RecordedItemKind::None;
    return item;
}

int lineCount(const String& text) {
    LineReader lines(text);
    String line;
    int count = 0;
    while (lines.next(line))
        ++count;
    return count;
}

int fileListProgress(int index, int count) {
    // Maps onto 10..89: with count 4, index 0 gives 10 and index 3 gives 70. An empty list stays
    // at 10.
    if (count <= 0)
        return 10;
    return 10 + int(int64_t(80) * index / count);
}

bool isRemovablePath(const String& path) {
    // A leading space is refused on top of the path rules, and any byte below 0x20 counts as a
    // control character.
    return isAbsolutePath(path.c_str()) && !isSpace(path.firstChar()) && isValidPath(path, 0) &&
           !hasControlCharacter(path);
}

bool isKeyPath(const String& path) {
    if (path.isBlank() || hasControlCharacter(path))
        return false;
    return path.firstChar() != '\\' && path.lastChar() != '\\' && path.find("\\\\") < 0;
}

bool nextProductFont(const String& text, int& pos, ProductFont& font) {
    skipSpace(text, pos);
    // Both halves must be non-empty. pos is left after the last token read, ready for the next
    // pair.
    font.registryName = takeQuoted(text, pos);
    if (font.registryName.isEmpty())
        return false;
    skipSpace(text, pos);
    font.fileName = takeQuoted(text, pos);
    return !font.fileName.isEmpty();
}

bool isPlainFileName(const String& name) {
    // "." and ".." are refused because, used as a file name, they would name the fonts folder or
    // its parent.
    return !name.isBlank() && name.findAnyOf("\\/:") < 0 && !hasControlCharacter(name) &&
           name != "." && name != "..";
}
