// The computer's play over a fixed set of seeded games, pinned: any change of
// the opponent's choices, intended or not, changes these figures. After an
// intended change, take the new figures from the failure message (and run
// scripts/strength for the full figures of docs/strength.md).

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "computer.h"
#include "literal_computer.h"
#include "match.h"

namespace {

struct Pinned {
    bool hard;
    long totalShots; // computer shots to sink the fleet, seeds 1 to 20
    int computerWins;
    uint64_t signature;
};

// The C library's generator decides the games: glibc's rand, Windows' (0 to
// 32767, another sequence) and the browser build's (emscripten's C library,
// another one again) each have their own figures.
#if RAND_MAX == 32767
Pinned const PINNED[] = {{false, 2067, 20, 0xde7077c5cefc60a4ull},
                         {true, 1796, 20, 0xc07914b31c2826abull}};
#elif defined(__EMSCRIPTEN__)
Pinned const PINNED[] = {{false, 2106, 20, 0xc52373442b43cc0dull},
                         {true, 1828, 20, 0x2847d7df4e6e5486ull}};
#else
Pinned const PINNED[] = {{false, 2096, 20, 0x40c3f0fb0d73741full},
                         {true, 1867, 20, 0x43bcfab0ba4d3e85ull}};
#endif

// Seeds 1 to 20 of the strength series at each difficulty.
TEST(StrengthSignature, TwentySeededGamesPerDifficulty) {
    for (Pinned const& pinned : PINNED) {
        SCOPED_TRACE(pinned.hard ? "Hard" : "Easy");
        match::Summary const s = match::measure(*match::makeComputer(pinned.hard), 1, 20);
        EXPECT_EQ(pinned.totalShots, s.totalShots);
        EXPECT_EQ(pinned.computerWins, s.computerWins);
        EXPECT_EQ(pinned.signature, s.signature) << std::hex << "0x" << s.signature << "ull";
    }
}

// The literal rules play the games of the series exactly alike (all of them
// at Easy, the first ones at the slow literal Hard), so the pinned figures
// are those of the intended opponent.
TEST(StrengthSignature, LiteralPlayerPlaysTheSameGames) {
    for (bool const hard : {false, true}) {
        for (unsigned seed = 1; seed <= (hard ? 6u : 20u); ++seed) {
            SCOPED_TRACE(std::string(hard ? "Hard" : "Easy") + " seed " + std::to_string(seed));
            literal::LiteralComputer const oracle(hard);
            match::Record const expected = match::playSeed(oracle, seed);
            match::Record const actual = match::playSeed(*match::makeComputer(hard), seed);
            EXPECT_EQ(expected.trace, actual.trace);
            EXPECT_EQ(expected.computerShots, actual.computerShots);
            EXPECT_EQ(expected.personShots, actual.personShots);
            EXPECT_EQ(expected.computerWon, actual.computerWon);
        }
    }
}

} // namespace
