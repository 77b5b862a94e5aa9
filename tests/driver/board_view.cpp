/*
 * Turns a screenshot of the game's window into facts about its boards. Layout::of rebuilds the
 * geometry of both boards from the window's size and the board's squares, and the square tests use
 * it to pick the pixels to look at, mostly the one in the middle. They compare these with known
 * colours within tolerances, and squares() and count() run such a test over a whole board. The
 * layout must belong to the same window size as the image, or the tests read the wrong pixels.
 */
#include "board_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace driver {

namespace {

// A cross is drawn 2 pixels wide in dark grey (miss) or red (hit).
bool isCrossInk(Rgb const& c) {
    // The limit of 185 keeps a ship's fill, about 218 in each channel, from counting as a grey
    // cross. The window's blue fails too, as its channels lie 39 and 83 apart.
    bool const grey = c.r < 185 && std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 16;
    bool const red = c.r > 200 && c.g < 150 && c.b < 150;
    return grey || red;
}

} // namespace

bool isWindowBlue(Rgb const& c) {
    return near(c, CLEAR, 6);
}

bool near(Rgb const& a, Rgb const& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb blend(Rgb const& top, float alpha, Rgb const& under) {
    // Rounds to the nearest integer instead of cutting off: 204 at alpha 0.7 over 252 is 142.8 +
    // 75.6 = 218.4, so 218.
    auto mix = [alpha](int t, int u) {
        return static_cast<int>(
            std::lround(alpha * static_cast<float>(t) + (1.0f - alpha) * static_cast<float>(u)));
    };
    return Rgb{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}

Layout Layout::of(int w, int h, int columns, int rows) {
    // The label column and label row take one square each, so the field is divided by one more
    // than the board's squares.
    float const c1 = static_cast<float>(columns + 1);
    float const r1 = static_cast<float>(rows + 1);
    Layout l{};
    l.width = static_cast<float>(w);
    l.height = static_cast<float>(h);
    l.fieldWidth = l.width * 10 / 22;
    l.fieldHeight = l.fieldWidth / c1 * r1;
    l.left = (l.width - 2 * l.fieldWidth) / 3;
    l.spacing = l.left;
    l.top = (l.height - l.fieldHeight) / 2;
    // For 1100 x 600 pixels and 10 x 10 squares the field is 500 x 500 and top is 50. At a height
    // of 500 top would be 0, so it becomes 30, the field shrinks to 440 x 440 and left grows to
    // about 93. The spacing keeps its first value of about 33, so left must be computed anew.
    if (l.top < 30) {
        l.top = 30;
        l.fieldHeight = l.height - 2 * l.top;
        l.fieldWidth = l.fieldHeight / r1 * c1;
        l.left = (l.width - (2 * l.fieldWidth + l.spacing)) / 2;
    }
    l.squareWidth = l.fieldWidth / c1;
    l.squareHeight = l.fieldHeight / r1;
    return l;
}

float Layout::boardLeft(Board board) const {
    return board == Board::Own ? left : left + fieldWidth + spacing;
}

Point Layout::centre(Board board, int column, int row) const {
    // Columns and rows count from 0 after the labels: one square for the label and half a square
    // to the middle give 1.5.
    float const x = boardLeft(board) + squareWidth * (static_cast<float>(column) + 1.5f);
    float const y = top + squareHeight * (static_cast<float>(row) + 1.5f);
    return {static_cast<int>(x), static_cast<int>(y)};
}

Rgb BoardView::centre(Board board, int column, int row) const {
    auto const [x, y] = layout.centre(board, column, row);
    return image.at(x, y);
}

bool BoardView::isEmpty(Board board, int column, int row) const {
    // This accepts 248 and up, while isShip accepts 210 to 226, so no square passes both tests.
    return near(centre(board, column, row), Rgb{252, 252, 252}, 4);
}

bool BoardView::isShip(Board board, int column, int row) const {
    // Fill 0.8 grey at alpha 0.7 over the 0.99 grey board: about 218.
    return near(centre(board, column, row), Rgb{218, 218, 218}, 8) && !hasCross(board, column, row);
}

bool BoardView::isSettablePreview(Board board, int column, int row) const {
    Rgb const c = centre(board, column, row);
    return c.g > c.r + 40 && c.g > c.b + 40;
}

bool BoardView::isWindowBackground(Board board, int column, int row) const {
    return isWindowBlue(centre(board, column, row));
}

// Counts inked pixels, since a single one could miss the thin lines. A square of 30 pixels gives a
// 10 x 10 area to search. One of 6 pixels gives only 4 pixels, fewer than the 6 needed, so the
// squares must be larger than that.
bool BoardView::hasCross(Board board, int column, int row) const {
    // The diagonals meet in the middle: look at the middle third of the square.
    float const x0 =
        layout.boardLeft(board) + layout.squareWidth * (static_cast<float>(column) + 1);
    float const y0 = layout.top + layout.squareHeight * (static_cast<float>(row) + 1);
    int inked = 0;
    for (int y = static_cast<int>(y0 + layout.squareHeight / 3);
         y < static_cast<int>(y0 + layout.squareHeight * 2 / 3); ++y) {
        for (int x = static_cast<int>(x0 + layout.squareWidth / 3);
             x < static_cast<int>(x0 + layout.squareWidth * 2 / 3); ++x) {
            if (isCrossInk(image.at(x, y))) {
                ++inked;
            }
        }
    }
    return inked >= 6;
}

bool BoardView::hasAimOutline(Board board, int column, int row) const {
    float const x =
        layout.boardLeft(board) + layout.squareWidth * (static_cast<float>(column) + 1.5f);
    int const y =
        static_cast<int>(layout.top + layout.squareHeight * (static_cast<float>(row) + 1));
    // The edge's position is rounded down to a pixel, so two rows on either side are searched as
    // well.
    for (int dy = -2; dy <= 2; ++dy) {
        Rgb const c = image.at(static_cast<int>(x), y + dy);
        // Red at alpha 0.7 over the grid or the board: red full, green and blue about 130.
        if (c.r > 220 && c.g < 170 && c.b < 170 && c.g > 90) {
            return true;
        }
    }
    return false;
}

std::set<std::pair<int, int>>
BoardView::squares(Board board, bool (BoardView::*test)(Board, int, int) const) const {
    std::set<std::pair<int, int>> result;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if ((this->*test)(board, column, row)) {
                result.insert({column, row});
            }
        }
    }
    return result;
}

int BoardView::count(Board board, bool (BoardView::*test)(Board, int, int) const) const {
    return static_cast<int>(squares(board, test).size());
}

bool BoardView::sameBoard(BoardView const& other, Board board) const {
    // The bounds come from this view's layout and serve for both images, so both views need the
    // same window size and board size.
    int const x0 = static_cast<int>(layout.boardLeft(board));
    int const y0 = static_cast<int>(layout.top);
    int const x1 = static_cast<int>(layout.boardLeft(board) + layout.fieldWidth);
    int const y1 = static_cast<int>(layout.top + layout.fieldHeight);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!near(image.at(x, y), other.image.at(x, y), 0)) {
                return false;
            }
        }
    }
    return true;
}

bool BoardView::hasInk(int x0, int y0, int x1, int y1) const {
    // The right and bottom bounds are excluded, so an empty rectangle has no ink.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!near(image.at(x, y), CLEAR, 30)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace driver
