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

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "x_client.h"

namespace {

using xclient::BOARD;
using xclient::Game;
using xclient::Geometry;
using xclient::Layout;
using xclient::X;

// Everything runs slowly under a memory checker.
double const START_TIME = 600.0;
double const STEP_TIME = 600.0;

class Session {
  public:
    Session(X& x, Game& game, Window window, int side, Layout const& layout)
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
        Geometry const g = x.geometry(window);
        int const inX = g.x + g.width / 2;
        int const inY = g.y + g.height / 2;
        int const outX = (g.x + g.width + x.screenWidth) / 2;
        int const outY = (g.y + g.height + x.screenHeight) / 2;
        if (outX >= x.screenWidth || outY >= x.screenHeight) {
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
        if (!xclient::waitFor(STEP_TIME, [&] {
                Geometry const now = x.geometry(window);
                return now.width == x.screenWidth && now.height == x.screenHeight;
            })) {
            return fail("F did not take the window to full screen");
        }
        x.tap(XK_f);
        if (!xclient::waitFor(STEP_TIME, [&] {
                Geometry const now = x.geometry(window);
                return now.x == g.x && now.y == g.y && now.width == g.width &&
                       now.height == g.height;
            })) {
            return fail("F did not bring the window back");
        }
        x.motion(outX, outY);
        x.button(1, false);
        return true;
    }

    // Sets the fleet by hand and fires at every square until a side has won.
    bool playOneGame(int number) {
        // Turned twice: the ship to set is horizontal again.
        x.click(window, layout.x(false, 2), layout.y(2), 3);
        x.click(window, layout.x(false, 2), layout.y(2), 3);
        x.click(window, layout.x(false, 0), layout.y(0));
        x.click(window, layout.x(false, 0), layout.y(2));
        if (!xclient::waitFor(STEP_TIME, [&] { return rightBoardShown(); })) {
            return fail("game " + std::to_string(number) + ": the fleet was not set");
        }
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                x.click(window, layout.x(true, column), layout.y(row));
            }
        }
        bool const decided = xclient::waitFor(STEP_TIME, [&] { return decidedGames() == number; });
        if (!decided) {
            return fail("game " + std::to_string(number) + " was not decided");
        }
        return true;
    }

    bool newGame() {
        x.focus(window);
        x.tap(XK_n);
        if (!xclient::waitFor(STEP_TIME, [&] { return !rightBoardShown(); })) {
            return fail("N did not start a new game");
        }
        return true;
    }

    bool quit() {
        x.focus(window);
        x.tap(XK_q);
        if (!game.waitExit(STEP_TIME)) {
            return fail("Q did not end the program");
        }
        if (!game.exitedWith(0)) {
            return fail("the program ended with " + game.howEnded());
        }
        if (game.lastLine() != "Exiting Battleship game...") {
            return fail("the last line written is \"" + game.lastLine() + "\"");
        }
        return true;
    }

    // The right board is drawn only once the person's fleet is complete.
    bool rightBoardShown() {
        return x.pixel(window, layout.x(true, side - 1), layout.y(side - 1)) == BOARD;
    }

    int decidedGames() const {
        std::string const out = game.out();
        return xclient::countLines(out, "Player #0 won.") +
               xclient::countLines(out, "Player #1 won.");
    }

    bool fail(std::string const& what) const {
        std::fprintf(stderr, "session: %s\n", what.c_str());
        return false;
    }

    X& x;
    Game& game;
    Window window;
    int side;
    Layout layout;
};

} // namespace

// Starts the game through the given command and runs the session.
int main(int argc, char** argv) {
    std::string prefix = "session";
    int side = 5;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        std::string const option = argv[i];
        if (option == "--out") {
            prefix = argv[i + 1];
        } else if (option == "--board") {
            side = std::stoi(argv[i + 1]);
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: session [--out PREFIX] [--board N] COMMAND...\n");
        return 2;
    }
    std::vector<std::string> const command(argv + i, argv + argc);

    X x;
    Game game(command, prefix);
    double const start = xclient::now();
    Window const window = x.waitForGame(START_TIME);
    bool const shown = window != 0 && xclient::waitFor(START_TIME, [&] {
                           return game.out().find("Rendering game...") != std::string::npos;
                       });
    if (!shown) {
        std::fprintf(stderr, "session: the game window did not appear (%s)\n",
                     game.howEnded().c_str());
        return 1;
    }
    if (game.out().find("Field was expanded +1.") != std::string::npos) {
        std::fprintf(stderr, "session: the board grew; the script needs a fleet that fits\n");
        return 1;
    }
    // The first frame of the window's final size shows the left board.
    Layout layout(x.geometry(window), side, side);
    bool const drawn = xclient::waitFor(START_TIME, [&] {
        layout = Layout(x.geometry(window), side, side);
        return x.pixel(window, layout.x(false, side - 1), layout.y(side - 1)) == BOARD;
    });
    if (!drawn) {
        std::fprintf(stderr, "session: the board was not drawn\n");
        return 1;
    }
    Session session(x, game, window, side, layout);
    bool const passed = session.run();
    std::printf("session: two games played in %.0f s: %s\n", xclient::now() - start,
                passed ? "passed" : "FAILED");
    if (!passed) {
        std::fprintf(stderr, "session: the game's output:\n%s\n", game.out().c_str());
    }
    return passed ? 0 : 1;
}
