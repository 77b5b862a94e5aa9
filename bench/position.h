#ifndef BATTLESHIPS_BENCH_POSITION_H
#define BATTLESHIPS_BENCH_POSITION_H

// Reproducible game positions for the benchmarks: a game on a square board
// with both fleets set, in which the computer has already fired at about 30%
// of the person's squares the way a game would leave them (misses and sunk
// ships), and a stand-in opponent against which a move can be made and taken
// back, so that the same move can be timed over and over.

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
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

namespace bench {

// The fleet used on a board of the given side: the default fleet on the
// default board, twice it at 30x30, and from 100x100 on the largest fleet the
// game holds (100 ships), in the default fleet's proportions.
inline Fleet fleetFor(int side) {
    if (side <= 14) {
        return {2, 3, 4, 3};
    }
    if (side <= 30) {
        return {4, 6, 8, 6};
    }
    return {17, 25, 33, 25};
}

// A game in mid play, plus a stand-in for the person that owns a copy of the
// person's fleet (same ships afloat and sunk) on an empty board: a move made
// against it always misses, so it is undone by clearing one square.
struct Position {
    std::unique_ptr<Battleships> game;
    Human standIn;
    int side = 0;
    int computerShots = 0;

    Computer& computer() const { return *static_cast<Computer*>(game->player1); }
    Player& person() const { return *game->player0; }
    Field& picture() const { return *game->player1->enemyField; }

    // Takes back the one shot the mover fired at the stand-in.
    void undo(Field& moverPicture) {
        Field& board = *standIn.ownField;
        for (int y = 0; y < board.height; ++y) {
            for (int x = 0; x < board.width; ++x) {
                if (board.cells[y][x] != CELL_EMPTY) {
                    board.cells[y][x] = CELL_EMPTY;
                    moverPicture.cells[y][x] = CELL_EMPTY;
                    return;
                }
            }
        }
    }

    // Makes the stand-in's fleet match the person's: the same ships sunk or hit.
    void mirrorFleet() {
        Ship** from = person().getShips();
        Ship** to = standIn.getShips();
        for (int i = 0; i < person().getShipsCount(); ++i) {
            to[i]->null();
            for (int k = 0; k < from[i]->hits; ++k) {
                to[i]->hit();
            }
        }
    }

    // Hits the person's biggest ship once and leaves the computer following it
    // (one hit, orientation unknown): the next move is a targeting move.
    void startTargeting() {
        Ship* ship = person().getNotDestroyedShipBiggest();
        Coord const c = ship->getCoord();
        static_cast<Player&>(computer()).play(c, &person());
        computer().lastHit = c;
        computer().axis = 0;
        mirrorFleet();
    }
};

// Builds the position for a board of the given side from a fixed seed. The
// computer's earlier shots fall at random on squares a hunting computer could
// choose (not fired at, not next to a sunk ship); each ship they hit is then
// sunk outright, as the computer would follow it up. The person's biggest
// ship is left untouched so that there is always a carrier to hunt. The
// person fires as many shots at random at the computer's board.
inline std::unique_ptr<Position> buildPosition(int side, unsigned seed = 12345,
                                               double share = 0.3) {
    CoutCapture const quiet;
    std::srand(seed);
    auto p = std::make_unique<Position>();
    p->side = side;
    {
        Human const human;
        Computer const computer(true);
        p->game = std::make_unique<Battleships>(Coord(side, side), human, computer);
    }
    Battleships& game = *p->game;
    addFleet(game, fleetFor(side));
    game.newGame();
    game.player0->loadShips();
    p->side = game.size.x;

    Player& person = *game.player0;
    Player& computer = *game.player1;
    Field& picture = *computer.enemyField;
    Ship const* kept = person.getNotDestroyedShipBiggest();
    int const squares = game.size.x * game.size.y;
    int const target = static_cast<int>(share * squares);
    int shots = 0;
    for (int attempt = 0; shots < target && attempt < 50 * squares; ++attempt) {
        Coord const c(Player::random(0, game.size.x - 1), Player::random(0, game.size.y - 1));
        if (!picture.isTargetable(c)) {
            continue;
        }
        Ship* ship = person.ownField->getShip(c);
        if (ship == kept) {
            continue;
        }
        computer.Player::play(c, &person);
        ++shots;
        if (ship != nullptr) {
            Coord const first = ship->getCoord();
            for (int k = 0; k < ship->getSize(); ++k) {
                Coord const s(ship->getDirection() ? first.x : first.x + k,
                              ship->getDirection() ? first.y + k : first.y);
                if (computer.Player::play(s, &person)) {
                    ++shots;
                }
            }
        }
    }
    p->computerShots = shots;
    for (int k = 0; k < shots; ++k) {
        Coord const c(Player::random(0, game.size.x - 1), Player::random(0, game.size.y - 1));
        person.Player::play(c, &computer);
    }

    p->standIn.addFields(game.size);
    p->standIn.addShips(game.ships, game.shipsCount);
    p->mirrorFleet();
    return p;
}

// One position per board side and mode (hunting or following a hit), built
// on first use and kept for the run.
inline Position& position(int side, bool targeting = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Position>> cache;
    auto& slot = cache[std::make_pair(side, targeting)];
    if (!slot) {
        slot = buildPosition(side);
        if (targeting) {
            slot->startTargeting();
        }
    }
    return *slot;
}

} // namespace bench

#endif
