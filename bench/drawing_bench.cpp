// One frame of the real window at mid-game (both boards, fleet lists, help
// line), with and without the computer's view of the person's board (right
// mouse button held). Needs an X display in DISPLAY; the window is opened once
// and each case hands it another game.

#include <benchmark/benchmark.h>

#include <GL/freeglut.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <string>
#include <thread>

#include "display.h"
#include "position.h"

namespace {

using bench::Position;

Display* display = nullptr;
bool drawn = false;

// The window's display callback while it is being shown for the first time.
void firstFrame() {
    Display::onDisplay();
    drawn = true;
}

// Hands the window the game of the position, in play, the mouse over the
// person's picture of the computer's board.
void show(Position& p, bool view) {
    display->game = p.game.get();
    display->player = p.game->player0;
    display->field = display->player->enemyField;
    display->cursor = Coord(1, 1);
    display->rightButtonDown = view;
    Display::onResize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

// Opens the window on the first call and waits until it has been drawn once.
bool openWindow(Position& p) {
    if (display != nullptr) {
        return true;
    }
    CoutCapture const quiet;
#if defined(__GLIBC__)
    // As the program does at start-up: freed memory stays for the next frame.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
    display = new Display(p.game.get());
    glutDisplayFunc(firstFrame);
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!drawn && std::chrono::steady_clock::now() < until) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    glutDisplayFunc(Display::onDisplay);
    return drawn;
}

void BM_Frame(benchmark::State& state) {
    int const side = static_cast<int>(state.range(0));
    bool const view = state.range(1) != 0;
    Position& p = bench::position(side);
    if (!openWindow(p)) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    show(p, view);
    for (auto _ : state) {
        Display::onDisplay();
        glFinish();
    }
    state.counters["squares"] = static_cast<double>(p.side) * p.side;
    state.SetLabel(reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
}

} // namespace

BENCHMARK(BM_Frame)
    ->ArgNames({"side", "view"})
    ->Args({14, 0})
    ->Args({14, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({300, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Frames of several seconds: once per repetition.
BENCHMARK(BM_Frame)
    ->ArgNames({"side", "view"})
    ->Args({300, 1})
    ->Args({1000, 0})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Minutes: run only when asked for by name (scripts/bench --all).
BENCHMARK(BM_Frame)
    ->Name("BM_FrameHuge")
    ->ArgNames({"side", "view"})
    ->Args({1000, 1})
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
