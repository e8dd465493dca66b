/*
 * Builds and takes apart the quoted, ";"-joined shared-file text. appendSharedFileEntry writes an
 * entry, nextSharedFileEntry reads one back from a position, and takeSharedFileEntry consumes the
 * leading one. sharedFilePath and sharedFileRemoval read the marker on an entry's last character.
 */
#include "actions/SharedFilesText.h"

String sharedFilePath(const String& entry) {
    String path = entry;
    const char last = path.lastChar();
    if (last == kCountOnlyMarker || last == kComServerMarker || last == kTypeLibraryMarker)
        path.removeLast(1);
    return path;
}

// Example: appending `a"b^` to empty text gives `"a""b^"`; a second entry then adds `;"..."` after
// it.
void appendSharedFileEntry(String& text, const String& entry) {
    if (!text.isEmpty())
        text += ';';
    text += '"';
    for (int i = 0; i < entry.length(); ++i) {
        if (entry.charAt(i) == '"')
            text += '"';
        text += entry.charAt(i);
    }
    text += '"';
}

bool nextSharedFileEntry(const String& text, int& pos, String& entry) {
    entry.clear();
    const int length = text.length();
    if (pos < 0 || pos >= length)
        return false;
    int i = pos;
    if (text.charAt(i) == '"') {
        for (++i; i < length; ++i) {
            const char c = text.charAt(i);
            // A doubled quote adds one quote and reading goes on; a single quote closes the entry,
            // so `"a""b^";` yields `a"b^` with pos just past the ";".
            if (c == '"') {
                if (text.charAt(i + 1) != '"') {
                    ++i;
                    break;
                }
                ++i;
            }
            entry += c;
        }
    } else {
        for (; i < length && text.charAt(i) != ';'; ++i)
            entry += text.charAt(i);
    }
    if (text.charAt(i) == ';')
        ++i;
    pos = i;
    return true;
}

bool takeSharedFileEntry(String& text, String& path) {
    int pos = 0;
    String entry;
    nextSharedFileEntry(text, pos, entry);
    text.removeFirst(pos);
    path = sharedFilePath(entry);
    // An entry that holds only a marker also leaves an empty path and gives false.
    return !path.isEmpty();
}

SharedFileRemoval sharedFileRemoval(const String& entry) {
    SharedFileRemoval removal;
    removal.path = entry;
    removal.comServer = removal.path.removeTrailingChar(kComServerMarker);
    removal.countOnly = removal.path.removeTrailingChar(kCountOnlyMarker);
    removal.typeLibrary = removal.path.removeTrailingChar(kTypeLibraryMarker);
    return removal;
}
