/*
 * Checks that giving a setup stub its face (its icon and its version information, taken from a
 * SetupIdentity) keeps the stub's other resources intact. It also checks that the resource reader,
 * the icon checker and the version-number parser behave on good and damaged input. Helpers build a
 * stub with five known resources through replaceResources, build a two-picture icon file byte by
 * byte, and find the resource tree's file offset so tests can damage the tree directly. Each test
 * reads its result back with readResources and inspects raw resource bytes at fixed offsets.
 */
#include "keld/pe/SetupFace.h"
#include "keld/pe/ResourceTree.h"
#include "keld/pe/VersionResource.h"
#include "tests/unit/keld/ProjectTestFolder.h"

#include <gtest/gtest.h>

namespace {

using keld::Bytes;
using keld::Resource;

// Builds a resource with a numeric type. The name carries both a number and a text: the dialogs
// below pass number 0 with a text, the others an empty text with a number. The data is the
// string's bytes, with no terminating zero.
Resource resource(uint32_t type, uint32_t name, const std::u16string& text, uint32_t language,
                  const std::string& data) {
    Resource r;
    r.type.number = type;
    r.name.number = name;
    r.name.text = text;
    r.language = language;
    r.data.assign(data.begin(), data.end());
    return r;
}

// A stub that carries what varnoke.exe carries: dialogs by name, a manifest, an icon.
Bytes stubWithResources() {
    Bytes stub = testStub();
    // Two dialogs named by text, a manifest (type 24), one icon picture and its group numbered
    // 101, all in language 0x409. The face tests check that the dialogs and the manifest survive
    // and that the group keeps number 101.
    const std::vector<Resource> resources = {
        resource(5, 0, u"LICENSEDLG", 0x409, "licence dialog template"),
        resource(5, 0, u"CHOOSEDIRDLG", 0x409, "folder dialog template"),
        resource(24, 1, u"", 0x409, "<assembly manifestVersion=\"1.0\"/>"),
        resource(keld::IconResource, 1, u"", 0x409, "the stub's picture"),
        resource(keld::GroupIconResource, 101, u"", 0x409, "the stub's group"),
    };
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void, and this helper returns the stub.
    EXPECT_TRUE(keld::replaceResources(stub, resources, error)) << error;
    return stub;
}

// An icon file with two pictures of the given bytes.
Bytes iconFile(const std::string& first, const std::string& second) {
    Bytes ico;
    // The header is a reserved zero, type 1 and a count of two pictures. BrokenIconsAreNamed
    // overwrites the type at byte 2 and the count at byte 4.
    keld::appendU16(ico, 0);
    keld::appendU16(ico, 1);
    keld::appendU16(ico, 2);
    // Picture data starts after the six-byte header and two 16-byte entries, at 38. Each offset
    // then advances by the previous picture's size, so after "small picture" (13 bytes) the second
    // picture starts at 51.
    uint32_t offset = 6 + 2 * 16;
    for (const std::string* picture : {&first, &second}) {
        const uint8_t size = picture == &first ? 16 : 32;
        // Width and height of 16 or 32, a palette count of 0 and a reserved zero, then one plane
        // and 32 bits per pixel as little-endian 16-bit fields.
        const uint8_t head[8] = {size, size, 0, 0, 1, 0, 32, 0};
        keld::appendBytes(ico, head, 8);
        keld::appendU32(ico, uint32_t(picture->size()));
        keld::appendU32(ico, offset);
        offset += uint32_t(picture->size());
    }
    // Pictures follow in entry order, so the offsets computed above match.
    keld::appendBytes(ico, first.data(), first.size());
    keld::appendBytes(ico, second.data(), second.size());
    return ico;
}

// Only numbered types match; a type with a text is skipped. Returns the first match in list order,
// or null.
const Resource* find(const std::vector<Resource>& list, uint32_t type) {
    for (const Resource& r : list)
        if (r.type.text.empty() && r.type.number == type)
            return &r;
    return nullptr;
}

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A UTF-16 text as it stands in a version resource.
std::string wide(const std::u16string& text) {
    // Each UTF-16 unit is written low byte first, so the result can be searched for in the raw
    // version data.
    std::string out;
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

// The file offset of the stub's resource tree; 0 when no section holds it.
size_t resourceRoot(const Bytes& stub) {
    // Standard PE offsets: 0x3C holds the PE header's position, and 16 bytes into the data
    // directory, which starts 120 bytes after that header, lies the resource table's RVA.
    const uint32_t pe = keld::loadU32(stub, 0x3C);
    const uint32_t rva = keld::loadU32(stub, pe + 120 + 16);
    // The section table follows at 248 for a PE32 optional header. Up to six 40-byte section
    // headers are scanned for one whose virtual address (at +12) equals that RVA, and that
    // section's raw data offset (at +20) is returned.
    for (size_t entry = pe + 248; entry < pe + 248 + 40 * 6; entry += 40)
        if (keld::loadU32(stub, entry + 12) == rva)
            return keld::loadU32(stub, entry + 20);
    return 0;
}

TEST(SetupFaceTest, IconAndVersionJoinTheStubsOwnResources) {
    Bytes stub = stubWithResources();
    keld::SetupIdentity identity;
    identity.productName = "Acme Notes";
    // The literal is split because a hex escape would otherwise swallow the hex digits "be" of
    // "ber".
    identity.publisher = "Acme \xC3\x9C"
                         "ber"; // "Acme Über", kept in Unicode
    identity.version = "2.1 beta";
    identity.description = "Acme Notes Setup";
    identity.copyright = "(c) 2024 Acme";
    // Pictures of 13 and 19 bytes, the first given width 16 and the second width 32.
    identity.icon = iconFile("small picture", "large picture bytes");
    std::string error;
    ASSERT_TRUE(keld::giveSetupItsFace(stub, identity, error)) << error;

    std::vector<Resource> after;
    ASSERT_TRUE(keld::readResources(stub, after, error)) << error;
    // The dialogs and the manifest stay as they were.
    int dialogs = 0;
    // Type 5 entries are the dialogs. Matching either text, together with a count of two, shows
    // that both survived without pinning their order.
    for (const Resource& r : after)
        if (r.type.number == 5) {
            ++dialogs;
            EXPECT_TRUE(text(r.data) == "licence dialog template" ||
                        text(r.data) == "folder dialog template");
        }
    EXPECT_EQ(dialogs, 2);
    ASSERT_NE(find(after, 24), nullptr);
    EXPECT_EQ(text(find(after, 24)->data), "<assembly manifestVersion=\"1.0\"/>");

    // The icon: the pictures of the file, in a group under the stub's own number.
    std::vector<std::string> pictures;
    for (const Resource& r : after)
        if (r.type.number == keld::IconResource)
            pictures.push_back(text(r.data));
    // The stub's own picture is gone: only the file's two pictures remain, in the file's order.
    EXPECT_EQ(pictures, (std::vector<std::string>{"small picture", "large picture bytes"}));
    const Resource* group = find(after, keld::GroupIconResource);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name.number, 101u);
    // A group has the same six-byte header as the icon file, but its entries are 14 bytes, because
    // the file's 4-byte offset becomes a 2-byte picture number.
    ASSERT_EQ(group->data.size(), 6u + 2 * 14);
    EXPECT_EQ(keld::loadU16(group->data, 4), 2);
    EXPECT_EQ(group->data[6], 16);                     // width of the first
    // 13 is the length of "small picture".
    EXPECT_EQ(keld::loadU32(group->data, 6 + 8), 13u); // its size
    // Pictures are numbered from 1, in file order.
    EXPECT_EQ(keld::loadU16(group->data, 6 + 12), 1);  // its picture's number

    // The version information, as Windows and the installer read it.
    EXPECT_EQ(keld::fileVersionText(stub), "2.1beta");
    const Resource* version = find(after, keld::VersionResource);
    ASSERT_NE(version, nullptr);
    const std::string v = text(version->data);
    // Each key and value must appear somewhere as UTF-16. The publisher shows that the two UTF-8
    // bytes of Ü become one UTF-16 unit. This proves only presence, not which value sits under
    // which key.
    for (const std::u16string& expected :
         {std::u16string(u"ProductName"), std::u16string(u"Acme Notes"),
          std::u16string(u"CompanyName"), std::u16string(u"Acme \u00DCber"),
          std::u16string(u"FileDescription"), std::u16string(u"Acme Notes Setup"),
          std::u16string(u"LegalCopyright"), std::u16string(u"(c) 2024 Acme"),
          std::u16string(u"ProductVersion"), std::u16string(u"040904B0")})
        EXPECT_NE(v.find(wide(expected)), std::string::npos);
    // The fixed part: 2.1.0.0.
    const size_t fixed = v.find("\xBD\x04\xEF\xFE");
    ASSERT_NE(fixed, std::string::npos);
    // The word 8 bytes past the marker holds 2 in its high half and 1 in its low half. The next
    // word holds the two zeros that "2.1 beta" gives, since "beta" has no digits.
    EXPECT_EQ(keld::loadU32(version->data, fixed + 8), 0x00020001u);
    EXPECT_EQ(keld::loadU32(version->data, fixed + 12), 0u);
}

TEST(SetupFaceTest, WithoutAnIconTheStubKeepsItsOwnAndAnEmptyCopyrightIsLeftOut) {
    Bytes stub = stubWithResources();
    keld::SetupIdentity identity;
    identity.productName = "P";
    identity.version = "3";
    std::string error;
    ASSERT_TRUE(keld::giveSetupItsFace(stub, identity, error)) << error;
    std::vector<Resource> after;
    ASSERT_TRUE(keld::readResources(stub, after, error));
    ASSERT_NE(find(after, keld::IconResource), nullptr);
    EXPECT_EQ(text(find(after, keld::IconResource)->data), "the stub's picture");
    const std::string v = text(find(after, keld::VersionResource)->data);
    EXPECT_EQ(v.find(wide(u"LegalCopyright")), std::string::npos);
    EXPECT_EQ(keld::fileVersionText(stub), "3");
}

TEST(SetupFaceTest, BrokenIconsAreNamed) {
    const Bytes good = iconFile("a", "b");
    Bytes cursor = good;
    // Byte 2 is the type field; the case names the value 2 a cursor.
    cursor[2] = 2;
    Bytes empty = good;
    // Clearing the low byte of the count leaves zero pictures.
    empty[4] = 0;
    Bytes beyond = good;
    // The second entry's offset field (6 for the header, 16 for the first entry, 12 into the
    // entry) now points far past the file's 40 bytes.
    keld::storeU32(beyond, 6 + 16 + 12, 5000);
    const struct {
        const char* what;
        Bytes ico;
        const char* problem;
    } cases[] = {
        {"a cursor", cursor, "is not an icon (.ico) file"},
        {"a PNG", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0}, "is not an icon (.ico) file"},
        {"no picture", empty, "holds no picture"},
        {"cut list", Bytes(good.begin(), good.begin() + 20), "ends inside its list of pictures"},
        {"picture beyond the end", beyond, "has picture 2 beyond its end"},
    };
    // The cut case keeps 20 bytes, two short of the first entry's end at 22.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keld::iconProblem(c.ico), c.problem);
        // Each case starts from a fresh stub and compares it byte for byte after the refusal: a
        // broken icon must leave the stub untouched.
        Bytes stub = testStub();
        const Bytes before = stub;
        keld::SetupIdentity identity;
        identity.icon = c.ico;
        std::string error;
        EXPECT_FALSE(keld::giveSetupItsFace(stub, identity, error));
        EXPECT_EQ(stub, before);
    }
    // An empty text means the icon has no problem.
    EXPECT_EQ(keld::iconProblem(good), "");
}

