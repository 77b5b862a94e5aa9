// End-to-end tests of the screens the other tests do not have: the built game
// on an X server of the test's own, without a window manager, whose screen is
// wider than OpenGL can draw (WideScreen, run on a 20000 x 1200 screen) or
// changes its size while the game runs, through RandR (ResizedScreen, on a
// 1920 x 1080 screen). Checked through the window's place and size and its
// pixels read back from the X server.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"

using namespace std::chrono_literals;
using namespace driver;

namespace {

// A small board with one ship of each kind against the Easy computer.
std::vector<std::string> const SMALL_GAME = {"8", "8", "1", "1", "1", "1", "0"};
// The window's background, which every frame begins with.
Rgb const BACKGROUND = {39, 78, 161};

// The command that starts the game binary under test (the one CMake built,
// unless BS_GAME names another).
std::vector<std::string> gameCommand() {
    char const* override = std::getenv("BS_GAME");
    std::vector<std::string> command = {override != nullptr ? override : BS_GAME_BINARY};
    command.insert(command.end(), SMALL_GAME.begin(), SMALL_GAME.end());
    return command;
}

// The windowed place and size the game gives itself on a screen of w x h
// pixels: the screen divided by 1.2 (as a float), centred, 20 pixels up.
Rect windowedOn(int w, int h) {
    int const ww = static_cast<int>(w / 1.2f);
    int const wh = static_cast<int>(h / 1.2f);
    return {(w - ww) / 2, (h - wh) / 2 - 20, ww, wh};
}

// Gives the X server's screen another size, as xrandr does: a mode of that
// size on the first output (made when the server has none), the screen
// resized around it. Whether the server took it.
bool resizeScreen(int width, int height) {
    ::Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        return false;
    }
    Window const root = DefaultRootWindow(x);
    XRRScreenResources* resources = XRRGetScreenResources(x, root);
    bool done = false;
    if (resources != nullptr && resources->noutput > 0 && resources->ncrtc > 0) {
        RROutput output = resources->outputs[0];
        RRCrtc const crtc = resources->crtcs[0];
        RRMode mode = 0;
        for (int i = 0; i < resources->nmode; ++i) {
            if (static_cast<int>(resources->modes[i].width) == width &&
                static_cast<int>(resources->modes[i].height) == height) {
                mode = resources->modes[i].id;
            }
        }
        if (mode == 0) {
            std::string name = std::to_string(width) + "x" + std::to_string(height);
            XRRModeInfo* info = XRRAllocModeInfo(name.c_str(), static_cast<int>(name.size()));
            info->width = static_cast<unsigned>(width);
            info->height = static_cast<unsigned>(height);
            info->hTotal = info->width + 160;
            info->vTotal = info->height + 30;
            info->dotClock = static_cast<unsigned long>(info->hTotal) * info->vTotal * 60;
            mode = XRRCreateMode(x, root, info);
            XRRFreeModeInfo(info);
            XRRAddOutputMode(x, output, mode);
        }
        // Off, the screen at its new size, then on again in the new mode.
        XGrabServer(x);
        XRRSetCrtcConfig(x, resources, crtc, CurrentTime, 0, 0, 0, RR_Rotate_0, nullptr, 0);
        XRRSetScreenSize(x, root, width, height, width * 254 / 960, height * 254 / 960);
        done = XRRSetCrtcConfig(x, resources, crtc, CurrentTime, 0, 0, mode, RR_Rotate_0, &output,
                                1) == RRSetConfigSuccess;
        XUngrabServer(x);
        XSync(x, False);
    }
    if (resources != nullptr) {
        XRRFreeScreenResources(resources);
    }
    XCloseDisplay(x);
    return done;
}

// One game run with its window, on the screen as the X server has it.
class ScreenTest : public ::testing::Test {
  protected:
    XScreen screen;
    std::unique_ptr<GameProcess> game;
    WindowId window = 0;

    void SetUp() override {
        ASSERT_EQ("", screen.problem());
        screen.motion(1, 1);
        screen.sync();
    }

    // Quits a game still running and checks its clean end; after a failure,
    // shows what the game wrote.
    void TearDown() override {
        if (game && !game->hasExited() && !HasFailure()) {
            key(XK_q);
            ASSERT_TRUE(game->waitForExit(30)) << "the game did not end after Q";
            EXPECT_TRUE(game->exitedWith(0)) << game->howEnded();
            EXPECT_EQ("Exiting Battleship game...", game->lastLine());
            EXPECT_FALSE(hasSanitizerReport(game->err())) << game->err();
        }
        if (HasFailure() && game) {
            std::cerr << "game output:\n" << game->out() << "game errors:\n" << game->err() << "\n";
        }
    }

