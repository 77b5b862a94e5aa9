/*
 * Chooses shots at a hidden fleet and counts how many a strategy needs to sink it. Each turn
 * sinkFleet lists the lengths still afloat, asks the strategy for a square and fires there through
 * a Human, whose enemyField is the picture read for the next choice. The strategies remember
 * nothing between shots and work everything out again from that picture. Hunting ends in a random
 * draw, while the density strategy tests every placement against prefix sums and draws nothing.
 */
#include "strategies.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "human.h"
#include "match.h"
#include "ship.h"

namespace {

// A random square not fired at whose column + row is even, drawn with
// Player::random; null when none is left.
Coord randomEven(Field const& picture) {
    std::vector<Coord> even;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.get(x, y) == CELL_EMPTY && (x + y) % 2 == 0) {
                even.emplace_back(x, y);
            }
        }
    }
    // Tested before the draw, which would otherwise be asked for the range 0 to -1. The generator
    // is left untouched in this case.
    if (even.empty()) {
        return Coord();
    }
    return even[static_cast<size_t>(Player::random(0, static_cast<int>(even.size()) - 1))];
}

// Is the square on the board and not fired at?
bool isFresh(Field const& picture, Coord const& c) {
    // Targeting also passes squares just past the edge, so this relies on isHit giving something
    // other than CELL_EMPTY for them.
    return picture.isHit(c) == CELL_EMPTY;
}

// Counts of marked squares over any rectangle, from prefix sums.
class Sums {
  public:
    // The table has an extra row 0 and column 0 that stay zero, so sums at the top and left edges
    // need no special case. A 3 x 2 board takes 4 * 3 = 12 entries.
    Sums(int width, int height)
        : width(width), height(height), table(static_cast<size_t>(width + 1) * (height + 1), 0) {}

    // Marks the square once (before the first sum).
    void mark(int x, int y) { ++table[index(x + 1, y + 1)]; }

    // Turns the marks into sums; call once, after the marks.
    void accumulate() {
        for (int y = 1; y <= height; ++y) {
            for (int x = 1; x <= width; ++x) {
                // The entries to the left and above are already sums when this one is reached.
                // Both include the rectangle up to the diagonal entry, so that is subtracted once.
                table[index(x, y)] +=
                    table[index(x - 1, y)] + table[index(x, y - 1)] - table[index(x - 1, y - 1)];
            }
        }
    }

    // Marked squares in the inclusive rectangle, clipped to the board.
    int sum(int x0, int y0, int x1, int y1) const {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, width - 1);
        y1 = std::min(y1, height - 1);
        if (x0 > x1 || y0 > y1) {
            return 0;
        }
        // Columns 2 to 3 of row 1 give table(4, 2) - table(2, 2) - table(4, 1) + table(2, 1); the
        // last term puts back the corner that was subtracted twice.
        return table[index(x1 + 1, y1 + 1)] - table[index(x0, y1 + 1)] - table[index(x1 + 1, y0)] +
               table[index(x0, y0)];
    }

  private:
    // Takes table coordinates, which are one more than the board's, hence the row stride of width
    // + 1.
    size_t index(int x, int y) const { return static_cast<size_t>(y) * (width + 1) + x; }

    int width;
    int height;
    std::vector<int> table;
};

} // namespace

// The row by row order matters to HuntTarget::target, which takes the first and last entries as
// the two ends of a line.
std::vector<Coord> openHits(Field const& picture) {
    std::vector<Coord> list;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.get(x, y) == CELL_HIT && picture.getShip(x, y) == nullptr) {
                list.emplace_back(x, y);
            }
        }
    }
    return list;
}

// --- Random ------------------------------------------------------------------

char const* RandomShots::getName() const {
    return "Random";
}

// The scripted person of the computer's games fires the same way.
Coord RandomShots::choose(Field const& picture, std::vector<int> const&) const {
    return match::randomUnfired(picture);
}

// --- Hunt and target ---------------------------------------------------------

HuntTarget::HuntTarget(bool parity) : parity(parity) {}

char const* HuntTarget::getName() const {
    return parity ? "Hunt and target, parity" : "Hunt and target";
}

Coord HuntTarget::choose(Field const& picture, std::vector<int> const&) const {
    std::vector<Coord> const open = openHits(picture);
    if (!open.empty()) {
        Coord const c = target(picture, open);
        // Null means that every square around the open hits has been tried, so the shot goes back
        // to hunting.
        if (!c.isNull()) {
            return c;
        }
    }
    return hunt(picture);
}

// The next square around the open hits, or null when none is left to try.
Coord HuntTarget::target(Field const& picture, std::vector<Coord> const& open) const {
    Coord const first = open.front();
    Coord const last = open.back();
    if (open.size() > 1) {
        bool const row = first.y == last.y;
        bool const column = first.x == last.x;
        if (row || column) {
            // Hits at (3, 4) and (4, 4) give (5, 4), then (2, 4); hits at (3, 4) and (3, 5) give
            // (3, 6), then (3, 3).
            Coord const ends[] = {row ? Coord(last.x + 1, last.y) : Coord(last.x, last.y + 1),
                                  row ? Coord(first.x - 1, first.y) : Coord(first.x, first.y - 1)};
            // If both ends are fired at or off the board, control falls through to the neighbours
            // of each hit.
            for (Coord const& c : ends) {
                if (isFresh(picture, c)) {
                    return c;
                }
            }
        }
    }
    // One hit, or hits that are not one line: the neighbours of each in turn.
    int const steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (Coord const& hit : open) {
        for (auto const& step : steps) {
            Coord const c(hit.x + step[0], hit.y + step[1]);
            if (isFresh(picture, c)) {
                return c;
            }
        }
    }
    return Coord();
}

