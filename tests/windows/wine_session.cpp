// A short session with the Windows build of the game, run under wine on the
// X display in DISPLAY: the first frame, F to full screen and back, the fleet set with the mouse
// (the second ship turned with the right button), three shots at the enemy board, each answered by
// the computer, N for a new game, S to set the fleet at random, then Q. Then a second run, ended by
// closing the window as a window manager would: the program must end just as cleanly. Checked
// through the pixels of the window, the window's icon and the program's console lines.
//
//   wine_session [--out PREFIX] [--icon ICON32.rgba] WINE PROGRAM.exe
//
// ICON32.rgba: the program's 32 x 32 icon as raw 8-bit RGBA, which the window
// must carry (wine hands the icon of the window's class to X).
//
// The game is started as "WINE PROGRAM.exe 5 5 1 0 0 1 0": a 5 x 5 board, one
// aircraft carrier and one destroyer, Easy. Exits 0 when every step passed.

#include <X11/keysym.h>

#include <X11/Xatom.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "x_client.h"

namespace {

using xclient::BOARD;
using xclient::CLEAR;
using xclient::Game;
using xclient::Geometry;
using xclient::Layout;
using xclient::X;

int const SIDE = 5;
// wine starts slowly the first time it runs in a prefix.
double const START_TIME = 120.0;
double const STEP_TIME = 30.0;

// Half the side of the patch read around a square's centre.
int const PATCH = 3;

class Session {
  public:
    // start: when the program was started, for the times the steps print.
    Session(X& x, Game& game, Window window, std::string const& iconPath, double start)
        : x(x), game(game), window(window), iconPath(iconPath), layout({}, 1, 1), start(start) {}

    // Runs every step in order; false at the first that fails.
    bool run() {
        return firstFrame() && icon() && fullScreen() && setFleet() && shoot() && newGame() &&
               quit() && console();
    }

    // The short run: the first frame, then the window closed.
    bool runClosing() { return firstFrame() && close() && console(); }

  private:
    bool firstFrame() {
        bool const drawn = xclient::waitFor(START_TIME, [&] {
            layout = Layout(x.geometry(window), SIDE, SIDE);
            return x.pixel(window, layout.x(false, SIDE - 1), layout.y(SIDE - 1)) == BOARD;
        });
        if (!drawn) {
            return fail("the left board was not drawn");
        }
        if (x.pixel(window, 2, 2) != CLEAR) {
            return fail("the background is " + hex(x.pixel(window, 2, 2)));
        }
        if (rightBoardShown()) {
            return fail("the enemy board is shown before the fleet is set");
        }
        return step("first frame, " + std::to_string(x.geometry(window).width) + " x " +
                    std::to_string(x.geometry(window).height));
    }

    // F covers the whole screen and draws the boards anew for it; F again
    // brings back the window's own size and place.
    bool fullScreen() {
        Geometry const windowed = x.geometry(window);
        key(XK_f);
        if (!waitForSize({0, 0, x.screenWidth, x.screenHeight})) {
            return fail("F did not cover the screen");
        }
        step("F: full screen, drawn anew");
        key(XK_f);
        if (!waitForSize(windowed)) {
            return fail("F again did not bring the window back");
        }
        return step("F: the window back");
    }

    // Waits for the window to take the place and size, and for the left board
    // to be drawn where the layout of that size puts it.
    bool waitForSize(Geometry const& wanted) {
        return xclient::waitFor(STEP_TIME, [&] {
            Geometry const g = x.geometry(window);
            if (g.x != wanted.x || g.y != wanted.y || g.width != wanted.width ||
                g.height != wanted.height) {
                return false;
            }
            layout = Layout(g, SIDE, SIDE);
            return x.pixel(window, layout.x(false, SIDE - 1), layout.y(SIDE - 1)) == BOARD &&
                   x.pixel(window, 2, 2) == CLEAR;
        });
    }

