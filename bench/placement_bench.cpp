// Random placement of a whole fleet (Player::loadShips) with the game's own
// code and with the literal scan of every square, and the growth of a board
// that is too small for its fleet (Battleships::newGame from 1x1 with the
// fleet the command line `1 1 50 50` asks for).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "literal_placement.h"
#include "position.h"

namespace {

unsigned const SEED = 777;

// Where every ship of the fleet stands, to compare two placements.
std::vector<int> layout(Player const& player) {
    std::vector<int> where;
    for (int i = 0; i < player.getShipsCount(); ++i) {
        Ship const* s = player.getShips()[i];
        where.push_back(s->isPlaced() ? 1 : 0);
        where.push_back(s->getCoord().x);
        where.push_back(s->getCoord().y);
        where.push_back(s->getDirection() ? 1 : 0);
    }
    return where;
}

// A person with empty boards of the given side and the given fleet, unplaced.
std::unique_ptr<Battleships> gameFor(int side, Fleet const& fleet) {
    CoutCapture const quiet;
    Human const human;
    Computer const computer(true);
    auto game = std::make_unique<Battleships>(Coord(side, side), human, computer);
    addFleet(*game, fleet);
    game->player0->addFields(game->size);
    game->player0->addShips(game->ships, game->shipsCount);
    return game;
}

// The fleet of each case: the default fleet on the default board, else 100 ships.
Fleet fleetOf(int side) {
    return side <= 14 ? bench::fleetFor(14) : bench::fleetFor(1000);
}

// Sets the person's fleet with `place` in each iteration, from the same
// seed each time; false when it once did not fit.
template <typename Place>
bool placeEachTime(benchmark::State& state, Player& person, Place const& place) {
    bool placed = true;
    for (auto _ : state) {
        std::srand(SEED);
        placed = place(person) && placed;
    }
    if (!placed) {
        state.SkipWithError("the fleet did not fit");
    }
    state.counters["ships"] = person.getShipsCount();
    return placed;
}

void BM_LoadShips_Fast(benchmark::State& state) {
    int const side = static_cast<int>(state.range(0));
    auto game = gameFor(side, fleetOf(side));
    placeEachTime(state, *game->player0, [](Player& p) { return p.loadShips(); });
}

void BM_LoadShips_Literal(benchmark::State& state) {
    int const side = static_cast<int>(state.range(0));
    auto game = gameFor(side, fleetOf(side));
    Player& person = *game->player0;
    bool const placed = placeEachTime(state, person, literalLoadShips);
    // The same draws must give the same fleet, or the two do different work.
    std::vector<int> const literal = layout(person);
    std::srand(SEED);
    person.loadShips();
    if (placed && layout(person) != literal) {
        state.SkipWithError("the literal and the fast placement disagree");
    }
}

// The templates that `1 1 50 50` gives: 50 carriers, 50 battleships, and then
// the game is full (100 templates), so no submarines or destroyers.
Fleet const GROWTH_FLEET = {50, 50, 0, 0};

// The steps of Battleships::newGame, with the literal placement in place of
// Player::loadShips.
void literalNewGame(Battleships& game) {
    game.player1->null();
    game.player1->addFields(game.size);
    game.player1->addShips(game.ships, game.shipsCount);
    while (!literalLoadShips(*game.player1)) {
        game.size.x += 1;
        game.size.y += 1;
        game.player1->addFields(game.size);
    }
    game.player0->null();
    game.player0->addFields(game.size);
    game.player0->addShips(game.ships, game.shipsCount);
    game.winner = nullptr;
}

// Builds the 1x1 game, starts it with the given newGame, returns the final side.
template <typename Start> int grow(Start start) {
    CoutCapture const quiet;
    Human const human;
    Computer const computer(true);
    Battleships game(Coord(1, 1), human, computer);
    addFleet(game, GROWTH_FLEET);
    std::srand(SEED);
    start(game);
    return game.size.x;
}

void BM_NewGameGrowth_Fast(benchmark::State& state) {
    int side = 0;
    for (auto _ : state) {
        side = grow([](Battleships& g) { g.newGame(); });
    }
    state.counters["final_side"] = side;
}

void BM_NewGameGrowth_Literal(benchmark::State& state) {
    int side = 0;
    for (auto _ : state) {
        side = grow(literalNewGame);
    }
    if (side != grow([](Battleships& g) { g.newGame(); })) {
        state.SkipWithError("the literal and the fast growth end on different boards");
    }
    state.counters["final_side"] = side;
}

} // namespace

BENCHMARK(BM_LoadShips_Fast)->Arg(14)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadShips_Literal)->Arg(14)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadShips_Literal)
    ->Arg(1000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewGameGrowth_Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewGameGrowth_Literal)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
