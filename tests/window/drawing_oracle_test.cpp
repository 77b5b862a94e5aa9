// The display's batched drawing against the straightforward reference drawing
// (tests/support/window/reference_drawing.h): both draw the same game in the same
// state into the same real window, and the frames read back must be equal
// byte for byte. Boards from 1 x 1 to 1000 x 1000, every phase and overlay,
// from a roomy window to a tiny and a very flat one.

#include <cstdio>
#include <sstream>

#include "cout_capture.h"
#include "reference_drawing.h"
#include "window_fixture.h"

namespace window {
namespace {

struct Board {
    int columns, rows;
    Fleet fleet;
};

struct Size {
    int width, height;
};

Board const BOARDS[] = {
    {1, 1, {0, 0, 0, 0}},        {14, 14, {2, 3, 4, 3}},       {30, 8, {1, 1, 2, 2}},
    {100, 100, {5, 10, 15, 20}}, {300, 300, {10, 20, 30, 40}}, {1000, 1000, {17, 25, 33, 25}},
};

Size const SIZES[] = {{1599, 899}, {660, 400}, {660, 150}, {61, 61}, {1920, 1080}};

// A started game of the board's size and fleet, seeded.
std::unique_ptr<Battleships> makeBoardGame(Board const& b) {
    CoutCapture const quiet;
    Human const human;
    Computer const computer(true);
    auto game = std::make_unique<Battleships>(Coord(b.columns, b.rows), human, computer);
    addFleet(*game, b.fleet);
    std::srand(SEED);
    game->newGame();
    return game;
}

// The first square, row by row, where the ship may be set in that orientation.
Coord firstSettable(Player const& player, Ship const* ship, bool vertical) {
    Field const& f = *player.ownField;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (player.isShipSetable(ship, Coord(x, y), vertical)) {
                return Coord(x, y);
            }
        }
    }
    return Coord();
}

class DrawingOracle : public ::testing::TestWithParam<std::tuple<int, int>> {
  protected:
    DrawingOracle() : window(Window::get()), display(window.display()) {}

    // Back to the window's own game for the other tests.
    ~DrawingOracle() override { window.show(); }

    // Draws the frame both ways and compares them. With `boxesOverLastFull`,
    // the state differs from the last one the reference drew in full (which
    // had no message box) only in its message boxes, and the reference draws
    // them over that frame.
    void expectSame(std::string const& state, bool boxesOverLastFull = false) {
        Display::onDisplay();
        Frame const fast = window.read();
        if (boxesOverLastFull && lastFull && lastFull->width == fast.width &&
            lastFull->height == fast.height) {
            reference::Drawing(display).messagesOver(lastFull->data, fast.width, fast.height);
        } else {
            reference::Drawing(display).frame();
            lastFull = std::make_unique<Frame>(window.read());
        }
        Frame const slow = window.read();
        int differences = 0;
        int fx = -1;
        int fy = -1;
        for (int y = 0; y < fast.height; ++y) {
            for (int x = 0; x < fast.width; ++x) {
                if (!same(fast.at(x, y), slow.at(x, y))) {
                    if (differences++ == 0) {
                        fx = x;
                        fy = y;
                    }
                }
            }
        }
        EXPECT_EQ(differences, 0) << state << ": first at (" << fx << ", " << fy << "), drawn "
                                  << describe(fast.at(fx, fy)) << ", reference "
                                  << describe(slow.at(fx, fy));
        ++states;
    }

    static std::string describe(Rgb const& c) {
        std::ostringstream s;
        s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
        return s.str();
    }

    // Shows the game in the window at the size, in the placing phase.
    void show(Battleships& game, Size const& size) {
        // The reference draws into the window between the display's frames:
        // each frame is drawn in full (the sequence oracle holds kept
        // pictures against full frames).
        window.show(&game, false);
        ASSERT_TRUE(window.resize(size.width, size.height));
    }

    Window& window;
    Display& display;
    int states = 0;
    std::unique_ptr<Frame> lastFull;
};

