// Frames drawn by the display and read back from the window: the boards, the
// ships and shots on them, the overlays that follow the mouse, the message
// boxes and the computer's view.

#include "reference_drawing.h"
#include "window_fixture.h"

namespace window {
namespace {

// The colours the game is drawn in, as the reference drawing holds them: as
// drawn, alpha and all, and as read back where the game draws them opaque.
Rgba drawn(reference::Colour const& c) {
    return {c.r, c.g, c.b, c.a};
}
Rgb readBack(reference::Colour const& c) {
    return opaque(c.r, c.g, c.b);
}

Rgb const BOARD_BG = readBack(reference::BOARD);
Rgb const GRID = readBack(reference::GRID);
Rgb const LABEL = readBack(reference::LABEL);
Rgb const PANEL = readBack(reference::PANEL);
Rgb const TEXT = readBack(reference::TEXT);
Rgba const BAND = drawn(reference::BAND);
Rgba const AFLOAT_FILL = drawn(reference::AFLOAT_FILL);
Rgba const AFLOAT_LINE = drawn(reference::AFLOAT_LINE);
Rgba const SUNK_FILL = drawn(reference::SUNK_FILL);
Rgba const MISS = drawn(reference::MISS);
Rgba const HIT = drawn(reference::HIT);
Rgba const AIM = drawn(reference::AIM);
Rgba const SETTABLE_FILL = drawn(reference::SETTABLE_FILL);
Rgba const SETTABLE_LINE = drawn(reference::SETTABLE_LINE);
Rgba const BLOCKED_FILL = drawn(reference::BLOCKED_FILL);
Rgba const VIEW_CROSS = drawn(reference::VIEW_CROSS);
Rgba const WARNING_FRAME = drawn(reference::WARNING_FRAME);
Rgba const GOOD_FRAME = drawn(reference::GOOD_FRAME);
Rgba const HEADING = drawn(reference::HEADING);
Rgba const HELP = drawn(reference::HELP);

// A 1-pixel line through x (vertical) or y (horizontal) lights the pixel on
// one side of it or the other.
bool verticalLineAt(Frame const& frame, int x, int y) {
    return close(frame.at(x - 1, y), GRID) || close(frame.at(x, y), GRID);
}
bool horizontalLineAt(Frame const& frame, int x, int y) {
    return close(frame.at(x, y - 1), GRID) || close(frame.at(x, y), GRID);
}

using FrameTest = WindowTest;

// An empty board: background, the darker label column and row with a still
// darker corner, 16 x 16 grid lines 40 pixels apart over the window's blue,
// a white label in every label cell; no right board while placing.
TEST_F(FrameTest, EmptyBoardWhilePlacing) {
    Frame const frame = window.draw();

    EXPECT_TRUE(near(frame.at(5, 5), BACKGROUND));
    EXPECT_TRUE(near(frame.at(WIDTH - 1, HEIGHT - 1), BACKGROUND));
    EXPECT_TRUE(near(frame.at(660, 500), BACKGROUND)); // between the boards
    EXPECT_TRUE(near(frame.at(columnX(RIGHT_BOARD, 5) + 20, rowY(8) + 20), BACKGROUND));

    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, x) + 20, rowY(y) + 20), BOARD_BG))
                << x << ", " << y;
        }
    }

    Rgb const band = over(BAND, BOARD_BG);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(frame.at(LEFT_BOARD + 3, rowY(i) + 3), band));
        EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, i) + 3, TOP + 3), band));
        // The label, in white, in the middle of its cell.
        EXPECT_GT(frame.count(LABEL, LEFT_BOARD + 5, rowY(i) + 10, LEFT_BOARD + 35, rowY(i) + 30),
                  0);
        EXPECT_GT(frame.count(LABEL, columnX(LEFT_BOARD, i) + 5, TOP + 10,
                              columnX(LEFT_BOARD, i) + 35, TOP + 30),
                  0);
    }
    EXPECT_TRUE(near(frame.at(LEFT_BOARD + 20, TOP + 20), over(BAND, band)));
    EXPECT_EQ(frame.count(LABEL, LEFT_BOARD, TOP, LEFT_BOARD + SQUARE, TOP + SQUARE), 0);

    // Grid lines through the label bands and the squares, and none past the board.
    for (int i = 0; i <= 15; ++i) {
        SCOPED_TRACE(i);
        int const x = LEFT_BOARD + SQUARE * i;
        int const y = TOP + SQUARE * i;
        EXPECT_TRUE(verticalLineAt(frame, x, TOP + 20));
        EXPECT_TRUE(verticalLineAt(frame, x, rowY(6) + 20));
        EXPECT_TRUE(horizontalLineAt(frame, LEFT_BOARD + 20, y));
        EXPECT_TRUE(horizontalLineAt(frame, columnX(LEFT_BOARD, 6) + 20, y));
        if (i < 15) {
            EXPECT_FALSE(verticalLineAt(frame, x + 20, rowY(6) + 20));
            EXPECT_FALSE(horizontalLineAt(frame, columnX(LEFT_BOARD, 6) + 20, y + 20));
        }
    }
    EXPECT_FALSE(verticalLineAt(frame, LEFT_BOARD + BOARD + SQUARE, rowY(6) + 20));
    EXPECT_FALSE(horizontalLineAt(frame, columnX(LEFT_BOARD, 6) + 20, TOP + BOARD + SQUARE));
}

