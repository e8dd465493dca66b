#include "archive/Archive.h"

#include "core/ProcessWide.h"

// The section's slot starts at -1: a static ArchiveState would need a
// writable data section of its own.
ArchiveState& archiveState() {
    static ProcessWide<ArchiveState> state;
    return state.get();
}

int64_t loadedSectionLength(const ArchiveSection& section, uint32_t sizeOfImage) {
    const int64_t length = section.virtualSize != 0 ? section.virtualSize : section.sizeOfRawData;
    const int64_t mapped = int64_t(sizeOfImage) - section.virtualAddress;
    if (mapped <= 0)
        return 0;
    return length < mapped ? length : mapped;
}
