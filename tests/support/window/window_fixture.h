#ifndef BATTLESHIPS_TESTS_WINDOW_FIXTURE_H
#define BATTLESHIPS_TESTS_WINDOW_FIXTURE_H

// The one real game window of the window tests: a Display on a real game
// (the person against a Hard computer), created once for the whole test
// program on the X display named by DISPLAY. Tests drive it through the
// display's own static callbacks with window pixel positions and read what it
// drew back from the window's framebuffer.

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battleships.h"
#include "computer.h"
#include "coord.h"
#include "display.h"
#include "field.h"
#include "fleet.h"
#include "human.h"
#include "player.h"
#include "ship.h"

#if defined(_WIN32)
// windows.h, through freeglut's header, defines these as empty macros.
#undef near
#undef far
#endif

namespace window {

// The seed every test starts its game from.
unsigned const SEED = 20240611;

// An 8-bit colour read back from the frame (channels as doubles for blending).
struct Rgb {
    double r, g, b;
};

// A colour as the display draws it: channels and alpha in 0..1.
struct Rgba {
    float r, g, b, a;
};

// The window's clear colour.
Rgb const BACKGROUND = {39, 78, 161};

// An opaque colour given in 0..1.
inline Rgb opaque(double r, double g, double b) {
    return {r * 255, g * 255, b * 255};
}

// The colour left when src is blended over dst (source alpha, one minus source alpha).
inline Rgb over(Rgba const& src, Rgb const& dst) {
    return {src.r * 255 * src.a + dst.r * (1 - src.a), src.g * 255 * src.a + dst.g * (1 - src.a),
            src.b * 255 * src.a + dst.b * (1 - src.a)};
}

// Whether two colours agree within a tolerance on every channel.
inline bool close(Rgb const& actual, Rgb const& expected, double tolerance = 3.0) {
    return std::fabs(actual.r - expected.r) <= tolerance &&
           std::fabs(actual.g - expected.g) <= tolerance &&
           std::fabs(actual.b - expected.b) <= tolerance;
}

// The same, as an assertion that shows both colours.
inline ::testing::AssertionResult near(Rgb const& actual, Rgb const& expected,
                                       double tolerance = 3.0) {
    if (close(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ") within " << tolerance;
}

// Whether two colours are the same pixel value.
inline bool same(Rgb const& a, Rgb const& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// One frame read back from the window, addressed in window pixels (origin
// top-left, y downwards).
class Frame {
  public:
    Frame(int width, int height) : width(width), height(height), data(width * height * 3) {}

    // The pixel at window position (x, y).
    Rgb at(int x, int y) const {
        EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << x << ", " << y;
        if (x < 0 || x >= width || y < 0 || y >= height) {
            return {-1, -1, -1};
        }
        // The framebuffer's rows run bottom-up.
        size_t const i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {static_cast<double>(data[i]), static_cast<double>(data[i + 1]),
                static_cast<double>(data[i + 2])};
    }

    // How many pixels of the rectangle [x0, x1) x [y0, y1) differ from the other frame.
    int differences(Frame const& other, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (!same(at(x, y), other.at(x, y))) {
                    ++n;
                }
            }
        }
        return n;
    }

    // How many pixels of the rectangle are near the colour.
    int count(Rgb const& colour, int x0, int y0, int x1, int y1, double tolerance = 3.0) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (close(at(x, y), colour, tolerance)) {
                    ++n;
                }
            }
        }
        return n;
    }

    int width;
    int height;
    std::vector<unsigned char> data;
};

// A started game of the given size and fleet: the person against a Hard computer.
inline std::unique_ptr<Battleships> makeGame(Coord const& size, Fleet const& fleet = Fleet()) {
    Human const human;
    Computer const computer(true);
    auto game = std::make_unique<Battleships>(size, human, computer);
    addFleet(*game, fleet);
    std::srand(SEED);
    game->newGame();
    return game;
}