    // The window's 32 x 32 icon, pixel for pixel.
    bool icon() {
        if (iconPath.empty()) {
            return true;
        }
        std::ifstream in(iconPath, std::ios::binary);
        std::vector<unsigned char> const expected((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
        if (expected.size() != 32 * 32 * 4) {
            return fail("cannot read the 32 x 32 RGBA icon " + iconPath);
        }
        std::vector<unsigned long> const icons = iconProperty();
        // The property holds width, height, then width x height ARGB values, per icon.
        for (size_t i = 0; i + 2 <= icons.size();) {
            size_t const width = icons[i];
            size_t const height = icons[i + 1];
            size_t const count = width * height;
            if (i + 2 + count > icons.size()) {
                break;
            }
            if (width == 32 && height == 32) {
                for (size_t k = 0; k < count; ++k) {
                    unsigned long const argb = icons[i + 2 + k];
                    unsigned char const* rgba = &expected[4 * k];
                    if (((argb >> 16) & 0xFF) != rgba[0] || ((argb >> 8) & 0xFF) != rgba[1] ||
                        (argb & 0xFF) != rgba[2] || ((argb >> 24) & 0xFF) != rgba[3]) {
                        return fail("the window's icon differs at pixel " + std::to_string(k));
                    }
                }
                return step("the window carries the program's icon");
            }
            i += 2 + count;
        }
        return fail("the window has no 32 x 32 icon");
    }

    // The window's _NET_WM_ICON values; empty when it has none.
    std::vector<unsigned long> iconProperty() {
        Atom const name = XInternAtom(x.display, "_NET_WM_ICON", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(x.display, window, name, 0, 1 << 20, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32) {
            // Format 32 comes back as longs, whatever their size.
            unsigned long const* longs = reinterpret_cast<unsigned long const*>(data);
            values.assign(longs, longs + count);
        }
        if (data != nullptr) {
            XFree(data);
        }
        return values;
    }

    // The carrier across the first row; the destroyer turned upright, down
    // from the third row of the first column.
    bool setFleet() {
        x.click(window, layout.x(false, 0), layout.y(0));
        if (!xclient::waitFor(STEP_TIME, [&] { return isShip(square(false, 4, 0)); })) {
            return fail("the carrier was not set across the first row");
        }
        step("carrier set");
        x.click(window, layout.x(false, 0), layout.y(2), 3);
        x.click(window, layout.x(false, 0), layout.y(2));
        if (!xclient::waitFor(STEP_TIME, [&] { return rightBoardShown(); })) {
            return fail("the destroyer was not set");
        }
        if (!isShip(square(false, 0, 3)) || isShip(square(false, 1, 2))) {
            return fail("the destroyer does not stand upright: the right button did not turn it");
        }
        return step("destroyer turned and set, the enemy board shown");
    }

    // Three shots along the last row of the enemy board; each leaves its
    // mark on the square, and the computer's answers mark three squares of the own board.
    bool shoot() {
        std::vector<std::vector<long>> const ownBefore = ownSquares();
        for (int column = SIDE - 1; column >= SIDE - 3; --column) {
            std::vector<long> const before = square(true, column, SIDE - 1);
            x.click(window, layout.x(true, column), layout.y(SIDE - 1));
            // Away from the board: an unfired square under the pointer shows the aim.
            Geometry const g = x.geometry(window);
            x.motion(g.x + 2, g.y + 2);
            if (!xclient::waitFor(STEP_TIME,
                                  [&] { return square(true, column, SIDE - 1) != before; })) {
                return fail("the shot at column " + std::to_string(column) + " left no mark");
            }
        }
        int answered = 0;
        xclient::waitFor(STEP_TIME, [&] {
            std::vector<std::vector<long>> const now = ownSquares();
            answered = 0;
            for (size_t i = 0; i < now.size(); ++i) {
                answered += now[i] != ownBefore[i] ? 1 : 0;
            }
            return answered == 3;
        });
        if (answered != 3) {
            return fail(std::to_string(answered) + " squares of the own board changed, not 3");
        }
        return step("three shots fired and answered");
    }

    // N clears the own board and hides the enemy's; S sets a whole fleet again.
    bool newGame() {
        key(XK_n);
        if (!xclient::waitFor(STEP_TIME,
                              [&] { return !rightBoardShown() && !isShip(square(false, 4, 0)); })) {
            return fail("N did not start a new game");
        }
        step("N: a new game");
        key(XK_s);
        if (!xclient::waitFor(STEP_TIME, [&] { return rightBoardShown(); })) {
            return fail("S did not set the fleet");
        }
        return step("S: the fleet set at random");
    }

    // A key stroke to the game's window.
    void key(KeySym sym) {
        x.focus(window);
        x.sync();
        x.tap(sym);
    }

    bool quit() {
        key(XK_q);
        return endsCleanly("Q");
    }

    // The close request of the window's title bar.
    bool close() {
        x.requestClose(window);
        return endsCleanly("closing the window");
    }

    // The program ends, with status 0, after the action named.
    bool endsCleanly(std::string const& action) {
        if (!game.waitExit(STEP_TIME)) {
            return fail(action + " did not end the program");
        }
        if (!game.exitedWith(0)) {
            return fail("after " + action + " the program ended with " + game.howEnded());
        }
        return step(action + ": exit status 0");
    }

    bool console() {
        std::vector<std::string> const expected = {
            "Starting Battleship game...", "Computer difficulty is set to: Easy",
            "OpenGL initializing...", "Rendering game...", "Exiting Battleship game..."};
        std::vector<std::string> got = xclient::lines(game.out());
        for (std::string& line : got) {
            // The console of a Windows program may end its lines with CR LF.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
        }
        if (got != expected) {
            return fail("the console lines were:\n" + game.out());
        }
        return step("console lines as expected");
    }

    // The right board is drawn only once the person's fleet is complete.
    bool rightBoardShown() {
        return x.pixel(window, layout.x(true, SIDE - 1), layout.y(SIDE - 1)) == BOARD;
    }

    // The pixels around the centre of a square.
    std::vector<long> square(bool rightBoard, int column, int row) {
        return x.pixels(window, layout.x(rightBoard, column) - PATCH, layout.y(row) - PATCH,
                        2 * PATCH + 1, 2 * PATCH + 1);
    }

    std::vector<std::vector<long>> ownSquares() {
        std::vector<std::vector<long>> all;
        for (int row = 0; row < SIDE; ++row) {
            for (int column = 0; column < SIDE; ++column) {
                all.push_back(square(false, column, row));
            }
        }
        return all;
    }

    // A ship afloat: grey, lighter than its outline, darker than the board.
    static bool isShip(std::vector<long> const& pixels) {
        if (pixels.empty()) {
            return false;
        }
        long const p = pixels[pixels.size() / 2];
        long const r = (p >> 16) & 0xFF;
        long const g = (p >> 8) & 0xFF;
        long const b = p & 0xFF;
        return r == g && g == b && r > 0x80 && r < 0xF0;
    }

    static std::string hex(long value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%06lX", value);
        return text;
    }

    bool step(std::string const& what) const {
        std::printf("wine_session: %5.1f s  %s\n", xclient::now() - start, what.c_str());
        std::fflush(stdout);
        return true;
    }

    bool fail(std::string const& what) const {
        std::fprintf(stderr, "wine_session: FAILED: %s\n", what.c_str());
        return false;
    }

    X& x;
    Game& game;
    Window window;
    std::string const iconPath;
    Layout layout;
    double const start;
};

} // namespace

int main(int argc, char** argv) {
    std::string prefix = "wine_session";
    std::string iconPath;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        std::string const option = argv[i];
        if (option == "--out") {
            prefix = argv[i + 1];
        } else if (option == "--icon") {
            iconPath = argv[i + 1];
        } else {
            break;
        }
    }
    if (argc - i != 2) {
        std::fprintf(stderr,
                     "usage: wine_session [--out PREFIX] [--icon ICON32.rgba] WINE PROGRAM.exe\n");
        return 2;
    }
    std::vector<std::string> const command = {argv[i], argv[i + 1], "5", "5", "1",
                                              "0",     "0",         "1", "0"};
    X x;
    bool passed = true;
    for (bool const closing : {false, true}) {
        double const start = xclient::now();
        Game game(command, prefix + (closing ? "-close" : ""));
        Window const window = x.waitForGame(START_TIME);
        if (window == 0) {
            std::fprintf(stderr, "wine_session: FAILED: no game window (%s)\n%s\n",
                         game.howEnded().c_str(), game.err().c_str());
            return 1;
        }
        Session session(x, game, window, iconPath, start);
        passed = closing ? session.runClosing() : session.run();
        if (!passed) {
            std::fprintf(stderr, "wine_session: the program's error output:\n%s\n",
                         game.err().c_str());
            break;
        }
    }
    std::printf("wine_session: %s\n", passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}