// In the windowed size the squares are 48.45 pixels: each grid line is at the
// board's origin plus a whole number of pixels, truncated, and lights exactly
// the pixel column (or row) it falls in.
TEST_F(FrameTest, GridLinesAtTruncatedPositions) {
    ASSERT_TRUE(window.resize(1599, 899));
    setFleet();
    Frame const frame = window.draw();
    float const square = display.layout.squareWidth;
    ASSERT_NEAR(square, 1599 * 10 / 22.0 / 15, 1e-3);
    ASSERT_FLOAT_EQ(display.layout.squareHeight, square);
    int const midRow = static_cast<int>(display.layout.top + 6.5f * square);
    int const midColumn = static_cast<int>(display.layout.left + 6.5f * square);
    for (float const board : {display.layout.left, display.layout.left + display.layout.fieldWidth +
                                                       display.layout.spacing}) {
        for (int i = 0; i <= 15; ++i) {
            SCOPED_TRACE(::testing::Message() << "board at " << board << ", line " << i);
            int const x = static_cast<int>(board + static_cast<int>(i * square));
            EXPECT_TRUE(near(frame.at(x, midRow), GRID));
            EXPECT_FALSE(close(frame.at(x - 1, midRow), GRID));
            EXPECT_FALSE(close(frame.at(x + 1, midRow), GRID));
        }
    }
    for (int j = 0; j <= 15; ++j) {
        SCOPED_TRACE(::testing::Message() << "row line " << j);
        int const y = static_cast<int>(display.layout.top + static_cast<int>(j * square));
        EXPECT_TRUE(near(frame.at(midColumn, y), GRID));
        EXPECT_FALSE(close(frame.at(midColumn, y - 1), GRID));
        EXPECT_FALSE(close(frame.at(midColumn, y + 1), GRID));
    }
}

// The texts of each phase: the instructions stand where the right board goes;
// the right board and its heading appear once the fleet is set, with no mouse
// event after the S key; the key help shows in both.
TEST_F(FrameTest, PhasesOfTheFrame) {
    Rgb const heading = over(HEADING, BACKGROUND);
    Rgb const help = over(HELP, BACKGROUND);
    int const instructions[] = {RIGHT_BOARD + 20, TOP + 130, RIGHT_BOARD + 300, TOP + 220};
    int const rightHeading[] = {RIGHT_BOARD, TOP - 45, RIGHT_BOARD + 200, TOP - 25};
    int const helpLine[] = {LEFT_BOARD, TOP + BOARD + 8, LEFT_BOARD + 400, TOP + BOARD + 25};
    auto count = [](Frame const& frame, Rgb const& colour, int const* r) {
        return frame.count(colour, r[0], r[1], r[2], r[3]);
    };

    Frame const placing = window.draw();
    EXPECT_GT(count(placing, heading, instructions), 20);
    EXPECT_EQ(count(placing, heading, rightHeading), 0);
    EXPECT_GT(count(placing, help, helpLine), 20);

    setFleet();
    Frame const shooting = window.draw();
    EXPECT_EQ(count(shooting, heading, instructions), 0);
    EXPECT_GT(count(shooting, heading, rightHeading), 20);
    EXPECT_GT(count(shooting, help, helpLine), 20);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            EXPECT_TRUE(near(shooting.at(columnX(RIGHT_BOARD, x) + 20, rowY(y) + 20), BOARD_BG))
                << x << ", " << y;
        }
    }
    EXPECT_TRUE(near(shooting.at(RIGHT_BOARD + 3, rowY(4) + 3), over(BAND, BOARD_BG)));
    EXPECT_TRUE(verticalLineAt(shooting, RIGHT_BOARD + BOARD, rowY(6) + 20));
}

