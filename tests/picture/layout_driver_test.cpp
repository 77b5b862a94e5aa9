// The game's layout beside the test driver's own, which works the same numbers
// out independently: the driver reads the window's pixels and clicks squares
// by its layout, so the two must agree to the bit, and every square the driver
// aims at must be the one the game finds under that pixel.

#include <gtest/gtest.h>

#include "board_view.h"
#include "coord.h"
#include "layout.h"

namespace {

TEST(LayoutOf, SameAsTheTestDriversLayout) {
    int const windows[][2] = {{1, 1},     {61, 61},    {120, 40},   {660, 150},   {660, 400},
                              {700, 700}, {1320, 800}, {1599, 899}, {1920, 1080}, {30000, 30000}};
    int const boards[][2] = {{1, 1},  {2, 7},     {5, 5},     {14, 14},    {14, 19},
                             {30, 8}, {100, 100}, {300, 300}, {1000, 1000}};
    for (auto const& w : windows) {
        for (auto const& b : boards) {
            SCOPED_TRACE(testing::Message()
                         << w[0] << " x " << w[1] << ", board " << b[0] << " x " << b[1]);
            Layout const game = Layout::of(w[0], w[1], b[0], b[1]);
            driver::Layout const seen = driver::Layout::of(w[0], w[1], b[0], b[1]);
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
                continue;
            }
            for (driver::Board board : {driver::Board::Own, driver::Board::Enemy}) {
                for (int column : {0, b[0] - 1}) {
                    for (int row : {0, b[1] - 1}) {
                        driver::Point const p = seen.centre(board, column, row);
                        EXPECT_EQ(
                            game.squareAt(p.x, p.y, board == driver::Board::Enemy, b[0], b[1]),
                            Coord(column, row));
                    }
                }
            }
        }
    }
}

} // namespace
