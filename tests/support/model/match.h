#ifndef BATTLESHIPS_TESTS_MATCH_H
#define BATTLESHIPS_TESTS_MATCH_H

// Seeded games of the computer against a scripted person who fires at random
// squares not fired at before, and the figures of the computer's strength
// drawn from them. Shared by the strength program and by the test that pins
// the computer's behaviour to a signature over a fixed set of seeds; the
// strength program also sets up the same games for the textbook strategies.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "battleships.h"
#include "computer.h"
#include "coord.h"
#include "cout_capture.h"
#include "field.h"
#include "fleet.h"
#include "human.h"
#include "player.h"
#include "ship.h"

namespace match {

// The board and the fleet of every game, added biggest kind first.
struct Setup {
    Coord board{14, 14};
    Fleet fleet;
};

// One seeded game.
struct Record {
    int computerShots = 0; // computer moves until the person's whole fleet was sunk
    int personShots = 0;   // the person's shots in the game
    bool computerWon = false;
    bool expanded = false;                    // the computer's fleet made the board grow
    uint64_t trace = 14695981039346656037ull; // the computer's shots, in order, hashed
};

// Adds a value to an FNV-1a hash.
inline uint64_t mix(uint64_t hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The square of the board fired at since the snapshot of its cells, or null.
inline Coord newShot(std::vector<int>& cells, Field const& board) {
    Coord shot;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            int& known = cells[static_cast<size_t>(y) * board.width + x];
            if (known != board.get(x, y)) {
                known = board.get(x, y);
                shot = Coord(x, y);
            }
        }
    }
    return shot;
}

// A random square of the board not fired at yet, drawn with Player::random.
inline Coord randomUnfired(Field const& picture) {
    std::vector<Coord> fresh;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.get(x, y) == CELL_EMPTY) {
                fresh.emplace_back(x, y);
            }
        }
    }
    return fresh[static_cast<size_t>(Player::random(0, static_cast<int>(fresh.size()) - 1))];
}

// A computer of the difficulty, made without its console line.
inline std::unique_ptr<Computer> makeComputer(bool hard) {
    CoutCapture quiet;
    return std::unique_ptr<Computer>(new Computer(hard));
}

// The game of a seed with both fleets set and no shot fired: rand seeded
// with the seed, the computer's fleet set by the game controller (a copy of
// the given computer plays; the difficulty draws nothing here, so both give
// the same fleets), the person's at random with Player::loadShips. The
// person's fleet is the one the computer, or a strategy, has to sink.
inline std::unique_ptr<Battleships> prepare(Player const& computer, unsigned seed,
                                            Setup const& setup = Setup()) {
    CoutCapture quiet;
    std::srand(seed);
    Human const person;
    std::unique_ptr<Battleships> game(new Battleships(setup.board, person, computer));
    addFleet(*game, setup.fleet);
    game->newGame();
    while (!game->player0->loadShips()) {
    }
    return game;
}

// Plays one seeded game (prepare): the person fires at random through
// Battleships::play until one side wins. If the person wins, the computer's
// side is played on alone until it has sunk the person's fleet too, so that
// every game gives the number of shots the computer needs.
inline Record playSeed(Player const& computer, unsigned seed, Setup const& setup = Setup()) {
    CoutCapture quiet;
    std::unique_ptr<Battleships> const owner = prepare(computer, seed, setup);
    Battleships& game = *owner;
    Record record;
    record.expanded = game.size != setup.board;
    Field const& personBoard = *game.player0->ownField;
    std::vector<int> cells(static_cast<size_t>(personBoard.width) * personBoard.height, 0);
    auto noteComputerShot = [&]() {
        Coord const shot = newShot(cells, personBoard);
        if (!shot.isNull()) {
            ++record.computerShots;
            record.trace = mix(record.trace, static_cast<uint64_t>(shot.y) * 65536u + shot.x);
        }
    };
    while (game.winner == nullptr) {
        Coord const c = randomUnfired(*game.player0->enemyField);
        game.play(game.player0, c);
        ++record.personShots;
        noteComputerShot();
    }
    record.computerWon = game.winner == game.player1;
    while (!game.player0->isLose() && game.player1->play(game.player0)) {
        noteComputerShot();
    }
    return record;
}

// Figures over a series of games of one player.
struct Summary {
    int games = 0;
    double meanShots = 0;
    int medianShots = 0;
    int p90Shots = 0;
    int worstShots = 0;
    int bestShots = 0;
    long totalShots = 0;
    std::vector<int> shots; // shots to sink the fleet, one per game, in ascending order
    int computerWins = 0;
    int expansions = 0;
    uint64_t signature = 14695981039346656037ull; // every game's trace and result, hashed
};

// The value at the given fraction of the sorted values, by nearest rank.
inline int nearestRank(std::vector<int> const& sorted, double fraction) {
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    rank = std::max<size_t>(rank, 1);
    return sorted[std::min(rank, sorted.size()) - 1];
}

// Fills in the shot figures of the summary from the shots of each game.
inline void addShots(Summary& summary, std::vector<int> shots) {
    summary.games = static_cast<int>(shots.size());
    summary.totalShots = 0;
    for (int const n : shots) {
        summary.totalShots += n;
    }
    std::sort(shots.begin(), shots.end());
    summary.shots = shots;
    if (shots.empty()) {
        return;
    }
    summary.meanShots = static_cast<double>(summary.totalShots) / summary.games;
    summary.medianShots = nearestRank(shots, 0.5);
    summary.p90Shots = nearestRank(shots, 0.9);
    summary.worstShots = shots.back();
    summary.bestShots = shots.front();
}

// Plays the games with seeds first, first + 1, ... and sums them up.
inline Summary measure(Player const& computer, unsigned first, int games,
                       Setup const& setup = Setup()) {
    Summary summary;
    std::vector<int> shots;
    for (int i = 0; i < games; ++i) {
        Record const r = playSeed(computer, first + static_cast<unsigned>(i), setup);
        shots.push_back(r.computerShots);
        summary.computerWins += r.computerWon ? 1 : 0;
        summary.expansions += r.expanded ? 1 : 0;
        summary.signature = mix(summary.signature, r.trace);
        summary.signature = mix(summary.signature, r.computerWon ? 1u : 0u);
    }
    addShots(summary, shots);
    return summary;
}

} // namespace match

#endif