Coord HuntTarget::hunt(Field const& picture) const {
    // A ship of two or more squares always covers one whose column + row is even, so these squares
    // are enough to find it. A ship of one square may lie on an odd one, which is reached only by
    // the plain draw below.
    if (parity) {
        Coord const c = randomEven(picture);
        if (!c.isNull()) {
            return c;
        }
    }
    return match::randomUnfired(picture);
}

// --- Probability density -----------------------------------------------------

char const* ProbabilityDensity::getName() const {
    return "Probability density";
}

// Slides each afloat length over the board in both directions and adds to the unfired squares of
// each placement that the picture still allows.
std::vector<long> ProbabilityDensity::density(Field const& picture,
                                              std::vector<int> const& afloat) const {
    int const width = picture.width;
    int const height = picture.height;
    Sums blocked(width, height); // misses and squares of sunk ships
    Sums hits(width, height);    // every hit, sunk or not
    bool targeting = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int const state = picture.get(x, y);
            bool const sunk = picture.getShip(x, y) != nullptr;
            if (state == CELL_MISS || sunk) {
                blocked.mark(x, y);
            }
            // Sunk hits are marked here as well as in blocked: blocked only refuses placements
            // over a sunk ship, while this lets the area test refuse those beside it.
            if (state == CELL_HIT) {
                hits.mark(x, y);
                targeting = targeting || !sunk;
            }
        }
    }
    blocked.accumulate();
    hits.accumulate();

    // Equal lengths are scanned once and weighted by their number: for lengths 3, 3 and 2, each
    // placement of length 3 adds 2 and each of length 2 adds 1.
    std::map<int, int> shipsOfLength;
    for (int const length : afloat) {
        ++shipsOfLength[length];
    }
    std::vector<long> counts(static_cast<size_t>(width) * height, 0);
    for (auto const& [length, ships] : shipsOfLength) {
        for (bool const vertical : {false, true}) {
            if (length == 1 && vertical) {
                break; // a single square has one placement, not two
            }
            int const dx = vertical ? 0 : 1;
            int const dy = vertical ? 1 : 0;
            // The bounds keep the far end on the board: a horizontal ship of 4 on a width of 10
            // starts at columns 0 to 6. A length that does not fit gives no placements.
            for (int y = 0; y + dy * (length - 1) < height; ++y) {
                for (int x = 0; x + dx * (length - 1) < width; ++x) {
                    int const x1 = x + dx * (length - 1);
                    int const y1 = y + dy * (length - 1);
                    if (blocked.sum(x, y, x1, y1) != 0) {
                        continue;
                    }
                    int const covered = hits.sum(x, y, x1, y1);
                    Field::Area const area = Field::shipArea(Coord(x, y), length, vertical);
                    if (hits.sum(area.x0, area.y0, area.x1, area.y1) != covered) {
                        continue; // a hit next to it would be a ship touching this one
                    }
                    if (targeting && covered == 0) {
                        continue;
                    }
                    for (int k = 0; k < length; ++k) {
                        int const cx = x + dx * k;
                        int const cy = y + dy * k;
                        if (picture.get(cx, cy) == CELL_EMPTY) {
                            counts[static_cast<size_t>(cy) * width + cx] += ships;
                        }
                    }
                }
            }
        }
    }
    return counts;
}

Coord ProbabilityDensity::choose(Field const& picture, std::vector<int> const& afloat) const {
    std::vector<long> const counts = density(picture, afloat);
    Coord best;
    // Starting below zero lets a square with count 0 be chosen, so a square is found even when no
    // placement fits. The strict comparison below keeps the first of equal counts.
    long bestCount = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            long const count = counts[static_cast<size_t>(y) * picture.width + x];
            if (picture.get(x, y) == CELL_EMPTY && count > bestCount) {
                best = Coord(x, y);
                bestCount = count;
            }
        }
    }
    return best;
}

// --- A whole fleet -----------------------------------------------------------

int sinkFleet(Strategy const& strategy, Player* target) {
    Field const& board = *target->ownField;
    Human shooter;
    shooter.addFields(Coord(board.width, board.height));
    int shots = 0;
    while (!target->isLose()) {
        // Rebuilt before each shot, since the last one may have sunk a ship and changed the
        // lengths that density counts.
        std::vector<int> afloat;
        for (int i = 0; i < target->getShipsCount(); ++i) {
            Ship const* ship = target->getShips()[i];
            if (!ship->isDestroyed()) {
                afloat.push_back(ship->getSize());
            }
        }
        Coord const c = strategy.choose(*shooter.enemyField, afloat);
        // A refused shot must stop the run: a strategy without random draws would choose the same
        // square again from an unchanged picture.
        if (!shooter.play(c, target)) {
            throw std::logic_error(std::string(strategy.getName()) +
                                   " chose a square it cannot fire at");
        }
        ++shots;
    }
    return shots;
}
