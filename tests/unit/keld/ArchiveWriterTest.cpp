// keld's archive writer read back with the installer's own parsers: the
// section, the header and its checksums, the settings block, the data area
// with its records, the file tail and the volumes.
#include "keld/archive/ArchiveWriter.h"
#include "core/ByteBuffer.h"
#include "core/String.h"
#include "format/ArchiveHeader.h"
#include "format/ArchiveLayout.h"
#include "format/CompressedBlock.h"
#include "format/FileEntry.h"
#include "format/PeImage.h"
#include "tests/unit/PeImageFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using keld::Bytes;
using keld::FileRecord;

// Three records cover three cases: one with every text field and shortcut options, one with odd
// data bytes and icon text but no shortcut option, and one empty file. expectRecords reads an icon
// only when hasIconField(options) holds.
std::vector<FileRecord> sampleFiles() {
    FileRecord program;
    program.name = "bin\\notes.exe";
    program.kind = InstallDirFile;
    program.options = DesktopShortcut | Permanent;
    program.attributes = 0x21;
    program.data.assign(3000, 'n');
    program.time = TimeStamp{2005, 7, 3, 14, 5, 59};
    program.detail = "Notes";
    program.icon = "notes.ico";
    program.arguments = "/fast";
    program.target = "%InstallDir%\\";
    program.workingDirectory = "%InstallDir%";
    FileRecord library;
    library.name = "acme.dll";
    library.kind = ComServerFile;
    library.icon = "dropped: no shortcut";
    library.detail = "1.2.3";
    library.data = {0xFF, 0x00, 0x7F};
    FileRecord empty;
    empty.name = "empty.txt";
    empty.kind = VersionedFile;
    return {program, library, empty};
}

// 500 bytes, mostly 'a', with every seventh byte its index cut to 8 bits (259 becomes 3). Index 0
// puts a zero byte first, so the settings cannot pass as a C string.
const Bytes kSettings = [] {
    Bytes s;
    for (int i = 0; i < 500; ++i)
        s.push_back(static_cast<uint8_t>(i % 7 == 0 ? i : 'a'));
    return s;
}();

// The archive as the installer sees it.
struct ReadBack {
    ArchiveSection section;
    std::vector<uint8_t> loaded; // the section as the loader maps it
    ArchiveHeader header;
    // The settings after un-xoring and decompressing.
    String settings;
};

// Reads the setup as the installer would and checks the header's checksums along the way.
void readBack(const keld::BuiltInstaller& built, ReadBack& r) {
    const Bytes& setup = built.setup;
    ASSERT_EQ(findArchiveSection(setup.data(), static_cast<int32_t>(setup.size()),
                                 static_cast<int64_t>(setup.size()), r.section)
                  .result,
              SectionSearch::Found);
    const size_t start = r.section.pointerToRawData;
    // The loader maps no more than both sizes allow, so only that part is kept for the header and
    // settings reads.
    const size_t mapped = std::min(r.section.virtualSize, r.section.sizeOfRawData);
    // Asserts the section's raw data fits in the file before copying from it.
    ASSERT_LE(start + r.section.sizeOfRawData, setup.size());
    r.loaded.assign(setup.begin() + static_cast<long>(start),
                    setup.begin() + static_cast<long>(start + mapped));
    HeaderCheck check =
        readArchiveHeader(r.loaded.data(), static_cast<int64_t>(r.loaded.size()), r.header);
    ASSERT_EQ(check.code, NotCorrupt);
    ASSERT_FALSE(check.newerFormat);
    // The installer checksum covers every byte of the setup before the archive section.
    EXPECT_EQ(r.header.installerChecksum, checksum(setup.data(), static_cast<int32_t>(start)));
    r.settings.assignBytes(r.loaded.data() + r.header.settingsOffset, r.header.settingsSize);
    // The settings checksum doubles as the xor key. The bytes are un-xored first, then
    // decompressed, and the checksum of the plain result must equal the key.
    xorWithKey(r.settings, r.header.settingsChecksum);
    ASSERT_TRUE(decompress(r.settings));
    EXPECT_EQ(checksum(r.settings), r.header.settingsChecksum);
}