    // Starts the game and waits for its window and its first frame.
    void start() {
        StartedGame started = startGame(screen, gameCommand(), gameEnvironment(true), "", 40);
        game = std::move(started.process);
        window = started.window;
        ASSERT_NE(0u, window) << started.problem;
        ASSERT_TRUE(drawnAt(windowRect())) << "the first frame was not drawn";
    }

    Rect windowRect() const {
        std::optional<Rect> const r = screen.geometry(window);
        return r ? *r : Rect{0, 0, 0, 0};
    }

    void key(Key sym) {
        screen.raiseAndFocus(window);
        screen.tap(sym);
    }

    // Waits until the window has held the geometry for a while: a change of
    // screen mode still under way would move it again.
    bool steadyAt(Rect const& wanted) {
        return driver::waitForSteadyGeometry(screen, window, wanted, 20);
    }

    // Waits until the window, at the geometry, shows a frame of the game's
    // there: the background in its corners. (A window the game cannot draw
    // into stays black.)
    bool drawnAt(Rect const& r) {
        return waitFor(30, [&] {
            if (windowRect() != r || !game->running()) {
                return false;
            }
            for (Point const& p : {Point{2, 2}, Point{r.width - 3, r.height - 3}}) {
                std::optional<Rgb> const c = screen.pixel(window, p);
                if (!c || *c != BACKGROUND) {
                    return false;
                }
            }
            return true;
        });
    }

    // F, then the window steady at the geometry and drawn there.
    void fTo(Rect const& wanted, char const* what) {
        key(XK_f);
        ASSERT_TRUE(steadyAt(wanted))
            << describe(windowRect()) << ", not " << what << " " << describe(wanted);
        ASSERT_TRUE(drawnAt(wanted)) << "no frame drawn " << what;
    }
};

// On a screen of 20000 x 1200, wider than OpenGL can draw (16384 in Mesa's
// software driver), the windowed game is 16384 pixels wide at most; F covers
// the screen from its corner as far as can be drawn, and F again brings back
// the windowed place and size, twice over. (Before, F gave the window
// 16384 x 999 at the corner, and no F brought it back.)
TEST_F(ScreenTest, WideScreenFullScreenAndBack) {
    Rect const root = screen.rootSize();
    ASSERT_TRUE(root.width > 16384) << "run on a screen wider than 16384: " << describe(root);
    start();
    ASSERT_FALSE(HasFatalFailure());
    Rect windowed = windowedOn(root.width, root.height);
    windowed.width = 16384;
    windowed.x = (root.width - windowed.width) / 2;
    ASSERT_EQ(windowed, windowRect()) << describe(windowRect());
    Rect const covered = {0, 0, 16384, root.height};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        fTo(covered, "full screen");
        ASSERT_FALSE(HasFatalFailure());
        fTo(windowed, "windowed");
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The screen shrinks from 1920 x 1080 to 1280 x 720 (RandR) while the game
// runs: F covers the screen as it is now, and F again gives the windowed size
// and place of the new screen (1066 x 600 at (107, 40)). Back at
// 1920 x 1080, F and F again follow it too. (Before, F still gave
// 1920 x 1080 and F twice 1599 x 899.)
TEST_F(ScreenTest, ResizedScreenFullScreenAndWindowedFollowIt) {
    Rect const root = screen.rootSize();
    ASSERT_TRUE(root.width == 1920 && root.height == 1080)
        << "run on a 1920x1080 screen: " << describe(root);
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(windowedOn(1920, 1080), windowRect()) << describe(windowRect());
    for (Rect const& size : {Rect{0, 0, 1280, 720}, Rect{0, 0, 1920, 1080}}) {
        SCOPED_TRACE(describe(size));
        ASSERT_TRUE(resizeScreen(size.width, size.height)) << "the X server kept its size";
        ASSERT_TRUE(waitFor(10, [&] { return screen.rootSize() == size; }))
            << describe(screen.rootSize());
        fTo(size, "full screen");
        ASSERT_FALSE(HasFatalFailure());
        fTo(windowedOn(size.width, size.height), "windowed");
        ASSERT_FALSE(HasFatalFailure());
    }
}

} // namespace
