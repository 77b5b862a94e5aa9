// The window's size and position, the layout of the boards for a window size,
// and the mapping of pointer positions to squares.

#include <algorithm>
#include <climits>

#include "reference_drawing.h"
#include "window_fixture.h"

namespace window {
namespace {

// Shows another game in the window for the life of the guard.
class ShowGame {
  public:
    ShowGame(Display& display, Battleships& game)
        : display(display), game(display.game), player(display.player), field(display.field) {
        display.game = &game;
        display.player = game.player0;
        display.field = game.player0->ownField;
    }
    ~ShowGame() {
        display.game = game;
        display.player = player;
        display.field = field;
    }

  private:
    Display& display;
    Battleships* game;
    Player* player;
    Field* field;
};

using LayoutTest = WindowTest;

// The window's client size and its position on the screen.
void expectWindowedGeometry() {
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1599);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 899);
    EXPECT_EQ(window::windowX(), 160);
    EXPECT_EQ(window::windowY(), 70);
}

// The screen is 1920 x 1080: 1920 / 1.2f truncates to 1599, and the window is
// centred across and raised 20 pixels above the middle.
TEST_F(LayoutTest, WindowedSizeAndPositionFollowTheScreen) {
    ASSERT_EQ(glutGet(GLUT_SCREEN_WIDTH), 1920);
    ASSERT_EQ(glutGet(GLUT_SCREEN_HEIGHT), 1080);
    // As the window first appeared.
    EXPECT_EQ(window.initial.width, 1599);
    EXPECT_EQ(window.initial.height, 899);
    EXPECT_EQ(window.initial.x, 160);
    EXPECT_EQ(window.initial.y, 70);

    // And again after another size and position.
    glutPositionWindow(10, 10);
    ASSERT_TRUE(window.resize(700, 500));
    ASSERT_TRUE(window.pumpUntil([] { return window::windowX() == 10; }));

    display.reshape();
    ASSERT_TRUE(window.pumpUntil([&] {
        return glutGet(GLUT_WINDOW_WIDTH) == 1599 && window::windowX() == 160 &&
               display.layout.width == 1599;
    }));
    expectWindowedGeometry();
    // The toolkit reported the new size and the layout followed it.
    EXPECT_EQ(display.layout.width, 1599);
    EXPECT_EQ(display.layout.height, 899);
}

// F toggles full screen and back; the layout follows each change of size.
// Without a window manager the toolkit itself puts the window back where it
// was before full screen, so this starts from the windowed geometry.
TEST_F(LayoutTest, FullScreenToggleAndBack) {
    display.reshape();
    ASSERT_TRUE(window.pumpUntil([&] { return display.layout.width == 1599; }));

    Display::onKeyboard('f', 0, 0);
    EXPECT_TRUE(display.fullscreen);
    ASSERT_TRUE(window.pumpUntil([&] { return display.layout.width == 1920; }));
    EXPECT_EQ(glutGet(GLUT_FULL_SCREEN), 1);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 1080);
    EXPECT_EQ(display.layout.height, 1080);

    Display::onKeyboard('F', 0, 0);
    EXPECT_FALSE(display.fullscreen);
    ASSERT_TRUE(window.pumpUntil([&] { return display.layout.width == 1599; }));
    EXPECT_EQ(glutGet(GLUT_FULL_SCREEN), 0);
    expectWindowedGeometry();
    EXPECT_EQ(display.layout.height, 899);
}

struct LayoutCase {
    Coord board;
    int w, h;
    float fieldWidth, fieldHeight, left, spacing, top, square, padding, rightBoard;
};

