// The window's layout as a value: the boards, squares and texts for a window
// size and a board size, and the square under a pixel. No window needed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "coord.h"
#include "glyphs.h"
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

namespace {

// The person's fleet lists of the default game, and of a fleet of ten of
// each kind, in both of their forms.
std::string const LISTS[] = {
    "2x aircraft carrier, 3x battleship, 4x submarine, 3x destroyer",
    "0x aircraft carrier, 0x battleship, 0x submarine, 0x destroyer",
    "10x aircraft carrier, 10x battleship, 10x submarine, 10x destroyer",
    "",
};
char const* const HEADINGS[] = {"Ships to set:", "Remaining ships:", "Ships to destroy:"};

// The widest text that cannot be broken, as the display measures it.
float widestText(int scale) {
    int widest = 0;
    for (char const* h : HEADINGS) {
        widest = std::max(widest, Glyphs::width(Glyphs::SMALL, h));
    }
    for (std::string const& list : LISTS) {
        for (std::string const& part : Layout::listParts(list)) {
            widest = std::max(widest, Glyphs::width(Glyphs::SMALL, part.c_str()));
        }
    }
    return static_cast<float>(widest * scale);
}

// A window's pixels and its scale, as the page gives them: CSS pixels times
// the device pixel ratio, and the ratio's whole part.
struct Screen {
    int w, h, scale;
    bool roomy = false; // two-digit row labels fit in every square
};
// Phones and tablets upright, at ratios 1, 2 and 3, and a square window; the
// last, a phone's canvas above the page's bar of buttons.
Screen const UPRIGHT[] = {{375, 667, 1, true},   {750, 1334, 2, true}, {1125, 2001, 3, true},
                          {320, 568, 1},         {640, 1136, 2},       {414, 896, 1, true},
                          {1242, 2688, 3, true}, {360, 640, 1, true},  {768, 1024, 1, true},
                          {1536, 2048, 2, true}, {375, 611, 1},        {600, 600, 1},
                          {375, 573, 1}};

// "375 x 667 at 1", for the messages.
std::ostream& operator<<(std::ostream& out, Screen const& s) {
    return out << s.w << " x " << s.h << " at " << s.scale;
}

// Whether a screen gets the stacked layout for 14 x 14 boards.
bool stackedSuits14(Screen const& s) {
    return Layout::stackedSuits(s.w, s.h, 14, 14, s.scale, widestText(s.scale));
}

// The stacked layout of 14 x 14 boards on a screen, placing or shooting.
Layout stacked14(Screen const& s, bool ready) {
    return Layout::stacked(s.w, s.h, 14, 14, s.scale, ready, widestText(s.scale));
}

bool overlap(Layout::Box const& a, Layout::Box const& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool empty(Layout::Box const& a) {
    return !(a.x0 < a.x1 && a.y0 < a.y1);
}

// Everything the stacked layout draws in a phase: each board shown, its
// heading and its list's lines.
std::vector<Layout::Box> frameBoxes(Layout const& l, std::string const& list) {
    std::vector<Layout::Box> boxes;
    if (l.ready) {
        boxes = l.columnBoxes(true, "Ships to destroy:", list);
        std::vector<Layout::Box> const own = l.columnBoxes(false, "Remaining ships:", list);
        boxes.insert(boxes.end(), own.begin(), own.end());
    } else {
        boxes = l.columnBoxes(false, "Ships to set:", list);
    }
    return boxes;
}

// Each box that draws something lies within the window, and no two overlap.
void expectInsideAndApart(Layout const& l, std::vector<Layout::Box> const& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Layout::Box const& a = boxes[i];
        if (empty(a)) {
            continue;
        }
        EXPECT_GE(a.x0, 0) << i;
        EXPECT_GE(a.y0, 0) << i;
        EXPECT_LE(a.x1, l.width) << i;
        EXPECT_LE(a.y1, l.height) << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(overlap(a, boxes[j])) << i << " and " << j;
        }
    }
}

} // namespace

