#ifndef BATTLESHIPS_TESTS_LITERAL_PLACEMENT_H
#define BATTLESHIPS_TESTS_LITERAL_PLACEMENT_H

#include <vector>

#include "coord.h"
#include "field.h"
#include "player.h"
#include "ship.h"

// Sets the player's whole fleet at random, step by step and without shortcuts:
// for each ship still to place, scan the own board row by row and collect the
// squares where it may start horizontally and vertically, toss a coin only
// when both lists have squares, draw one square of the chosen list and put the
// ship there. Gives up at the first ship that has nowhere to go, leaving the
// ships placed so far. Draws from the same generator in the same order as the
// game's own random placement, so both must agree draw for draw.
inline bool literalLoadShips(Player& player) {
    Field& field = *player.ownField;
    field.null();
    for (int i = 0; i < player.getShipsCount(); ++i) {
        player.getShips()[i]->null();
    }
    for (Ship* ship = player.getShipToPlace(); ship != nullptr; ship = player.getShipToPlace()) {
        std::vector<Coord> horizontal;
        std::vector<Coord> vertical;
        for (int y = 0; y < field.height; ++y) {
            for (int x = 0; x < field.width; ++x) {
                Coord const c(x, y);
                if (field.isShipSetable(ship, c, false)) {
                    horizontal.push_back(c);
                }
                if (field.isShipSetable(ship, c, true)) {
                    vertical.push_back(c);
                }
            }
        }
        std::vector<Coord> const* chosen = nullptr;
        if (!horizontal.empty() && !vertical.empty()) {
            chosen = Player::random(0, 1) != 0 ? &horizontal : &vertical;
        } else if (!horizontal.empty()) {
            chosen = &horizontal;
        } else if (!vertical.empty()) {
            chosen = &vertical;
        } else {
            return false;
        }
        int const n = static_cast<int>(chosen->size());
        Coord const c = (*chosen)[Player::random(0, n - 1)];
        if (!player.setShip(ship, c, chosen == &vertical)) {
            return false;
        }
    }
    return true;
}

#endif
