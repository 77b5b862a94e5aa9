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

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "lines.h"

namespace {

using namespace driver;

int const SIDE = 5;
// wine starts slowly the first time it runs in a prefix.
double const START_TIME = 120.0;
double const STEP_TIME = 30.0;

// Half the side of the patch read around a square's centre.
int const PATCH = 3;

class Session {
  public:
    // start: when the program was started, for the times the steps print.
    Session(XScreen& x, GameProcess& game, WindowId window, std::string const& iconPath,
            double start)
        : x(x), game(game), window(window), iconPath(iconPath),
          layout(Layout::of(Rect{0, 0, 0, 0}, 1, 1)), start(start) {}

    // Runs every step in order; false at the first that fails.
    bool run() {
        return firstFrame() && icon() && fullScreen() && setFleet() && shoot() && newGame() &&
               quit() && console();
    }

    // The short run: the first frame, then the window closed.
    bool runClosing() { return firstFrame() && close() && console(); }

  private:
    bool firstFrame() {
        bool const drawn = driver::waitFor(START_TIME, [&] {
            layout = Layout::of(geometry(), SIDE, SIDE);
            return x.pixel(window, layout.centre(Board::Own, SIDE - 1, SIDE - 1)) == BOARD;
        });
        if (!drawn) {
            return fail("the left board was not drawn");
        }
        std::optional<Rgb> const corner = x.pixel(window, {2, 2});
        if (corner != CLEAR) {
            return fail("the background is " + (corner ? driver::describe(*corner) : "unreadable"));
        }
        if (rightBoardShown()) {
            return fail("the enemy board is shown before the fleet is set");
        }
        return step("first frame, " + std::to_string(geometry().width) + " x " +
                    std::to_string(geometry().height));
    }

