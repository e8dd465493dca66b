/*
 * Decodes the settings block by copying it, XORing it with the key and decompressing it in place,
 * and compares the decoded checksum.
 */
#include "archive/SettingsBlock.h"

#include "core/ByteBuffer.h"
#include "format/CompressedBlock.h"

void unscrambleBlock(String& buffer, uint32_t key) {
    xorWithKey(buffer, key);
}

CorruptionCode loadSettingsBlock(const uint8_t* block, int32_t size, uint32_t key,
                                 String& decoded) {
    decoded.clear();
    // A null block, a size of 0 or less, or a copy that cannot be had are all BadSettingsBlock.
    if (!block || size <= 0 || !decoded.assignBytesNoFail(block, size))
        return BadSettingsBlock;
    unscrambleBlock(decoded, key);
    if (!decompress(decoded)) {
        // Cleared so that a failure leaves no partial output.
        decoded.clear();
        return BadSettingsBlock;
    }
    return NotCorrupt;
}

CorruptionCode checkSettingsChecksum(const String& decoded, uint32_t expected) {
    return checksum(decoded) == expected ? NotCorrupt : SettingsChecksumMismatch;
}
