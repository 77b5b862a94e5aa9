#ifndef BATTLESHIPS_TESTS_LITERAL_COMPUTER_H
#define BATTLESHIPS_TESTS_LITERAL_COMPUTER_H

// A slow, step-by-step computer opponent: every count and every candidate is
// found square by square with the board's own tests, nothing is shared
// between squares. The product's Computer and Situation must agree with it
// exactly; the tests compare the two.

#include <vector>

#include "coord.h"
#include "field.h"
#include "player.h"
#include "ship.h"

namespace literal {

// Squares of the picture where the two-argument isShipTargetable holds for the ship.
inline int count(Field const& picture, Ship const* ship) {
    int n = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.isShipTargetable(ship, Coord(x, y))) {
                ++n;
            }
        }
    }
    return n;
}

// The count with c marked as a miss; the picture is put back as it was.
inline int testSituation(Field& picture, Ship const* ship, Coord const& c) {
    int const before = picture.get(c);
    picture.set(c, CELL_MISS);
    int const n = count(picture, ship);
    picture.set(c, before);
    return n;
}

// Appends the square if it may be fired at.
inline void addIfTargetable(Field const& picture, std::vector<Coord>& list, int x, int y) {
    Coord const c(x, y);
    if (picture.isTargetable(c)) {
        list.push_back(c);
    }
}

// Walks from lastHit along the run of hits and adds the square past its end.
inline void followLine(Field const& picture, std::vector<Coord>& list, Coord const& lastHit, int dx,
                       int dy) {
    Coord cursor = lastHit;
    while (picture.get(cursor) == CELL_HIT) {
        cursor.x += dx;
        cursor.y += dy;
        addIfTargetable(picture, list, cursor.x, cursor.y);
    }
}

// The candidate list of one move, in the order the draw indexes it.
inline std::vector<Coord> candidates(Field const& picture, Coord const& lastHit, int axis,
                                     bool hard, Ship const* biggest, Ship const* smallest) {
    std::vector<Coord> list;
    if (lastHit.isNull()) {
        for (int x = 0; x < picture.width; ++x) {
            for (int y = 0; y < picture.height; ++y) {
                if (hard) {
                    if (picture.isShipTargetable(biggest, Coord(x, y))) {
                        list.emplace_back(x, y);
                    }
                } else {
                    addIfTargetable(picture, list, x, y);
                }
            }
        }
    } else if (axis == 1) {
        followLine(picture, list, lastHit, 1, 0);
        followLine(picture, list, lastHit, -1, 0);
    } else if (axis == 2) {
        followLine(picture, list, lastHit, 0, 1);
        followLine(picture, list, lastHit, 0, -1);
    } else {
        if (picture.isShipTargetable(smallest, lastHit, false)) {
            addIfTargetable(picture, list, lastHit.x - 1, lastHit.y);
            addIfTargetable(picture, list, lastHit.x + 1, lastHit.y);
        }
        if (picture.isShipTargetable(smallest, lastHit, true)) {
            addIfTargetable(picture, list, lastHit.x, lastHit.y - 1);
            addIfTargetable(picture, list, lastHit.x, lastHit.y + 1);
        }
    }
    return list;
}

// Hard's filter: the candidates with the lowest score, in list order. The
// score is a callable taking a square, so that a player can pass its own
// (virtual) testSituation.
template <typename Score> std::vector<Coord> best(std::vector<Coord> const& list, Score score) {
    std::vector<Coord> kept;
    int bestCount = 0;
    for (Coord const& c : list) {
        int const n = score(c);
        if (kept.empty()) {
            kept.push_back(c);
            bestCount = n;
        } else if (n < bestCount) {
            kept.clear();
            kept.push_back(c);
            bestCount = n;
        } else if (n == bestCount) {
            kept.push_back(c);
        }
    }
    return kept;
}

// The list the move draws from: the candidates, filtered when hard, scored
// with the literal count on the picture.
inline std::vector<Coord> choices(Field& picture, Coord const& lastHit, int axis, bool hard,
                                  Ship const* biggest, Ship const* smallest) {
    std::vector<Coord> list = candidates(picture, lastHit, axis, hard, biggest, smallest);
    if (hard) {
        list = best(list, [&](Coord const& c) { return testSituation(picture, biggest, c); });
    }
    return list;
}

// The following state after a shot with the given result: a sinking returns
// to hunting, another hit follows the ship, a miss keeps the state.
inline void afterShot(Field const& picture, Coord const& shot, int result, Coord& lastHit,
                      int& axis) {
    if (result != CELL_HIT) {
        return;
    }
    Ship const* onPicture = picture.getShip(shot);
    if (onPicture != nullptr && onPicture->isDestroyed()) {
        axis = 0;
        lastHit.null();
        return;
    }
    if (!lastHit.isNull()) {
        if (lastHit.y == shot.y) {
            axis = 1;
        } else if (lastHit.x == shot.x) {
            axis = 2;
        }
    }
    lastHit = shot;
}

// A whole player that moves by the literal rules, usable wherever the
// product's Computer is: same state, same single draw per move.
class LiteralComputer : public Player {
  public:
    Coord lastHit;
    int axis = 0;
    bool hard;

    explicit LiteralComputer(bool hard) : hard(hard) {}
    LiteralComputer(LiteralComputer const& other)
        : Player(other), lastHit(other.lastHit), axis(other.axis), hard(other.hard) {}

    // A new literal player with the same difficulty and state.
    Player* clone() const override { return new LiteralComputer(*this); }

    // Back to hunting.
    void null() override {
        lastHit.null();
        axis = 0;
    }

    // The literal count with c marked as a miss.
    int testSituation(Ship const* ship, Coord const& c) override {
        return literal::testSituation(*enemyField, ship, c);
    }

    // One move: the candidates, Hard's filter through the virtual
    // testSituation, one draw, the shot and the state change.
    bool play(Player* opponent) override {
        Ship const* smallest = opponent->getNotDestroyedShipSmallest();
        Ship const* biggest = opponent->getNotDestroyedShipBiggest();
        std::vector<Coord> list = candidates(*enemyField, lastHit, axis, hard, biggest, smallest);
        if (hard) {
            list = best(list, [&](Coord const& c) { return testSituation(biggest, c); });
        }
        if (list.empty()) {
            return false;
        }
        Coord const shot = list[static_cast<size_t>(random(0, static_cast<int>(list.size()) - 1))];
        Ship* sunk = nullptr;
        int const result = opponent->hit(shot, sunk);
        enemyField->fire(shot, result, sunk);
        afterShot(*enemyField, shot, result, lastHit, axis);
        return true;
    }
};

} // namespace literal

#endif
