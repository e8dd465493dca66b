/*
 * Converts project UTF-8 text to the bytes of a single-byte Windows code page and back, using
 * codePageTable's 128 characters for the bytes 0x80 to 0xFF. decodeAt is the one UTF-8 reader
 * here. toCodePage uses it both to convert and to locate a failure, and describeFailure reruns it
 * at the failure's offset to quote exactly the bytes of the character that was refused.
 */
#include "keld/project/CodePage.h"

#include <cstdio>

namespace keld {

namespace {

// The code point at `at` and its length; 0 bytes for a sequence that is not
// UTF-8 (overlong forms and surrogates included).
uint32_t decodeAt(const std::string& text, size_t at, size_t& length) {
    // Rejects a bad lead byte, a sequence cut off by the text's end, a byte that is not a
    // continuation, and an overlong form (C0 AF gives 0x2F, below 0x80). It also rejects anything
    // above U+10FFFF and surrogates.
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 0;
    size_t count = 0;
    uint32_t c = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        count = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at <= count)
        return 0;
    for (size_t i = 1; i <= count; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    length = count + 1;
    return c;
}

} // namespace

std::string codePageList() {
    return "874 and 1250 to 1258";
}

bool toCodePage(const std::string& utf8, int codePage, std::string& out, CodePageFailure& failure) {
    out.clear();
    const uint16_t* table = codePageTable(codePage);
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 0;
        const uint32_t c = decodeAt(utf8, at, length);
        // Set before each character, so on failure it names the character that stopped the loop; a
        // missing table also leaves character 0.
        failure = CodePageFailure{at, c};
        if (length == 0 || !table) {
            failure.character = 0;
            out.clear();
            return false;
        }
        at += length;
        // ASCII maps to itself without the table.
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // A linear search of the 128 entries: a table with U+00E9 at index 0x69 turns é into byte
        // 0xE9.
        int found = -1;
        for (int i = 0; i < 128 && found < 0; ++i)
            if (table[i] == c)
                found = i;
        if (found < 0) {
            out.clear();
            return false;
        }
        out += char(0x80 + found);
    }
    return true;
}

std::string fromCodePage(const std::string& bytes, int codePage) {
    const uint16_t* table = codePageTable(codePage);
    std::string out;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // Without a table every byte from 0x80 becomes '?'; a 0 byte still comes out as 0.
        const uint32_t c = b < 0x80 ? b : table ? table[b - 0x80] : 0;
        if (c == 0 && b != 0)
            out += '?';
        else
            appendUtf8(out, c);
    }
    return out;
}

// One byte below 0x80, two below 0x800, three below 0x10000, else four: U+00E9 gives C3 A9.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string describeFailure(const std::string& utf8, int codePage, const CodePageFailure& failure) {
    if (failure.character == 0)
        return "is not UTF-8 text (save it as UTF-8)";
    size_t length = 0;
    decodeAt(utf8, failure.offset, length);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(failure.character));
    return "holds the character \"" + utf8.substr(failure.offset, length) + "\" (" + code +
           "), which Windows code page " + std::to_string(codePage) +
           " cannot hold (the project's \"codepage\" names the one to use)";
}

// Columns count UTF-8 lead bytes only, so é advances the column by one; a newline restarts at
// column 1.
void lineAndColumn(const std::string& text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
}

} // namespace keld