// Reads the records back field by field, as the file placement will.
void expectRecords(const Bytes& area, const ArchiveHeader& header,
                   const std::vector<FileRecord>& files) {
    ASSERT_EQ(header.fileCount, static_cast<int32_t>(files.size()));
    // Cursor into the data area, moved by each field read.
    size_t at = 0;
    // Reads a zero-terminated string, bounded by the bytes left, and steps past the terminator:
    // "acme.dll" moves the cursor 9 bytes.
    auto text = [&](std::string& out) {
        const auto* start = reinterpret_cast<const char*>(area.data() + at);
        out.assign(start, strnlen(start, area.size() - at));
        at += out.size() + 1;
    };
    auto i32 = [&]() {
        uint32_t v = keld::loadU32(area, at);
        at += 4;
        return static_cast<int32_t>(v);
    };
    // Each record is laid out as: name, kind, options, attributes, the file's bytes, their
    // checksum, six time fields, detail, an icon only when hasIconField, then arguments, target
    // and working directory.
    for (size_t i = 0; i < files.size(); ++i) {
        const FileRecord& f = files[i];
        std::string name, detail, icon, arguments, target, working;
        text(name);
        EXPECT_EQ(name, f.name);
        EXPECT_EQ(i32(), f.kind);
        EXPECT_EQ(i32(), f.options);
        EXPECT_EQ(i32(), f.attributes);
        // A record does not store its data length; the length comes from the header, by index.
        const int32_t size = header.fileSize(static_cast<int32_t>(i));
        ASSERT_EQ(size, static_cast<int32_t>(f.data.size()));
        EXPECT_TRUE(std::equal(f.data.begin(), f.data.end(), area.begin() + static_cast<long>(at)));
        at += static_cast<size_t>(size);
        EXPECT_EQ(static_cast<uint32_t>(i32()), checksum(f.data.data(), size));
        // The braced list guarantees the six reads run left to right, so time[0] is the first
        // field read (the year).
        const int32_t time[] = {i32(), i32(), i32(), i32(), i32(), i32()};
        EXPECT_EQ(time[0], f.time.year);
        EXPECT_EQ(time[3], f.time.hour);
        EXPECT_EQ(time[5], f.time.second);
        text(detail);
        EXPECT_EQ(detail, f.detail);
        if (hasIconField(f.options)) {
            text(icon);
            EXPECT_EQ(icon, f.icon);
        }
        text(arguments);
        text(target);
        text(working);
        EXPECT_EQ(arguments, f.arguments);
        EXPECT_EQ(target, f.target);
        EXPECT_EQ(working, f.workingDirectory);
    }
    // No bytes may follow the last record.
    EXPECT_EQ(at, area.size());
}

keld::BuiltInstaller build(const keld::ArchiveOptions& options,
                           const std::vector<FileRecord>& files = sampleFiles()) {
    keld::BuiltInstaller built;
    std::string error;
    EXPECT_TRUE(
        keld::buildInstaller(pe_fixture::makeImage(5), kSettings, files, options, built, error))
        << error;
    return built;
}

TEST(ArchiveWriterTest, EverythingInTheSection) {
    keld::BuiltInstaller built = build(keld::ArchiveOptions());
    ReadBack r;
    readBack(built, r);
    EXPECT_EQ(r.header.formatVersion, kFormatVersion);
    EXPECT_EQ(r.settings, String(reinterpret_cast<const char*>(kSettings.data()),
                                 static_cast<int>(kSettings.size())));
    EXPECT_EQ(r.header.settingsEnd, static_cast<int32_t>(built.settingsEnd));
    // Without dataBeyondImage, the data area follows the settings inside the section, and the
    // section's virtual size is exactly header, settings and data.
    EXPECT_EQ(r.header.archiveLength, r.header.settingsEnd + r.header.dataLength);
    EXPECT_EQ(r.section.virtualSize, static_cast<uint32_t>(r.header.archiveLength));
    EXPECT_TRUE(built.volumes.empty());
    Bytes area(r.loaded.begin() + r.header.settingsEnd, r.loaded.begin() + r.header.archiveLength);
    // The data checksum is taken over the area as stored, here uncompressed.
    EXPECT_EQ(checksum(area.data(), static_cast<int32_t>(area.size())), r.header.dataChecksum);
    expectRecords(area, r.header, sampleFiles());
}

TEST(ArchiveWriterTest, CompressedDataAreaDecodesToTheRecords) {
    keld::ArchiveOptions options;
    options.compressData = true;
    options.level = keld::CompressionLevel::Fast;
    keld::BuiltInstaller built = build(options);
    ReadBack r;
    readBack(built, r);
    String area(reinterpret_cast<const char*>(r.loaded.data()) + r.header.settingsEnd,
                r.header.dataLength);
    // With compression, the data checksum covers the compressed bytes, and the area is decoded in
    // place afterwards.
    EXPECT_EQ(checksum(area), r.header.dataChecksum);
    ASSERT_TRUE(decompress(area));
    // 3000 repeated bytes must shrink, so the stored length is below the decoded one.
    EXPECT_LT(r.header.dataLength, area.length());
    expectRecords(Bytes(area.c_str(), area.c_str() + area.length()), r.header, sampleFiles());
}

TEST(ArchiveWriterTest, DataBeyondTheImageFollowsTheSettingsInTheFile) {
    keld::ArchiveOptions options;
    options.dataBeyondImage = true;
    std::vector<FileRecord> files = sampleFiles();
    // 20000 bytes make the data longer than the section's raw size, so it has to run past the
    // section into the file's tail.
    files[0].data.assign(20000, 'x');
    keld::BuiltInstaller built = build(options, files);
    ReadBack r;
    readBack(built, r);
    // The section's archive then ends with the settings; the data starts at that same offset in
    // the file.
    EXPECT_EQ(r.header.archiveLength, r.header.settingsEnd);
    const size_t dataStart = r.section.pointerToRawData + r.header.settingsEnd;
    // The section's raw data ends inside the data, which runs on in the tail.
    EXPECT_LT(r.section.pointerToRawData + r.section.sizeOfRawData,
              dataStart + r.header.dataLength);
    // The setup file ends exactly where the data does.
    ASSERT_EQ(built.setup.size(), dataStart + r.header.dataLength);
    expectRecords(Bytes(built.setup.begin() + static_cast<long>(dataStart), built.setup.end()),
                  r.header, files);
}

