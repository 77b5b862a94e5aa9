#ifndef BATTLESHIPS_COMPUTER_H
#define BATTLESHIPS_COMPUTER_H

#include <vector>

#include "coord.h"
#include "player.h"
#include "situation.h"

// The player that chooses its own shots. It hunts over the whole board until
// a hit, then follows the damaged ship (its neighbours, then the ends of the
// line of hits) until it sinks. Hard hunts only where the biggest unsunk enemy
// ship can lie and keeps the candidates whose miss would leave that ship the
// fewest squares.
class Computer : public Player {
  public:
    // The line of the ship being followed, as far as its hits tell.
    enum Axis : int32_t { AXIS_UNKNOWN = 0, AXIS_ROW = 1, AXIS_COLUMN = 2 };

    Coord lastHit; // latest hit on the ship being followed; null while hunting
    int32_t axis;  // an Axis
    bool hard;

    explicit Computer(bool hard);
    Computer(Computer const& other);

    Player* clone() const override;
    void null() override;
    // Squares of the picture where the ship could still lie if c were a miss.
    int testSituation(Ship const* ship, Coord const& c) override;
    bool play(Player* opponent) override;
    using Player::play;

  private:
    // The squares worth a shot this move, in the order they are drawn from.
    // Hard hunts where the situation of the biggest ship allows; Easy ignores it.
    std::vector<Coord> candidates(Situation const* situation, Ship const* smallest) const;
    // Hard's filter: the candidates with the lowest count for the biggest ship.
    std::vector<Coord> best(std::vector<Coord> const& list, Situation const& situation) const;
    void addIfTargetable(std::vector<Coord>& list, int x, int y) const;
    void followLine(std::vector<Coord>& list, int dx, int dy) const;
};

#endif
