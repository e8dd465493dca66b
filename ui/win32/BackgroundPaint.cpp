/*
 * Paints the background window from DisplaySettings. It first lays down a plain fill, a gradient
 * through GradientFill when that is available, or bands otherwise, and then the picture in the
 * area backgroundBitmapArea gives. The title font is chosen by shrinking from the largest size
 * until the measured title fits. The title is then drawn with a black shadow first and its own
 * colour on top. Brushes are deleted right after filling, and paintTitle deletes the font it chose
 * after restoring the previously selected one.
 */
#include "ui/win32/BackgroundPaint.h"

#include "core/ProcessWide.h"
#include "platform/DynamicLibrary.h"
#include "ui/GradientBands.h"
#include "ui/win32/PackedDibFile.h"
#include "ui/win32/TextLines.h"

namespace {

void fillSolid(HDC dc, const RECT& rect, uint32_t color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

TRIVERTEX vertex(LONG x, LONG y, uint32_t color) {
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // TRIVERTEX channels are 16-bit, and shifting the 8-bit value into the high byte maps 255 to
    // 0xFF00.
    v.Red = COLOR16(redOf(color) << 8);
    v.Green = COLOR16(greenOf(color) << 8);
    v.Blue = COLOR16(blueOf(color) << 8);
    v.Alpha = 0;
    return v;
}

void paintGradient(HDC dc, const RECT& client, uint32_t top, uint32_t bottom,
                   GradientFillFunction gradientFill) {
    TRIVERTEX vertices[2] = {vertex(client.left, client.top, top),
                             vertex(client.right, client.bottom, bottom)};
    // A single rectangle spans vertex 0 to vertex 1 and is shaded from top to bottom.
    GRADIENT_RECT rect = {0, 1};
    gradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

void paintBands(HDC dc, const RECT& client, uint32_t top, uint32_t bottom) {
    GradientBands bands(top, bottom, client.top, client.bottom);
    const int height = bands.bandHeight();
    // Bands step down by the band height while their top is above the bottom row, and each band
    // reaches one pixel past right to fill the inclusive right column. This loop can take one band
    // more than there are steps, and next() gives that band the bottom colour.
    for (int y = client.top; y < client.bottom; y += height) {
        const RECT band = {client.left, y, client.right + 1, y + height};
        fillSolid(dc, band, bands.next());
    }
}

HFONT createTitleFont(int height, const String& face) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                       face.c_str());
}

} // namespace

GradientFillFunction systemGradientFill() {
    static bool looked = false;
    static ProcessWide<DynamicLibrary> library;
    static GradientFillFunction gradientFill = nullptr;
    if (!looked) {
        looked = true;
        if (library.get().load("msimg32.dll"))
            library.get().entry("GradientFill", gradientFill);
    }
    return gradientFill;
}

void paintBackground(HDC dc, const RECT& client, const DisplaySettings& settings,
                     GradientFillFunction gradientFill) {
    if (settings.monoColor)
        fillSolid(dc, client, settings.topColor);
    else if (gradientFill)
        paintGradient(dc, client, settings.topColor, settings.bottomColor, gradientFill);
    else
        paintBands(dc, client, settings.topColor, settings.bottomColor);

    const PackedDib& bitmap = settings.backgroundBitmap;
    // A zero or negative share means no picture, even when one was loaded.
    if (bitmap.isEmpty() || settings.bitmapSize <= 0)
        return;
    // rowCount keeps a top-down bitmap's negative height out of the placement, where a
    // non-positive size would leave the area unfitted and unzoomed.
    const PixelArea area = backgroundBitmapArea(
        client.left, client.top, client.right, client.bottom, settings.bitmapSize,
        settings.stretchMode, bitmap.width(), bitmap.rowCount());
    drawPackedDib(dc, bitmap, area.left, area.top, area.width, area.height);
}

TitleFont chooseTitleFont(HDC dc, const DisplaySettings& settings, int clientWidth) {
    const String& title = settings.displayTitle;
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    TitleFont chosen;
    for (int points = kTitleLargestPoints;; --points) {
        chosen.points = points;
        chosen.height = fontHeightForPoints(pixelsPerInch, points);
        chosen.font = createTitleFont(chosen.height, settings.titleFont);
        // The smallest size is returned without measuring, so its measured size stays the one
        // taken at the size before it.
        if (points <= kTitleSmallestPoints)
            return chosen;
        // The font is selected only while measuring and is deselected again before it may be
        // deleted below.
        HGDIOBJ previous = chosen.font ? SelectObject(dc, chosen.font) : nullptr;
        chosen.measured = measureTextLines(dc, title.c_str(), title.length());
        if (previous)
            SelectObject(dc, previous);
        // Example: with a shadow of 1, a title 500 pixels wide fits a client 504 pixels wide,
        // since 1 + 500 + 2 = 503 is less.
        if (settings.titleShadow + chosen.measured.cx + 2 < clientWidth)
            return chosen;
        if (chosen.font)
            DeleteObject(chosen.font);
    }
}

void paintTitle(HDC dc, const RECT& client, const DisplaySettings& settings) {
    const String& title = settings.displayTitle;
    if (title.isBlank() || settings.titlePosition == NoTitle)
        return;
    const int clientWidth = client.right - client.left;
    const TitleFont font = chooseTitleFont(dc, settings, clientWidth);
    const int shadow = settings.titleShadow;
    // The lines get the client width less the shadow on both sides and a 2-pixel margin on each
    // side, and the text starts at x = 2.
    const int width = clientWidth - 2 * shadow - 4;
    const TextAlignment alignment = titleAlignment(settings.titlePosition);
    // At the bottom, the title sits its measured height, its shadow and one pixel above the bottom
    // edge; otherwise it starts one pixel below the top.
    const int top =
        titleAtBottom(settings.titlePosition) ? client.bottom - shadow - font.measured.cy - 1 : 1;

    HGDIOBJ previous = font.font ? SelectObject(dc, font.font) : nullptr;
    // Transparent mode lets the gradient and the picture show between the glyphs.
    SetBkMode(dc, TRANSPARENT);
    if (shadow > 0) {
        // The shadow is drawn first, offset right and down, so the coloured text lands on top of
        // it.
        SetTextColor(dc, RGB(0, 0, 0));
        drawTextLines(dc, shadow + 2, top + shadow, width, font.height, title.c_str(),
                      title.length(), alignment);
    }
    SetTextColor(dc, settings.titleColor);
    drawTextLines(dc, 2, top, width, font.height, title.c_str(), title.length(), alignment);
    if (previous)
        SelectObject(dc, previous);
    if (font.font)
        DeleteObject(font.font);
}