// The glyphs of the small font reach as far above and below the baseline as
// the layout reckons with.
TEST(LayoutStacked, TextReachIsTheFonts) {
    Glyphs::Glyph const g = Glyphs::glyph(Glyphs::SMALL, 'g');
    EXPECT_EQ(Layout::TEXT_ASCENT + Layout::TEXT_DESCENT, static_cast<float>(g.height));
    EXPECT_EQ(Layout::TEXT_DESCENT, Glyphs::yorig(Glyphs::SMALL));
}

// Upright screens, both phases, every list: the texts and boards lie inside
// the window and none overlaps another; the squares are square and whole.
TEST(LayoutStacked, TextsAndBoardsInsideTheWindowAndApart) {
    for (Screen const& s : UPRIGHT) {
        for (bool ready : {false, true}) {
            Layout const l = stacked14(s, ready);
            ASSERT_TRUE(l.fits(widestText(s.scale))) << s.w << " x " << s.h;
            // The row labels, up to "14", fit their cells where there is room.
            float const label = static_cast<float>(Glyphs::width(Glyphs::SMALL, "14") * s.scale);
            for (Layout::Board const* b : {&l.own, &l.enemy}) {
                EXPECT_EQ(b->squareWidth, b->squareHeight);
                EXPECT_EQ(b->squareWidth, std::floor(b->squareWidth));
                EXPECT_TRUE(!s.roomy || b->squareWidth >= label)
                    << s.w << " x " << s.h << (ready ? " shooting" : "");
            }
            for (std::string const& list : LISTS) {
                SCOPED_TRACE(testing::Message()
                             << s << (ready ? ", shooting, " : ", placing, ") << list);
                expectInsideAndApart(l, frameBoxes(l, list));
            }
        }
    }
}

// The board played on gets the width; the other keeps two fifths of its
// square. At 375 x 667 CSS pixels, at any ratio, a square of the 14 x 14
// board played on is 24 CSS pixels, also with the page's bar of buttons
// under the canvas (375 x 573).
TEST(LayoutStacked, SquareSizes) {
    struct Case {
        Screen s;
        float played, other; // squares in the window's pixels, shooting
    };
    // 375 x 667: 367 pixels across the margins make 15 squares of 24; the
    // height left beside the own board's texts, 603 less the 360 of the
    // played board, makes 15 of 16.
    Case const cases[] = {
        {{375, 667, 1}, 24, 16}, {{750, 1334, 2}, 48, 32}, {{1125, 2001, 3}, 73, 47},
        {{375, 611, 1}, 24, 12}, {{320, 568, 1}, 20, 13},  {{768, 1024, 1}, 45, 19},
        {{414, 896, 1}, 27, 25}, {{375, 573, 1}, 24, 9},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s);
        Layout const shooting = stacked14(c.s, true);
        EXPECT_EQ(shooting.enemy.squareWidth, c.played);
        EXPECT_EQ(shooting.own.squareWidth, c.other);
        EXPECT_GE(shooting.own.squareWidth + 1, shooting.enemy.squareWidth * 2 / 5);
        Layout const placing = stacked14(c.s, false);
        EXPECT_GE(placing.own.squareWidth, c.played);
        // Above each other, the played board first.
        EXPECT_LE(shooting.enemy.top + shooting.enemy.fieldHeight, shooting.own.top);
    }
}

