/*
 * Splits the data bytes that setup.exe does not carry into numbered volume files and writes them
 * out. splitIntoVolumes names each volume through volumeFileName and puts a 32-bit tag in front of
 * its data. writeVolumeFiles saves them in order and stops at the first file it cannot write.
 */
#include "keld/archive/VolumeWriter.h"

#include "format/ArchiveLayout.h"
#include "keld/seam/Files.h"
#include "keld/seam/PathText.h"

#include <cstdio>

namespace keld {

std::string volumeFileName(const std::string& baseName, int number) {
    // The first snprintf only measures the name. The buffer gets one extra byte for the
    // terminator, and the resize then drops it.
    const int size = std::snprintf(nullptr, 0, kVolumeNameFormat, baseName.c_str(), number);
    std::string name(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&name[0], name.size(), kVolumeNameFormat, baseName.c_str(), number);
    name.resize(static_cast<size_t>(size));
    return name;
}

std::vector<VolumeFile> splitIntoVolumes(const uint8_t* data, size_t size, size_t volumeSize,
                                         const std::string& baseName, uint32_t firstTag) {
    std::vector<VolumeFile> volumes;
    // A volumeSize of 0 makes a single volume. A size of 0 makes none.
    const size_t step = volumeSize == 0 ? size : volumeSize;
    for (size_t done = 0; done < size; done += step) {
        // Example: 2500 bytes in steps of 1000 give volumes of 1000, 1000 and 500 bytes, tagged
        // firstTag to firstTag + 2.
        const size_t count = size - done < step ? size - done : step;
        VolumeFile volume;
        volume.name =
            volumeFileName(baseName, kFirstVolumeNumber + static_cast<int>(volumes.size()));
        appendU32(volume.bytes, firstTag + static_cast<uint32_t>(volumes.size()));
        appendBytes(volume.bytes, data + done, count);
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

bool writeVolumeFiles(const std::vector<VolumeFile>& volumes, const std::string& directory,
                      std::string& error) {
    // Volumes written before a failure stay on disk.
    for (const VolumeFile& volume : volumes) {
        const std::string path = joinPath(directory, volume.name);
        if (!writeFile(path, volume.bytes)) {
            error = unwritableFile(path);
            return false;
        }
    }
    return true;
}

} // namespace keld