TEST_P(DrawingOracle, SameFramesAsTheReference) {
    Board const& board = BOARDS[std::get<0>(GetParam())];
    Size const& size = SIZES[std::get<1>(GetParam())];
#if defined(BS_SANITIZED_BUILD)
    if (board.columns * board.rows > 100 * 100) {
        GTEST_SKIP() << "the big boards run in the plain build";
    }
#endif
    std::unique_ptr<Battleships> game = makeBoardGame(board);
    show(*game, size);
    Player& me = *game->player0;
    Player& computer = *game->player1;
    ASSERT_TRUE(computer.isReady());

    // Placing: half the fleet set by hand, the next ship under the mouse.
    expectSame("placing, mouse outside");
    for (int i = 0; i < me.getShipsCount() / 2; ++i) {
        Ship* ship = me.getShipToPlace();
        ASSERT_TRUE(me.setShip(ship, firstSettable(me, ship, false), false));
    }
    if (Ship const* next = me.getShipToPlace()) {
        Field const& own = *me.ownField;
        struct Preview {
            char const* what;
            Coord at;
            bool vertical;
        } const previews[] = {
            {"green, horizontal", firstSettable(me, next, false), false},
            {"green, vertical", firstSettable(me, next, true), true},
            {"red, over a ship", me.getShips()[0]->getCoord(), false},
            {"red, vertical, over a ship", me.getShips()[0]->getCoord(), true},
            {"past the right edge", Coord(own.width - 1, own.height / 2), false},
            {"past the bottom edge", Coord(own.width / 2, own.height - 1), true},
        };
        for (Preview const& p : previews) {
            if (p.at.x < 0) {
                continue;
            }
            display.cursor = p.at;
            display.direction = p.vertical;
            expectSame(std::string("placing, preview ") + p.what);
        }
    }

    // Shooting: the computer's first ship sunk, its second hit, misses; each
    // shot answered by the computer.
    {
        CoutCapture const quiet;
        me.loadShips();
    }
    ASSERT_TRUE(me.isReady());
    display.field = me.enemyField;
    display.cursor = Coord();
    std::vector<Coord> shots;
    for (int i = 0; i < std::min(2, computer.getShipsCount()); ++i) {
        Ship const* ship = computer.getShips()[i];
        for (int k = 0; k < (i == 0 ? ship->getSize() : 1); ++k) {
            Coord c = ship->getCoord();
            (ship->getDirection() ? c.y : c.x) += k;
            shots.push_back(c);
        }
    }
    Field const& theirs = *computer.ownField;
    for (int y = theirs.height - 1, misses = 0; y >= 0 && misses < 12; --y) {
        for (int x = theirs.width - 1; x >= 0 && misses < 12; x -= 3) {
            if (theirs.getShip(x, y) == nullptr) {
                shots.push_back(Coord(x, y));
                ++misses;
            }
        }
    }
    {
        CoutCapture const quiet;
        for (Coord const& c : shots) {
            if (game->winner == nullptr) {
                game->play(&me, c);
            }
        }
    }
    expectSame("shooting, mouse outside");
    if (!shots.empty()) {
        display.cursor = shots.front();
        expectSame("shooting, mouse over a square fired at");
    }
    display.cursor = Coord(0, 0);
    if (me.enemyField->isHit(display.cursor) != 0) {
        display.cursor = Coord(theirs.width / 2, 0);
    }
    expectSame("shooting, mouse over a square to fire at");

    // The computer's view while the right button is held, with the mouse over
    // the enemy board and outside it. The view of a million squares takes the
    // reference and the display tens of seconds each: that board shows it in
    // the first window size only, and the big boards only with the mouse
    // outside.
    bool const hugeBoard = board.columns * board.rows > 300 * 300;
    bool const smallBoard = board.columns * board.rows <= 100 * 100;
    if (!hugeBoard || std::get<1>(GetParam()) == 0) {
        display.rightButtonDown = true;
        if (smallBoard) {
            expectSame("the computer's view, mouse over a square to fire at");
        }
        display.cursor = Coord();
        expectSame("the computer's view, mouse outside");
    }

    // The message boxes. Over the view, the boards are those of the frame just
    // drawn in full: the reference draws only the boxes over that frame.
    Player* const undecided = game->winner;
    game->winner = &me;
    expectSame("you win", display.rightButtonDown);
    // The view of a big board takes the reference seconds: once is enough.
    display.rightButtonDown = smallBoard;
    game->winner = &computer;
    expectSame("you lose", display.rightButtonDown);
    display.rightButtonDown = false;
    display.error = "Error with: Battleships::play(Player *, Coord)";
    expectSame("an error under the result");
    game->winner = undecided;
    if (computer.getShipsCount() > 0) {
        Ship* last = computer.getShips()[computer.getShipsCount() - 1];
        last->place(false);
        expectSame("a board too small, under the error");
        display.error = nullptr;
        expectSame("a board too small");
        last->place(true);
    }
    display.error = nullptr;
    RecordProperty("states", states);
}

