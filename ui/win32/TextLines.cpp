/*
 * Draws and measures multi-line text in a device context, using textLineAt to cut each line and
 * the device's text extent for its width.
 */
#include "ui/win32/TextLines.h"

void drawTextLines(HDC dc, int x, int y, int width, int lineHeight, const char* text, int length,
                   TextAlignment alignment) {
    if (!dc || !text)
        return;
    TextLine line;
    // textLineAt fills `line` with the line's start, its length and where the next line begins;
    // the loop ends when no line is left.
    for (int start = 0; textLineAt(text, length, start, line); start = line.next) {
        // Justification left over from another drawing would widen the line.
        SetTextJustification(dc, 0, 0);
        SIZE size;
        if (!GetTextExtentPoint32A(dc, text + line.start, line.length, &size))
            continue;
        // Only the horizontal offset depends on the measured width. Lines advance by the fixed
        // lineHeight, not by their measured height.
        TextOutA(dc, x + alignedOffset(alignment, width, size.cx), y, text + line.start,
                 line.length);
        y += lineHeight;
    }
}

SIZE measureTextLines(HDC dc, const char* text, int length) {
    SIZE total = {0, 0};
    if (!dc || !text)
        return total;
    TextLine line;
    for (int start = 0; textLineAt(text, length, start, line); start = line.next) {
        SIZE size;
        if (!GetTextExtentPoint32A(dc, text + line.start, line.length, &size))
            continue;
        if (size.cx > total.cx)
            total.cx = size.cx;
        // Measured heights are summed, whereas drawTextLines steps by its lineHeight argument.
        total.cy += size.cy;
    }
    return total;
}