// Own ships afloat in grey, sunk in red with the hit crosses over them; on the
// right board a ship of the computer shows only once sunk.
TEST_F(FrameTest, ShipsAfloatAndSunk) {
    Ship* carrier = me.getShipToPlace();
    ASSERT_EQ(carrier->getSize(), 5);
    ASSERT_TRUE(me.setShip(carrier, Coord(2, 2), false));
    int const x0 = columnX(LEFT_BOARD, 2);
    int const y0 = rowY(2);
    // Inside the rectangle, which is inset by 5 pixels, and off the crosses' diagonals.
    int const fillX = x0 + 8;
    int const fillY = y0 + 20;

    Frame afloat = window.draw();
    Rgb const afloatFill = over(AFLOAT_FILL, BOARD_BG);
    EXPECT_TRUE(near(afloat.at(fillX, fillY), afloatFill));
    EXPECT_TRUE(near(afloat.at(columnX(LEFT_BOARD, 4) + 20, fillY), afloatFill));
    EXPECT_TRUE(near(afloat.at(columnX(LEFT_BOARD, 6) + 30, fillY), afloatFill));
    EXPECT_TRUE(near(afloat.at(x0 + 20, y0 + 5), over(AFLOAT_LINE, afloatFill))); // outline
    EXPECT_TRUE(near(afloat.at(x0 + 2, fillY), BOARD_BG));                        // the inset
    EXPECT_TRUE(near(afloat.at(columnX(LEFT_BOARD, 7) + 5, fillY), BOARD_BG));    // past its end

    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(computer.play(Coord(2 + k, 2), &me));
    }
    ASSERT_TRUE(carrier->isDestroyed());
    Frame const sunk = window.draw();
    Rgb const sunkFill = over(SUNK_FILL, BOARD_BG);
    EXPECT_TRUE(near(sunk.at(fillX, fillY), sunkFill));
    // Along a diagonal of the cross, short of the middle where the two overlap.
    for (int const k : {12, 14, 16, 23, 25, 27}) {
        EXPECT_TRUE(near(sunk.at(x0 + k, y0 + k), over(HIT, sunkFill))) << k;
    }

    // The computer's smallest ship, on the person's picture: crosses only, until it sinks.
    setFleet();
    Ship const* target = computer.getShips()[computer.getShipsCount() - 1];
    ASSERT_EQ(target->getSize(), 2);
    Coord const first = target->getCoord();
    Coord const second(first.x + (target->getDirection() ? 0 : 1),
                       first.y + (target->getDirection() ? 1 : 0));
    int const tx = columnX(RIGHT_BOARD, first.x) + 8;
    int const ty = rowY(first.y) + 20;
    clickSquare(RIGHT_BOARD, first);
    ASSERT_EQ(me.enemyField->get(first), CELL_HIT);
    EXPECT_TRUE(near(window.draw().at(tx, ty), BOARD_BG));
    clickSquare(RIGHT_BOARD, second);
    ASSERT_TRUE(target->isDestroyed());
    EXPECT_TRUE(near(window.draw().at(tx, ty), sunkFill));
}

