#ifndef BATTLESHIPS_TESTS_SEEDS_H
#define BATTLESHIPS_TESTS_SEEDS_H

// Seeds for tests that loop over many seeded draws and expect them to cover
// a range. Windows' rand begins the sequence of a small seed with a draw that
// grows almost linearly with the seed (seeds 1 to 4000 all begin in the lower
// half of its range), so consecutive seeds would only ever see part of it.
// Spreading them over all 32 bits gives both generators varied first draws.

// The i-th seed of a series.
inline unsigned spreadSeed(unsigned i) {
    return i * 2654435761u;
}

#endif
