#ifndef BATTLESHIPS_HUMAN_H
#define BATTLESHIPS_HUMAN_H

#include "player.h"

// The person: shots come from the mouse through Player::play(Coord, Player*).
class Human : public Player {
  public:
    Human();
    Human(Human const& other) = default;

    Player* clone() const override;
    void null() override;
    int testSituation(Ship const* ship, Coord const& c) override;
    bool play(Player* opponent) override;
    using Player::play;
};

#endif