    // F covers the whole screen and draws the boards anew for it; F again
    // brings back the window's own size and place.
    bool fullScreen() {
        Rect const windowed = geometry();
        key(XK_f);
        if (!waitForSize(x.rootSize())) {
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
    bool waitForSize(Rect const& wanted) {
        return driver::waitFor(STEP_TIME, [&] {
            Rect const g = geometry();
            if (g != wanted) {
                return false;
            }
            layout = Layout::of(g, SIDE, SIDE);
            return x.pixel(window, layout.centre(Board::Own, SIDE - 1, SIDE - 1)) == BOARD &&
                   x.pixel(window, {2, 2}) == CLEAR;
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
        std::vector<unsigned long> const icons = x.cardinals(window, "_NET_WM_ICON");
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

    // The carrier across the first row; the destroyer turned upright, down
    // from the third row of the first column.
    bool setFleet() {
        x.click(window, layout.centre(Board::Own, 0, 0));
        if (!driver::waitFor(STEP_TIME, [&] { return isShip(square(Board::Own, 4, 0)); })) {
            return fail("the carrier was not set across the first row");
        }
        step("carrier set");
        x.click(window, layout.centre(Board::Own, 0, 2), 3);
        x.click(window, layout.centre(Board::Own, 0, 2));
        if (!driver::waitFor(STEP_TIME, [&] { return rightBoardShown(); })) {
            return fail("the destroyer was not set");
        }
        if (!isShip(square(Board::Own, 0, 3)) || isShip(square(Board::Own, 1, 2))) {
            return fail("the destroyer does not stand upright: the right button did not turn it");
        }
        return step("destroyer turned and set, the enemy board shown");
    }

    // Three shots along the last row of the enemy board; each leaves its
    // mark on the square, and the computer's answers mark three squares of the own board.
    bool shoot() {
        std::vector<Image> const ownBefore = ownSquares();
        for (int column = SIDE - 1; column >= SIDE - 3; --column) {
            Image const before = square(Board::Enemy, column, SIDE - 1);
            x.click(window, layout.centre(Board::Enemy, column, SIDE - 1));
            // Away from the board: an unfired square under the pointer shows the aim.
            Rect const g = geometry();
            x.motion(g.x + 2, g.y + 2);
            if (!driver::waitFor(
                    STEP_TIME, [&] { return square(Board::Enemy, column, SIDE - 1) != before; })) {
                return fail("the shot at column " + std::to_string(column) + " left no mark");
            }
        }
        int answered = 0;
        driver::waitFor(STEP_TIME, [&] {
            std::vector<Image> const now = ownSquares();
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
        if (!driver::waitFor(STEP_TIME, [&] {
                return !rightBoardShown() && !isShip(square(Board::Own, 4, 0));
            })) {
            return fail("N did not start a new game");
        }
        step("N: a new game");
        key(XK_s);
        if (!driver::waitFor(STEP_TIME, [&] { return rightBoardShown(); })) {
            return fail("S did not set the fleet");
        }
        return step("S: the fleet set at random");
    }

    // A key stroke to the game's window.
    void key(Key sym) {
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
        // The console lines are checked apart: wine may end them with CR LF.
        std::string const fault = game.uncleanEnd(action, STEP_TIME, false);
        if (!fault.empty()) {
            return fail(fault);
        }
        return step(action + ": exit status 0");
    }

    bool console() {
        std::vector<std::string> const expected = {
            "Starting Battleship game...", "Computer difficulty is set to: Easy",
            "OpenGL initializing...", "Rendering game...", "Exiting Battleship game..."};
        std::vector<std::string> got = splitLines(game.out());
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
        return x.pixel(window, layout.centre(Board::Enemy, SIDE - 1, SIDE - 1)) == BOARD;
    }

    // The pixels around the centre of a square.
    Image square(Board board, int column, int row) {
        Point const c = layout.centre(board, column, row);
        return x.capture(window, Rect{c.x - PATCH, c.y - PATCH, 2 * PATCH + 1, 2 * PATCH + 1});
    }

    std::vector<Image> ownSquares() {
        std::vector<Image> all;
        for (int row = 0; row < SIDE; ++row) {
            for (int column = 0; column < SIDE; ++column) {
                all.push_back(square(Board::Own, column, row));
            }
        }
        return all;
    }

    // A ship afloat: grey, lighter than its outline, darker than the board.
    static bool isShip(Image const& patch) {
        if (patch.empty()) {
            return false;
        }
        Rgb const p = patch.at(PATCH, PATCH);
        return p.r == p.g && p.g == p.b && p.r > 0x80 && p.r < 0xF0;
    }

    // The window's place and size; all zero once it is gone.
    Rect geometry() const { return x.geometry(window).value_or(Rect{0, 0, 0, 0}); }

    bool step(std::string const& what) const {
        std::printf("wine_session: %5.1f s  %s\n", driver::now() - start, what.c_str());
        std::fflush(stdout);
        return true;
    }

    bool fail(std::string const& what) const {
        std::fprintf(stderr, "wine_session: FAILED: %s\n", what.c_str());
        return false;
    }

    XScreen& x;
    GameProcess& game;
    WindowId window;
    std::string const iconPath;
    Layout layout;
    double const start;
};

} // namespace

int main(int argc, char** argv) {
    std::string prefix = "wine_session";
    std::string iconPath;
    int const i = driver::readOptions(argc, argv, {{"--out", &prefix}, {"--icon", &iconPath}});
    if (argc - i != 2) {
        std::fprintf(stderr,
                     "usage: wine_session [--out PREFIX] [--icon ICON32.rgba] WINE PROGRAM.exe\n");
        return 2;
    }
    std::vector<std::string> const command = {argv[i], argv[i + 1], "5", "5", "1",
                                              "0",     "0",         "1", "0"};
    XScreen x;
    if (!x.problem().empty()) {
        std::fprintf(stderr, "wine_session: FAILED: %s\n", x.problem().c_str());
        return 2;
    }
    bool passed = true;
    for (bool const closing : {false, true}) {
        double const start = driver::now();
        // wine writes the console lines of a Windows program as it pleases:
        // the window alone says that the program has started.
        driver::StartedGame started = driver::startGame(
            x, command, {}, prefix + (closing ? "-close" : ""), START_TIME, false);
        GameProcess& game = *started.process;
        WindowId const window = started.window;
        if (!started.problem.empty()) {
            std::fprintf(stderr, "wine_session: FAILED: %s\n%s\n", started.problem.c_str(),
                         game.err().c_str());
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
