// The frames drawn in full, as one commit of the game and another draw them:
// the same source is built against each (scripts/bench --against REV), so it
// uses only what every version of the display has had since the drawing went
// through canvases: the callbacks, the members the design names, and where
// they exist the layout value and the switch for kept pictures. Needs an X
// display in DISPLAY; the window is opened once.
//
// Cases, each at 14 x 14 to 1000 x 1000:
//   BM_ViewAfterShot  a shot (click, answer, frame), then the right button
//                     pressed: the first frame of the computer's view after
//                     the shot, which no kept picture holds (timed)
//   BM_NewGame        N, then the new game's first frame (timed)
//   BM_FullFrame      a frame of an unchanged mid-game scene drawn in full,
//                     with and without the view
// With bs_gl_pieces (bench/gl_pieces.cpp) preloaded, each case also counts the
// pieces its timed frames reach the driver in, per frame.

#include <benchmark/benchmark.h>

#include <GL/freeglut.h>
#include <dlfcn.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "battleships.h"
#include "computer.h"
#include "cout_capture.h"
#include "display.h"
#include "fleet.h"
#include "human.h"
#include "position.h"

namespace {

// What gl_pieces.cpp counts; the layout must stay the same as there.
struct GlPieces {
    unsigned long begins;
    unsigned long finishes;
    unsigned long flushes;
    unsigned long clears;
    unsigned long states;
    unsigned long fences;
    unsigned long waits;
};

// The counts of the preloaded library, or null without it.
GlPieces const* glPieces() {
    using Counts = GlPieces const* (*)();
    static Counts const counts = reinterpret_cast<Counts>(dlsym(RTLD_DEFAULT, "bs_gl_pieces"));
    return counts != nullptr ? counts() : nullptr;
}

// The pieces of the frames timed in one case.
class PieceCount {
  public:
    // Counts from now on, while timed.
    void start() {
        if (GlPieces const* p = glPieces()) {
            mark = *p;
        }
    }
    // Adds what came since start.
    void stop() {
        if (GlPieces const* p = glPieces()) {
            sum.begins += p->begins - mark.begins;
            sum.finishes += p->finishes - mark.finishes;
            sum.flushes += p->flushes - mark.flushes;
            sum.clears += p->clears - mark.clears;
            sum.states += p->states - mark.states;
            sum.fences += p->fences - mark.fences;
            sum.waits += p->waits - mark.waits;
        }
    }
    // Per frame, frames being the state's iterations.
    void report(benchmark::State& state) const {
        if (glPieces() == nullptr || state.iterations() == 0) {
            return;
        }
        double const n = static_cast<double>(state.iterations());
        state.counters["gl_begins"] = static_cast<double>(sum.begins) / n;
        state.counters["gl_finishes"] = static_cast<double>(sum.finishes) / n;
        state.counters["gl_flushes"] = static_cast<double>(sum.flushes) / n;
        state.counters["gl_clears"] = static_cast<double>(sum.clears) / n;
        state.counters["gl_states"] = static_cast<double>(sum.states) / n;
        state.counters["gl_fences"] = static_cast<double>(sum.fences) / n;
        state.counters["gl_waits"] = static_cast<double>(sum.waits) / n;
    }

  private:
    GlPieces mark{};
    GlPieces sum{};
};

Display* display = nullptr;
bool drawn = false;

// The switch for kept pictures, where the display has one.
template <class D>
auto keepPictures(D& d, bool keep, int) -> decltype(d.keepPictures = keep, void()) {
    d.keepPictures = keep;
}
template <class D> void keepPictures(D&, bool, long) {}

// The window pixel in the middle of a square of the right (true) or left
// board: from the layout value, or from the display's own members before it.
template <class D>
auto squarePixel(D& d, bool right, int column, int row, int& x, int& y, int)
    -> decltype(d.layout.boardLeft(right), void()) {
    x = static_cast<int>(d.layout.boardLeft(right) + d.layout.squareWidth * (column + 1.5f));
    y = static_cast<int>(d.layout.top + d.layout.squareHeight * (row + 1.5f));
}
template <class D> void squarePixel(D& d, bool right, int column, int row, int& x, int& y, long) {
    float const left = right ? d.left + d.fieldWidth + d.spacing : d.left;
    x = static_cast<int>(left + d.squareWidth * (column + 1.5f));
    y = static_cast<int>(d.top + d.squareHeight * (row + 1.5f));
}
void atSquare(bool right, int column, int row, int& x, int& y) {
    squarePixel(*display, right, column, row, x, y, 0);
}

void firstFrame() {
    Display::onDisplay();
    drawn = true;
}

// Opens the window on the first call and waits until it has been drawn once.
bool openWindow() {
    if (display != nullptr) {
        return drawn;
    }
    CoutCapture const quiet;
#if defined(__GLIBC__)
    // As the program does at start-up.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
    display = new Display(bench::position(14).game.get());
    glutDisplayFunc(firstFrame);
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!drawn && std::chrono::steady_clock::now() < until) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    glutDisplayFunc(Display::onDisplay);
    return drawn;
}

