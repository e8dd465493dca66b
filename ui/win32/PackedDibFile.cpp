/*
 * Moves a packed device-independent bitmap between .bmp files and the screen. Loading reads and
 * checks the file header, then hands the following bytes to PackedDib. Saving puts a file header
 * before the bitmap's bytes, and drawing stretches the bitmap with StretchDIBits.
 */
#include "ui/win32/PackedDibFile.h"

#include "core/Path.h"
#include "platform/File.h"
#include "platform/FileHelpers.h"

#include <utility>

bool loadPackedDibFile(const String& path, PackedDib& dib) {
    // Cleared first, so every failure below leaves `dib` empty.
    dib.clear();
    String name = path;
    addExtension(name, "bmp");
    File file;
    if (file.open(name.c_str(), OpenExisting | NoWrite | ShareRead) != FileOpened)
        return false;
    char header[kBitmapFileHeaderSize];
    if (!file.readBlock(header, kBitmapFileHeaderSize))
        return false;
    // The size comes from the file: it is believed only as far as the file goes.
    const int64_t length = bitmapFileDataLength(header);
    // Example: a 1,000-byte file whose header announces 5,000 data bytes is refused before any
    // allocation. A length of zero or less is refused too.
    if (length <= 0 || length > int64_t(file.size()) - kBitmapFileHeaderSize)
        return false;
    String bytes;
    // A failed allocation or a short read returns false.
    if (!bytes.setLengthNoFail(int(length)) ||
        !file.readBlock(bytes.writablePointer(0), int(length)))
        return false;
    return dib.loadFromMemory(std::move(bytes));
}

bool savePackedDibFile(const PackedDib& dib, const String& path) {
    if (dib.isEmpty())
        return false;
    return writeFile(path, bitmapFileHeader(dib) + dib.data());
}

void drawPackedDib(HDC dc, const PackedDib& dib, int left, int top, int width, int height) {
    if (dib.isEmpty())
        return;
    // data() is passed as the BITMAPINFO, so it must begin with the bitmap's info header. The
    // whole width by rowCount source is stretched.
    StretchDIBits(dc, left, top, width, height, 0, 0, dib.width(), dib.rowCount(), dib.pixelBits(),
                  reinterpret_cast<const BITMAPINFO*>(dib.data().c_str()), DIB_RGB_COLORS, SRCCOPY);
}
