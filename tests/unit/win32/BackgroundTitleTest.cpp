/*
 * Tests for the title drawn on the installer's background, read back from the pixels of a
 * `Canvas`. `chooseTitleFont` picks the point size and reports the measured extent, and
 * `paintTitle` draws the title into a rectangle of a device context. Every test builds its
 * settings through `title`, which always uses a red title in Arial, so `reddish` finds the title's
 * ink and `blackish` finds its shadow. Each font that `chooseTitleFont` returns is deleted by the
 * test that asked for it.
 */
#include "Canvas.h"

#include "ui/DisplaySettings.h"
#include "ui/win32/BackgroundPaint.h"
#include "ui/win32/TextLines.h"

#include <gtest/gtest.h>

namespace {

// The canvas is filled with this colour before painting, so any pixel that is no longer white was
// drawn by `paintTitle`.
const COLORREF kWhite = RGB(255, 255, 255);

// Accepts pixels near the pure red that `title` sets, not only an exact RGB(255, 0, 0), so the box
// it finds covers all of the title's ink.
bool reddish(COLORREF c) {
    return GetRValue(c) > 160 && GetGValue(c) < 110 && GetBValue(c) < 110;
}
// Near-black pixels; nothing else here is dark, so the tests read these as the shadow.
bool blackish(COLORREF c) {
    return GetRValue(c) < 70 && GetGValue(c) < 70 && GetBValue(c) < 70;
}

// The position and shadow are cut to `uint8_t` as the settings store them, so an undefined
// position such as 9 reaches `paintTitle` unchanged.
DisplaySettings title(const char* text, int position, int shadow = 0) {
    DisplaySettings s;
    s.displayTitle = text;
    s.titlePosition = uint8_t(position);
    s.titleShadow = uint8_t(shadow);
    s.titleColor = RGB(255, 0, 0);
    s.titleFont = "Arial";
    return s;
}

// The title's extent at `points` in the title's font, measured here.
SIZE measuredAt(HDC dc, const DisplaySettings& s, int points) {
    // Builds an Arial font at the height `fontHeightForPoints` gives for the context's vertical
    // DPI. The previous font is selected back before the new one is deleted, because GDI must not
    // delete a font that is still selected into a context.
    HFONT font =
        CreateFontA(fontHeightForPoints(GetDeviceCaps(dc, LOGPIXELSY), points), 0, 0, 0, FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH, s.titleFont.c_str());
    HGDIOBJ previous = SelectObject(dc, font);
    const SIZE size = measureTextLines(dc, s.displayTitle.c_str(), s.displayTitle.length());
    SelectObject(dc, previous);
    DeleteObject(font);
    return size;
}

// With 1000 pixels of room the title is expected at 26 points, the size chosen when width is no
// limit. The second half checks that in a narrower window the chosen size is the largest that
// still fits.
TEST(BackgroundTitle, FontIsTheLargestSizeThatFits) {
    Canvas canvas(1000, 100);
    const DisplaySettings s = title("Acme Notes Setup", TitleTopLeft, 2);
    TitleFont font = chooseTitleFont(canvas.dc(), s, 1000);
    EXPECT_EQ(font.points, 26);
    EXPECT_EQ(font.height, fontHeightForPoints(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 26));
    DeleteObject(font.font);

    // A window narrower than the title at 26 points but wide enough at 6.
    const int width = measuredAt(canvas.dc(), s, 26).cx * 6 / 10;
    font = chooseTitleFont(canvas.dc(), s, width);
    DeleteObject(font.font);
    // Asserted rather than expected, because the two comparisons below measure at `font.points +
    // 1` and only make sense strictly between the limits.
    ASSERT_GT(font.points, 6);
    ASSERT_LT(font.points, 26);
    // The 2 on each side is the horizontal margin. The chosen size must leave the title strictly
    // narrower than the window less 4 pixels, and one point more must not.
    EXPECT_LT(2 + measuredAt(canvas.dc(), s, font.points).cx + 2, width);
    EXPECT_GE(2 + measuredAt(canvas.dc(), s, font.points + 1).cx + 2, width);
    // `measured` must be the extent at the chosen size, not at a size tried earlier in the search.
    EXPECT_EQ(font.measured.cx, measuredAt(canvas.dc(), s, font.points).cx);
}

// A 40-pixel window is too narrow for this title at any size. The search stops at 6 points without
// measuring it, so `measured` still holds the 7-point extent.
TEST(BackgroundTitle, TitleTooWideAtEverySizeIsDrawnAtSixPoints) {
    Canvas canvas(40, 60);
    canvas.fill(kWhite);
    const DisplaySettings s = title("Acme Notes Setup for Everyone", TitleTopLeft);
    const TitleFont font = chooseTitleFont(canvas.dc(), s, 40);
    DeleteObject(font.font);
    EXPECT_EQ(font.points, 6);
    // The last size measured was 7 points.
    EXPECT_EQ(font.measured.cy, measuredAt(canvas.dc(), s, 7).cy);
    paintTitle(canvas.dc(), canvas.rect(), s);
    // A title that does not fit is still painted, not dropped.
    EXPECT_FALSE(isEmptyBox(canvas.boxOf(reddish)));
}

// The vertical half and horizontal alignment expected for each position. 9 is not a defined
// position and is expected to draw like top-left.
TEST(BackgroundTitle, PositionPlacesTheTitle) {
    struct Case {
        int position;
        bool bottom;
        TextAlignment alignment;
    } cases[] = {
        {TitleTopLeft, false, TextAlignment::Left},
        {TitleTopCentre, false, TextAlignment::Centre},
        {TitleTopRight, false, TextAlignment::Right},
        {TitleBottomLeft, true, TextAlignment::Left},
        {TitleBottomCentre, true, TextAlignment::Centre},
        {TitleBottomRight, true, TextAlignment::Right},
        {9, false, TextAlignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // A fresh canvas for each case, so ink from one position cannot satisfy the next.
        Canvas canvas(600, 200);
        canvas.fill(kWhite);
        const DisplaySettings s = title("Acme", c.position);
        paintTitle(canvas.dc(), canvas.rect(), s);
        const RECT ink = canvas.boxOf(reddish);
        ASSERT_FALSE(isEmptyBox(ink));
        // The canvas is 200 rows high. A bottom title must lie wholly below row 100, and a top one
        // wholly above it, starting at row 1 or lower.
        if (c.bottom) {
            EXPECT_GT(ink.top, 100);
            EXPECT_LE(ink.bottom, 199);
        } else {
            EXPECT_GE(ink.top, 1);
            EXPECT_LT(ink.bottom, 100);
        }
        // Lines are aligned within 2 .. 598.
        const int middle = (ink.left + ink.right) / 2;
        switch (c.alignment) {
        case TextAlignment::Left:
            // Left-aligned ink starts at the 2-pixel margin or a few pixels inside it, before
            // column 12.
            EXPECT_GE(ink.left, 2);
            EXPECT_LT(ink.left, 12);
            break;
        case TextAlignment::Centre:
            // Centred ink sits within 4 pixels of 300, the middle of the 2 .. 598 span.
            EXPECT_NEAR(middle, 300, 4);
            break;
        case TextAlignment::Right:
            // Right-aligned ink ends at or before column 599 and past column 586.
            EXPECT_LE(ink.right, 599);
            EXPECT_GT(ink.right, 586);
            break;
        }
    }
}

// With a shadow of 4 the shadow's box extends about 4 pixels (±1) beyond the text's box on the
// right and at the bottom, so the offset is down and to the right. The text itself still starts at
// the left margin.
TEST(BackgroundTitle, ShadowFallsRightAndDown) {
    Canvas canvas(600, 200);
    canvas.fill(kWhite);
    const DisplaySettings s = title("Acme", TitleTopLeft, 4);
    paintTitle(canvas.dc(), canvas.rect(), s);
    const RECT text = canvas.boxOf(reddish);
    const RECT shadow = canvas.boxOf(blackish);
    ASSERT_FALSE(isEmptyBox(text));
    ASSERT_FALSE(isEmptyBox(shadow));
    EXPECT_NEAR(shadow.right - text.right, 4, 1);
    EXPECT_NEAR(shadow.bottom - text.bottom, 4, 1);
    EXPECT_GE(text.left, 2);

    // Without a shadow there is nothing black.
    canvas.fill(kWhite);
    paintTitle(canvas.dc(), canvas.rect(), title("Acme", TitleTopLeft, 0));
    EXPECT_TRUE(isEmptyBox(canvas.boxOf(blackish)));
}

TEST(BackgroundTitle, EachLineIsAlignedOnItsOwn) {
    Canvas canvas(600, 200);
    canvas.fill(kWhite);
    // The short line "I" and the wide line of W's are separated by CRLF. Centring the lines as one
    // left-aligned block would put the "I" far to the left of the W's middle.
    const DisplaySettings s = title("I\r\nWWWWWWWW", TitleTopCentre);
    // The font is needed only for its line height, which splits the canvas into its two lines; it
    // is deleted at once.
    const TitleFont font = chooseTitleFont(canvas.dc(), s, 600);
    DeleteObject(font.font);
    paintTitle(canvas.dc(), canvas.rect(), s);
    // The split row is one row of top margin plus one line height, so the first line's ink lies
    // above it and the second line's below it.
    const RECT first = canvas.boxOf(reddish, 0, 1 + font.height);
    const RECT second = canvas.boxOf(reddish, 1 + font.height, 200);
    ASSERT_FALSE(isEmptyBox(first));
    ASSERT_FALSE(isEmptyBox(second));
    // The "I" must be much narrower than the W's, which shows the two boxes really hold different
    // lines.
    EXPECT_LT(first.right - first.left, (second.right - second.left) / 4);
    // Both lines share one middle to within 3 pixels, so each line is centred on its own.
    EXPECT_NEAR((first.left + first.right) / 2, (second.left + second.right) / 2, 3);
}

TEST(BackgroundTitle, NothingWithoutATitleOrAPlace) {
    // The three cases are no position, an empty title, and a title made only of blanks and line
    // breaks. None of them may change a single pixel.
    const DisplaySettings cases[] = {title("Acme", NoTitle, 2), title("", TitleTopLeft, 2),
                                     title(" \r\n\t", TitleBottomRight, 2)};
    for (const DisplaySettings& s : cases) {
        Canvas canvas(200, 100);
        canvas.fill(kWhite);
        paintTitle(canvas.dc(), canvas.rect(), s);
        // Every pixel stays white. On failure the position is printed to tell the cases apart.
        EXPECT_EQ(canvas.count(kWhite), 200 * 100) << int(s.titlePosition);
    }
}

} // namespace