// A miss and a hit of the person on the right board: crosses on both
// diagonals, inset from the square's corners.
TEST_F(FrameTest, MissAndHitCrosses) {
    setFleet();
    Coord const miss = freeSquare(*computer.ownField);
    Coord const hit = computer.getShips()[0]->getCoord();
    clickSquare(RIGHT_BOARD, miss);
    clickSquare(RIGHT_BOARD, hit);
    ASSERT_EQ(me.enemyField->get(miss), CELL_MISS);
    ASSERT_EQ(me.enemyField->get(hit), CELL_HIT);
    Display::onMouseMotion(5, 5);
    Frame const frame = window.draw();

    struct {
        Coord square;
        Rgba colour;
    } const marks[] = {{miss, MISS}, {hit, HIT}};
    for (auto const& mark : marks) {
        SCOPED_TRACE(::testing::Message() << mark.square.x << ", " << mark.square.y);
        int const x0 = columnX(RIGHT_BOARD, mark.square.x);
        int const y0 = rowY(mark.square.y);
        Rgb const cross = over(mark.colour, BOARD_BG);
        EXPECT_TRUE(near(frame.at(x0 + 14, y0 + 14), cross, 4));
        EXPECT_TRUE(near(frame.at(x0 + 25, y0 + 14), cross, 4));
        EXPECT_TRUE(near(frame.at(x0 + 25, y0 + 25), cross, 4));
        EXPECT_TRUE(near(frame.at(x0 + 5, y0 + 5), BOARD_BG));
        EXPECT_TRUE(near(frame.at(x0 + 34, y0 + 34), BOARD_BG));
        EXPECT_TRUE(near(frame.at(x0 + 20, y0 + 8), BOARD_BG));
    }
}

// The ship being set follows the mouse: green where it can be set, red where
// it cannot, also where it runs off the board, drawn there too.
TEST_F(FrameTest, ShipBeingSet) {
    Rgb const green = over(SETTABLE_FILL, BOARD_BG);
    Rgb const red = over(BLOCKED_FILL, BOARD_BG);

    moveTo(LEFT_BOARD, Coord(0, 0));
    Frame frame = window.draw();
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 2) + 20, rowY(0) + 20), green));
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 4) + 30, rowY(0) + 20), green));
    EXPECT_TRUE(
        near(frame.at(columnX(LEFT_BOARD, 2) + 20, rowY(0) + 5), over(SETTABLE_LINE, green)));
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 5) + 20, rowY(0) + 20), BOARD_BG));

    // Next to a ship already set.
    ASSERT_TRUE(me.setShip(me.getShipToPlace(), Coord(0, 2), false));
    moveTo(LEFT_BOARD, Coord(0, 1));
    frame = window.draw();
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 2) + 20, rowY(1) + 20), red));

    // Off the right edge, over the gap and where the right board goes later.
    moveTo(LEFT_BOARD, Coord(12, 5));
    frame = window.draw();
    int const y = rowY(5) + 20;
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 13) + 20, y), red));
    EXPECT_TRUE(near(frame.at(660, y), over(BLOCKED_FILL, BACKGROUND)));
    EXPECT_TRUE(near(frame.at(RIGHT_BOARD + 40, y), over(BLOCKED_FILL, BACKGROUND)));
    EXPECT_TRUE(near(frame.at(RIGHT_BOARD + 80, y), BACKGROUND));

    // Turned upright, off the bottom edge.
    Display::onMouse(RIGHT, DOWN, columnX(LEFT_BOARD, 12) + 20, rowY(12) + 20);
    Display::onMouse(RIGHT, UP, columnX(LEFT_BOARD, 12) + 20, rowY(12) + 20);
    ASSERT_TRUE(display.direction);
    frame = window.draw();
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 12) + 20, rowY(13) + 20), red));
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 12) + 20, TOP + BOARD + 40),
                     over(BLOCKED_FILL, BACKGROUND)));
    EXPECT_TRUE(near(frame.at(columnX(LEFT_BOARD, 13) + 20, rowY(13) + 20), BOARD_BG));

    // Right after a ship is set there is nothing under the mouse until it moves.
    moveTo(LEFT_BOARD, Coord(8, 8));
    clickSquare(LEFT_BOARD, Coord(8, 8));
    ASSERT_EQ(me.ownField->getShip(8, 8), me.getShips()[1]);
    frame = window.draw();
    EXPECT_TRUE(
        near(frame.at(columnX(LEFT_BOARD, 8) + 20, rowY(10) + 20), over(AFLOAT_FILL, BOARD_BG)));
}