// Layouts of window sizes and boards: the width-limited case, a window so
// flat that the boards shrink to keep 30 pixels above and below, and a tall
// board that is height-limited in the same window.
TEST_F(LayoutTest, LayoutOfBoardAndWindowSizes) {
    LayoutCase const cases[] = {
        {Coord(14, 14), 660, 400, 300, 300, 20, 20, 50, 20, 2.5f, 340},
        {Coord(14, 14), 660, 150, 90, 90, 230, 20, 30, 6, 0.75f, 340},
        {Coord(14, 19), 660, 400, 255, 340, 65, 20, 30, 17, 2.125f, 340},
        {Coord(14, 14), 1320, 800, 600, 600, 40, 40, 100, 40, 5, 680},
    };
    for (LayoutCase const& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.board.x << "x" << c.board.y << " board in " << c.w << "x" << c.h);
        auto const game = makeGame(c.board);
        ASSERT_EQ(game->size, c.board);
        ShowGame const shown(display, *game);
        Display::onResize(c.w, c.h);
        EXPECT_FLOAT_EQ(display.layout.width, c.w);
        EXPECT_FLOAT_EQ(display.layout.height, c.h);
        EXPECT_FLOAT_EQ(display.layout.fieldWidth, c.fieldWidth);
        EXPECT_FLOAT_EQ(display.layout.fieldHeight, c.fieldHeight);
        EXPECT_FLOAT_EQ(display.layout.left, c.left);
        EXPECT_FLOAT_EQ(display.layout.spacing, c.spacing);
        EXPECT_FLOAT_EQ(display.layout.top, c.top);
        EXPECT_FLOAT_EQ(display.layout.squareWidth, c.square);
        EXPECT_FLOAT_EQ(display.layout.squareHeight, c.square);
        EXPECT_FLOAT_EQ(display.layout.paddingX, c.padding);
        EXPECT_FLOAT_EQ(display.layout.paddingY, c.padding);
        EXPECT_FLOAT_EQ(display.layout.left + display.layout.fieldWidth + display.layout.spacing,
                        c.rightBoard);
    }
}

struct MappingCase {
    Coord board;
    bool ready;
    int x, y;
    Coord expected;
};

// Pointer positions to squares in a 660 x 400 window: the squares and the
// positions that map to no square (label column and row, between the
// boards, the board not in use in the phase).
TEST_F(LayoutTest, PositionsMapToSquaresOfTheBoardInUse) {
    MappingCase const cases[] = {
        // 14 x 14 while placing: the left board from x = 20, y = 50.
        {Coord(14, 14), false, 50, 80, Coord(0, 0)},
        {Coord(14, 14), false, 30, 80, Coord()},     // label column
        {Coord(14, 14), false, 50, 60, Coord()},     // label row
        {Coord(14, 14), false, 330, 80, Coord()},    // between the boards
        {Coord(14, 14), false, 60, 90, Coord(1, 1)}, // grid lines belong right and below
        {Coord(14, 14), false, 319, 349, Coord(13, 13)},
        {Coord(14, 14), false, 320, 200, Coord()}, // right edge of the board
        {Coord(14, 14), false, 100, 350, Coord()}, // bottom edge of the board
        {Coord(14, 14), false, 370, 80, Coord()},  // the right board is not in use yet
        {Coord(14, 14), false, 5, 5, Coord()},
        {Coord(14, 14), false, -30, -30, Coord()},
        // 14 x 14 once ready: the right board from x = 340.
        {Coord(14, 14), true, 370, 80, Coord(0, 0)},
        {Coord(14, 14), true, 350, 80, Coord()}, // its label column
        {Coord(14, 14), true, 635, 345, Coord(13, 13)},
        {Coord(14, 14), true, 640, 345, Coord()}, // its right edge
        {Coord(14, 14), true, 50, 80, Coord()},   // the left board is out of use
        // 14 x 19 while placing: measured from where the board is drawn, x = 65.
        {Coord(14, 19), false, 100, 70, Coord(1, 1)},
        {Coord(14, 19), false, 84, 50, Coord(0, 0)},
        {Coord(14, 19), false, 81, 50, Coord()},
        {Coord(14, 19), false, 100, 369, Coord(1, 18)},
        {Coord(14, 19), false, 100, 370, Coord()},
    };
    for (MappingCase const& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.board.x << "x" << c.board.y << (c.ready ? " ready" : " placing")
                     << " at (" << c.x << ", " << c.y << ")");
        auto const game = makeGame(c.board);
        ShowGame const shown(display, *game);
        if (c.ready) {
            game->player0->loadShips();
        }
        Display::onResize(660, 400);
        Coord const p = display.getPosition(c.x, c.y);
        EXPECT_EQ(p, c.expected) << "got (" << p.x << ", " << p.y << ")";
        EXPECT_EQ(display.field, c.ready ? game->player0->enemyField : game->player0->ownField);
    }
}