TEST(ArchiveWriterTest, ShortDataBeyondTheImageIsPaddedToTheSectionsEnd) {
    keld::ArchiveOptions options;
    options.dataBeyondImage = true;
    keld::BuiltInstaller built = build(options);
    ReadBack r;
    readBack(built, r);
    // With too little data to leave the section, the file still ends at the section's raw end.
    EXPECT_EQ(built.setup.size(), r.section.pointerToRawData + r.section.sizeOfRawData);
    EXPECT_TRUE(built.volumes.empty());
}

TEST(ArchiveWriterTest, VolumesCarryTheRestWithGrowingTags) {
    keld::ArchiveOptions options;
    options.firstPartLimit = 1000;
    options.volumeSize = 1000;
    options.volumeBaseName = "NOTES";
    options.volumeTag = 0xFFFFFFFF; // the tag wraps like the installer's counter
    keld::BuiltInstaller built = build(options);
    ReadBack r;
    readBack(built, r);
    EXPECT_EQ(r.header.archiveLength, r.header.settingsEnd + 1000);
    Bytes area(r.loaded.begin() + r.header.settingsEnd, r.loaded.begin() + r.header.archiveLength);
    // With firstPartLimit 1000, the section takes 1000 bytes of data; the rest goes to volumes.
    ASSERT_EQ(built.volumes.size(), 3u); // 1000 + 1000 + 1000 + the rest
    const char* names[] = {"NOTES2.ZEP", "NOTES3.ZEP", "NOTES4.ZEP"};
    // Each volume starts with a 4-byte tag one above the previous, wrapping from 0xFFFFFFFF to 0.
    // Names number on from 2.
    const uint32_t tags[] = {0xFFFFFFFF, 0, 1};
    for (size_t i = 0; i < built.volumes.size(); ++i) {
        const keld::VolumeFile& v = built.volumes[i];
        EXPECT_EQ(v.name, names[i]);
        EXPECT_EQ(keld::loadU32(v.bytes, 0), tags[i]);
        EXPECT_LE(v.bytes.size(), 4u + 1000);
        // Appending each volume's bytes after its tag rebuilds the whole data area, in order.
        area.insert(area.end(), v.bytes.begin() + 4, v.bytes.end());
    }
    EXPECT_EQ(area.size(), static_cast<size_t>(r.header.dataLength));
    expectRecords(area, r.header, sampleFiles());
}

TEST(ArchiveWriterTest, NoFilesIsAnEmptyDataArea) {
    keld::BuiltInstaller built = build(keld::ArchiveOptions(), {});
    ReadBack r;
    readBack(built, r);
    EXPECT_EQ(r.header.fileCount, 0);
    EXPECT_EQ(r.header.dataLength, 0);
    // With no bytes to cover, the data checksum stays at its seed.
    EXPECT_EQ(r.header.dataChecksum, kChecksumSeed);
}

TEST(ArchiveWriterTest, RefusesRecordsTheInstallerWouldMisread) {
    struct Bad {
        const char* reason;
        void (*change)(FileRecord&);
    };
    // Text fields are zero-terminated, so an empty name or a zero byte inside a field would end it
    // early and shift every field after it.
    const Bad cases[] = {
        {"empty name", [](FileRecord& f) { f.name.clear(); }},
        {"name holds a zero byte", [](FileRecord& f) { f.name.push_back('\0'); }},
        {"target holds a zero byte", [](FileRecord& f) { f.target = std::string("a\0b", 3); }},
    };
    for (const Bad& c : cases) {
        std::vector<FileRecord> files = sampleFiles();
        // The change goes into the middle record, so the whole list is checked, not just the first
        // record.
        c.change(files[1]);
        keld::BuiltInstaller built;
        std::string error;
        EXPECT_FALSE(keld::buildInstaller(pe_fixture::makeImage(5), kSettings, files,
                                          keld::ArchiveOptions(), built, error))
            << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ArchiveWriterTest, AStubWithoutRoomIsRefusedWithThePeWritersReason) {
    keld::BuiltInstaller built;
    std::string error;
    // Sixteen sections leave no header room for the archive section entry. The error repeats the
    // PE writer's reason.
    EXPECT_FALSE(keld::buildInstaller(pe_fixture::makeImage(16), kSettings, sampleFiles(),
                                      keld::ArchiveOptions(), built, error));
    EXPECT_NE(error.find("header room"), std::string::npos) << error;
}

} // namespace
