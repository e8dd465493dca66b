/*
 * Builds what Explorer shows of setup.exe from a SetupIdentity: a VS_VERSIONINFO tree and, when an
 * icon file is given, icon and icon group resources cut from it. giveSetupItsFace reads the stub's
 * resources with readResources and checks the icon with iconProblem. It then lets withIdentity
 * swap the version and icon resources in the list, and writes the list back with replaceResources.
 * withIdentity takes the icon's offsets and sizes as they stand, so it relies on iconProblem
 * having accepted the icon first. The version tree is written by beginNode and endNode: each
 * length stays 0 until endNode patches it once the node's children are appended.
 */
#include "keld/pe/SetupFace.h"

#include <algorithm>

namespace keld {

namespace {

constexpr uint32_t kEnglishUnitedStates = 0x0409;
constexpr uint32_t kUnicodeCodePage = 1200;
constexpr size_t kIconDirectorySize = 6;
constexpr size_t kIconEntrySize = 16;

// Decodes by lead byte only: 0xF0 and up starts four bytes, 0xE0 three and 0xC0 two, while any
// other byte stands for itself; continuation bytes past the text's end are not read. Code points
// from 0x10000 become surrogate pairs. For example, U+1F600 less 0x10000 is 0xF600, which gives
// 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
std::u16string utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        uint32_t c = lead;
        size_t count = 0;
        if (lead >= 0xF0)
            c = lead & 0x07, count = 3;
        else if (lead >= 0xE0)
            c = lead & 0x0F, count = 2;
        else if (lead >= 0xC0)
            c = lead & 0x1F, count = 1;
        for (size_t k = 1; k <= count && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += count + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

// UTF-16 units then a 0 terminator, as every key and text value of the version tree needs.
void appendText16(Bytes& out, const std::u16string& text) {
    for (char16_t c : text)
        appendU16(out, uint16_t(c));
    appendU16(out, 0);
}

// Zero bytes up to the next multiple of 4 of the buffer's size; since the version tree starts at
// offset 0 of `out`, this aligns relative to the resource's start.
void pad4(Bytes& out) {
    while (out.size() % 4)
        out.push_back(0);
}

// One node: length, value length, type, key, value, children; the length is
// filled in once the children are there.
size_t beginNode(Bytes& out, const std::u16string& key, uint16_t valueLength, bool text) {
    // Aligning first puts each sibling and child on a 4-byte boundary; `start` is then where
    // endNode writes the length.
    pad4(out);
    const size_t start = out.size();
    appendU16(out, 0);
    appendU16(out, valueLength);
    appendU16(out, text ? 1 : 0);
    appendText16(out, key);
    pad4(out);
    return start;
}

void endNode(Bytes& out, size_t start) {
    // The length runs from the node's start to the buffer's current end, so it covers the key,
    // value and every child appended since beginNode, but not the padding the next node adds.
    storeU16(out, start, uint16_t(out.size() - start));
}

void stringNode(Bytes& out, const std::u16string& key, const std::string& value) {
    const std::u16string text = utf16(value);
    // A text node's value length counts UTF-16 units with the terminator: "1.0" gives 4.
    const size_t node = beginNode(out, key, uint16_t(text.size() + 1), true);
    appendText16(out, text);
    endNode(out, node);
}

} // namespace

// Scans for runs of digits, skips anything else and stops after four runs. Each run is clamped at
// 65535 while it is read, so "70000.1" gives 65535.1.0.0, and a text without digits gives 0.0.0.0.
void versionNumbers(const std::string& version, uint16_t numbers[4]) {
    std::fill(numbers, numbers + 4, uint16_t(0));
    int found = 0;
    for (size_t i = 0; i < version.size() && found < 4;) {
        if (version[i] < '0' || version[i] > '9') {
            ++i;
            continue;
        }
        uint32_t value = 0;
        for (; i < version.size() && version[i] >= '0' && version[i] <= '9'; ++i)
            value = std::min<uint32_t>(value * 10 + uint32_t(version[i] - '0'), 65535);
        numbers[found++] = uint16_t(value);
    }
}

Bytes versionInfoBytes(const SetupIdentity& identity) {
    uint16_t v[4];
    versionNumbers(identity.version, v);
    // The two 32-bit halves of the fixed version: "2.1" gives ms 0x00020001 and ls 0.
    const uint32_t ms = uint32_t(v[0]) << 16 | v[1];
    const uint32_t ls = uint32_t(v[2]) << 16 | v[3];

    Bytes out;
    // 52 is the byte size of the thirteen 32-bit values of the fixed part appended below.
    const size_t root = beginNode(out, u"VS_VERSION_INFO", 52, false);
    // Signature, structure version, file version (ms, ls), product version (the same), flags mask,
    // flags, OS, file type, subtype and a zero date.
    const uint32_t fixed[] = {
        0xFEEF04BD, 0x00010000, ms, ls, ms, ls, 0x3F, 0, // no flags set
        0x00040004,                                      // VOS_NT_WINDOWS32
        1,                                               // VFT_APP
        0,          0,          0,
    };
    for (uint32_t value : fixed)
        appendU32(out, value);

    const size_t strings = beginNode(out, u"StringFileInfo", 0, true);
    // The table key is language 0409 and code page 04B0, which is 1200, the same pair the
    // Translation value lists below.
    const size_t table = beginNode(out, u"040904B0", 0, true);
    const std::pair<const char16_t*, std::string> values[] = {
        {u"CompanyName", identity.publisher},    {u"FileDescription", identity.description},
        {u"FileVersion", identity.version},      {u"InternalName", "setup"},
        {u"LegalCopyright", identity.copyright}, {u"OriginalFilename", "setup.exe"},
        {u"ProductName", identity.productName},  {u"ProductVersion", identity.version},
    };
    for (const auto& [key, value] : values)
        if (!value.empty())
            stringNode(out, key, value);
    endNode(out, table);
    endNode(out, strings);

    const size_t var = beginNode(out, u"VarFileInfo", 0, true);
    const size_t translation = beginNode(out, u"Translation", 4, false);
    // The Translation value is one pair of 16-bit values, language then code page: 4 bytes, as its
    // value length says.
    appendU16(out, uint16_t(kEnglishUnitedStates));
    appendU16(out, uint16_t(kUnicodeCodePage));
    endNode(out, translation);
    endNode(out, var);
    // Children are closed before their parents, so each parent's length already includes its
    // complete children.
    endNode(out, root);
    return out;
}

// Checks the 6-byte directory (reserved 0, type 1, picture count), then that every 16-byte entry
// lies in the file and points at a non-empty picture inside it. The size is compared with the
// bytes left after the offset, so no sum can overflow.
std::string iconProblem(const Bytes& ico) {
    if (ico.size() < kIconDirectorySize || loadU16(ico, 0) != 0 || loadU16(ico, 2) != 1)
        return "is not an icon (.ico) file";
    const uint32_t count = loadU16(ico, 4);
    if (count == 0)
        return "holds no picture";
    if (kIconDirectorySize + kIconEntrySize * size_t(count) > ico.size())
        return "ends inside its list of pictures";
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kIconDirectorySize + kIconEntrySize * i;
        const uint32_t size = loadU32(ico, entry + 8);
        const uint32_t offset = loadU32(ico, entry + 12);
        if (size == 0 || offset > ico.size() || size > ico.size() - offset)
            return "has picture " + std::to_string(i + 1) + " beyond its end";
    }
    return std::string();
}

// Every version resource of the stub goes, whatever its name or language, and one with name 1 in
// English (United States) takes their place. A resource whose type is a text never matches isType.
std::vector<Resource> withIdentity(std::vector<Resource> resources, const SetupIdentity& identity) {
    const auto isType = [](uint32_t type) {
        return [type](const Resource& r) { return r.type.text.empty() && r.type.number == type; };
    };
    resources.erase(std::remove_if(resources.begin(), resources.end(), isType(VersionResource)),
                    resources.end());
    Resource version;
    version.type.number = VersionResource;
    version.name.number = 1;
    version.language = kEnglishUnitedStates;
    version.data = versionInfoBytes(identity);
    resources.push_back(version);
    if (identity.icon.empty())
        return resources;

    // Explorer shows the first icon group; the stub's own, if any, gives its
    // name and language, and all of its pictures go.
    Resource group;
    group.type.number = GroupIconResource;
    group.name.number = 1;
    group.language = kEnglishUnitedStates;
    // Only numbered types count, the same test isType makes.
    for (const Resource& r : resources)
        if (r.type.text.empty() && r.type.number == GroupIconResource) {
            group.name = r.name;
            group.language = r.language;
            break;
        }
    // All icons and icon groups are removed, not only those of the first group, so the new
    // pictures can be numbered from 1 without meeting a stub icon's name.
    resources.erase(std::remove_if(resources.begin(), resources.end(), isType(IconResource)),
                    resources.end());
    resources.erase(std::remove_if(resources.begin(), resources.end(), isType(GroupIconResource)),
                    resources.end());

    const Bytes& ico = identity.icon;
    const uint16_t count = loadU16(ico, 4);
    // Group header: reserved 0, type 1 (icon), picture count.
    appendU16(group.data, 0);
    appendU16(group.data, 1);
    appendU16(group.data, count);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t entry = kIconDirectorySize + kIconEntrySize * i;
        const uint32_t size = loadU32(ico, entry + 8);
        const uint32_t offset = loadU32(ico, entry + 12);
        Resource picture;
        picture.type.number = IconResource;
        picture.name.number = i + 1u;
        picture.language = group.language;
        // iconProblem has checked this offset and size, so the copy stays inside `ico`.
        picture.data.assign(ico.begin() + long(offset), ico.begin() + long(offset + size));
        resources.push_back(picture);
        // The file's entry, with the picture's number where the file has its offset.
        appendBytes(group.data, &ico[entry], 12);
        // Each group entry is 14 bytes: the first 12 of the file's entry (width, height, colour
        // count, reserved, planes, bit count, byte size), then the 16-bit picture number.
        appendU16(group.data, uint16_t(i + 1));
    }
    resources.push_back(group);
    return resources;
}

// The stub is read before the icon is checked, so an unreadable stub is reported first. Either
// failure returns before replaceResources, leaving `stub` as it was.
bool giveSetupItsFace(Bytes& stub, const SetupIdentity& identity, std::string& error) {
    std::vector<Resource> resources;
    if (!readResources(stub, resources, error))
        return false;
    if (!identity.icon.empty()) {
        const std::string problem = iconProblem(identity.icon);
        if (!problem.empty()) {
            error = "the icon " + problem;
            return false;
        }
    }
    return replaceResources(stub, withIdentity(std::move(resources), identity), error);
}

} // namespace keld
