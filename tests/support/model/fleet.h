#ifndef BATTLESHIPS_TESTS_FLEET_H
#define BATTLESHIPS_TESTS_FLEET_H

// The fleet of a game as four counts, and its templates handed to the game
// biggest kind first, as start-up does. Shared by the tests and the
// benchmarks, which set up their games the same way.

#include <memory>

#include "battleships.h"
#include "ship.h"

// Numbers of aircraft carriers, battleships, submarines and destroyers; the
// default is the default game's fleet.
struct Fleet {
    int carriers = 2;
    int battleships = 3;
    int submarines = 4;
    int destroyers = 3;

    int count() const { return carriers + battleships + submarines + destroyers; }
};

// Adds the fleet's templates to the game, biggest kind first.
inline void addFleet(Battleships& game, Fleet const& fleet = Fleet()) {
    for (int i = 0; i < fleet.carriers; ++i) {
        game.addShip(Aircraft());
    }
    for (int i = 0; i < fleet.battleships; ++i) {
        game.addShip(Battleship());
    }
    for (int i = 0; i < fleet.submarines; ++i) {
        game.addShip(Submarine());
    }
    for (int i = 0; i < fleet.destroyers; ++i) {
        game.addShip(Destroyer());
    }
}

// A new ship of the kind with this length (5 down to 2; a one-square Boat
// for any other length).
inline std::unique_ptr<Ship> makeShip(int size) {
    switch (size) {
    case 5:
        return std::unique_ptr<Ship>(new Aircraft());
    case 4:
        return std::unique_ptr<Ship>(new Battleship());
    case 3:
        return std::unique_ptr<Ship>(new Submarine());
    case 2:
        return std::unique_ptr<Ship>(new Destroyer());
    default:
        return std::unique_ptr<Ship>(new Boat());
    }
}

#endif
