// The computer's strength: seeded games against a scripted person who fires
// at random squares not fired at before, on the default board and fleet.
//   strength [games [first seed]]   defaults 10000 and 1
// For Easy and Hard it prints the computer shots needed to sink the whole
// fleet (mean, median, 90th percentile, worst), how often the computer won
// the game, and a signature of every shot it made.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "computer.h"
#include "match.h"

// Plays both series and prints one table row per difficulty.
int main(int argc, char** argv) {
    int const games = argc > 1 ? std::atoi(argv[1]) : 10000;
    unsigned const first = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    match::Setup const setup;
    std::printf("Computer against a person firing at random: %dx%d board, %d aircraft carriers, "
                "%d battleships, %d submarines, %d destroyers\n",
                setup.board.x, setup.board.y, setup.fleet.carriers, setup.fleet.battleships,
                setup.fleet.submarines, setup.fleet.destroyers);
    std::printf("%d games per difficulty, seeds %u to %u\n\n", games, first,
                first + static_cast<unsigned>(games) - 1);
    std::printf("| difficulty | shots to sink the fleet: mean | median | 90th percentile | worst | "
                "computer wins | boards grown | signature |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (bool const hard : {false, true}) {
        std::unique_ptr<Computer> computer;
        {
            CoutCapture quiet;
            computer.reset(new Computer(hard));
        }
        auto const start = std::chrono::steady_clock::now();
        match::Summary const s = match::measure(*computer, first, games, setup);
        double const seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("| %s | %.2f | %d | %d | %d | %d of %d (%.1f%%) | %d | %016llx |\n",
                    hard ? "Hard" : "Easy", s.meanShots, s.medianShots, s.p90Shots, s.worstShots,
                    s.computerWins, s.games, s.games > 0 ? 100.0 * s.computerWins / s.games : 0.0,
                    s.expansions, static_cast<unsigned long long>(s.signature));
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %d games in %.1f s\n", hard ? "Hard" : "Easy", games, seconds);
    }
    return 0;
}