void frame() {
    Display::onDisplay();
    glFinish();
}

// A new game on a board of the side with its fleet, the person's fleet set
// (S) and shown, the mouse over the computer's board; kept pictures as the
// program has them.
std::unique_ptr<Battleships> playedGame(int side) {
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
    keepPictures(*display, true, 0);
    Display::onResize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    Display::onKeyboard('s', 0, 0);
    frame();
    int x = 0;
    int y = 0;
    atSquare(true, 0, 0, x, y);
    Display::onMouseMotion(x, y);
    frame();
    frame();
    return game;
}

enum Case { VIEW_AFTER_SHOT, NEW_GAME };

void playedFrame(benchmark::State& state, Case what) {
    int const side = static_cast<int>(state.range(0));
    if (!openWindow()) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    std::unique_ptr<Battleships> game = playedGame(side);
    PieceCount pieces;
    int x = 0;
    int y = 0;
    atSquare(true, 0, 0, x, y);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (what == VIEW_AFTER_SHOT) {
            // The view let go, then a shot at the next square not fired at
            // along a fixed walk, and its frame.
            Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, x, y);
            Field const& picture = *game->player0->enemyField;
            do {
                ++k;
            } while (picture.isHit((k * 37) % side, (k * 53) % side) != 0);
            atSquare(true, (k * 37) % side, (k * 53) % side, x, y);
            Display::onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
            Display::onMouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
            frame();
        } else {
            CoutCapture const quiet;
            Display::onKeyboard('n', 0, 0);
        }
        pieces.start();
        state.ResumeTiming();
        if (what == VIEW_AFTER_SHOT) {
            Display::onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
        }
        frame();
        state.PauseTiming();
        pieces.stop();
        state.ResumeTiming();
    }
    if (display->error != nullptr || game->winner != nullptr) {
        state.SkipWithError("the game ended or refused a shot");
    }
    pieces.report(state);
    display->rightButtonDown = false;
}

void BM_ViewAfterShot(benchmark::State& state) {
    playedFrame(state, VIEW_AFTER_SHOT);
}

void BM_NewGame(benchmark::State& state) {
    playedFrame(state, NEW_GAME);
}

// The mid-game position of the side, the mouse over the computer's board,
// every frame drawn in full.
void BM_FullFrame(benchmark::State& state) {
    int const side = static_cast<int>(state.range(0));
    bool const view = state.range(1) != 0;
    if (!openWindow()) {
        state.SkipWithError("the window was never drawn");
        return;
    }
    bench::Position& p = bench::position(side);
    keepPictures(*display, false, 0);
    display->game = p.game.get();
    display->player = p.game->player0;
    display->field = display->player->enemyField;
    display->cursor = Coord(1, 1);
    display->rightButtonDown = view;
    display->error = nullptr;
    Display::onResize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    frame();
    PieceCount pieces;
    for (auto _ : state) {
        pieces.start();
        frame();
        state.PauseTiming();
        pieces.stop();
        state.ResumeTiming();
    }
    pieces.report(state);
    display->rightButtonDown = false;
}

} // namespace

// Few iterations a process: scripts/bench --against runs each case in turn
// for both commits, several rounds, and takes the medians.
BENCHMARK(BM_ViewAfterShot)->ArgName("side")->Arg(14)->Arg(100)->Iterations(8);
BENCHMARK(BM_ViewAfterShot)->ArgName("side")->Arg(300)->Iterations(3);
BENCHMARK(BM_ViewAfterShot)->ArgName("side")->Arg(1000)->Iterations(1);
BENCHMARK(BM_NewGame)->ArgName("side")->Arg(14)->Arg(100)->Arg(300)->Arg(1000)->Iterations(8);
BENCHMARK(BM_FullFrame)
    ->ArgNames({"side", "view"})
    ->Args({14, 0})
    ->Args({14, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({300, 0})
    ->Iterations(8);
BENCHMARK(BM_FullFrame)->ArgNames({"side", "view"})->Args({300, 1})->Args({1000, 0})->Iterations(3);
BENCHMARK(BM_FullFrame)->ArgNames({"side", "view"})->Args({1000, 1})->Iterations(1);

BENCHMARK_MAIN();
