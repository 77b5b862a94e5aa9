#ifndef BATTLESHIPS_TESTS_COUNTED_SHIP_H
#define BATTLESHIPS_TESTS_COUNTED_SHIP_H

// A destroyer that counts the live objects of its kind, so that the tests can
// see which copies a board or a game creates and releases. One counter for
// the whole test program: a test checks that it starts and ends at zero.

#include "ship.h"

class CountedDestroyer : public Destroyer {
  public:
    static inline int live = 0;

    CountedDestroyer() { ++live; }
    CountedDestroyer(CountedDestroyer const& other) : Destroyer(other) { ++live; }
    ~CountedDestroyer() override { --live; }
    Ship* clone() const override { return new CountedDestroyer(*this); }
};

#endif
