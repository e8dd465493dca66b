#pragma once
// The data area's file records as the file loop reads them
// (actions/Placement.h holds the rules of placing them).

#include "archive/ArchiveCursor.h"
#include "core/String.h"
#include "core/TimeStamp.h"
#include "format/CorruptionCode.h"
#include "format/FileEntry.h"

#include <cstdint>

// One record, its data left in the data area.
struct FileEntry {
    String name;
    int32_t kind = 0;
    int32_t options = 0;
    int32_t attributes = 0;
    const uint8_t* data = nullptr;
    int32_t length = 0;
    TimeStamp time;
    String detail;
    String icon; // only with a desktop or Start Menu shortcut
    String arguments;
    String target;
    String workingDirectory;

    bool permanent() const { return (options & Permanent) != 0; }
    int32_t existenceRule() const { return options & ExistenceRuleMask; }
};

// Reads record i of `length` data bytes at the cursor with the loop's checks:
// 70 empty name, 71 negative length, 72 length above 1 GB, 100 data that differ
// from their checksum. A record that runs past the end of the data area is
// error 100 too: its data cannot be what the archive says.
CorruptionCode readFileEntry(ArchiveCursor& cursor, int32_t length, FileEntry& entry);