// The 3-pixel outline of the square under the mouse while shooting: drawn on
// the square's border over what is there, not over a square already fired
// at, and not once the game is decided.
TEST_F(FrameTest, OutlineOfTheSquareUnderTheMouse) {
    setFleet();
    Coord const square(4, 4);
    Coord const elsewhere(9, 9);
    int const x0 = columnX(RIGHT_BOARD, square.x);
    int const y0 = rowY(square.y);
    // The box around the square, in which only the outline may differ.
    auto const around = [&](Frame const& a, Frame const& b) {
        return a.differences(b, x0 - 4, y0 - 4, x0 + SQUARE + 4, y0 + SQUARE + 4);
    };

    moveTo(RIGHT_BOARD, elsewhere);
    Frame const without = window.draw();
    moveTo(RIGHT_BOARD, square);
    Frame const with = window.draw();
    ASSERT_EQ(display.cursor, square);
    for (int const y : {y0 - 1, y0, y0 + SQUARE - 1, y0 + SQUARE}) {
        EXPECT_TRUE(near(with.at(x0 + 20, y), over(AIM, without.at(x0 + 20, y)))) << y;
    }
    for (int const x : {x0 - 1, x0, x0 + SQUARE - 1, x0 + SQUARE}) {
        EXPECT_TRUE(near(with.at(x, y0 + 20), over(AIM, without.at(x, y0 + 20)))) << x;
    }
    EXPECT_TRUE(same(with.at(x0 + 20, y0 + 20), without.at(x0 + 20, y0 + 20)));
    EXPECT_TRUE(same(with.at(x0 + 20, y0 - 4), without.at(x0 + 20, y0 - 4)));

    // Fired at: the mouse stays on the square, and the outline is gone.
    clickSquare(RIGHT_BOARD, square);
    ASSERT_NE(me.enemyField->get(square), CELL_EMPTY);
    ASSERT_EQ(display.cursor, square);
    Frame const firedUnder = window.draw();
    moveTo(RIGHT_BOARD, elsewhere);
    Frame const firedAway = window.draw();
    EXPECT_EQ(around(firedUnder, firedAway), 0);

    // Decided: the mouse is still followed, but no outline is drawn.
    for (Coord const& c : fleetSquares(computer)) {
        clickSquare(RIGHT_BOARD, c);
    }
    ASSERT_EQ(game.winner, &me);
    Coord const open = freeSquare(*me.enemyField);
    int const ox = columnX(RIGHT_BOARD, open.x);
    int const oy = rowY(open.y);
    moveTo(RIGHT_BOARD, open);
    ASSERT_EQ(display.cursor, open);
    Frame const decidedUnder = window.draw();
    moveTo(RIGHT_BOARD, elsewhere);
    Frame const decidedAway = window.draw();
    EXPECT_EQ(
        decidedUnder.differences(decidedAway, ox - 4, oy - 4, ox + SQUARE + 4, oy + SQUARE + 4), 0);
}

// A message box: translucent frame in its colour over what was there, white
// panel, black text, centred in the window.
void expectBox(Frame const& with, Frame const& without, Rgba const& frameColour) {
    int const cx = WIDTH / 2;
    int const cy = HEIGHT / 2;
    // Above and below the panel: the frame's 30-pixel bands; beside it, 40 pixels.
    for (int const y : {cy - 79, cy - 65, cy - 51, cy + 41, cy + 55, cy + 69}) {
        EXPECT_TRUE(near(with.at(cx, y), over(frameColour, without.at(cx, y)))) << y;
    }
    EXPECT_TRUE(same(with.at(cx, cy - 82), without.at(cx, cy - 82)));
    EXPECT_TRUE(same(with.at(cx, cy + 72), without.at(cx, cy + 72)));
    EXPECT_TRUE(near(with.at(cx, cy - 49), PANEL));
    EXPECT_TRUE(near(with.at(cx, cy + 39), PANEL));
    // The text: black, around the baseline 3 pixels below the middle.
    EXPECT_GT(with.count(TEXT, cx - 150, cy - 20, cx + 150, cy + 4, 0), 30);
    EXPECT_EQ(with.count(TEXT, cx - 150, cy + 12, cx + 150, cy + 39, 0), 0);
}

TEST_F(FrameTest, WinBox) {
    winByClicks();
    Display::onMouseMotion(5, 5);
    Frame const with = window.draw();
    game.winner = nullptr;
    Frame const without = window.draw();
    game.winner = &me;
    {
        SCOPED_TRACE("You win!");
        expectBox(with, without, GOOD_FRAME);
    }
    // The box is only as wide as its text needs: the boards' outer parts show.
    EXPECT_TRUE(same(with.at(100, HEIGHT / 2), without.at(100, HEIGHT / 2)));
}