// Before any layout, and in windows too low to hold a square, no position
// maps to a square, and nothing breaks.
TEST_F(LayoutTest, NoSquareWithoutARoomyLayout) {
    Coord const probes[] = {Coord(0, 0),    Coord(50, 80), Coord(100, 30),   Coord(330, 30),
                            Coord(370, 30), Coord(-5, -5), Coord(5000, 5000)};
    auto expectNoSquare = [&] {
        for (Coord const& probe : probes) {
            EXPECT_EQ(display.getPosition(probe.x, probe.y), Coord()) << probe.x << ", " << probe.y;
        }
    };
    for (int const h : {60, 40, 1, 0}) {
        SCOPED_TRACE(::testing::Message() << "660 x " << h);
        Display::onResize(660, h);
        EXPECT_LE(display.layout.squareHeight, 0);
        expectNoSquare();
        Display::onMouseMotion(100, 30);
        EXPECT_EQ(display.cursor, Coord());
        Display::onDisplay();
    }
    {
        SCOPED_TRACE("before any layout");
        // The layout as the constructor leaves it, before the toolkit's first reshape.
        display.layout.width = display.layout.height = display.layout.fieldWidth =
            display.layout.fieldHeight = 0;
        display.layout.left = display.layout.spacing = display.layout.top = 0;
        display.layout.squareWidth = display.layout.squareHeight = display.layout.paddingX =
            display.layout.paddingY = 0;
        expectNoSquare();
        me.loadShips();
        expectNoSquare();
    }
}

// The biggest window the context says it can draw into: the viewport's
// limits, and the sides of a renderbuffer and of a texture where it has them.
Coord drawableLimit() {
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    GLint texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(0x84E8 /* GL_MAX_RENDERBUFFER_SIZE */, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    while (glGetError() != GL_NO_ERROR) {
    }
    int const side =
        std::min(renderbuffer > 0 ? renderbuffer : INT_MAX, texture > 0 ? texture : INT_MAX);
    return Coord(std::min(static_cast<int>(viewport[0]), side),
                 std::min(static_cast<int>(viewport[1]), side));
}

// A window given a side one pixel longer than OpenGL can draw is asked back
// to the longest it can, laid out for it on the way, and there its frame is
// exactly the reference drawing's; a side of just the limit stays. (Mesa's
// software driver says 16384 and crashes drawing into 32767 x 32767.)
TEST_F(LayoutTest, WindowsPastWhatOpenGLCanDrawComeBackToTheLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows itself keeps a window within the screen's size";
#endif
    Coord const limit = drawableLimit();
    ASSERT_GT(limit.x, 0);
    ASSERT_GT(limit.y, 0);
    struct Case {
        int w, h;         // asked for
        int keptW, keptH; // the window's size after
    } const cases[] = {
        {limit.x + 1, 300, limit.x, 300},
        {300, limit.y + 1, 300, limit.y},
        {limit.x, 300, limit.x, 300},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "asked for " << c.w << " x " << c.h);
        glutReshapeWindow(c.w, c.h);
        ASSERT_TRUE(window.pumpUntil([&] {
            return glutGet(GLUT_WINDOW_WIDTH) == c.keptW &&
                   glutGet(GLUT_WINDOW_HEIGHT) == c.keptH &&
                   display.layout.width == static_cast<float>(c.keptW) &&
                   display.layout.height == static_cast<float>(c.keptH);
        })) << "the window is "
            << glutGet(GLUT_WINDOW_WIDTH) << " x " << glutGet(GLUT_WINDOW_HEIGHT)
            << ", laid out for " << display.layout.width << " x " << display.layout.height;
        // And there it stays.
        window.pump();
        EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), c.keptW);
        EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), c.keptH);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.keptW);
        EXPECT_EQ(viewport[3], c.keptH);

        Display::onDisplay();
        Frame const fast = window.read();
        reference::Drawing(display).frame();
        Frame const slow = window.read();
        EXPECT_EQ(fast.differences(slow, 0, 0, fast.width, fast.height), 0);
        // The frame fills the window: the left board where the layout puts
        // it, and the window's background up to its far corner.
        int const x = static_cast<int>(display.layout.left + display.layout.fieldWidth);
        int const y = static_cast<int>(display.layout.top + display.layout.fieldHeight);
        EXPECT_TRUE(near(fast.at(x - 2, y - 2), opaque(0.99, 0.99, 0.99)));
        EXPECT_TRUE(near(fast.at(x + 2, y - 2), BACKGROUND, 0));
        EXPECT_TRUE(near(fast.at(c.keptW - 1, c.keptH - 1), BACKGROUND, 0));
    }
}

} // namespace
} // namespace window
