// The window's layout as a value: the boards, squares and texts for a window
// size and a board size, and the square under a pixel. No window needed.

#include <gtest/gtest.h>

#include <cmath>

#include "coord.h"
#include "layout.h"
#include "sizes.h"

namespace {

// A layout worked out by hand: window, board, and the values it must give.
struct Case {
    int w, h, columns, rows;
    float fieldWidth, fieldHeight, left, spacing, top, square, padding, rightLeft;
};

// A 660 x 400 window is limited by its width: boards 10/22 of it, three gaps
// of 20. At 660 x 150 it is limited by its height: 30 pixels above and below,
// the gap kept from the first pass, the pair centred. A board of 14 x 19 in
// 660 x 400 is limited by its height too.
Case const CASES[] = {
    {660, 400, 14, 14, 300, 300, 20, 20, 50, 20, 2.5f, 340},
    {660, 150, 14, 14, 90, 90, 230, 20, 30, 6, 0.75f, 340},
    {660, 400, 14, 19, 255, 340, 65, 20, 30, 17, 2.125f, 340},
    {1320, 800, 14, 14, 600, 600, 40, 40, 100, 40, 5, 680},
    {1320, 800, 1, 1, 600, 600, 40, 40, 100, 300, 37.5f, 680},
    {660, 60, 14, 14, 0, 0, 320, 20, 30, 0, 0, 340},
};

TEST(LayoutOf, BoardsAndSquaresForWindowAndBoardSizes) {
    for (Case const& c : CASES) {
        SCOPED_TRACE(testing::Message()
                     << c.w << " x " << c.h << ", board " << c.columns << " x " << c.rows);
        Layout const l = Layout::of(c.w, c.h, c.columns, c.rows);
        EXPECT_EQ(l.width, static_cast<float>(c.w));
        EXPECT_EQ(l.height, static_cast<float>(c.h));
        EXPECT_FLOAT_EQ(l.fieldWidth, c.fieldWidth);
        EXPECT_FLOAT_EQ(l.fieldHeight, c.fieldHeight);
        EXPECT_FLOAT_EQ(l.left, c.left);
        EXPECT_FLOAT_EQ(l.spacing, c.spacing);
        EXPECT_FLOAT_EQ(l.top, c.top);
        EXPECT_FLOAT_EQ(l.squareWidth, c.square);
        EXPECT_FLOAT_EQ(l.squareHeight, c.square);
        EXPECT_FLOAT_EQ(l.paddingX, c.padding);
        EXPECT_FLOAT_EQ(l.paddingY, c.padding);
        EXPECT_FLOAT_EQ(l.rightLeft, c.rightLeft);
        EXPECT_EQ(l.boardLeft(false), l.left);
        EXPECT_EQ(l.boardLeft(true), l.rightLeft);
    }
}

// The frame's texts: headings 31 and lists 13 pixels above the boards, the key
// help 21 below, all a quarter square in; the instructions a tenth of a board
// right of the left board, a quarter of its height down.
TEST(LayoutOf, TextPositions) {
    Layout const l = Layout::of(660, 400, 14, 14);
    EXPECT_FLOAT_EQ(l.textIndent, 5);
    EXPECT_FLOAT_EQ(l.headingY, 19);
    EXPECT_FLOAT_EQ(l.listY, 37);
    EXPECT_FLOAT_EQ(l.helpY, 371);
    EXPECT_FLOAT_EQ(l.instructionsX, 350);
    EXPECT_FLOAT_EQ(l.instructionsY, 125);

    // A flat window holds the boards 30 pixels down: the headings' baseline is
    // then above the window.
    Layout const flat = Layout::of(660, 150, 14, 14);
    EXPECT_FLOAT_EQ(flat.headingY, -1);
    EXPECT_FLOAT_EQ(flat.listY, 17);
    EXPECT_FLOAT_EQ(flat.helpY, 141);
}

// The square under a pixel, on the board of the phase: the label column and
// row, the gap between the boards and the other board give null.
TEST(LayoutOf, SquareUnderAPixel) {
    Layout const l = Layout::of(660, 400, 14, 14);
    struct Probe {
        int x, y;
        bool right;
        Coord square;
    };
    Probe const probes[] = {
        {50, 80, false, {0, 0}},    {30, 80, false, {}},     {50, 60, false, {}},
        {330, 80, false, {}},       {370, 80, true, {0, 0}}, {350, 80, true, {}},
        {635, 345, true, {13, 13}}, {50, 80, true, {}},      {40, 70, false, {0, 0}},
        {39, 70, false, {}},        {40, 69, false, {}},     {319, 349, false, {13, 13}},
        {320, 349, false, {}},      {319, 350, false, {}},   {-5, -5, false, {}},
    };
    for (Probe const& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << (p.right ? " right" : " left"));
        EXPECT_EQ(l.squareAt(p.x, p.y, p.right, 14, 14), p.square);
    }

    // The left board is measured from where it is drawn, also when the window is
    // limited by its height.
    Layout const tall = Layout::of(660, 400, 14, 19);
    EXPECT_EQ(tall.squareAt(100, 70, false, 14, 19), Coord(1, 1));
}

// Windows too low for a square, and no layout at all, map every pixel to null.
TEST(LayoutOf, NoSquaresInWindowsTooLowForThem) {
    Layout const none;
    EXPECT_EQ(none.squareAt(10, 10, false, 14, 14), Coord());
    for (int h : {1, 30, 59, 60}) {
        Layout const l = Layout::of(660, h, 14, 14);
        EXPECT_LE(l.squareHeight, 0) << h;
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(l.squareAt(100, y, false, 14, 14), Coord()) << h << ", " << y;
        }
    }
}

// For every window the tests use and boards from 1 x 1 to 1000 x 1000: the
// boards keep the board's proportions and stay inside the window across, both
// boards have the same gap on each side, and the middle of every square (of a
// sample: the corners and the middle of the board) maps back to that square.
TEST(LayoutOf, GeometryHoldsForAllTestedSizes) {
    sizes::eachWindowAndBoard([](int w, int h, int columns, int rows) {
        Layout const l = Layout::of(w, h, columns, rows);
        EXPECT_NEAR(l.squareWidth, l.squareHeight, 1e-3f * std::fabs(l.squareWidth));
        EXPECT_NEAR(l.left + l.fieldWidth * 2 + l.spacing + l.left, l.width, 1e-3f * l.width);
        EXPECT_GE(l.top, 30.0f);
        if (l.squareWidth < 2 || l.squareHeight < 2) {
            return; // a square of a pixel or less has no middle to aim at
        }
        for (bool right : {false, true}) {
            for (int column : {0, columns / 2, columns - 1}) {
                for (int row : {0, rows / 2, rows - 1}) {
                    float const x = l.boardLeft(right) + l.squareWidth * (column + 1.5f);
                    float const y = l.top + l.squareHeight * (row + 1.5f);
                    EXPECT_EQ(
                        l.squareAt(static_cast<int>(x), static_cast<int>(y), right, columns, rows),
                        Coord(column, row))
                        << (right ? "right " : "left ") << column << ", " << row;
                }
            }
        }
    });
}

} // namespace
