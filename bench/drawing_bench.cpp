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
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "computer.h"
#include "display.h"
#include "fleet.h"
#include "human.h"
#include "position.h"
#include "reference_drawing.h"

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
// person's picture of the computer's board; every frame drawn in full.
void show(Position& p, bool view) {
    display->keepPictures = false;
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

// One frame of the position, drawn by the display, or by the straightforward
// reference drawing that the tests hold the display's frames against.
void frame(benchmark::State& state, bool reference) {
    int const side = static_cast<int>(state.range(0));
    bool const view = state.range(1) != 0;
    Position& p = bench::position(side);
    if (!openWindow(p)) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    show(p, view);
    for (auto _ : state) {
        if (reference) {
            reference::Drawing(*display).frame();
        } else {
            Display::onDisplay();
        }
        glFinish();
    }
    state.counters["squares"] = static_cast<double>(p.side) * p.side;
    state.SetLabel(reinterpret_cast<char const*>(glGetString(GL_RENDERER)));
}

void BM_Frame(benchmark::State& state) {
    frame(state, false);
}

void BM_FrameReference(benchmark::State& state) {
    frame(state, true);
}

// A new game on a board of the side with its fleet (at 1000 x 1000, 100
// ships: `1000 1000 17 25 33 25`), shown in the window with the mouse over
// the person's own board, every frame drawn in full.
std::unique_ptr<Battleships> shownGame(int side) {
    CoutCapture const quiet;
    Human const human;
    Computer const computer(true);
    auto game = std::make_unique<Battleships>(Coord(side, side), human, computer);
    addFleet(*game, bench::fleetFor(side));
    std::srand(777);
    game->newGame();
    display->game = game.get();
    display->player = game->player0;
    display->field = game->player0->ownField;
    display->cursor = Coord();
    display->rightButtonDown = false;
    display->error = nullptr;
    display->keepPictures = false;
    Display::onResize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    return game;
}

// The S key on the big board: the person's whole fleet set at random, then
// the frame, now with both boards.
void BM_KeyS(benchmark::State& state) {
    if (!openWindow(bench::position(14))) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Battleships> game = shownGame(1000);
        state.ResumeTiming();
        Display::onKeyboard('s', 0, 0);
        Display::onDisplay();
        glFinish();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

// A shot on the big board: the person's click on the computer's board, the
// computer's answer, and the frame that shows both.
void BM_Shot(benchmark::State& state) {
    if (!openWindow(bench::position(14))) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    std::unique_ptr<Battleships> game = shownGame(1000);
    Display::onKeyboard('s', 0, 0);
    Display::onDisplay();
    Layout const& d = display->layout;
    // Squares along the computer's board, one click each, in the middle of
    // the square under the pointer.
    int k = 0;
    for (auto _ : state) {
        int const column = (k * 37) % 1000;
        int const row = (k * 53) % 1000;
        ++k;
        float const ox = d.left + d.fieldWidth + d.spacing;
        int const x = static_cast<int>(ox + d.squareWidth * (column + 1.5f));
        int const y = static_cast<int>(d.top + d.squareHeight * (row + 1.5f));
        Display::onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        Display::onMouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        Display::onDisplay();
        glFinish();
    }
    if (display->error != nullptr) {
        state.SkipWithError("a shot was refused");
    }
}

// The window pixel in the middle of a square of the right (true) or left board.
void atSquare(bool right, int column, int row, int& x, int& y) {
    Layout const& d = display->layout;
    x = static_cast<int>(d.boardLeft(right) + d.squareWidth * (column + 1.5f));
    y = static_cast<int>(d.top + d.squareHeight * (row + 1.5f));
}

// A new game on a board of the side with its fleet, the person's fleet set
// (S), shown with its first frame; the mouse over the computer's board.
std::unique_ptr<Battleships> playedGame(int side) {
    std::unique_ptr<Battleships> game = shownGame(side);
    Display::onKeyboard('s', 0, 0);
    Display::onDisplay();
    Display::onDisplay();
    glFinish();
    return game;
}

// The frames that kept pictures speed up, each with them (kept 1) and drawn
// in full (kept 0) for the ratio. The window's memory for them: two pictures
// of the window, at four bytes a pixel.
enum Case { MOUSE_MOVE, MOUSE_MOVE_VIEW, VIEW_AGAIN, VIEW_ON, SHOT, FIRST_FRAME };

void keptFrame(benchmark::State& state, Case what) {
    int const side = static_cast<int>(state.range(0));
    if (!openWindow(bench::position(14))) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    std::unique_ptr<Battleships> game = playedGame(side);
    display->keepPictures = state.range(1) != 0;
    unsigned long const keptBefore = display->framesFromKept;
    int x = 0;
    int y = 0;
    int k = 0;
    // The next square not fired at yet, along a fixed walk of the board.
    auto nextShot = [&] {
        Field const& picture = *game->player0->enemyField;
        do {
            ++k;
        } while (picture.isHit((k * 37) % side, (k * 53) % side) != 0);
        atSquare(true, (k * 37) % side, (k * 53) % side, x, y);
    };
    auto frame = [] {
        Display::onDisplay();
        glFinish();
    };
    atSquare(true, 0, 0, x, y);
    Display::onMouseMotion(x, y);
    frame();
    frame();
    if (what == VIEW_AGAIN || what == MOUSE_MOVE_VIEW) {
        // The view shown once before, or held.
        Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
        frame();
    }
    for (auto _ : state) {
        switch (what) {
        case MOUSE_MOVE:
        case MOUSE_MOVE_VIEW:
            // From square to square of the computer's board (with the view
            // held: the view's numbers stay, the mouse's outline moves).
            atSquare(true, 1 + k++ % 2, 1, x, y);
            Display::onMouseMotion(x, y);
            frame();
            break;
        case VIEW_AGAIN:
            // The right button let go and pressed again, nothing else changed.
            state.PauseTiming();
            Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, x, y);
            frame();
            state.ResumeTiming();
            Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
            frame();
            break;
        case VIEW_ON:
            // A shot and its answer, then the right button pressed.
            state.PauseTiming();
            Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, x, y);
            nextShot();
            Display::onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
            Display::onMouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
            frame();
            state.ResumeTiming();
            Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
            frame();
            break;
        case SHOT:
            // A click on a square not fired at, the computer's answer, the frame.
            state.PauseTiming();
            nextShot();
            state.ResumeTiming();
            Display::onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
            Display::onMouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
            frame();
            break;
        case FIRST_FRAME:
            // N, then the new game's first frame: boards never shown before.
            state.PauseTiming();
            {
                CoutCapture const quiet;
                Display::onKeyboard('n', 0, 0);
            }
            state.ResumeTiming();
            frame();
            break;
        }
    }
    if (display->error != nullptr || game->winner != nullptr) {
        state.SkipWithError("the game ended or refused a shot");
    }
    state.counters["kept_MB"] = static_cast<double>(display->keptBytes()) / 1e6;
    state.counters["from_kept"] = static_cast<double>(display->framesFromKept - keptBefore);
    state.counters["window_w"] = display->layout.width;
    state.counters["window_h"] = display->layout.height;
    display->keepPictures = false;
    display->rightButtonDown = false;
}

