/*
 * Builds setup.exe by appending one archive section to a copy of the stub and puts any data that
 * does not fit into volume files. buildInstaller first gets the stored data area from
 * storedDataArea, which writes the file records, may compress them and checks the result by
 * decoding it. It then scrambles the settings, adds the section, and writes the header, the
 * settings block and the first part of the data into it. The header's archiveLength counts the
 * header and settings, plus the first part when the data stays inside the section. The installer
 * checksum covers the stub bytes that come before the section's raw data.
 */
#include "keld/archive/ArchiveWriter.h"

#include "core/ByteBuffer.h"
#include "format/ArchiveHeader.h"
#include "format/ArchiveLayout.h"
#include "format/CompressedBlock.h"
#include "keld/pe/PeWriter.h"

#include <algorithm>

namespace keld {

namespace {

// The int32_t cast needs sizes below 2^31. The settings and the data area are held to that before
// their checksums are taken.
uint32_t checksumOf(const Bytes& bytes, size_t size) {
    return checksum(bytes.data(), static_cast<int32_t>(size));
}

// The fields in the order the installer's header reader takes them; the file
// count is the number of sizes that follow.
void appendHeader(Bytes& out, const ArchiveHeader& h, const std::vector<int32_t>& fileSizes) {
    // This order is the wire format. The file count comes from fileSizes.size() and not from the
    // header struct, so the count and the sizes that follow always agree.
    appendU32(out, kArchiveMagic);
    appendU32(out, static_cast<uint32_t>(h.formatVersion));
    appendU32(out, static_cast<uint32_t>(h.settingsSize));
    appendU32(out, h.settingsChecksum);
    appendU32(out, h.installerChecksum);
    appendU32(out, static_cast<uint32_t>(h.archiveLength));
    appendU32(out, static_cast<uint32_t>(fileSizes.size()));
    appendU32(out, static_cast<uint32_t>(h.dataLength));
    appendU32(out, h.dataChecksum);
    for (int32_t size : fileSizes)
        appendU32(out, static_cast<uint32_t>(size));
}

// Writes the records, then compresses them if asked. The 2 GB check comes last, so it applies to
// the bytes actually stored.
bool storedDataArea(const std::vector<FileRecord>& files, const ArchiveOptions& options,
                    DataAreaBytes& area, std::string& error) {
    if (!writeDataArea(files, area, error))
        return false;
    // An empty data area is left empty even when compression is on.
    if (options.compressData && !area.bytes.empty()) {
        Bytes block;
        if (!encodeCompressedBlock(area.bytes.data(), area.bytes.size(), options.level, block,
                                   options.progress)) {
            error = "the data area is too large to compress";
            return false;
        }
        // Decoded as the installer will decode it before it is shipped: an
        // encoder fault must stop the build, not reach the people installing.
        Bytes decoded(area.bytes.size());
        if (decodeCompressedBlock(block.data(), block.size(), decoded.data(), decoded.size()) !=
                BlockStatus::Ok ||
            decoded != area.bytes) {
            error = "the compressed data area does not decode to the files (a fault of keld's "
                    "encoder; compression = \"fast\" avoids it until it is fixed)";
            return false;
        }
        // After the swap area.bytes holds the compressed block. area.fileSizes still gives each
        // file's uncompressed data length.
        area.bytes.swap(block);
    }
    // header.dataLength is a signed 32-bit field, so the stored size must fit in it.
    if (area.bytes.size() > 0x7FFFFFFF) {
        error = "the data area is larger than 2 GB";
        return false;
    }
    return true;
}

} // namespace

Bytes scrambledSettingsBlock(const Bytes& settings, CompressionLevel level) {
    Bytes block;
    // The size test comes first because the checksum below narrows the size to int32_t. An empty
    // result also stands for a block above kMaxSettingsSize.
    if (settings.size() > 0x7FFFFFFF ||
        !encodeCompressedBlock(settings.data(), settings.size(), level, block) ||
        block.size() > static_cast<size_t>(kMaxSettingsSize))
        return Bytes();
    // The key is the checksum of the plain settings, the same value buildInstaller stores as
    // header.settingsChecksum.
    xorWithKey(block.data(), static_cast<int32_t>(block.size()),
               checksumOf(settings, settings.size()));
    return block;
}

bool buildInstaller(const Bytes& stub, const Bytes& settings, const std::vector<FileRecord>& files,
                    const ArchiveOptions& options, BuiltInstaller& out, std::string& error) {
    // Resets the result first, so a failed call never leaves bytes from an earlier build in out.
    out = BuiltInstaller();
    DataAreaBytes area;
    if (!storedDataArea(files, options, area, error))
        return false;
    const Bytes block = scrambledSettingsBlock(settings, options.level);
    if (block.empty()) {
        error = "the settings do not fit the archive's settings block";
        return false;
    }

    ArchiveHeader header;
    // A formatVersion of 0 selects kFormatVersion.
    header.formatVersion = options.formatVersion != 0 ? options.formatVersion : kFormatVersion;
    header.settingsSize = static_cast<int32_t>(block.size());
    header.settingsChecksum = checksumOf(settings, settings.size());
    header.dataLength = static_cast<int32_t>(area.bytes.size());
    header.dataChecksum = checksumOf(area.bytes, area.bytes.size());
    // The settings block follows the header directly, and the header's size grows with the number
    // of files.
    const size_t settingsOffset = static_cast<size_t>(archiveHeaderSize(area.fileSizes.size()));
    const size_t settingsEnd = settingsOffset + block.size();

    // firstPart is the number of data bytes setup.exe carries. A limit of -1 keeps the whole data
    // area there.
    size_t firstPart = area.bytes.size();
    if (options.firstPartLimit >= 0)
        firstPart = std::min(firstPart, static_cast<size_t>(options.firstPartLimit));
    // Example: a 100-byte header and a 400-byte block give settingsEnd 500. With firstPart 1000,
    // inSection is 1500, or only 500 when the data lies beyond the image.
    const size_t inSection = options.dataBeyondImage ? settingsEnd : settingsEnd + firstPart;
    header.archiveLength = static_cast<int32_t>(inSection);

    out.setup = stub;
    SectionPlacement placement;
    if (!addArchiveSection(out.setup, static_cast<uint32_t>(inSection), placement, error))
        return false;
    // The checksum is taken after addArchiveSection, over out.setup up to pointerToRawData. It
    // therefore covers the stub as it is once the section has been added.
    header.installerChecksum = checksumOf(out.setup, placement.pointerToRawData);

    Bytes archive;
    appendHeader(archive, header, area.fileSizes);
    appendBytes(archive, block.data(), block.size());
    if (options.dataBeyondImage) {
        // The installer counts everything from the settings end to the end
        // of the file as data; the section's padding must not cut into it.
        const size_t rawEnd = placement.sizeOfRawData - settingsEnd;
        firstPart = std::min(area.bytes.size(), std::max(firstPart, rawEnd));
    }
    appendBytes(archive, area.bytes.data(), firstPart);
    // Pads with zeros up to the section's raw size. An archive that is already longer stays as it
    // is.
    archive.resize(std::max<size_t>(archive.size(), placement.sizeOfRawData), 0);
    appendBytes(out.setup, archive.data(), archive.size());

    // The bytes after firstPart become volumes. When firstPart covers the whole area the size is 0
    // and no volume is made.
    out.volumes = splitIntoVolumes(area.bytes.data() + firstPart, area.bytes.size() - firstPart,
                                   options.volumeSize, options.volumeBaseName, options.volumeTag);
    out.sectionOffset = placement.pointerToRawData;
    out.settingsOffset = static_cast<uint32_t>(settingsOffset);
    out.settingsEnd = static_cast<uint32_t>(settingsEnd);
    return true;
}

} // namespace keld
