/*
 * Keeps one process-wide read position over the bytes given to set. It reads little-endian 32-bit
 * integers, NUL-terminated strings and raw blocks, and can skip ahead. Every failed read parks the
 * cursor at the end, so the reads after it fail too.
 */
#include "archive/ArchiveCursor.h"

#include "core/ProcessWide.h"

#include <cstring>

ArchiveCursor& archiveCursor() {
    static ProcessWide<ArchiveCursor> cursor;
    return cursor.get();
}

void ArchiveCursor::set(const uint8_t* bytes, int64_t length) {
    bytes_ = bytes;
    // A null buffer or a length of 0 or less gives an empty cursor, on which every read fails.
    length_ = bytes && length > 0 ? length : 0;
    position_ = 0;
}

bool ArchiveCursor::readInt32(int32_t& value) {
    value = 0;
    if (remaining() < 4) {
        position_ = length_;
        return false;
    }
    const uint8_t* p = current();
    // Little-endian: bytes 01 00 00 00 give 1, and FF FF FF FF give -1.
    value = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                 uint32_t(p[3]) << 24);
    position_ += 4;
    return true;
}

bool ArchiveCursor::readString(String& text) {
    text.clear();
    const int64_t left = remaining();
    const void* end = left > 0 ? std::memchr(current(), 0, static_cast<size_t>(left)) : nullptr;
    if (!end) {
        // With no terminator the rest is taken, capped at the largest int.
        text.assignBytes(current(), static_cast<int>(left > 0x7FFFFFFF ? 0x7FFFFFFF : left));
        position_ = length_;
        return false;
    }
    const auto count = static_cast<const uint8_t*>(end) - current();
    text.assignBytes(current(), static_cast<int>(count));
    // The terminator is passed too: for abc followed by its NUL, count is 3 and the position moves
    // 4.
    position_ += count + 1;
    return true;
}

bool ArchiveCursor::readBlock(void* out, int32_t count) {
    if (count < 0 || remaining() < count) {
        position_ = length_;
        return false;
    }
    if (count > 0)
        std::memcpy(out, current(), static_cast<size_t>(count));
    position_ += count;
    return true;
}

bool ArchiveCursor::skip(int64_t count) {
    if (count < 0 || remaining() < count) {
        position_ = length_;
        return false;
    }
    position_ += count;
    return true;
}