// The middle of every sampled square maps back to it on both stacked boards,
// and the gaps between them to no square.
TEST(LayoutStacked, SquareUnderAPixel) {
    for (Screen const& s : UPRIGHT) {
        for (auto const& b : sizes::BOARDS) {
            int const columns = b[0];
            int const rows = b[1];
            Layout const l =
                Layout::stacked(s.w, s.h, columns, rows, s.scale, true, widestText(s.scale));
            if (l.own.squareWidth < 2) {
                continue; // no middle to aim at
            }
            for (bool right : {false, true}) {
                Layout::Board const& d = l.board(right);
                for (int column : {0, columns / 2, columns - 1}) {
                    for (int row : {0, rows / 2, rows - 1}) {
                        int const x = static_cast<int>(d.left + d.squareWidth * (column + 1.5f));
                        int const y = static_cast<int>(d.top + d.squareHeight * (row + 1.5f));
                        EXPECT_EQ(l.squareAt(x, y, right, columns, rows), Coord(column, row))
                            << s.w << " x " << s.h << ", " << columns << " x " << rows
                            << (right ? " right " : " left ") << column << ", " << row;
                        EXPECT_EQ(l.squareAt(x, y, !right, columns, rows), Coord());
                    }
                }
            }
        }
    }
}

// A list too long for the width is broken after a kind, into two lines at
// most; side by side it is one line however long.
TEST(LayoutStacked, ListLines) {
    std::string const list = LISTS[0];
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Layout::stacked(375, 667, 14, 14, 1, true, widestText(1)).listLines(list, true),
              Lines{list});
    Layout const narrow = Layout::stacked(320, 568, 14, 14, 1, true, widestText(1));
    EXPECT_EQ(narrow.listLines(list, true),
              (Lines{"2x aircraft carrier, 3x battleship, 4x submarine, ", "3x destroyer"}));
    // Beside the own board, a kind a line.
    EXPECT_EQ(narrow.listLines(list, false), (Lines{"2x aircraft carrier, ", "3x battleship, ",
                                                    "4x submarine, ", "3x destroyer"}));
    EXPECT_EQ(Layout::stacked(120, 400, 14, 14, 1, true, widestText(1)).listLines(list, true),
              (Lines{"2x aircraft carrier, ", "3x battleship, 4x submarine, 3x destroyer"}));
    EXPECT_EQ(Layout::of(120, 400, 14, 14).listLines(list, true), Lines{list});
    EXPECT_EQ(Layout::listParts("1x boat"), Lines{"1x boat"});
    EXPECT_EQ(Layout::listParts(""), Lines{});
}

