// A whole scripted session against the real game window, for a run under a
// memory checker: cross the window's edge with each button held and hold a
// button while F takes the window to full screen and back, set the fleet with
// the mouse (turning the ship twice on the way), play a game out by clicking
// every square of the enemy board, N, set the fleet again, play again, Q. The game must run on a
// square board whose fleet is one aircraft carrier and one destroyer, e.g. "5 5 1 0 0 1 0": the
// carrier then goes across the first row and the destroyer onto the third.
//
//   session [--out PREFIX] [--board N] COMMAND...   (COMMAND starts the game,
//   possibly through the checker). Exits 0 when the session ran through and
//   the program ended with status 0 and its closing line.

#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver.h"

namespace {

using namespace driver;

// Everything runs slowly under a memory checker.
double const START_TIME = 600.0;
double const STEP_TIME = 600.0;

class Session {
  public:
    Session(XScreen& x, GameProcess& game, WindowId window, int side, Layout const& layout)
        : x(x), game(game), window(window), side(side), layout(layout) {}

    bool run() {
        return crossEdgesWithButtonsHeld() && playOneGame(1) && newGame() && playOneGame(2) &&
               quit();
    }

  private:
    // Each button pressed over the window, taken out of it, back in and out
    // again, and released outside (the right one twice, so that the ship to
    // set keeps its direction); then the left button held over the window
    // while F takes it to full screen and back, and released outside.
    bool crossEdgesWithButtonsHeld() {
        Rect const g = geometry();
        Rect const screen = x.rootSize();
        int const inX = g.x + g.width / 2;
        int const inY = g.y + g.height / 2;
        int const outX = (g.x + g.width + screen.width) / 2;
        int const outY = (g.y + g.height + screen.height) / 2;
        if (outX >= screen.width || outY >= screen.height) {
            return fail("no room beside the window for the pointer");
        }
        for (unsigned const button : {1u, 2u, 3u, 3u}) {
            x.motion(inX, inY);
            x.button(button, true);
            x.motion(outX, outY);
            x.motion(inX, inY);
            x.motion(outX, outY);
            x.button(button, false);
        }
        x.motion(inX, inY);
        x.button(1, true);
        x.focus(window);
        x.tap(XK_f);
        if (!driver::waitFor(STEP_TIME, [&] {
                Rect const now = geometry();
                return now.width == screen.width && now.height == screen.height;
            })) {
            return fail("F did not take the window to full screen");
        }
        x.tap(XK_f);
        if (!driver::waitFor(STEP_TIME, [&] { return geometry() == g; })) {
            return fail("F did not bring the window back");
        }
        x.motion(outX, outY);
        x.button(1, false);
        return true;
    }

    // Sets the fleet by hand and fires at every square until a side has won.
    bool playOneGame(int number) {
        // Turned twice: the ship to set is horizontal again.
        x.click(window, layout.centre(Board::Own, 2, 2), 3);
        x.click(window, layout.centre(Board::Own, 2, 2), 3);
        x.click(window, layout.centre(Board::Own, 0, 0));
        x.click(window, layout.centre(Board::Own, 0, 2));
        if (!driver::waitFor(STEP_TIME, [&] { return rightBoardShown(); })) {
            return fail("game " + std::to_string(number) + ": the fleet was not set");
        }
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                x.click(window, layout.centre(Board::Enemy, column, row));
            }
        }
        bool const decided = driver::waitFor(STEP_TIME, [&] { return decidedGames() == number; });
        if (!decided) {
            return fail("game " + std::to_string(number) + " was not decided");
        }
        return true;
    }

    bool newGame() {
        x.focus(window);
        x.tap(XK_n);
        if (!driver::waitFor(STEP_TIME, [&] { return !rightBoardShown(); })) {
            return fail("N did not start a new game");
        }
        return true;
    }

    bool quit() {
        x.focus(window);
        x.tap(XK_q);
        std::string const fault = game.uncleanEnd("Q", STEP_TIME);
        return fault.empty() || fail(fault);
    }

    // The right board is drawn only once the person's fleet is complete.
    bool rightBoardShown() {
        return x.pixel(window, layout.centre(Board::Enemy, side - 1, side - 1)) == BOARD;
    }

    int decidedGames() const {
        return game.countLines("Player #0 won.") + game.countLines("Player #1 won.");
    }

    bool fail(std::string const& what) const {
        std::fprintf(stderr, "session: %s\n", what.c_str());
        return false;
    }

    // The window's place and size; all zero once it is gone.
    Rect geometry() const { return x.geometry(window).value_or(Rect{0, 0, 0, 0}); }

    XScreen& x;
    GameProcess& game;
    WindowId window;
    int side;
    Layout layout;
};

} // namespace

// Starts the game through the given command and runs the session.
int main(int argc, char** argv) {
    std::string prefix = "session";
    std::string board = "5";
    int const i = driver::readOptions(argc, argv, {{"--out", &prefix}, {"--board", &board}});
    int const side = std::stoi(board);
    if (i >= argc) {
        std::fprintf(stderr, "usage: session [--out PREFIX] [--board N] COMMAND...\n");
        return 2;
    }
    std::vector<std::string> const command(argv + i, argv + argc);

    XScreen x;
    if (!x.problem().empty()) {
        std::fprintf(stderr, "session: %s\n", x.problem().c_str());
        return 2;
    }
    double const start = driver::now();
    driver::StartedGame started = driver::startGame(x, command, {}, prefix, START_TIME);
    GameProcess& game = *started.process;
    WindowId const window = started.window;
    if (!started.problem.empty()) {
        std::fprintf(stderr, "session: the game window did not appear: %s\n",
                     started.problem.c_str());
        return 1;
    }
    if (game.countLines("Field was expanded +1.") > 0) {
        std::fprintf(stderr, "session: the board grew; the script needs a fleet that fits\n");
        return 1;
    }
    // The first frame of the window's final size shows the left board.
    Layout layout = Layout::of(Rect{0, 0, 0, 0}, side, side);
    bool const drawn = driver::waitFor(START_TIME, [&] {
        layout = Layout::of(x.geometry(window).value_or(Rect{0, 0, 0, 0}), side, side);
        return x.pixel(window, layout.centre(Board::Own, side - 1, side - 1)) == BOARD;
    });
    if (!drawn) {
        std::fprintf(stderr, "session: the board was not drawn\n");
        return 1;
    }
    Session session(x, game, window, side, layout);
    bool const passed = session.run();
    std::printf("session: two games played in %.0f s: %s\n", driver::now() - start,
                passed ? "passed" : "FAILED");
    if (!passed) {
        std::fprintf(stderr, "session: the game's output:\n%s\n", game.out().c_str());
    }
    return passed ? 0 : 1;
}
