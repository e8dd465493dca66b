/*
 * Splits text into lines at CR, LF or a CR LF or LF CR pair, and computes where an aligned line
 * starts within the available width.
 */
#include "ui/TextLines.h"

bool textLineAt(const char* text, int length, int start, TextLine& line) {
    if (!text || start < 0 || start >= length)
        return false;
    int end = start;
    while (end < length && text[end] != '\r' && text[end] != '\n')
        ++end;
    line.start = start;
    line.length = end - start;
    int next = end;
    if (next < length) {
        const char breakChar = text[next++];
        // Only the other break character joins the pair. Example: in "a" CR CR, the first line is
        // "a", and the second CR starts an empty line at index 2.
        const char partner = breakChar == '\r' ? '\n' : '\r';
        if (next < length && text[next] == partner)
            ++next;
    }
    line.next = next;
    return true;
}

int alignedOffset(TextAlignment alignment, int width, int lineWidth) {
    switch (alignment) {
    case TextAlignment::Centre: {
        // Halved rounding down, as a right shift would.
        const int spare = width - lineWidth;
        // Example: a spare of -5 gives -3, not the -2 that division toward zero would give.
        return spare >= 0 ? spare / 2 : -((1 - spare) / 2);
    }
    case TextAlignment::Right:
        return width - lineWidth;
    case TextAlignment::Left:
        break;
    }
    return 0;
}