TEST_F(FrameTest, LoseBox) {
    Coord const last = leaveOneSquareToLose();
    clickSquare(RIGHT_BOARD, freeSquare(*computer.ownField));
    ASSERT_EQ(me.ownField->get(last), CELL_HIT);
    ASSERT_EQ(game.winner, &computer);
    Display::onMouseMotion(5, 5);
    Frame const with = window.draw();
    game.winner = nullptr;
    Frame const without = window.draw();
    game.winner = &computer;
    expectBox(with, without, WARNING_FRAME);
}

TEST_F(FrameTest, ErrorBoxWhenTheComputerCannotMove) {
    leaveComputerNoMove();
    clickSquare(RIGHT_BOARD, freeSquare(*computer.ownField));
    ASSERT_STREQ(display.error, "Error with: Battleships::play(Player *, Coord)");
    ASSERT_EQ(game.winner, nullptr);
    Display::onMouseMotion(5, 5);
    Frame const with = window.draw();
    char const* error = display.error;
    display.error = nullptr;
    Frame const without = window.draw();
    display.error = error;
    expectBox(with, without, WARNING_FRAME);
}

TEST_F(FrameTest, FieldTooSmallBoxWhileTheComputerIsNotReady) {
    Frame const without = window.draw();
    Ship* ship = computer.getShips()[0];
    ship->place(false);
    Frame const with = window.draw();
    ship->place(true);
    expectBox(with, without, WARNING_FRAME);
}

// With the right button held once the fleet is set, the own board shows
// where the computer thinks the person's biggest ship may lie: a faint cross
// and a number in each such square, only while the button is held.
TEST_F(FrameTest, ComputersViewWhileTheRightButtonIsHeld) {
    // While placing the button shows nothing.
    Frame const placingUp = window.draw();
    Display::onMouse(RIGHT, DOWN, 5, 5);
    ASSERT_TRUE(display.rightButtonDown);
    Frame const placingDown = window.draw();
    EXPECT_EQ(placingDown.differences(placingUp, LEFT_BOARD, TOP, LEFT_BOARD + BOARD + 1,
                                      TOP + BOARD + 1),
              0);
    Display::onMouse(RIGHT, UP, 5, 5);

    // One shot each: the computer's answer leaves a square it will not consider.
    setFleet();
    clickSquare(RIGHT_BOARD, freeSquare(*computer.ownField));
    Coord answered;
    Field const& picture = *computer.enemyField;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.get(x, y) != CELL_EMPTY) {
                answered = Coord(x, y);
            }
        }
    }
    ASSERT_FALSE(answered.isNull());
    Coord const open = freeSquare(*me.ownField);
    ASSERT_TRUE(picture.isShipTargetable(me.getNotDestroyedShipBiggest(), open));

    // The mouse stays over a square of the right board, outlined in every frame.
    int const mx = columnX(RIGHT_BOARD, 0) + 20;
    int const my = rowY(0) + 20;
    Display::onMouseMotion(mx, my);
    Frame const up = window.draw();
    Display::onMouse(RIGHT, DOWN, mx, my);
    Frame const down = window.draw();
    Display::onMouse(RIGHT, UP, mx, my);
    Frame const released = window.draw();

    int const x0 = columnX(LEFT_BOARD, open.x);
    int const y0 = rowY(open.y);
    // The middle of the short cross, where both of its diagonals pass.
    EXPECT_TRUE(near(down.at(x0 + 19, y0 + 19), over(VIEW_CROSS, over(VIEW_CROSS, BOARD_BG))));
    EXPECT_TRUE(near(up.at(x0 + 19, y0 + 19), BOARD_BG));
    // The number, written from the square's top left corner.
    Rgb const dark = opaque(0.5, 0.5, 0.5);
    EXPECT_GT(down.count(dark, x0 + 1, y0 + 1, x0 + 30, y0 + 12, 40), 5);
    EXPECT_EQ(up.count(dark, x0 + 1, y0 + 1, x0 + 30, y0 + 12, 40), 0);

    int const ax = columnX(LEFT_BOARD, answered.x);
    int const ay = rowY(answered.y);
    EXPECT_EQ(down.differences(up, ax + 1, ay + 1, ax + SQUARE - 1, ay + SQUARE - 1), 0);
    EXPECT_EQ(released.differences(up, 0, 0, WIDTH, HEIGHT), 0);
    // Only the own board changes.
    EXPECT_EQ(down.differences(up, RIGHT_BOARD - 10, 0, WIDTH, HEIGHT), 0);
}

} // namespace
} // namespace window
