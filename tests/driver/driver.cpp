/*
 * Brings the game up for a test and polls until it can be used. startGame hands back the process
 * with its window, or with the reason it failed, so a caller checks `problem` before sending
 * input. waitForSteadyGeometry then serves for changes to that window, while readOptions stands
 * apart and only parses a test program's own arguments.
 */
#include "driver.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace driver {

StartedGame startGame(XScreen const& screen, std::vector<std::string> const& command,
                      GameProcess::Environment const& environment, std::string const& prefix,
                      double seconds, bool console, GameProcess::Start const& start) {
    // Taken once, before the first attempt, so a window already open under the same title is not
    // mistaken for the new game's.
    std::vector<WindowId> const before = screen.windowsNamed(TITLE);
    StartedGame started;
    for (int attempt = 0; attempt < 5; ++attempt) {
        started.process = std::make_unique<GameProcess>(command, environment, prefix, start);
        GameProcess& game = *started.process;
        started.window = 0;
        bool const shown = waitFor(seconds, [&] {
            if (started.window == 0) {
                for (WindowId w : screen.windowsNamed(TITLE)) {
                    if (std::find(before.begin(), before.end(), w) == before.end()) {
                        started.window = w;
                    }
                }
            }
            bool const rendering = !console || game.countLines("Rendering game...") > 0;
            // A game that has ended or stopped finishes the wait at once instead of using up the
            // time limit, which is why success is tested again below.
            return (started.window != 0 && rendering) || !game.running();
        });
        if (shown && started.window != 0 &&
            (!console || game.countLines("Rendering game...") > 0)) {
            started.problem.clear();
            return started;
        }
        started.problem = started.window == 0
                              ? "no new window titled \"" + std::string(TITLE) + "\" appeared"
                              : "the game did not reach its event loop";
        started.problem += " (" + game.howEnded() + ")";
        // Only a game that no longer runs and complained about the display is tried again.
        // Otherwise the process goes back with the problem, its output still readable.
        if (game.running() || game.err().find("failed to open display") == std::string::npos) {
            break;
        }
    }
    return started;
}

int readOptions(int argc, char** argv, std::map<std::string, std::string*> const& options) {
    int i = 1;
    // Steps in pairs: for `prog --a 1 file` argc is 4, i goes from 1 to 3, 3 + 1 < 4 fails, and 3
    // is returned.
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        auto const option = options.find(argv[i]);
        if (option == options.end()) {
            break;
        }
        *option->second = argv[i + 1];
    }
    return i;
}

bool waitForSteadyGeometry(XScreen const& screen, WindowId window, Rect const& wanted,
                           double seconds) {
    using Clock = std::chrono::steady_clock;
    auto const deadline = Clock::now() + std::chrono::duration<double>(seconds);
    auto since = Clock::now();
    bool held = false;
    while (Clock::now() < deadline) {
        auto const now = Clock::now();
        std::optional<Rect> const r = screen.geometry(window);
        // One differing or failed reading starts the 0.8 s afresh, so `seconds` must be well above
        // 0.8.
        if (!r || *r != wanted) {
            held = false;
        } else if (!held) {
            held = true;
            since = now;
        } else if (now - since >= std::chrono::milliseconds(800)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace driver
