/*
 * Each call of play gathers candidate squares, in hard mode thins them out by count, draws one at
 * random, fires it at the opponent and records the answer on enemyField. The chase of a damaged
 * ship is carried between calls by lastHit and axis: candidates reads them, and play changes them
 * only on a hit, so a miss leaves the chase where it was. Clearing both returns the choice to the
 * whole board.
 */
#include "computer.h"

#include <iostream>

#include "situation.h"

Computer::Computer(bool hard) : lastHit(), axis(AXIS_UNKNOWN), hard(hard) {
    null();
    std::cout << "Computer difficulty is set to: " << (hard ? "Hard" : "Easy") << std::endl;
}

Computer::Computer(Computer const& other)
    : Player(other), lastHit(other.lastHit), axis(other.axis), hard(other.hard) {}

Player* Computer::clone() const {
    return new Computer(*this);
}

void Computer::null() {
    lastHit.null();
    axis = AXIS_UNKNOWN;
}

int Computer::testSituation(Ship const* ship, Coord const& c) {
    return Situation(*enemyField, ship).countIfMiss(c);
}

void Computer::addIfTargetable(std::vector<Coord>& list, int x, int y) const {
    Coord const c(x, y);
    if (enemyField->isTargetable(c)) {
        list.push_back(c);
    }
}

// From lastHit along the run of hits, adding the first square past its end.
void Computer::followLine(std::vector<Coord>& list, int dx, int dy) const {
    Coord c = lastHit;
    while (enemyField->get(c) == CELL_HIT) {
        c.x += dx;
        c.y += dy;
        addIfTargetable(list, c.x, c.y);
    }
}

std::vector<Coord> Computer::candidates(Situation const* situation, Ship const* smallest) const {
    std::vector<Coord> list;
    if (lastHit.isNull()) {
        if (situation != nullptr) {
            for (int x = 0; x < enemyField->width; ++x) {
                for (int y = 0; y < enemyField->height; ++y) {
                    if (situation->isTargetable(x, y)) {
                        list.emplace_back(x, y);
                    }
                }
            }
        } else {
            for (int x = 0; x < enemyField->width; ++x) {
                for (int y = 0; y < enemyField->height; ++y) {
                    addIfTargetable(list, x, y);
                }
            }
        }
    } else if (axis == AXIS_ROW) {
        // Both walks start at lastHit, so both ends are found wherever it lies in the run: with
        // hits at columns 3 and 4, the first walk offers column 5 and the second column 2.
        followLine(list, 1, 0);
        followLine(list, -1, 0);
    } else if (axis == AXIS_COLUMN) {
        followLine(list, 0, 1);
        followLine(list, 0, -1);
    } else {
        // The flag is the orientation, false along the row and true along the column. The smallest
        // ship is the test because a longer one needs at least as much room.
        if (enemyField->isShipTargetable(smallest, lastHit, false)) {
            addIfTargetable(list, lastHit.x - 1, lastHit.y);
            addIfTargetable(list, lastHit.x + 1, lastHit.y);
        }
        if (enemyField->isShipTargetable(smallest, lastHit, true)) {
            addIfTargetable(list, lastHit.x, lastHit.y - 1);
            addIfTargetable(list, lastHit.x, lastHit.y + 1);
        }
    }
    return list;
}

// The situation answers every candidate's count: the same numbers as calling
// testSituation for each, without scanning the board once per candidate.
std::vector<Coord> Computer::best(std::vector<Coord> const& list,
                                  Situation const& situation) const {
    // Counts 7, 5, 5, 9 keep the second and third squares. The empty test comes first, so the
    // initial bestCount is never compared; an empty list gives an empty result.
    std::vector<Coord> kept;
    int bestCount = 0;
    for (Coord const& c : list) {
        int const n = situation.countIfMiss(c);
        if (kept.empty() || n < bestCount) {
            kept.clear();
            kept.push_back(c);
            bestCount = n;
        } else if (n == bestCount) {
            kept.push_back(c);
        }
    }
    return kept;
}

bool Computer::play(Player* opponent) {
    Ship const* smallest = opponent->getNotDestroyedShipSmallest();
    Ship const* biggest = opponent->getNotDestroyedShipBiggest();
    std::vector<Coord> list;
    if (hard) {
        // The picture stays the same for the whole choice: one situation serves
        // both the hunt and the filter.
        Situation const situation(*enemyField, biggest);
        list = best(candidates(&situation, smallest), situation);
    } else {
        list = candidates(nullptr, smallest);
    }
    // Returns before anything is fired or changed; the draw below also needs at least one square.
    if (list.empty()) {
        return false;
    }
    Coord const shot = list[random(0, static_cast<int>(list.size()) - 1)];
    Ship* sunk = nullptr;
    int const result = opponent->hit(shot, sunk);
    // The picture must take in the shot before the test below, which reads the ship and its state
    // from enemyField.
    enemyField->fire(shot, result, sunk);
    if (result == CELL_HIT) {
        Ship const* onPicture = enemyField->getShip(shot);
        if (onPicture != nullptr && onPicture->isDestroyed()) {
            axis = AXIS_UNKNOWN;
            lastHit.null();
        } else {
            // The first hit leaves the axis unknown; a second fixes it: (4, 2) then (5, 2) share
            // y, so the ship lies along the row.
            if (!lastHit.isNull()) {
                if (lastHit.y == shot.y) {
                    axis = AXIS_ROW;
                } else if (lastHit.x == shot.x) {
                    axis = AXIS_COLUMN;
                }
            }
            lastHit = shot;
        }
    }
    return true;
}
