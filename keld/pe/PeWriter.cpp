/*
 * Grows a 32-bit PE image by one section entry for the archive. readHeaders checks the headers and
 * gathers the offsets it needs into Headers. hasRoomForEntry checks the gap after the section
 * table. imageEnds finds where the image ends in memory and in the file. addArchiveSection writes
 * nothing until all of these pass, so a refusal leaves the bytes as they were, and every refusal
 * goes through fail with the same opening words.
 */
#include "keld/pe/PeWriter.h"

#include "format/ArchiveLayout.h"
#include "format/PeImage.h"

#include <algorithm>
#include <cstring>

namespace keld {

namespace {

// Optional-header magic of a PE32 image; a PE32+ image carries a different value and is refused.
constexpr uint16_t kPe32Magic = 0x10B;

// pe is the file offset of the PE signature; table is that of the first section entry, found by
// skipping the optional header's declared size.
struct Headers {
    size_t pe = 0;
    int sections = 0;
    size_t table = 0;
    uint32_t sectionAlignment = 0;
    uint32_t fileAlignment = 0;
    uint32_t sizeOfHeaders = 0;
};

// Always returns false, so a check can set the reason and return in one statement.
bool fail(std::string& error, const std::string& reason) {
    error = "the installer stub " + reason;
    return false;
}

bool readHeaders(const Bytes& exe, Headers& h, std::string& error) {
    if (exe.size() < 0x40 || exe[0] != 'M' || exe[1] != 'Z')
        return fail(error, "is not a Windows program");
    const uint32_t pe = loadU32(exe, kPeOffsetField);
    // The offset is bounded, and the headers up to the data directories must fit in the file
    // before any field is read.
    if (pe < kMinPeOffset || pe > kMaxPeOffset || pe + kDataDirectoryStart > exe.size() ||
        loadU32(exe, pe) != static_cast<uint32_t>(kPeSignature))
        return fail(error, "has no PE header where the installer looks for it");
    if (loadU16(exe, pe + kOptionalHeaderStart) != kPe32Magic)
        return fail(error, "is not a 32-bit program");
    h.pe = pe;
    h.sections = loadU16(exe, pe + kNumberOfSectionsField);
    h.table = pe + kOptionalHeaderStart + loadU16(exe, pe + kSizeOfOptionalHeaderField);
    h.sectionAlignment = loadU32(exe, pe + kSectionAlignmentField);
    h.fileAlignment = loadU32(exe, pe + kFileAlignmentField);
    h.sizeOfHeaders = loadU32(exe, pe + kSizeOfHeadersField);
    // The zero checks come first so the modulo never divides by zero. Requiring the section
    // alignment to be a multiple of the file alignment means a raw size rounded to sections is
    // also a whole number of file alignments.
    if (h.sectionAlignment == 0 || h.fileAlignment == 0 ||
        h.sectionAlignment % h.fileAlignment != 0)
        return fail(error, "has alignments the installer cannot extend");
    // The limits are checked against the count with the archive's section already added.
    if (h.sections + 1 < kMinSectionCount || h.sections + 1 > kMaxSectionCount)
        return fail(error, "has a section count the installer would refuse with one more");
    if (h.table + size_t(h.sections) * kSectionEntrySize > exe.size())
        return fail(error, "has a section table beyond its end");
    const uint32_t directories = loadU32(exe, pe + kNumberOfRvaAndSizesField);
    // The second word of this data directory entry is the signature's size, nonzero when the image
    // is signed. An image that declares too few directories, or ends before the entry, counts as
    // unsigned.
    const size_t certificate = pe + kDataDirectoryStart + 8 * kCertificateDirectory;
    if (directories > kCertificateDirectory && certificate + 8 <= exe.size() &&
        loadU32(exe, certificate + 4) != 0)
        return fail(error, "is signed; sign the finished installer instead");
    return true;
}

// The uninstaller moves the slot after the table into the archive's place,
// so that slot must be in the headers and empty too.
bool hasRoomForEntry(const Bytes& exe, const Headers& h, std::string& error) {
    const size_t newEntry = h.table + size_t(h.sections) * kSectionEntrySize;
    const size_t newEntryEnd = newEntry + 2 * kSectionEntrySize;
    // The header gap ends at the first section with raw data in the file, or at SizeOfHeaders if
    // that comes sooner. Sections with no raw size or no pointer take no file bytes, so they do
    // not shorten it.
    size_t room = h.sizeOfHeaders;
    for (int i = 0; i < h.sections; ++i) {
        const size_t entry = h.table + size_t(i) * kSectionEntrySize;
        // A name of 8 bytes has no terminator, so the extra zero byte ends the string for strcmp.
        char name[kSectionNameSize + 1] = {};
        std::memcpy(name, &exe[entry], kSectionNameSize);
        if (std::strcmp(name, kArchiveSectionName) == 0)
            return fail(error, "already holds an archive section");
        const uint32_t raw = loadU32(exe, entry + kSectionSizeOfRawData);
        const uint32_t pointer = loadU32(exe, entry + kSectionPointerToRawData);
        if (raw != 0 && pointer != 0)
            room = std::min<size_t>(room, pointer);
    }
    if (newEntryEnd > room || newEntryEnd > exe.size())
        return fail(error, "has no header room for one more section entry");
    for (size_t i = newEntry; i < newEntryEnd; ++i)
        if (exe[i] != 0)
            return fail(error, "has something in the header where the new entry would go");
    return true;
}

// The first address after every section, and the end of the last one's raw data.
void imageEnds(const Bytes& exe, const Headers& h, uint64_t& virtualEnd, uint64_t& fileEnd) {
    // Both ends start from SizeOfImage and the file length, so neither can fall below what the
    // headers or the file already claim.
    virtualEnd = loadU32(exe, h.pe + kSizeOfImageField);
    fileEnd = exe.size();
    for (int i = 0; i < h.sections; ++i) {
        const size_t entry = h.table + size_t(i) * kSectionEntrySize;
        // In memory, a section spans the larger of its virtual and raw sizes.
        const uint64_t size = std::max(loadU32(exe, entry + kSectionVirtualSize),
                                       loadU32(exe, entry + kSectionSizeOfRawData));
        virtualEnd =
            std::max<uint64_t>(virtualEnd, loadU32(exe, entry + kSectionVirtualAddress) + size);
        fileEnd =
            std::max<uint64_t>(fileEnd, uint64_t(loadU32(exe, entry + kSectionPointerToRawData)) +
                                            loadU32(exe, entry + kSectionSizeOfRawData));
    }
}

} // namespace

bool addArchiveSection(Bytes& exe, uint32_t virtualSize, SectionPlacement& placement,
                       std::string& error) {
    Headers h;
    if (!readHeaders(exe, h, error) || !hasRoomForEntry(exe, h, error))
        return false;
    uint64_t virtualEnd = 0;
    uint64_t fileEnd = 0;
    imageEnds(exe, h, virtualEnd, fileEnd);
    const uint64_t address = alignUp(virtualEnd, h.sectionAlignment);
    // Rounded to the section alignment: with 0x1000, a 0x2345-byte archive takes 0x3000, and an
    // empty one still takes 0x1000.
    const uint64_t rawSize = alignUp(std::max<uint32_t>(virtualSize, 1), h.sectionAlignment);
    // On a page boundary in the file as in memory, the loader can map the
    // archive's pages straight from the file, reading each only when it is
    // used, where it would otherwise copy the whole section in at start-up.
    const uint64_t pointer = alignUp(fileEnd, std::max(h.fileAlignment, h.sectionAlignment));
    const uint64_t imageSize = address + rawSize;
    // Every value stored below fits a signed 32-bit field, so the uint32_t casts lose nothing.
    if (imageSize > 0x7FFFFFFF || pointer + rawSize > 0x7FFFFFFF)
        return fail(error, "would grow beyond 2 GB with the archive");

    const size_t entry = h.table + size_t(h.sections) * kSectionEntrySize;
    std::memcpy(&exe[entry], kArchiveSectionName, sizeof(kArchiveSectionName));
    storeU32(exe, entry + kSectionVirtualSize, virtualSize);
    storeU32(exe, entry + kSectionVirtualAddress, static_cast<uint32_t>(address));
    storeU32(exe, entry + kSectionSizeOfRawData, static_cast<uint32_t>(rawSize));
    storeU32(exe, entry + kSectionPointerToRawData, static_cast<uint32_t>(pointer));
    storeU32(exe, entry + kSectionCharacteristics, kArchiveSectionCharacteristics);

    storeU16(exe, h.pe + kNumberOfSectionsField, static_cast<uint16_t>(h.sections + 1));
    storeU32(exe, h.pe + kSizeOfImageField, static_cast<uint32_t>(imageSize));
    const size_t initialized = h.pe + kSizeOfInitializedDataField;
    storeU32(exe, initialized, loadU32(exe, initialized) + static_cast<uint32_t>(rawSize));
    storeU32(exe, h.pe + kCheckSumField, 0);
    // Only pads: fileEnd is at least the old length, so pointer never cuts the image. The caller's
    // bytes go after.
    exe.resize(pointer, 0);

    placement.pointerToRawData = static_cast<uint32_t>(pointer);
    placement.virtualAddress = static_cast<uint32_t>(address);
    placement.sizeOfRawData = static_cast<uint32_t>(rawSize);
    return true;
}

} // namespace keld