// Which variant a window gets: stacked where it is upright or too narrow for
// side-by-side squares of 20 pixels, and stacking gives the board played on
// bigger squares; the desktop's elsewhere.
TEST(LayoutStacked, WhichVariantSuits) {
    struct Case {
        Screen s;
        bool stacked;
    };
    Case const cases[] = {
        {{375, 667, 1}, true},   {{750, 1334, 2}, true},  {{768, 1024, 1}, true},
        {{320, 568, 1}, true},   {{600, 600, 1}, true},   {{667, 375, 1}, false},
        {{568, 320, 1}, false},  {{896, 414, 1}, false},  {{1024, 768, 1}, false},
        {{1000, 600, 1}, false}, {{1320, 800, 1}, false}, {{2000, 1200, 2}, false},
        {{200, 100, 1}, false},  {{160, 60, 1}, false},   {{120, 40, 1}, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(stackedSuits14(c.s), c.stacked) << c.s;
    }
}

// Windows too small for the boards, in the variant they get, say so; a
// window big enough again fits.
TEST(LayoutStacked, TooSmallWindows) {
    struct Case {
        Screen s;
        bool fits;
    };
    Case const cases[] = {
        {{200, 100, 1}, false}, {{160, 60, 1}, false},  {{120, 40, 1}, false},
        {{100, 300, 1}, false}, {{400, 80, 1}, false},  {{375, 667, 1}, true},
        {{667, 375, 1}, true},  {{320, 240, 1}, true},  {{1000, 600, 1}, true},
        {{400, 200, 2}, false}, {{750, 1334, 2}, true},
    };
    for (Case const& c : cases) {
        for (bool ready : {false, true}) {
            Layout const l = stackedSuits14(c.s) ? stacked14(c.s, ready)
                                                 : Layout::of(c.s.w, c.s.h, 14, 14, c.s.scale);
            EXPECT_EQ(l.fits(widestText(c.s.scale)), c.fits) << c.s << (ready ? " shooting" : "");
        }
    }
    // Big boards: squares of 5.3 pixels fit; smaller ones where the board is
    // big enough to play on (a big board has small squares in any window),
    // not where the window is too small.
    EXPECT_TRUE(Layout::of(1000, 600, 100, 100).fits(widestText(1)));
    EXPECT_TRUE(Layout::of(1599, 899, 300, 300).fits(widestText(1)));
    EXPECT_TRUE(Layout::of(1000, 600, 1000, 1000).fits(widestText(1)));
    EXPECT_FALSE(Layout::of(200, 100, 300, 300).fits(widestText(1)));
    EXPECT_FALSE(Layout::of(240, 160, 300, 300, 2).fits(widestText(2)));
}

// Scaled, the desktop's layout keeps its boards' share of the window and
// moves the texts and margins by the scale; at a scale of 1 it is the
// desktop's to the bit.
TEST(LayoutOf, ScaledTexts) {
    Layout const one = Layout::of(1320, 800, 14, 14);
    Layout const same = Layout::of(1320, 800, 14, 14, 1);
    EXPECT_EQ(std::memcmp(&one.fieldWidth, &same.fieldWidth, sizeof(float) * 18), 0);
    Layout const two = Layout::of(1320, 800, 14, 14, 2);
    EXPECT_EQ(two.fieldWidth, one.fieldWidth);
    EXPECT_EQ(two.top, one.top);
    EXPECT_FLOAT_EQ(two.headingY, two.top - 62);
    EXPECT_FLOAT_EQ(two.listY, two.top - 26);
    EXPECT_FLOAT_EQ(two.helpY, two.top + two.fieldHeight + 42);
    EXPECT_FLOAT_EQ(two.boxFrameX, 200);
    // A low window keeps twice the margin above and below the boards.
    EXPECT_FLOAT_EQ(Layout::of(1320, 300, 14, 14, 2).top, 60);
    // Both boards side by side have the one geometry of the window.
    for (bool right : {false, true}) {
        Layout::Board const& b = one.board(right);
        EXPECT_EQ(b.left, one.boardLeft(right));
        EXPECT_EQ(b.top, one.top);
        EXPECT_EQ(b.squareWidth, one.squareWidth);
        EXPECT_EQ(b.textX, one.boardLeft(right) + one.textIndent);
        EXPECT_EQ(b.listY, one.listY);
    }
}

namespace {

// Everything a frame of the page's layout draws, with the key help and the
// placing instructions where the layout draws them (the page leaves them out
// on a touch screen).
std::vector<Layout::Box> pageBoxes(Layout const& l, std::string const& list) {
    std::vector<Layout::Box> boxes = frameBoxes(l, list);
    if (!l.isStacked) {
        // Side by side both columns are shown while shooting; placing, the
        // instructions stand where the right one will be.
        if (!l.ready) {
            boxes = l.columnBoxes(false, "Ships to set:", list);
        }
    }
    if (l.keyHelp) {
        boxes.push_back(
            l.textBox(l.left + l.textIndent, l.helpY,
                      "Press key to: (N) New game, (Q) Quit game, (F) Fulscreen toggle"));
        char const* const lines[] = {"Set your ships!", "- use left mouse to set your ships",
                                     "- use right mouse to change ship orientation",
                                     "- press (S) to automatically set your ships"};
        for (int i = 0; !l.ready && i < 4; ++i) {
            boxes.push_back(
                l.textBox(l.instructionsX,
                          l.instructionsY + static_cast<float>(i) * Layout::INSTRUCTION_STEP *
                                                static_cast<float>(l.scale),
                          lines[i]));
        }
    }
    return boxes;
}

// The canvases the page gives: a landscape phone's beside the bar of buttons
// (a column of 150 CSS pixels on the right), small desktop windows without
// the bar, and upright phones and tablets above it (94 CSS pixels under the
// canvas), at the ratios given.
struct PageCase {
    char const* what;
    Screen s;
    bool beside;       // the board played on beside the rest
    float leastSquare; // the played board's least square shooting, in the window's pixels
};
PageCase const PAGES[] = {
    {"667 x 375, touch", {517, 375, 1}, true, 20},
    {"667 x 375 at 2, touch", {1034, 750, 2}, true, 40},
    {"740 x 360, touch", {590, 360, 1}, true, 20},
    {"640 x 480", {640, 480, 1}, true, 20},
    {"800 x 600", {800, 600, 1}, false, 24},
    {"667 x 375, mouse", {667, 375, 1}, true, 20},
    {"375 x 667, touch", {375, 573, 1}, false, 24},
    {"375 x 667 at 2, touch", {750, 1146, 2}, false, 48},
    {"360 x 640 at 3, touch", {1080, 1638, 3}, false, 60},
    {"768 x 1024, touch", {768, 930, 1}, false, 40},
    {"1000 x 600", {1000, 600, 1}, false, 28},
};

} // namespace

// The page's layout at the sizes of phones, tablets and small windows, both
// phases, every list: everything drawn inside the window and apart, the
// board played on as big as the variant allows, beside the rest where the
// window is low.
TEST(LayoutPage, TextsAndBoardsInsideTheWindowAndApart) {
    for (PageCase const& c : PAGES) {
        float const widest = widestText(c.s.scale);
        for (int phase = 0; phase < 3; ++phase) {
            // Placing, shooting, and shooting with the computer's view shown.
            bool const ready = phase > 0;
            bool const view = phase == 2;
            Layout const l = Layout::forPage(c.s.w, c.s.h, 14, 14, c.s.scale, ready, widest, view);
            SCOPED_TRACE(testing::Message() << c.what
                                            << (view    ? ", the view"
                                                : ready ? ", shooting"
                                                        : ", placing"));
            EXPECT_EQ(l.isBeside, c.beside);
            EXPECT_TRUE(l.fits(widest));
            // The board played on; while the view is shown, the own board it
            // is drawn on, in its place and size.
            Layout::Board const& played = l.board((ready && !view) || !l.isStacked);
            if (view && l.isStacked) {
                Layout const shooting =
                    Layout::forPage(c.s.w, c.s.h, 14, 14, c.s.scale, true, widest);
                EXPECT_EQ(l.own.squareWidth, shooting.enemy.squareWidth);
                EXPECT_EQ(l.own.left, shooting.enemy.left);
                EXPECT_EQ(l.own.top, shooting.enemy.top);
                EXPECT_EQ(l.enemy.squareWidth, shooting.own.squareWidth);
            }
            EXPECT_GE(played.squareWidth, c.leastSquare);
            EXPECT_EQ(played.squareWidth, played.squareHeight);
            if (ready && l.isStacked) {
                EXPECT_GE(l.board(!view).squareWidth, std::floor(played.squareWidth * 2 / 5));
            }
            for (std::string const& list : LISTS) {
                SCOPED_TRACE(list);
                expectInsideAndApart(l, pageBoxes(l, list));
            }
        }
    }
}

// Beside: the played board at the left, the column of texts and the other
// board at its right; squares of a pixel or more only; the squares map back.
TEST(LayoutPage, BesideArrangement) {
    float const widest = widestText(1);
    Layout const l = Layout::beside(517, 375, 14, 14, 1, true, widest);
    EXPECT_EQ(l.enemy.squareWidth, 24);
    EXPECT_EQ(l.own.squareWidth, 9);
    EXPECT_LE(l.enemy.left + l.enemy.fieldWidth, l.enemy.textX);
    EXPECT_EQ(l.own.textX, l.enemy.textX);
    EXPECT_LT(l.enemy.listY, l.own.headingY);
    EXPECT_EQ(l.listLines(LISTS[0], true),
              (std::vector<std::string>{"2x aircraft carrier, ", "3x battleship, ",
                                        "4x submarine, ", "3x destroyer"}));
    for (bool right : {false, true}) {
        Layout::Board const& d = l.board(right);
        for (int column : {0, 7, 13}) {
            for (int row : {0, 7, 13}) {
                int const x = static_cast<int>(d.left + d.squareWidth * (column + 1.5f));
                int const y = static_cast<int>(d.top + d.squareHeight * (row + 1.5f));
                EXPECT_EQ(l.squareAt(x, y, right, 14, 14), Coord(column, row));
                EXPECT_EQ(l.squareAt(x, y, !right, 14, 14), Coord());
            }
        }
    }
    // Placing, the own board is played: as tall as the window allows.
    EXPECT_EQ(Layout::beside(517, 375, 14, 14, 1, false, widest).own.squareWidth, 24);
    // The desktop's sizes stay side by side; a board too big for whole
    // pixels a square too.
    EXPECT_FALSE(Layout::forPage(1599, 899, 14, 14, 1, true, widest).isStacked);
    EXPECT_FALSE(Layout::forPage(517, 375, 1000, 1000, 1, true, widest).isStacked);
    EXPECT_EQ(Layout::beside(517, 375, 1000, 1000, 1, true, widest).enemy.squareWidth, 0);
}

// Zoomed in, the board played on alone covers the window with squares of
// whole pixels, the factor times as big; the rest is outside the window; the
// squares under pixels are those drawn there; a factor of 1 changes nothing.
TEST(LayoutPage, ZoomedIn) {
    float const widest = widestText(1);
    for (int side : {100, 1000}) {
        SCOPED_TRACE(side);
        Layout const l = Layout::forPage(375, 573, side, side, 1, true, widest);
        Layout::Board const& base = l.played();
        Layout const z = Layout::zoomIn(l, 200, -5000, -7000, false);
        Layout::Board const& b = z.played();
        EXPECT_EQ(&l.played() == &l.enemy, &z.played() == &z.enemy);
        EXPECT_EQ(b.squareWidth, std::max(std::floor(base.squareWidth * 200), base.squareWidth));
        EXPECT_EQ(b.squareWidth, std::floor(b.squareWidth));
        EXPECT_LE(b.left, 0);
        EXPECT_LE(b.top, 0);
        EXPECT_GE(b.left + b.fieldWidth, z.width);
        EXPECT_GE(b.top + b.fieldHeight, z.height);
        EXPECT_EQ(b.left, std::floor(b.left));
        EXPECT_FALSE(z.keyHelp);
        // The texts and the other board far from the window.
        for (std::string const& list : LISTS) {
            std::vector<Layout::Box> boxes = z.columnBoxes(false, "Remaining ships:", list);
            std::vector<Layout::Box> const enemy = z.columnBoxes(true, "Ships to destroy:", list);
            boxes.insert(boxes.end(), enemy.begin(), enemy.end());
            boxes.pop_back(); // the played board itself
            for (Layout::Box const& box : boxes) {
                EXPECT_LT(box.x1, 0);
            }
        }
        int const x = static_cast<int>(b.left + b.squareWidth * (side / 2 + 1.5f));
        int const y = static_cast<int>(b.top + b.squareHeight * (side / 3 + 1.5f));
        if (x >= 0 && x < z.width && y >= 0 && y < z.height) {
            EXPECT_EQ(z.squareAt(x, y, true, side, side), Coord(side / 2, side / 3));
        }
        // Asked far beyond the board's edge, it is kept over the window.
        Layout const edge = Layout::zoomIn(l, 200, 5000, 5000, false);
        EXPECT_EQ(edge.played().left, 0);
        EXPECT_EQ(edge.played().top, 0);
        Layout const same = Layout::zoomIn(l, 1, 0, 0, false);
        EXPECT_EQ(same.played().left, base.left);
        EXPECT_EQ(same.zoom, 1);
    }
}
