#ifndef BATTLESHIPS_TESTS_DRIVER_DRIVER_H
#define BATTLESHIPS_TESTS_DRIVER_DRIVER_H

// Drives the real game program from outside, as a person would: starts it as
// a child process on the X display named by DISPLAY (tests/driver/private-xvfb
// gives each test an X server of its own), finds its window, sends it keys,
// clicks and window messages, and reads its pixels as boards laid out the way
// the game lays them out. Used by the end-to-end tests, the event storm, the
// memory session, the hostile command lines and the session under wine.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board_view.h"
#include "game_process.h"
#include "x_screen.h"

namespace driver {

// The title of the game's window.
char const* const TITLE = "Battleship game";

// The game program started, and its window.
struct StartedGame {
    std::unique_ptr<GameProcess> process;
    WindowId window = 0;
    // Why the game did not start; empty when it did.
    std::string problem;
};

// Starts the command (see GameProcess) and waits up to `seconds` for a
// viewable window titled TITLE that was not there before, and unless
// `console` is false for the line "Rendering game..." too. A busy X server may
// refuse the game's connection for a moment; the game then ends at once
// saying so, and is started again, up to five times.
StartedGame startGame(XScreen const& screen, std::vector<std::string> const& command,
                      GameProcess::Environment const& environment, std::string const& prefix,
                      double seconds, bool console = true,
                      GameProcess::Start const& start = GameProcess::Start());

// Reads the options "--NAME VALUE" at the front of a program's arguments into
// the strings given for their names; the first argument that is not one of
// them, or has no value after it, ends them. Gives the index of that argument.
int readOptions(int argc, char** argv, std::map<std::string, std::string*> const& options);

// Waits until the window has held the geometry for 0.8 s (a change of
// screen mode still under way would move it again); false if it has not
// within `seconds`.
bool waitForSteadyGeometry(XScreen const& screen, WindowId window, Rect const& wanted,
                           double seconds);

} // namespace driver

#endif
