/*
 * Checks that measureTextLines and drawTextLines lay out lines of text, using a 400 by 120 white
 * canvas with a 24-pixel Arial font selected. SetUp selects the font and keeps the object it
 * replaced. TearDown puts that object back before deleting the font, because GDI must not delete
 * an object that is still selected into a device context. The measuring test compares results with
 * GetTextExtentPoint32A on each line alone. The drawing tests judge output through inkIn, the
 * bounding box of every non-white pixel within a band of rows, rather than by exact pixels.
 */
#include "Canvas.h"

#include "ui/win32/TextLines.h"

#include <gtest/gtest.h>

namespace {

SIZE extent(HDC dc, const char* text) {
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, int(strlen(text)), &size);
    return size;
}

class TextLines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas_.valid());
        font_ =
            CreateFontA(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "Arial");
        previous_ = SelectObject(canvas_.dc(), font_);
        canvas_.fill(RGB(255, 255, 255));
        SetBkMode(canvas_.dc(), TRANSPARENT);
        SetTextColor(canvas_.dc(), RGB(0, 0, 0));
    }
    void TearDown() override {
        SelectObject(canvas_.dc(), previous_);
        DeleteObject(font_);
    }

    RECT inkIn(int firstRow, int endRow) const {
        return canvas_.boxOf([](COLORREF c) { return c != RGB(255, 255, 255); }, firstRow, endRow);
    }

    Canvas canvas_{400, 120};
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

TEST_F(TextLines, MeasureTakesTheWidestLineAndEveryLineHeight) {
    HDC dc = canvas_.dc();
    const SIZE wide = extent(dc, "Acme Notes");
    const SIZE narrow = extent(dc, "Setup");
    // The 18 bytes include the final "\n". Both "\r\n" and "\n" end a line, and the empty
    // remainder after the last break adds no height, so the result is two lines tall and as wide
    // as "Acme Notes".
    const SIZE both = measureTextLines(dc, "Setup\r\nAcme Notes\n", 18);
    EXPECT_EQ(both.cx, wide.cx);
    EXPECT_EQ(both.cy, wide.cy + narrow.cy);
    // Only `length` bytes count.
    const SIZE cut = measureTextLines(dc, "Setup\r\nAcme Notes", 5);
    EXPECT_EQ(cut.cx, narrow.cx);
    EXPECT_EQ(cut.cy, narrow.cy);
    // A null device context, a null text and a zero length each give a 0 by 0 size.
    for (SIZE none : {measureTextLines(nullptr, "Setup", 5), measureTextLines(dc, nullptr, 5),
                      measureTextLines(dc, "Setup", 0)}) {
        EXPECT_EQ(none.cx, 0);
        EXPECT_EQ(none.cy, 0);
    }
}

TEST_F(TextLines, LinesAreDrawnOneLineHeightApartEachAligned) {
    HDC dc = canvas_.dc();
    const char text[] = "Notes\r\nAcme Notes Setup";
    drawTextLines(dc, 10, 5, 380, 40, text, int(sizeof text - 1), TextAlignment::Right);
    // Splitting the rows at 45, which is y 5 plus 40, puts the first line's ink in one band and
    // the second's in the other.
    const RECT first = inkIn(0, 45);
    const RECT second = inkIn(45, 120);
    ASSERT_FALSE(isEmptyBox(first));
    ASSERT_FALSE(isEmptyBox(second));
    // Both end at the right edge of the space, x + width = 390.
    EXPECT_NEAR(first.right, 390, 3);
    EXPECT_NEAR(second.right, 390, 3);
    // "Notes" is shorter than the second line, so with right alignment it starts more than 40
    // pixels further right.
    EXPECT_GT(first.left, second.left + 40);
    EXPECT_GE(second.top, 45);
    EXPECT_LT(second.top, 60);
    // Line breaks are not drawn: nothing between the lines' ink and the edge.
    EXPECT_LE(first.bottom, 45);
}

TEST_F(TextLines, NothingIsDrawnWithoutText) {
    drawTextLines(canvas_.dc(), 10, 5, 380, 40, nullptr, 10, TextAlignment::Left);
    drawTextLines(nullptr, 10, 5, 380, 40, "Acme", 4, TextAlignment::Left);
    drawTextLines(canvas_.dc(), 10, 5, 380, 40, "Acme", 0, TextAlignment::Left);
    // Any one of null text, a null device context or zero length is enough to draw nothing at all.
    EXPECT_TRUE(isEmptyBox(inkIn(0, 120)));
}

} // namespace
