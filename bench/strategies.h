#ifndef BATTLESHIPS_BENCH_STRATEGIES_H
#define BATTLESHIPS_BENCH_STRATEGIES_H

// The textbook ways of firing at a hidden fleet, measured beside the computer
// by the strength program. Measurement code only: the game never uses them.
//
// Each chooses its next shot from what a person sees: the shooter's picture
// of the enemy board (misses, hits, and the copies of the ships it has sunk)
// and the lengths of the enemy ships still afloat (the status panel's fleet
// list). Every random choice is one Player::random draw, so a seeded game is
// always played alike.

#include <vector>

#include "coord.h"
#include "field.h"
#include "player.h"

// A way of choosing shots.
class Strategy {
  public:
    virtual ~Strategy() = default;

    // The name shown in the strength tables.
    virtual char const* getName() const = 0;

    // The square to fire at next. Requires a picture with at least one square
    // not fired at; the result is always such a square. afloat holds the
    // lengths of the enemy ships not sunk yet, in any order. May draw from
    // the generator; never changes the picture.
    virtual Coord choose(Field const& picture, std::vector<int> const& afloat) const = 0;
};

// A random square not fired at before: one draw per shot.
class RandomShots : public Strategy {
  public:
    char const* getName() const override;
    Coord choose(Field const& picture, std::vector<int> const& afloat) const override;
};

// Hunt and target. Hunting: a random square not fired at (with parity, only
// those whose column + row is even while any remains). Once a ship is hit and
// not yet sunk, targeting: with one hit, its neighbours above, right, below
// and left, the first not fired at; with more, the square past the right (or
// bottom) end of the line of hits, then the one past its left (or top) end.
// It knows nothing of the rule that ships do not touch.
class HuntTarget : public Strategy {
  public:
    explicit HuntTarget(bool parity);

    char const* getName() const override;
    Coord choose(Field const& picture, std::vector<int> const& afloat) const override;

  private:
    Coord target(Field const& picture, std::vector<Coord> const& openHits) const;
    Coord hunt(Field const& picture) const;

    bool parity;
};

// Probability density: the square that the most placements of the afloat
// ships cover, each ship counted separately. A placement counts when it
// covers no miss and no square of a sunk ship, and its area (the squares it
// covers and those around them) holds no hit that it does not cover itself,
// since ships do not touch. While a hit ship is not yet sunk, only the
// placements that cover one of its hits count. Ties go to the first square
// row by row; no draw is made.
class ProbabilityDensity : public Strategy {
  public:
    char const* getName() const override;
    Coord choose(Field const& picture, std::vector<int> const& afloat) const override;

    // The count of each square, row by row; 0 for squares fired at.
    std::vector<long> density(Field const& picture, std::vector<int> const& afloat) const;
};

// The hits on ships not sunk yet (a square hit that holds no sunk ship's
// copy), row by row.
std::vector<Coord> openHits(Field const& picture);

// Fires with the strategy at the target's fleet, from a fresh picture, until
// the whole fleet is sunk, and returns the shots it took. Requires a target
// with boards and its fleet set; throws std::logic_error if the strategy
// picks a square it cannot fire at.
int sinkFleet(Strategy const& strategy, Player* target);

#endif