// Keeps the OpenGL driver that the window loaded (Mesa's *_dri.so) in memory
// until the process ends. It is otherwise unloaded during exit, before the
// sanitizer's leak check, which then finds the memory the driver still holds
// unreachable and cannot even name the code that allocated it.
inline void keepGlDriverLoaded() {
#if defined(__linux__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* list) {
            std::string const name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            std::string const suffix = "_dri.so";
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                static_cast<std::vector<std::string>*>(list)->push_back(name);
            }
            return 0;
        },
        &drivers);
    for (std::string const& driver : drivers) {
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

// Where the window stands on the screen: the top-left corner of its frame,
// which is what glutPositionWindow places. freeglut on Windows reports the
// corner of the drawable area inside the frame's border and title bar.
inline int windowCorner(GLenum position, GLenum border) {
#if defined(_WIN32)
    return glutGet(position) - glutGet(border);
#else
    (void)border;
    return glutGet(position);
#endif
}

inline int windowX() {
    return windowCorner(GLUT_WINDOW_X, GLUT_WINDOW_BORDER_WIDTH);
}

inline int windowY() {
    return windowCorner(GLUT_WINDOW_Y, GLUT_WINDOW_BORDER_HEIGHT);
}

// The window and its game, made once for the whole program.
class Window {
  public:
    // The one window, opened and mapped on first use.
    static Window& get() {
        static Window window;
        return window;
    }

    // Where the window first appeared, and its client size then.
    struct Geometry {
        int x, y, width, height;
    } initial = {};

    Battleships& game() { return *game_; }
    Display& display() { return *display_; }

    // Shows the game (the window's own when none is given) as at its start:
    // nothing under the mouse, no button held, no error, the next ship
    // horizontal, with kept pictures or without.
    void show(Battleships* game = nullptr, bool keepPictures = true) {
        Battleships& g = game != nullptr ? *game : *game_;
        display_->keepPictures = keepPictures;
        display_->game = &g;
        display_->player = g.player0;
        display_->field = g.player0->ownField;
        display_->cursor = Coord();
        display_->rightButtonDown = false;
        display_->direction = false;
        display_->error = nullptr;
    }

    // Frames drawn by the toolkit's display callback so far.
    static int& frames() {
        static int count = 0;
        return count;
    }

    // Whether the toolkit's display callback draws; when not, it only counts.
    static bool& toolkitDraws() {
        static bool draws = true;
        return draws;
    }

    // Handles what the toolkit has queued: X events, then any redraw asked for.
    void pump() {
        for (int i = 0; i < 3; ++i) {
            glutMainLoopEvent();
        }
    }

    // Handles toolkit events until the condition holds; false if it never did.
    bool pumpUntil(std::function<bool()> const& condition) {
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            glutMainLoopEvent();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Gives the window the client size w x h, laid out for it by the toolkit's
    // own reshape callback; false if the window never got there.
    bool resize(int w, int h) {
        if (glutGet(GLUT_WINDOW_WIDTH) == w && glutGet(GLUT_WINDOW_HEIGHT) == h) {
            // Already that size: the toolkit reports no change, so lay out as it would.
            Display::onResize(w, h);
            return true;
        }
        glutReshapeWindow(w, h);
        return pumpUntil([&] {
            return glutGet(GLUT_WINDOW_WIDTH) == w && glutGet(GLUT_WINDOW_HEIGHT) == h &&
                   display_->layout.width == static_cast<float>(w) &&
                   display_->layout.height == static_cast<float>(h);
        });
    }

    // Draws one frame with the display callback and reads it back from the window.
    Frame draw() {
        pump();
        Display::onDisplay();
        return read();
    }

    // The frame last drawn. With Mesa's software rasteriser under Xvfb the front
    // buffer reads back black; the swap copies the back buffer to the window and
    // leaves it as it was, so the back buffer holds the frame shown.
    Frame read() const {
        int const w = glutGet(GLUT_WINDOW_WIDTH);
        int const h = glutGet(GLUT_WINDOW_HEIGHT);
        Frame frame(w, h);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, frame.data.data());
        return frame;
    }

  private:
    Window() {
        game_ = makeGame(Coord(14, 14));
        display_ = std::make_unique<Display>(game_.get());
        // The display's own callback, counted, so that tests see redraw requests.
        glutDisplayFunc([] {
            ++frames();
            if (toolkitDraws()) {
                Display::onDisplay();
            }
        });
        // Mapped at the size asked for, laid out, and its frames read back.
        bool const shown = pumpUntil([&] {
            if (display_->layout.width <= 0 ||
                glutGet(GLUT_WINDOW_WIDTH) != display_->layout.width) {
                return false;
            }
            Display::onDisplay();
            Frame const frame = read();
            return near(frame.at(0, 0), BACKGROUND, 0) &&
                   near(frame.at(frame.width - 1, frame.height - 1), BACKGROUND, 0);
        });
        if (!shown) {
            ADD_FAILURE() << "the game window did not appear";
        }
        keepGlDriverLoaded();
        initial = {windowX(), windowY(), glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
    }

    std::unique_ptr<Battleships> game_;
    std::unique_ptr<Display> display_;
};

// Mouse buttons and states as the toolkit reports them.
int const LEFT = GLUT_LEFT_BUTTON;
int const MIDDLE = GLUT_MIDDLE_BUTTON;
int const RIGHT = GLUT_RIGHT_BUTTON;
int const DOWN = GLUT_DOWN;
int const UP = GLUT_UP;

// The layout of a 14 x 14 board in a 1320 x 800 window, in window pixels: both
// boards 600 x 600 with 40-pixel squares, 40 pixels from the left edge and
// apart, 100 from the top.
int const WIDTH = 1320;
int const HEIGHT = 800;
int const LEFT_BOARD = 40;
int const RIGHT_BOARD = 680;
int const TOP = 100;
int const SQUARE = 40;
int const BOARD = 600;

// Window x of the left edge of a board's column (-1 is the label column).
inline int columnX(int board, int column) {
    return board + SQUARE * (column + 1);
}

// Window y of the top edge of a board's row (-1 is the label row).
inline int rowY(int row) {
    return TOP + SQUARE * (row + 1);
}

// A test on the window with a fresh seeded game, the display's mouse state
// cleared and the window at 1320 x 800.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest()
        : window(Window::get()), game(window.game()), display(window.display()), me(*game.player0),
          computer(*game.player1) {}

    void SetUp() override {
        std::srand(SEED);
        game.newGame();
        display.game = &game;
        display.player = &me;
        display.field = me.ownField;
        display.cursor = Coord();
        display.rightButtonDown = false;
        display.fullscreen = false;
        display.direction = false;
        display.error = nullptr;
        ASSERT_TRUE(window.resize(WIDTH, HEIGHT));
        window.pump();
    }

    // Press and release of a button at a window position.
    void click(int button, int x, int y) {
        Display::onMouse(button, DOWN, x, y);
        Display::onMouse(button, UP, x, y);
    }

    // A left click in the middle of a square of a board.
    void clickSquare(int board, Coord const& c) {
        click(LEFT, columnX(board, c.x) + SQUARE / 2, rowY(c.y) + SQUARE / 2);
    }

    // Moves the mouse to the middle of a square of a board.
    void moveTo(int board, Coord const& c) {
        Display::onMouseMotion(columnX(board, c.x) + SQUARE / 2, rowY(c.y) + SQUARE / 2);
    }

    // The toolkit's redraws caused by what the action asked for.
    int redrawsAfter(std::function<void()> const& action) {
        window.pump();
        int const before = Window::frames();
        action();
        window.pump();
        return Window::frames() - before;
    }

    // Sets the whole fleet with the S key.
    void setFleet() {
        Display::onKeyboard('s', 0, 0);
        ASSERT_TRUE(me.isReady());
    }

    // Every square of a player's fleet, ship by ship.
    static std::vector<Coord> fleetSquares(Player const& player) {
        std::vector<Coord> squares;
        for (int i = 0; i < player.getShipsCount(); ++i) {
            Ship const* ship = player.getShips()[i];
            for (int k = 0; k < ship->getSize(); ++k) {
                Coord c = ship->getCoord();
                (ship->getDirection() ? c.y : c.x) += k;
                squares.push_back(c);
            }
        }
        return squares;
    }

    // A square of the board with no ship on it and not fired at, searched from
    // the bottom row up (away from the message boxes in the middle).
    static Coord freeSquare(Field const& board) {
        for (int y = board.height - 1; y >= 0; --y) {
            for (int x = 0; x < board.width; ++x) {
                if (board.getShip(x, y) == nullptr && board.get(x, y) == CELL_EMPTY) {
                    return Coord(x, y);
                }
            }
        }
        ADD_FAILURE() << "no free square";
        return Coord();
    }

    // Sets the fleet and plays to the person's win by clicking every square of
    // the computer's fleet.
    void winByClicks() {
        setFleet();
        for (Coord const& c : fleetSquares(computer)) {
            clickSquare(RIGHT_BOARD, c);
        }
        ASSERT_EQ(game.winner, &me);
    }

    // Sets the fleet and leaves the person one shot from losing: the computer
    // has hit every square of the person's fleet but the last, and that square
    // is the only one it can still fire at. Returns that square.
    Coord leaveOneSquareToLose() {
        setFleet();
        std::vector<Coord> squares = fleetSquares(me);
        Coord const last = squares.back();
        squares.pop_back();
        for (Coord const& c : squares) {
            EXPECT_TRUE(computer.play(c, &me));
        }
        Field& picture = *computer.enemyField;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (Coord(x, y) != last && picture.get(x, y) == CELL_EMPTY) {
                    picture.set(Coord(x, y), CELL_MISS);
                }
            }
        }
        return last;
    }

    // Sets the fleet and marks every square of the computer's picture of the
    // person's board as fired at, so that the computer cannot answer a shot.
    void leaveComputerNoMove() {
        setFleet();
        Field& picture = *computer.enemyField;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                picture.set(Coord(x, y), CELL_MISS);
            }
        }
    }

    Window& window;
    Battleships& game;
    Display& display;
    Player& me;
    Player& computer;
};

} // namespace window

#endif
