/*
 * Reads a shortcut's bytes and picks out the target path and its arguments. A Reader wraps every
 * little-endian read in a bounds check that clears its ok flag instead of stopping, so
 * readShellLink can make a run of reads and test ok afterwards. readShellLink walks the blocks in
 * their file order: it steps over the ID list, takes the local path from the link info block, then
 * steps through the counted strings that follow.
 */
#include "keld/try/ShellLink.h"

#include "keld/project/CodePage.h"

#include <algorithm>

namespace keld {

namespace {

enum LinkFlags : uint32_t {
    HasIdList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    IsUnicode = 0x80,
};

// Bounds-checked reads: every offset in the file is someone else's number.
struct Reader {
    // Borrowed, not owned: the vector must outlive the Reader.
    const std::vector<uint8_t>& bytes;
    // Once false it stays false; later reads inside the bytes still return their values, reads
    // past the end return 0.
    bool ok = true;

    uint32_t u8(size_t at) {
        if (at >= bytes.size()) {
            ok = false;
            return 0;
        }
        return bytes[at];
    }
    uint32_t u16(size_t at) {
        // Written as a subtraction so that at + 2 cannot wrap around for a huge offset.
        if (at > bytes.size() || bytes.size() - at < 2) {
            ok = false;
            return 0;
        }
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
    }
    // Little-endian, low half first; a failed half reads as 0 and clears ok.
    uint32_t u32(size_t at) { return u16(at) | u16(at + 2) << 16; }

    // A zero-ended 8-bit string in [at, limit).
    std::string ansi(size_t at, size_t limit) {
        std::string out;
        while (at < limit && at < bytes.size() && bytes[at])
            out += char(bytes[at++]);
        // Running into limit or the end of the bytes before a zero byte counts as a failure; the
        // text read so far is still returned.
        if (at >= limit || at >= bytes.size())
            ok = false;
        return out;
    }
};

} // namespace

bool readShellLink(const std::vector<uint8_t>& bytes, ShellLinkTarget& target) {
    // Cleared first so that a false return leaves no part of an earlier target.
    target = ShellLinkTarget();
    Reader r{bytes};
    // The header begins with its own size, 0x4C, which is also where the next block starts.
    if (r.u32(0) != 0x4C || !r.ok)
        return false;
    const uint32_t flags = r.u32(20);
    size_t at = 0x4C;
    if (flags & HasIdList)
        at += 2 + r.u16(at);
    if (flags & HasLinkInfo) {
        // These offsets are relative to the start of this block, and each string read below is
        // kept inside [at, at + size).
        const uint32_t size = r.u32(at);
        const uint32_t infoFlags = r.u32(at + 8);
        const uint32_t baseOffset = r.u32(at + 16);
        const uint32_t suffixOffset = r.u32(at + 24);
        // A size under 28 would leave the offsets just read outside the block itself.
        if (!r.ok || size < 28 || bytes.size() - at < size)
            return false;
        // The local path (flag 1) in the system's code page; Wine's is 1252.
        if ((infoFlags & 1) && baseOffset < size) {
            std::string path = r.ansi(at + baseOffset, at + size);
            // The suffix, when there is one inside the block, is appended to the base path to make
            // the full path.
            if (suffixOffset && suffixOffset < size)
                path += r.ansi(at + suffixOffset, at + size);
            target.path = fromCodePage(path, 1252);
        }
        at += size;
    }
    // The strings that follow, each a count and its characters.
    const bool unicode = (flags & IsUnicode) != 0;
    std::string relativePath;
    // The four strings come in this order, and each one present must be counted over, even when
    // unused as the name is, for at to reach the next one.
    for (uint32_t bit : {HasName, HasRelativePath, HasWorkingDir, HasArguments}) {
        if (!(flags & bit))
            continue;
        // In a Unicode link the count is of 16-bit units, so at moves by twice count bytes;
        // otherwise by count bytes.
        const uint32_t count = r.u16(at);
        at += 2;
        std::string text, ansi;
        for (uint32_t i = 0; i < count && r.ok; ++i) {
            if (unicode) {
                appendUtf8(text, r.u16(at));
                at += 2;
            } else {
                ansi += char(r.u8(at));
                at += 1;
            }
        }
        if (!unicode)
            text = fromCodePage(ansi, 1252);
        if (!r.ok)
            return false;
        // Some writers count the string's terminating zero too.
        text.erase(std::min(text.find('\0'), text.size()));
        if (bit == HasRelativePath)
            relativePath = text;
        if (bit == HasArguments)
            target.arguments = text;
    }
    // The link info's path wins; the relative path is taken only when that gave none, and a link
    // with neither reads as false.
    if (target.path.empty())
        target.path = relativePath;
    return r.ok && !target.path.empty();
}

} // namespace keld
