/*
 * Reads one file record at the cursor and checks it: its name, three integers, data bounded by its
 * length and checksum, a six-part time stamp and its texts. The data are not copied; entry.data
 * points at them where the cursor found them. Every failed read of the record maps to
 * FileChecksumMismatch.
 */
#include "archive/FileRecords.h"

#include "core/ByteBuffer.h"
#include "format/ArchiveLayout.h"

CorruptionCode readFileEntry(ArchiveCursor& cursor, int32_t length, FileEntry& entry) {
    // Reset first; fields read before a failure stay set.
    entry = FileEntry();
    if (!cursor.readString(entry.name))
        return FileChecksumMismatch;
    if (entry.name.isEmpty())
        return EmptyFileName;
    if (!cursor.readInt32(entry.kind) || !cursor.readInt32(entry.options) ||
        !cursor.readInt32(entry.attributes))
        return FileChecksumMismatch;
    // The length is judged only after the name and integers, so a bad name is reported before a
    // bad length.
    if (length < 0)
        return NegativeStoredLength;
    if (length > kMaxStoredFileSize)
        return StoredLengthTooLarge;
    // Checked before the skip, so the data never run past the cursor's end.
    if (cursor.remaining() < length)
        return FileChecksumMismatch;
    entry.data = cursor.current();
    entry.length = length;
    cursor.skip(length);
    int32_t stored = 0;
    // The stored word is compared as unsigned.
    if (!cursor.readInt32(stored) || uint32_t(stored) != checksum(entry.data, length))
        return FileChecksumMismatch;
    int32_t* const time[] = {&entry.time.year, &entry.time.month,  &entry.time.day,
                             &entry.time.hour, &entry.time.minute, &entry.time.second};
    for (int32_t* field : time)
        if (!cursor.readInt32(*field))
            return FileChecksumMismatch;
    // The icon text is present only when the options call for it.
    if (!cursor.readString(entry.detail) ||
        (hasIconField(entry.options) && !cursor.readString(entry.icon)) ||
        !cursor.readString(entry.arguments) || !cursor.readString(entry.target) ||
        !cursor.readString(entry.workingDirectory))
        return FileChecksumMismatch;
    return NotCorrupt;
}
