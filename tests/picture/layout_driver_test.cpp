// The game's layout beside the test driver's own, which works the same numbers
// out independently: the driver reads the window's pixels and clicks squares
// by its layout, so the two must agree to the bit, and every square the driver
// aims at must be the one the game finds under that pixel.

#include <gtest/gtest.h>

#include "board_view.h"
#include "coord.h"
#include "layout.h"
#include "sizes.h"

namespace {

TEST(LayoutOf, SameAsTheTestDriversLayout) {
    sizes::eachWindowAndBoard([](int w, int h, int columns, int rows) {
        Layout const game = Layout::of(w, h, columns, rows);
        driver::Layout const seen = driver::Layout::of(w, h, columns, rows);
        EXPECT_EQ(game.width, seen.width);
        EXPECT_EQ(game.height, seen.height);
        EXPECT_EQ(game.fieldWidth, seen.fieldWidth);
        EXPECT_EQ(game.fieldHeight, seen.fieldHeight);
        EXPECT_EQ(game.left, seen.left);
        EXPECT_EQ(game.spacing, seen.spacing);
        EXPECT_EQ(game.top, seen.top);
        EXPECT_EQ(game.squareWidth, seen.squareWidth);
        EXPECT_EQ(game.squareHeight, seen.squareHeight);
        EXPECT_EQ(game.rightLeft, seen.boardLeft(driver::Board::Enemy));
        if (game.squareWidth < 2 || game.squareHeight < 2) {
            return;
        }
        for (driver::Board board : {driver::Board::Own, driver::Board::Enemy}) {
            for (int column : {0, columns - 1}) {
                for (int row : {0, rows - 1}) {
                    driver::Point const p = seen.centre(board, column, row);
                    bool const right = board == driver::Board::Enemy;
                    EXPECT_EQ(game.squareAt(p.x, p.y, right, columns, rows), Coord(column, row));
                }
            }
        }
    });
}

} // namespace
