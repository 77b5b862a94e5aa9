// The computer's thinking at mid-game on square boards of growing size: a
// Hard hunting move, a Hard targeting move, an Easy hunting move, and the
// numbers of the computer's view that one frame shows. Each fast version (the
// game's own code) runs beside the literal one (every count found square by
// square with the board's own tests) where the literal one finishes in time.

#include <benchmark/benchmark.h>

#include <string>

#include "literal_computer.h"
#include "position.h"
#include "situation.h"

namespace {

using bench::Position;

// Times mover.play against the stand-in; each shot is taken back untimed.
void timeMoves(benchmark::State& state, Player& mover, Position& p) {
    for (auto _ : state) {
        bool const fired = mover.play(&p.standIn);
        state.PauseTiming();
        if (!fired) {
            state.SkipWithError("the computer found no square to fire at");
            break;
        }
        p.undo(*mover.enemyField);
        state.ResumeTiming();
    }
}

// Squares of the board, and the candidates of a move of the given difficulty
// from the position (for the view: the squares that show a number).
void describe(benchmark::State& state, Position const& p, bool hard) {
    Computer const& computer = p.computer();
    Ship const* biggest = p.standIn.getNotDestroyedShipBiggest();
    Ship const* smallest = p.standIn.getNotDestroyedShipSmallest();
    size_t candidates = 0;
    if (hard && computer.lastHit.isNull()) {
        candidates = static_cast<size_t>(Situation(p.picture(), biggest).getCount());
    } else {
        candidates = literal::candidates(p.picture(), computer.lastHit, computer.axis, hard,
                                         biggest, smallest)
                         .size();
    }
    state.counters["squares"] = static_cast<double>(p.side) * p.side;
    state.counters["candidates"] = static_cast<double>(candidates);
}

// One move of the game's own computer, Hard or Easy.
void move(benchmark::State& state, bool hard, bool targeting) {
    Position& p = bench::position(static_cast<int>(state.range(0)), targeting);
    Computer& computer = p.computer();
    bool const was = computer.hard;
    computer.hard = hard;
    timeMoves(state, computer, p);
    computer.hard = was;
    describe(state, p, hard);
}

// One move of the literal computer on the same picture, in the same state.
void literalMove(benchmark::State& state, bool hard, bool targeting) {
    Position& p = bench::position(static_cast<int>(state.range(0)), targeting);
    literal::LiteralComputer mover(hard);
    mover.enemyField = &p.picture();
    mover.lastHit = p.computer().lastHit;
    mover.axis = p.computer().axis;
    timeMoves(state, mover, p);
    mover.enemyField = nullptr; // borrowed from the game
    describe(state, p, hard);
}

// The computer's view of one frame with the game's own code: one Situation
// for the whole picture, then the count of every square it shows.
long viewFast(Field const& picture, Ship const* ship) {
    Situation const situation(picture, ship);
    long sum = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (situation.isTargetable(x, y)) {
                sum += situation.countIfMiss(Coord(x, y));
            }
        }
    }
    return sum;
}

// The same numbers found literally: each square tested, each count a full scan.
long viewLiteral(Field& picture, Ship const* ship) {
    long sum = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Coord const c(x, y);
            if (picture.isShipTargetable(ship, c)) {
                sum += literal::testSituation(picture, ship, c);
            }
        }
    }
    return sum;
}

void BM_HardHunt_Fast(benchmark::State& state) {
    move(state, true, false);
}

void BM_HardHunt_Literal(benchmark::State& state) {
    literalMove(state, true, false);
}

void BM_HardTarget_Fast(benchmark::State& state) {
    move(state, true, true);
}

void BM_HardTarget_Literal(benchmark::State& state) {
    literalMove(state, true, true);
}

void BM_EasyHunt(benchmark::State& state) {
    move(state, false, false);
}

void BM_View_Fast(benchmark::State& state) {
    Position& p = bench::position(static_cast<int>(state.range(0)));
    Ship const* ship = p.person().getNotDestroyedShipBiggest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(viewFast(p.picture(), ship));
    }
    describe(state, p, true);
}

void BM_View_Literal(benchmark::State& state) {
    Position& p = bench::position(static_cast<int>(state.range(0)));
    Ship const* ship = p.person().getNotDestroyedShipBiggest();
    long sum = 0;
    for (auto _ : state) {
        sum = viewLiteral(p.picture(), ship);
        benchmark::DoNotOptimize(sum);
    }
    // Both must show the same numbers, or the comparison means nothing.
    if (sum != viewFast(p.picture(), ship)) {
        state.SkipWithError("the literal and the fast view disagree");
    }
    describe(state, p, true);
}

// The part every fast version shares: one Situation of the whole picture.
void BM_SituationBuild(benchmark::State& state) {
    Position& p = bench::position(static_cast<int>(state.range(0)));
    Ship const* ship = p.person().getNotDestroyedShipBiggest();
    for (auto _ : state) {
        Situation const situation(p.picture(), ship);
        benchmark::DoNotOptimize(situation.getCount());
    }
    describe(state, p, true);
}

// Sizes where every version finishes quickly, and the ones where the literal
// version takes seconds and runs once.
void allSizes(benchmark::internal::Benchmark* b) {
    b->Arg(14)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
}

void literalSizes(benchmark::internal::Benchmark* b) {
    b->Arg(14)->Arg(30)->Unit(benchmark::kMicrosecond);
}

void literalOnce(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_HardHunt_Fast)->Apply(allSizes);
BENCHMARK(BM_HardHunt_Literal)->Apply(literalSizes);
BENCHMARK(BM_HardHunt_Literal)->Apply(literalOnce);
BENCHMARK(BM_HardTarget_Fast)->Apply(allSizes);
BENCHMARK(BM_HardTarget_Literal)->Apply(literalSizes);
BENCHMARK(BM_HardTarget_Literal)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HardTarget_Literal)->Arg(1000)->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EasyHunt)->Apply(allSizes);
BENCHMARK(BM_View_Fast)->Apply(allSizes);
BENCHMARK(BM_View_Literal)->Apply(literalSizes);
BENCHMARK(BM_View_Literal)->Apply(literalOnce);
BENCHMARK(BM_SituationBuild)->Apply(allSizes);

BENCHMARK_MAIN();