// Runs of digits are read in order, skipping other characters, up to four. Later runs are ignored,
// a value above 65535 is clamped to 65535, and missing numbers are 0.
TEST(SetupFaceTest, VersionNumbersComeFromTheFirstFourRunsOfDigits) {
    const struct {
        const char* text;
        uint16_t numbers[4];
    } cases[] = {
        {"2.1", {2, 1, 0, 0}},
        {"1.0.3 beta 2", {1, 0, 3, 2}},
        {"v10.20.30.40.50", {10, 20, 30, 40}},
        {"99999.1", {65535, 1, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Left uninitialised, so versionNumbers must write all four entries, even for the empty
        // text.
        uint16_t numbers[4];
        keld::versionNumbers(c.text, numbers);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(numbers[i], c.numbers[i]) << c.text << " #" << i;
    }
}

TEST(SetupFaceTest, ResourcesReadBackAsWrittenAndDamagedTreesAreRefused) {
    Bytes stub = stubWithResources();
    std::vector<Resource> read;
    std::string error;
    ASSERT_TRUE(keld::readResources(stub, read, error)) << error;
    ASSERT_EQ(read.size(), 5u);
    // Names before numbers, each in order: how Windows searches them.
    EXPECT_EQ(read[0].type.number, uint32_t(keld::IconResource));
    EXPECT_EQ(read[1].name.text, u"CHOOSEDIRDLG");
    EXPECT_EQ(read[2].name.text, u"LICENSEDLG");
    // A directory entry pointing back at the root would loop for ever.
    const size_t root = resourceRoot(stub);
    ASSERT_NE(root, 0u);
    // The first root entry sits after the 16-byte directory header. Its second word gets the
    // subdirectory bit with offset 0, which is the root itself.
    keld::storeU32(stub, root + 16 + 4, 0x80000000u);
    EXPECT_FALSE(keld::readResources(stub, read, error));
    // The earlier successful call filled the list, so this shows that a failure clears it.
    EXPECT_TRUE(read.empty());
}

// Two entries naming one resource: Windows would find one of them and keld,
// writing the tree again, keep the other, so the tree is refused instead.
TEST(SetupFaceTest, AResourceNamedTwiceIsRefused) {
    Bytes stub = stubWithResources();
    const size_t root = resourceRoot(stub);
    ASSERT_NE(root, 0u);
    // Types by number: the icon (3), then the dialogs (5), named CHOOSEDIRDLG and LICENSEDLG.
    ASSERT_EQ(keld::loadU32(stub, root + 24), 5u);
    // Its offset word has the subdirectory bit set; masked off, it gives the dialog directory's
    // offset from the tree's start.
    const size_t dialogs = root + (keld::loadU32(stub, root + 28) & 0x7FFFFFFFu);
    // Copies the first named entry's name word over the second's, so both entries name the same
    // text.
    keld::storeU32(stub, dialogs + 24, keld::loadU32(stub, dialogs + 16));
    std::vector<Resource> read;
    std::string error;
    EXPECT_FALSE(keld::readResources(stub, read, error));
    EXPECT_NE(error.find("names one resource twice"), std::string::npos) << error;
    EXPECT_TRUE(read.empty());
}

} // namespace
