// The mouse and the keyboard, sent to the display's callbacks at real window
// positions, and what they do to the game and to the display.

#include "game_checks.h"
#include "window_fixture.h"

namespace window {
namespace {

using InputTest = WindowTest;

// Where and how every ship of a fleet stands.
struct Placement {
    Coord coord;
    bool vertical;
    bool placed;
    bool operator==(Placement const& o) const {
        return coord == o.coord && vertical == o.vertical && placed == o.placed;
    }
};
std::vector<Placement> placements(Player const& player) {
    std::vector<Placement> list;
    for (int i = 0; i < player.getShipsCount(); ++i) {
        Ship const* ship = player.getShips()[i];
        list.push_back({ship->getCoord(), ship->getDirection(), ship->isPlaced()});
    }
    return list;
}

using game_checks::firedSquares;
using game_checks::shipSquares;

// Left and middle buttons set ships on release, at the release position; the
// press only follows the mouse.
TEST_F(InputTest, LeftOrMiddleReleaseSetsTheNextShip) {
    for (int const button : {LEFT, MIDDLE}) {
        SCOPED_TRACE(button == LEFT ? "left" : "middle");
        SetUp();
        Ship* first = me.getShipToPlace();
        int const x = columnX(LEFT_BOARD, 3) + 20;
        int const y = rowY(6) + 20;

        EXPECT_GE(redrawsAfter([&] { Display::onMouse(button, DOWN, x, y); }), 1);
        EXPECT_EQ(display.cursor, Coord(3, 6));
        EXPECT_EQ(me.getShipToPlace(), first);
        EXPECT_EQ(shipSquares(*me.ownField), 0);

        // Released one square further on: the ship goes there.
        Display::onMouse(button, UP, x + SQUARE, y);
        EXPECT_TRUE(first->isPlaced());
        EXPECT_EQ(first->getCoord(), Coord(4, 6));
        EXPECT_FALSE(first->getDirection());
        EXPECT_EQ(me.ownField->getShip(8, 6), first);
        EXPECT_EQ(display.cursor, Coord());
        EXPECT_EQ(me.getShipToPlace(), me.getShips()[1]);

        // Where the next one may not stand, or off the board: nothing is set,
        // and the mouse stays on the square.
        click(button, x, y + SQUARE);
        EXPECT_EQ(display.cursor, Coord(3, 7));
        click(button, 5, 5);
        EXPECT_EQ(display.cursor, Coord());
        EXPECT_FALSE(me.getShips()[1]->isPlaced());
        EXPECT_EQ(shipSquares(*me.ownField), 5);
    }
}

// Left and middle buttons fire on release at the right board; the computer
// answers each shot once; a square already fired at or outside the board
// takes no shot.
TEST_F(InputTest, LeftOrMiddleReleaseFires) {
    for (int const button : {LEFT, MIDDLE}) {
        SCOPED_TRACE(button == LEFT ? "left" : "middle");
        SetUp();
        setFleet();
        Coord const target = freeSquare(*computer.ownField);
        int const x = columnX(RIGHT_BOARD, target.x) + 20;
        int const y = rowY(target.y) + 20;

        Display::onMouse(button, DOWN, x, y);
        EXPECT_EQ(display.cursor, target);
        EXPECT_EQ(display.field, me.enemyField);
        EXPECT_EQ(firedSquares(*computer.ownField), 0);

        Display::onMouse(button, UP, x, y);
        EXPECT_EQ(computer.ownField->get(target), CELL_MISS);
        EXPECT_EQ(me.enemyField->get(target), CELL_MISS);
        EXPECT_EQ(firedSquares(*computer.ownField), 1);
        EXPECT_EQ(firedSquares(*me.ownField), 1);
        EXPECT_EQ(display.cursor, target);

        click(button, x, y);
        click(button, 5, 5);
        click(button, columnX(LEFT_BOARD, 3) + 20, rowY(3) + 20);
        EXPECT_EQ(firedSquares(*computer.ownField), 1);
        EXPECT_EQ(firedSquares(*me.ownField), 1);
        EXPECT_EQ(display.error, nullptr);
    }
}

// The right button: held while down; its release turns the next ship while
// placing, and only then.
TEST_F(InputTest, RightButton) {
    int const x = columnX(LEFT_BOARD, 2) + 20;
    int const y = rowY(2) + 20;
    Display::onMouse(RIGHT, DOWN, x, y);
    EXPECT_TRUE(display.rightButtonDown);
    EXPECT_FALSE(display.direction);
    EXPECT_EQ(display.cursor, Coord(2, 2));
    Display::onMouse(RIGHT, UP, x, y);
    EXPECT_FALSE(display.rightButtonDown);
    EXPECT_TRUE(display.direction);
    click(RIGHT, x, y);
    EXPECT_FALSE(display.direction);
    click(RIGHT, x, y);
    EXPECT_TRUE(display.direction);

    // The turned ship is set upright.
    click(LEFT, x, y);
    EXPECT_TRUE(me.getShips()[0]->getDirection());
    EXPECT_EQ(me.ownField->getShip(2, 6), me.getShips()[0]);

    setFleet();
    Display::onMouse(RIGHT, DOWN, x, y);
    EXPECT_TRUE(display.rightButtonDown);
    Display::onMouse(RIGHT, UP, x, y);
    EXPECT_FALSE(display.rightButtonDown);
    EXPECT_TRUE(display.direction);
    EXPECT_EQ(firedSquares(*computer.ownField), 0);
}

// Once the game is decided no button does anything, not even follow the
// mouse; moving it still does; N starts a game in which the mouse works again.
TEST_F(InputTest, ButtonsAfterTheGameIsDecided) {
    winByClicks();
    moveTo(RIGHT_BOARD, Coord(13, 13));
    Coord const cursor = display.cursor;
    int const fired = firedSquares(*computer.ownField);
    int const answered = firedSquares(*me.ownField);

    Coord const open = freeSquare(*me.enemyField);
    int const x = columnX(RIGHT_BOARD, open.x) + 20;
    int const y = rowY(open.y) + 20;
    for (int const button : {LEFT, MIDDLE, RIGHT}) {
        for (int const state : {DOWN, UP}) {
            EXPECT_EQ(redrawsAfter([&] { Display::onMouse(button, state, x, y); }), 0);
        }
    }
    EXPECT_EQ(display.cursor, cursor);
    EXPECT_FALSE(display.rightButtonDown);
    EXPECT_EQ(firedSquares(*computer.ownField), fired);
    EXPECT_EQ(firedSquares(*me.ownField), answered);

    Display::onMouseMotion(x, y);
    EXPECT_EQ(display.cursor, open);

    Display::onKeyboard('n', 0, 0);
    EXPECT_EQ(game.winner, nullptr);
    click(LEFT, columnX(LEFT_BOARD, 0) + 20, rowY(0) + 20);
    EXPECT_TRUE(me.getShips()[0]->isPlaced());
}

// S sets the whole fleet at random, also over ships already set; with the
// fleet complete it changes nothing.
TEST_F(InputTest, KeySSetsTheWholeFleet) {
    int const fleetSize = static_cast<int>(fleetSquares(me).size());
    Display::onKeyboard('S', 0, 0);
    EXPECT_TRUE(me.isReady());
    EXPECT_EQ(shipSquares(*me.ownField), fleetSize);

    SetUp();
    click(LEFT, columnX(LEFT_BOARD, 0) + 20, rowY(0) + 20);
    click(LEFT, columnX(LEFT_BOARD, 0) + 20, rowY(2) + 20);
    ASSERT_TRUE(me.getShips()[1]->isPlaced());
    Display::onKeyboard('s', 0, 0);
    EXPECT_TRUE(me.isReady());
    EXPECT_EQ(shipSquares(*me.ownField), fleetSize);

    std::vector<Placement> const before = placements(me);
    Field const* board = me.ownField;
    Display::onKeyboard('s', 0, 0);
    Display::onKeyboard('S', 0, 0);
    EXPECT_TRUE(placements(me) == before);
    EXPECT_EQ(me.ownField, board);
    EXPECT_EQ(shipSquares(*me.ownField), fleetSize);
}

// N starts a new game at once: the person's fleet unset, no winner, and the
// board under the mouse is the new own board, never one that was released.
TEST_F(InputTest, KeyNStartsANewGame) {
    setFleet();
    clickSquare(RIGHT_BOARD, freeSquare(*computer.ownField));
    ASSERT_EQ(display.field, me.enemyField);
    Display::onKeyboard('N', 0, 0);
    EXPECT_FALSE(me.isReady());
    EXPECT_EQ(shipSquares(*me.ownField), 0);
    EXPECT_EQ(firedSquares(*me.enemyField), 0);
    EXPECT_EQ(game.winner, nullptr);
    EXPECT_EQ(display.field, me.ownField);

    // Whatever the display held before, N leaves it on the new own board.
    Field elsewhere(Coord(14, 14));
    display.field = &elsewhere;
    Display::onKeyboard('n', 0, 0);
    EXPECT_EQ(display.field, me.ownField);

    // After a decided game too.
    winByClicks();
    Display::onKeyboard('n', 0, 0);
    EXPECT_EQ(game.winner, nullptr);
    EXPECT_FALSE(me.isReady());
    EXPECT_EQ(display.field, me.ownField);
}

// Every key that is not ignored lays the window out afresh and redraws,
// whether it means anything or not.
TEST_F(InputTest, AnyKeyRelaysOut) {
    for (unsigned char const key : {'x', '7', ' ', '\r', 's', 'S', 'n'}) {
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(key));
        display.layout.fieldWidth = display.layout.fieldHeight = display.layout.left =
            display.layout.top = 1;
        display.layout.squareWidth = display.layout.squareHeight = display.layout.paddingX =
            display.layout.spacing = 1;
        EXPECT_GE(redrawsAfter([&] { Display::onKeyboard(key, 10, 10); }), 1);
        EXPECT_EQ(display.layout.fieldWidth, BOARD);
        EXPECT_EQ(display.layout.fieldHeight, BOARD);
        EXPECT_EQ(display.layout.left, LEFT_BOARD);
        EXPECT_EQ(display.layout.spacing, LEFT_BOARD);
        EXPECT_EQ(display.layout.top, TOP);
        EXPECT_EQ(display.layout.squareWidth, SQUARE);
        EXPECT_EQ(display.layout.squareHeight, SQUARE);
        EXPECT_EQ(display.layout.paddingX, SQUARE / 8.0f);
    }
}

// Once a turn has failed, no key and no button does anything, not even
// redraw; only the mouse is still followed.
TEST_F(InputTest, NothingButMotionAfterAnError) {
    leaveComputerNoMove();
    Coord const shot = freeSquare(*computer.ownField);
    clickSquare(RIGHT_BOARD, shot);
    ASSERT_STREQ(display.error, "Error with: Battleships::play(Player *, Coord)");
    EXPECT_EQ(computer.ownField->get(shot), CELL_MISS); // the person's shot stands
    EXPECT_EQ(game.winner, nullptr);

    Coord const cursor = display.cursor;
    Field const* board = me.ownField;
    int const fired = firedSquares(*computer.ownField);
    Coord const open = freeSquare(*computer.ownField);
    int const x = columnX(RIGHT_BOARD, open.x) + 20;
    int const y = rowY(open.y) + 20;
    display.layout.fieldWidth = 1;
    for (unsigned char const key : {'n', 'N', 'f', 'F', 's', 'x'}) {
        EXPECT_EQ(redrawsAfter([&] { Display::onKeyboard(key, x, y); }), 0) << key;
    }
    for (int const button : {LEFT, MIDDLE, RIGHT}) {
        for (int const state : {DOWN, UP}) {
            EXPECT_EQ(redrawsAfter([&] { Display::onMouse(button, state, x, y); }), 0);
        }
    }
    EXPECT_EQ(display.layout.fieldWidth, 1);
    EXPECT_FALSE(display.fullscreen);
    EXPECT_FALSE(display.rightButtonDown);
    EXPECT_EQ(display.cursor, cursor);
    EXPECT_EQ(me.ownField, board);
    EXPECT_TRUE(me.isReady());
    EXPECT_EQ(firedSquares(*computer.ownField), fired);
    EXPECT_STREQ(display.error, "Error with: Battleships::play(Player *, Coord)");

    display.layout.fieldWidth = BOARD;
    EXPECT_GE(redrawsAfter([&] { Display::onMouseMotion(x, y); }), 1);
    EXPECT_EQ(display.cursor, open);

    // While placing, too: S and the buttons set no ship.
    SetUp();
    display.error = "Error with: Battleships::play(Player *, Coord)";
    Display::onKeyboard('s', 0, 0);
    click(LEFT, columnX(LEFT_BOARD, 0) + 20, rowY(0) + 20);
    EXPECT_EQ(shipSquares(*me.ownField), 0);
    click(RIGHT, columnX(LEFT_BOARD, 0) + 20, rowY(0) + 20);
    EXPECT_FALSE(display.direction);
}

// Moving the mouse follows the square under it, redrawing only when the
// square changes.
TEST_F(InputTest, MotionFollowsTheSquareUnderTheMouse) {
    int const x = columnX(LEFT_BOARD, 5);
    int const y = rowY(7);
    EXPECT_GE(redrawsAfter([&] { Display::onMouseMotion(x + 1, y + 1); }), 1);
    EXPECT_EQ(display.cursor, Coord(5, 7));
    EXPECT_EQ(redrawsAfter([&] { Display::onMouseMotion(x + 38, y + 38); }), 0);
    EXPECT_EQ(redrawsAfter([&] { Display::onMouseMotion(x + 20, y); }), 0);
    EXPECT_EQ(display.cursor, Coord(5, 7));
    EXPECT_GE(redrawsAfter([&] { Display::onMouseMotion(x + 40, y + 38); }), 1);
    EXPECT_EQ(display.cursor, Coord(6, 7));
    EXPECT_GE(redrawsAfter([&] { Display::onMouseMotion(x + 40, y - 1); }), 1);
    EXPECT_EQ(display.cursor, Coord(6, 6));

    // Off the board, and from one position off it to another.
    EXPECT_GE(redrawsAfter([&] { Display::onMouseMotion(5, 5); }), 1);
    EXPECT_EQ(display.cursor, Coord());
    EXPECT_EQ(redrawsAfter([&] { Display::onMouseMotion(900, 300); }), 0);
    EXPECT_EQ(display.cursor, Coord());

    // Once ready, over the right board only.
    setFleet();
    Display::onMouseMotion(x + 1, y + 1);
    EXPECT_EQ(display.cursor, Coord());
    EXPECT_EQ(display.field, me.enemyField);
    Display::onMouseMotion(columnX(RIGHT_BOARD, 5) + 1, y + 1);
    EXPECT_EQ(display.cursor, Coord(5, 7));
}

} // namespace
} // namespace window
