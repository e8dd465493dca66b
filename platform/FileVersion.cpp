/*
 * Reads a file's version resource through version.dll functions resolved at run time, and derives
 * its FileVersion text. readVersionBlock copies the whole resource into a String.
 * versionTranslation picks the translation key from that block, and versionValue asks for a named
 * string under the key. query clips every answer to the block's bounds. normalizeVersionText turns
 * commas into dots and strips whitespace; when padded, it left-pads each part with zeros to ten
 * characters. fileVersionText chains these steps for one path.
 */
#include "platform/FileVersion.h"

#include "core/ProcessWide.h"
#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace {

using SizeFunction = DWORD WINAPI(const char*, DWORD*);
using InfoFunction = BOOL WINAPI(const char*, DWORD, DWORD, void*);
using QueryFunction = BOOL WINAPI(const void*, const char*, void**, UINT*);

// version.dll is not in the import table: Windows would look for it beside
// the installer first.
struct VersionLibrary {
    DynamicLibrary library;
    SizeFunction* size = nullptr;
    InfoFunction* info = nullptr;
    QueryFunction* query = nullptr;
    bool complete = false;

    // complete stays false if the library or any of the three entries cannot be found. Every
    // caller checks it before calling through a pointer.
    VersionLibrary() {
        if (!library.load("version.dll"))
            return;
        const DynamicEntry rows[] = {
            {"GetFileVersionInfoSizeA", reinterpret_cast<void**>(&size), false},
            {"GetFileVersionInfoA", reinterpret_cast<void**>(&info), false},
            {"VerQueryValueA", reinterpret_cast<void**>(&query), false},
        };
        complete = library.resolveAll(rows, 3);
    }
};

VersionLibrary& versionLibrary() {
    static ProcessWide<VersionLibrary> library;
    return library.get();
}

// The bytes a query answers, kept within the block.
bool query(const String& block, const String& path, const char*& bytes, int& length) {
    VersionLibrary& library = versionLibrary();
    void* pointer = nullptr;
    UINT size = 0;
    if (block.isEmpty() || !library.complete ||
        !library.query(block.c_str(), path.c_str(), &pointer, &size) || !pointer)
        return false;
    const char* start = block.c_str();
    bytes = static_cast<const char*>(pointer);
    // An answer pointing outside the block is refused. Otherwise its length is cut to the bytes
    // left in the block: for a block of 100 bytes, a pointer at offset 90 with size 20 gives
    // length 10.
    if (bytes < start || bytes > start + block.length())
        return false;
    const int room = static_cast<int>(start + block.length() - bytes);
    length = static_cast<int>(size) < room ? static_cast<int>(size) : room;
    return true;
}

} // namespace

String readVersionBlock(const String& path) {
    VersionLibrary& library = versionLibrary();
    if (!library.complete || path.isEmpty())
        return String();
    DWORD handle = 0;
    DWORD size = library.size(path.c_str(), &handle);
    String block;
    // A size of zero means no resource or a failed query. The cast also turns sizes above 2^31-1
    // negative, so those are refused too.
    if (static_cast<int32_t>(size) <= 0 || !block.setLengthNoFail(static_cast<int>(size)))
        return String();
    if (!library.info(path.c_str(), 0, size, block.writablePointer(0)))
        return String();
    return block;
}

String versionTranslation(const String& block) {
    const char* bytes = nullptr;
    int length = 0;
    // This value is used when the block has no Translation entry. The low word is printed first,
    // so this default formats as "040904e4".
    uint32_t translation = 0x04E40409;
    if (query(block, String("\\VarFileInfo\\Translation"), bytes, length) && length >= 4)
        CopyMemory(&translation, bytes, 4);
    return String::formatted("%04x%04x", static_cast<unsigned>(translation & 0xFFFF),
                             static_cast<unsigned>(translation >> 16));
}

String versionValue(const String& block, const String& translation, const String& name) {
    const char* bytes = nullptr;
    int length = 0;
    // For example: \StringFileInfo\040904e4\FileVersion.
    String path = String("\\StringFileInfo\\") + translation + "\\" + name;
    if (!query(block, path, bytes, length))
        return String();
    // The value is a text: what follows its first zero byte is padding.
    String value(bytes, length);
    // Without this cut, padding bytes within the answered length would become part of the text.
    value.truncateAtChar('\0');
    return value;
}

String normalizeVersionText(const String& fileVersion, bool padded) {
    String text(fileVersion);
    text.replaceChar(',', '.');
    text.removeChars(" \r\n\t");
    // An unpadded result keeps its letter case; only the padded form is upper-cased.
    if (!padded || text.isEmpty())
        return text;
    text.toUpper();
    String result;
    int start = 0;
    for (;;) {
        int end = text.findChar('.', start);
        const int partEnd = end < 0 ? text.length() : end;
        const int partLength = partEnd - start;
        // Parts of ten or more characters are copied unchanged, and an empty part, as in "1..2",
        // becomes ten zeros. For example, "1.2.30" becomes "0000000001.0000000002.0000000030".
        if (partLength < 10)
            result.append(String("0000000000", 10 - partLength));
        result.appendBytes(text.c_str() + start, partLength);
        if (end < 0)
            break;
        result.append('.');
        start = end + 1;
    }
    return result;
}

String fileVersionText(const String& path, bool padded) {
    String block = readVersionBlock(path);
    // A file without a version resource yields an empty text before any normalising is done.
    if (block.isEmpty())
        return String();
    String value = versionValue(block, versionTranslation(block), String("FileVersion"));
    return normalizeVersionText(value, padded);
}
