/*
 * The installer's startup path through its own embedded archive. locateArchive finds the archive
 * section in the installer file and seeks to its raw data. readArchiveHeader checks the header in
 * the loaded module image and leaves the archive cursor at the settings block, which
 * loadSettingsBlock decodes and steps past. buildUninstallerImage rebuilds the uninstaller from
 * the file's bytes outside the section, and loadDataArea assembles the data area and points the
 * cursor at it. The steps share archiveState() and archiveCursor(), so later steps read fields
 * that earlier ones filled. Any failure ends the program.
 */
#include "archive/win32/ArchiveLoading.h"

#include "archive/Archive.h"
#include "archive/ArchiveCursor.h"
#include "archive/SettingsBlock.h"
#include "archive/win32/ArchiveData.h"
#include "core/Fatal.h"
#include "core/StartupValues.h"
#include "format/ArchiveLayout.h"
#include "format/UninstallerImage.h"
#include "platform/File.h"
#include "program/InstallSettings.h"
#include "program/win32/Program.h"

#include <windows.h>

namespace {

// Shown through fatalError when the section search reports NotFound.
const char kNoArchiveText[] = "This program performs installations and uninstallations.\r\n"
                              "There is no installation archive present.\r\n"
                              "No Uninstallation parameters were specified.\r\n"
                              "\r\n"
                              "You should not delete this program or execute it directly.";

// GetModuleHandleA(nullptr) gives the base of the running executable's mapped image, so a
// section's virtual address added to it points into loaded memory.
const uint8_t* moduleBase() {
    return reinterpret_cast<const uint8_t*>(GetModuleHandleA(nullptr));
}

// SizeOfImage of the image the loader mapped, read from its own headers.
uint32_t loadedImageSize() {
    const uint8_t* base = moduleBase();
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    return nt->OptionalHeader.SizeOfImage;
}

} // namespace

void locateArchive(File& installer) {
    ArchiveState& archive = archiveState();
    archive.installerSize = installer.size();
    // The head read is capped at kMaxHeaderSpan, and a smaller file is read whole; an empty or
    // unreadable file is reported as BadPeOffset.
    const int32_t headLength =
        archive.installerSize < kMaxHeaderSpan ? archive.installerSize : kMaxHeaderSpan;
    String head;
    if (headLength <= 0 || !installer.readAt(0, headLength, head))
        corruptInstaller(BadPeOffset);
    const SectionLookup found =
        findArchiveSection(reinterpret_cast<const uint8_t*>(head.c_str()), head.length(),
                           archive.installerSize, archive.section);
    if (found.result == SectionSearch::NotFound)
        fatalError(kNoArchiveText);
    if (found.result == SectionSearch::Corrupt)
        corruptInstaller(found.code);
    // The raw-data offset is narrowed to 32 bits for the seek.
    if (!installer.seek(static_cast<int32_t>(archive.section.pointerToRawData)))
        corruptInstaller(SectionSeekFailed);
}

void readArchiveHeader() {
    ArchiveState& archive = archiveState();
    // The header is read from the mapped section, not the file, and its length is bounded through
    // the loader's SizeOfImage.
    archive.image = moduleBase() + archive.section.virtualAddress;
    archive.imageLength = loadedSectionLength(archive.section, loadedImageSize());
    const HeaderCheck check =
        ::readArchiveHeader(archive.image, archive.imageLength, archive.header);
    // A newer format ends with a version message instead of a corruption code; formatVersion is in
    // hundredths, so 250 prints as 2.5.
    if (check.newerFormat)
        fatalErrorf("The installer version (%.1f) does not match the version of KELD (%.1f).  "
                    "Close all applications and reinstall KELD.",
                    kInstallerVersion, archive.header.formatVersion * 0.01);
    if (check.code != NotCorrupt)
        corruptInstaller(check.code);
    // The cursor starts at the section image and skips to the settings block, where
    // loadSettingsBlock expects it.
    archiveCursor().set(archive.image, archive.imageLength);
    archiveCursor().skip(archive.header.settingsOffset);
}