void BM_MouseMove(benchmark::State& state) {
    keptFrame(state, MOUSE_MOVE);
}

void BM_MouseMoveView(benchmark::State& state) {
    keptFrame(state, MOUSE_MOVE_VIEW);
}

void BM_ViewAgain(benchmark::State& state) {
    keptFrame(state, VIEW_AGAIN);
}

void BM_ViewOn(benchmark::State& state) {
    keptFrame(state, VIEW_ON);
}

void BM_KeptShot(benchmark::State& state) {
    keptFrame(state, SHOT);
}

void BM_FirstFrame(benchmark::State& state) {
    keptFrame(state, FIRST_FRAME);
}

// The texture the two kept pictures take in a window of the size given,
// after the computer's view held and let go at mid-game: both scenes kept.
void BM_KeptMemory(benchmark::State& state) {
    int const side = static_cast<int>(state.range(0));
    int const w = static_cast<int>(state.range(1));
    int const h = static_cast<int>(state.range(2));
    if (!openWindow(bench::position(14))) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    std::unique_ptr<Battleships> game = playedGame(side);
    display->keepPictures = true;
    auto frame = [] {
        Display::onDisplay();
        glFinish();
        glutMainLoopEvent();
    };
    // The window takes the size, then a frame of that size is shown: only
    // then are frames kept.
    glutReshapeWindow(w, h);
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (glutGet(GLUT_WINDOW_WIDTH) != w && std::chrono::steady_clock::now() < until) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Display::onResize(w, h);
    frame();
    frame();
    int x = 0;
    int y = 0;
    atSquare(true, 0, 0, x, y);
    for (auto _ : state) {
        Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
        frame();
        Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, x, y);
        frame();
    }
    if (glutGet(GLUT_WINDOW_WIDTH) != w || glutGet(GLUT_WINDOW_HEIGHT) != h) {
        state.SkipWithError("the window did not take the size");
    }
    state.counters["kept_MB"] = static_cast<double>(display->keptBytes()) / 1e6;
    state.counters["whole_window_MB"] = 2.0 * w * h * 4 / 1e6;
    display->keepPictures = false;
    display->reshape();
    auto const back = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (glutGet(GLUT_WINDOW_WIDTH) == w && std::chrono::steady_clock::now() < back) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Display::onResize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

} // namespace