// The reference draws the view's numbers on the biggest boards as textured
// quads: they must set the pixels bitmap calls set, in the same colours, from whole,
// half and nearly whole raster positions, over colours of every kind, partly
// outside the window and, from an invalid raster position, not at all.
TEST(ReferenceText, QuadsSetTheBitmapsPixels) {
    Window& window = Window::get();
    Display& display = window.display();
    display.keepPictures = false;
    ASSERT_TRUE(window.resize(660, 400));
    Display::onDisplay();
    reference::TextureFont const font = reference::readFont(reference::SMALL_FONT, "0123456789");
    float const fractions[] = {0.0f, 0.25f, 0.5f, 0.99995f, 0.00005f, -0.00004f, 0.7f};
    char const* const texts[] = {"0123456789", "7", "1000000", "42"};
    reference::Colour const colours[] = {
        reference::VIEW_NUMBER, reference::LIST, {0.2f, 0.9f, 0.4f, 0.3f}};
    enum Text { NONE, BITMAPS, QUADS };
    auto draw = [&](Text how) {
        glClear(GL_COLOR_BUFFER_BIT);
        // Stripes of opaque and translucent colour under the texts.
        for (int i = 0; i < 8; ++i) {
            reference::colour(colours[i % 3]);
            glBegin(GL_QUADS);
            glVertex2i(i * 85, 0);
            glVertex2i(i * 85 + 60, 0);
            glVertex2i(i * 85 + 60, 400);
            glVertex2i(i * 85, 400);
            glEnd();
        }
        // The rasteriser blends onto a clear done in the same batch of work at
        // other roundings: the texts go onto stripes already drawn.
        glFinish();
        int n = 0;
        for (int y = -20; y < 430; y += 17) {
            for (int x = -40; x < 700; x += 61, ++n) {
                float const fx = static_cast<float>(x) + fractions[n % 7];
                float const fy = static_cast<float>(y) + fractions[(n / 7) % 7];
                char const* text = texts[n % 4];
                reference::colour(colours[n % 3]);
                if (how == QUADS) {
                    reference::beginTextureText(font);
                    reference::textureText(font, reference::toWindow(), fx, fy, text);
                    reference::endTextureText();
                } else if (how == BITMAPS) {
                    glRasterPos2f(fx, fy);
                    for (char const* c = text; *c != '\0'; ++c) {
                        glutBitmapCharacter(reference::SMALL_FONT, static_cast<unsigned char>(*c));
                    }
                }
            }
        }
        glFlush();
        glutSwapBuffers();
        return window.read();
    };
    Frame const plain = draw(NONE);
    Frame const bitmaps = draw(BITMAPS);
    Frame const quads = draw(QUADS);
    glDeleteTextures(1, &font.texture);
    display.keepPictures = true;
    int differences = 0;
    int lit = 0;
    for (int y = 0; y < bitmaps.height; ++y) {
        for (int x = 0; x < bitmaps.width; ++x) {
            differences += same(bitmaps.at(x, y), quads.at(x, y)) ? 0 : 1;
            lit += same(bitmaps.at(x, y), plain.at(x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(lit, 5000);
    EXPECT_EQ(differences, 0);
}

std::string caseName(::testing::TestParamInfo<std::tuple<int, int>> const& info) {
    Board const& b = BOARDS[std::get<0>(info.param)];
    Size const& s = SIZES[std::get<1>(info.param)];
    return "board_" + std::to_string(b.columns) + "x" + std::to_string(b.rows) + "_window_" +
           std::to_string(s.width) + "x" + std::to_string(s.height);
}

INSTANTIATE_TEST_SUITE_P(Boards, DrawingOracle,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Range(0, 5)),
                         caseName);

} // namespace
} // namespace window