String loadSettingsBlock() {
    const ArchiveState& archive = archiveState();
    ArchiveCursor& cursor = archiveCursor();
    String decoded;
    const CorruptionCode code = ::loadSettingsBlock(cursor.current(), archive.header.settingsSize,
                                                    archive.header.settingsChecksum, decoded);
    if (code != NotCorrupt)
        corruptInstaller(code);
    // Stepping past settingsSize leaves the cursor just after the settings block.
    cursor.skip(archive.header.settingsSize);
    return decoded;
}

void checkSettingsChecksum(const String& decoded) {
    const CorruptionCode code =
        ::checkSettingsChecksum(decoded, archiveState().header.settingsChecksum);
    if (code != NotCorrupt)
        corruptInstaller(code);
}

void buildUninstallerImage(File& installer) {
    ArchiveState& archive = archiveState();
    const InstallSettings& settings = installSettings();
    const ArchiveSection& section = archive.section;
    UninstallerParts parts;
    // The head is every byte before the section's raw data, and the tail every byte after
    // pointerToRawData + sizeOfRawData. For example, raw data at 0x400 of 0x1000 bytes in a
    // 0x2000-byte file gives a 0x400-byte head and a tail from 0x1400 of 0xC00 bytes.
    if (!installer.readAt(0, static_cast<int32_t>(section.pointerToRawData), parts.head))
        corruptInstaller(InstallerHeadUnreadable);
    const int64_t tailStart = int64_t(section.pointerToRawData) + section.sizeOfRawData;
    const int64_t tail = archive.installerSize - tailStart;
    // A section that ends at the file's end leaves no tail, and nothing is read.
    if (tail > 0 &&
        !installer.readAt(static_cast<int32_t>(tailStart), static_cast<int32_t>(tail), parts.tail))
        corruptInstaller(InstallerTailUnreadable);
    parts.verifyInstaller = settings.has(VerifyInstaller);
    parts.installerChecksum = archive.header.installerChecksum;
    parts.patchOffset = settings.uninstallerPatchOffset;
    parts.patch = settings.uninstallerPatchBytes;
    const CorruptionCode code = ::buildUninstallerImage(static_cast<UninstallerParts&&>(parts),
                                                        section, archive.uninstallerImage);
    if (code != NotCorrupt)
        corruptInstaller(code);
}

void loadDataArea(File& installer) {
    ArchiveState& archive = archiveState();
    const InstallSettings& settings = installSettings();
    DataAreaInput input;
    input.image = archive.image;
    input.archiveLength = archive.header.archiveLength;
    input.settingsEnd = archive.header.settingsEnd;
    input.pointerToRawData = archive.section.pointerToRawData;
    input.sectionRawSize = archive.section.sizeOfRawData;
    input.installerSize = archive.installerSize;
    input.dataLength = archive.header.dataLength;
    input.dataChecksum = archive.header.dataChecksum;
    input.dataBeyondImage = settings.dataBeyondImage != 0;
    input.compressedData = settings.has(CompressedData);
    input.installerDir = startupValues().installerDir;
    input.volumeBaseName = settings.volumeBaseName;
    input.volumeTag = static_cast<uint32_t>(settings.volumeTag);

    // The wrapper lends assembleDataArea the open installer and the user prompts; it lives only
    // for this call.
    InstallerArchiveFiles files(installer);
    const DataAreaResult result = assembleDataArea(input, files, archive.dataArea);
    // Only Ready leaves the switch; every other status ends the program, so the cursor is set only
    // over a complete data area.
    switch (result.status) {
    case DataAreaStatus::Ready:
        break;
    case DataAreaStatus::Corrupt:
        corruptInstaller(result.code);
    case DataAreaStatus::InstallerUnreadable:
        fatalError("Error code 2: failed to read archive data");
    case DataAreaStatus::Cancelled:
        exitInstaller();
    }
    archiveCursor().set(archive.dataArea.bytes, archive.dataArea.length);
}
