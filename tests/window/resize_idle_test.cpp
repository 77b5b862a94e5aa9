// After another client resizes the window, the window shows the right
// picture once the events stop: what the X server shows, read back from it
// once the toolkit has been idle for a while, is the reference drawing's frame
// of the same game at the new size. The toolkit's own loop draws the frames
// (its display callback), as in the game, with kept pictures. A frame drawn
// right after a change of size may go into buffers of the old size; one of the
// new size must follow it.
//
// X only: the resizes come from a second connection to the X server
// (tests/driver). ctest runs this test three times at once, each on an X
// server of its own, so that a busy machine's timing is part of it.

#if defined(BS_X_DRIVER)

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cout_capture.h"
#include "reference_drawing.h"
#include "window_fixture.h"
#include "x_screen.h"

namespace window {
namespace {

struct Board {
    int columns, rows;
    Fleet fleet;
};

// A series of changes made to the window, one step a line.
struct Series {
    char const* name;
    std::vector<std::function<void(driver::XScreen const&, driver::WindowId)>> steps;
};

// Handles the toolkit's events and frames until none has come for `quiet`, or
// for at most eight seconds.
void untilIdle(std::chrono::milliseconds quiet = std::chrono::milliseconds(600)) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int frames = Window::frames();
    auto calm = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        glutMainLoopEvent();
        if (Window::frames() != frames) {
            frames = Window::frames();
            calm = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - calm > quiet) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Another client's resize of the window, as a window manager or xdotool makes.
std::function<void(driver::XScreen const&, driver::WindowId)> resizeTo(int w, int h) {
    return [w, h](driver::XScreen const& screen, driver::WindowId window) {
        std::optional<driver::Rect> const at = screen.geometry(window);
        screen.moveResize(window, {at ? at->x : 0, at ? at->y : 0, w, h});
        screen.sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
}

// A key of the game's, through its own callback, as the toolkit gives it.
std::function<void(driver::XScreen const&, driver::WindowId)> key(unsigned char k) {
    return [k](driver::XScreen const&, driver::WindowId) {
        Display::onKeyboard(k, 0, 0);
        untilIdle(std::chrono::milliseconds(300));
    };
}

// The computer's view held from now on (the mouse over the right board).
void holdTheView(driver::XScreen const&, driver::WindowId) {
    Display& d = *Display::thisObj;
    Layout const& l = d.layout;
    int const x = static_cast<int>(l.boardLeft(true) + l.squareWidth * 1.5f);
    int const y = static_cast<int>(l.boardTop(true) + l.squareHeight * 1.5f);
    Display::onMouseMotion(x, y);
    Display::onMouse(RIGHT, DOWN, x, y);
}

Series const SERIES[] = {
    {"height only, 660x400 then 660x150", {resizeTo(660, 400), resizeTo(660, 150)}},
    {"F, F, then 400x300", {key('f'), key('f'), resizeTo(400, 300)}},
    {"the view held, 660x400 then 500x300", {holdTheView, resizeTo(660, 400), resizeTo(500, 300)}},
    {"tiny and back, 90x60 then 700x420", {resizeTo(90, 60), resizeTo(700, 420)}},
};

Board const BOARDS[] = {{14, 14, {2, 3, 4, 3}}, {100, 100, {5, 10, 15, 20}}};

class ResizeIdle : public ::testing::TestWithParam<int> {
  protected:
    ResizeIdle() : window(Window::get()), display(window.display()) {}

    ~ResizeIdle() override {
        window.show();
        if (display.fullscreen) {
            Display::onKeyboard('f', 0, 0);
            untilIdle();
        }
        window.resize(window.initial.width, window.initial.height);
    }

    Window& window;
    Display& display;
};

TEST_P(ResizeIdle, TheWindowShowsTheFrameOfItsSizeOnceIdle) {
    Board const& b = BOARDS[GetParam()];
    driver::XScreen const screen;
    ASSERT_EQ("", screen.problem());
    std::vector<driver::WindowId> const windows = screen.windowsNamed("Battleship game");
    ASSERT_EQ(1u, windows.size()) << "the test's window, alone on its X server";
    driver::WindowId const id = windows[0];
    for (Series const& series : SERIES) {
        SCOPED_TRACE(std::string(series.name) + ", board " + std::to_string(b.columns) + "x" +
                     std::to_string(b.rows));
        std::unique_ptr<Battleships> game;
        {
            CoutCapture const quiet;
            game = makeGame(Coord(b.columns, b.rows), b.fleet);
        }
        window.show(game.get());
        ASSERT_TRUE(window.resize(1000, 600));
        // S, then one shot at the right board's first square.
        {
            CoutCapture const quiet;
            Display::onKeyboard('s', 0, 0);
            untilIdle();
            Layout const& l = display.layout;
            int const x = static_cast<int>(l.boardLeft(true) + l.squareWidth * 1.5f);
            int const y = static_cast<int>(l.boardTop(true) + l.squareHeight * 1.5f);
            Display::onMouseMotion(x, y);
            Display::onMouse(LEFT, DOWN, x, y);
            Display::onMouse(LEFT, UP, x, y);
            untilIdle();
            for (auto const& step : series.steps) {
                step(screen, id);
            }
            untilIdle();
        }
        int const w = glutGet(GLUT_WINDOW_WIDTH);
        int const h = glutGet(GLUT_WINDOW_HEIGHT);
        ASSERT_EQ(w, static_cast<int>(display.layout.width));
        ASSERT_EQ(h, static_cast<int>(display.layout.height));
        driver::Image const shown = screen.capture(id, {0, 0, w, h});
        ASSERT_FALSE(shown.empty());
        // The same game drawn in full by the reference, shown the same way.
        reference::Drawing(display).frame();
        glFinish();
        driver::Image const full = screen.capture(id, {0, 0, w, h});
        ASSERT_EQ(full.getWidth(), shown.getWidth());
        int differ = 0;
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (shown.at(x, y) != full.at(x, y)) {
                    if (differ++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        EXPECT_EQ(0, differ) << "pixels of the " << w << "x" << h
                             << " window differ from the frame drawn in full, the first at ("
                             << firstX << ", " << firstY << "): shown "
                             << driver::describe(shown.at(firstX, firstY)) << ", in full "
                             << driver::describe(full.at(firstX, firstY));
        display.rightButtonDown = false;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, ResizeIdle, ::testing::Range(0, 2), [](auto const& info) {
    Board const& b = BOARDS[info.param];
    return "board_" + std::to_string(b.columns) + "x" + std::to_string(b.rows);
});

} // namespace
} // namespace window

#endif