// Kept pictures: board sides and kept (1) or drawn in full (0). The frames in
// full at the big boards take seconds: few iterations.
void keptArgs(benchmark::internal::Benchmark* b, std::initializer_list<int> sides) {
    b->ArgNames({"side", "kept"});
    for (int side : sides) {
        b->Args({side, 0})->Args({side, 1});
    }
    b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_MouseMove)->Apply([](auto* b) { keptArgs(b, {14, 100}); }) -> Iterations(20);
BENCHMARK(BM_MouseMove)->Apply([](auto* b) { keptArgs(b, {300, 1000}); }) -> Iterations(4);
BENCHMARK(BM_MouseMoveView)->Apply([](auto* b) { keptArgs(b, {14, 100}); }) -> Iterations(10);
BENCHMARK(BM_MouseMoveView)->Apply([](auto* b) { keptArgs(b, {300, 1000}); }) -> Iterations(2);
BENCHMARK(BM_ViewAgain)->Apply([](auto* b) { keptArgs(b, {14, 100}); }) -> Iterations(10);
BENCHMARK(BM_ViewAgain)->Apply([](auto* b) { keptArgs(b, {300, 1000}); }) -> Iterations(2);
BENCHMARK(BM_ViewOn)->Apply([](auto* b) { keptArgs(b, {14, 100}); }) -> Iterations(10);
BENCHMARK(BM_ViewOn)->Apply([](auto* b) { keptArgs(b, {300, 1000}); }) -> Iterations(2);
BENCHMARK(BM_KeptShot)->Apply([](auto* b) { keptArgs(b, {14, 100}); }) -> Iterations(10);
BENCHMARK(BM_KeptShot)->Apply([](auto* b) { keptArgs(b, {300, 1000}); }) -> Iterations(4);
BENCHMARK(BM_FirstFrame)->Apply([](auto* b) { keptArgs(b, {14, 100}); }) -> Iterations(10);
BENCHMARK(BM_FirstFrame)->Apply([](auto* b) { keptArgs(b, {300, 1000}); }) -> Iterations(4);
BENCHMARK(BM_KeptMemory)
    ->ArgNames({"side", "w", "h"})
    ->Args({100, 1599, 899})
    ->Args({100, 1920, 1080})
    ->Args({1000, 1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
    ->Args({1000, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The reference drawing, for the ratios: the same cases but the slowest.
BENCHMARK(BM_FrameReference)
    ->ArgNames({"side", "view"})
    ->Args({14, 0})
    ->Args({14, 1})
    ->Args({100, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameReference)
    ->ArgNames({"side", "view"})
    ->Args({100, 1})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({1000, 0})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Minutes: run only when asked for by name (scripts/bench --all).
BENCHMARK(BM_FrameReference)
    ->Name("BM_FrameReferenceHuge")
    ->ArgNames({"side", "view"})
    ->Args({1000, 1})
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyS)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shot)->Iterations(20)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
