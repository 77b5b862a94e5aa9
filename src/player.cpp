#include "player.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <vector>

Player::Player() : ownField(nullptr), enemyField(nullptr), ships(nullptr), shipsCount(0) {}

Player::Player(Player const& other)
    : ownField(nullptr), enemyField(nullptr), ships(nullptr), shipsCount(0) {
    // Sharing boards or ships between two players would release them twice.
    assert(other.ownField == nullptr && other.enemyField == nullptr && other.shipsCount == 0);
    (void)other;
}

Player::~Player() {
    deleteFields();
    for (int i = 0; i < shipsCount; ++i) {
        delete ships[i];
    }
    delete[] ships;
}

void Player::deleteFields() {
    delete ownField;
    delete enemyField;
    ownField = nullptr;
    enemyField = nullptr;
}

void Player::addFields(Coord const& size) {
    deleteFields();
    ownField = new Field(size);
    enemyField = new Field(size);
}

// The first call takes copies of the templates; later calls reset that fleet.
void Player::addShips(Ship* const* templates, int count) {
    if (shipsCount != 0) {
        for (int i = 0; i < shipsCount; ++i) {
            ships[i]->null();
        }
        return;
    }
    delete[] ships;
    ships = nullptr;
    if (count <= 0) {
        return;
    }
    ships = new Ship*[count];
    for (int i = 0; i < count; ++i) {
        ships[i] = templates[i]->clone();
    }
    shipsCount = count;
}

Ship** Player::getShips() const {
    return ships;
}

int Player::getShipsCount() const {
    return shipsCount;
}

bool Player::isReady() const {
    return getShipToPlace() == nullptr;
}

Ship* Player::getShipToPlace() const {
    for (int i = 0; i < shipsCount; ++i) {
        if (!ships[i]->isPlaced()) {
            return ships[i];
        }
    }
    return nullptr;
}

Ship* Player::getNotDestroyedShipBiggest() const {
    for (int i = 0; i < shipsCount; ++i) {
        if (!ships[i]->isDestroyed()) {
            return ships[i];
        }
    }
    return nullptr;
}

Ship* Player::getNotDestroyedShipSmallest() const {
    for (int i = shipsCount - 1; i >= 0; --i) {
        if (!ships[i]->isDestroyed()) {
            return ships[i];
        }
    }
    return nullptr;
}

bool Player::isLose() const {
    return getNotDestroyedShipBiggest() == nullptr;
}

// "2x aircraft carrier, 3x battleship": runs of neighbouring ships of one kind,
// counting the unplaced ones (mode 0) or the unsunk ones (mode 1).
std::string Player::getShipsCount(int mode) const {
    std::string text;
    int i = 0;
    while (i < shipsCount) {
        std::string const name = ships[i]->getName();
        int count = 0;
        int j = i;
        for (; j < shipsCount && name == ships[j]->getName(); ++j) {
            if ((mode == 0 && !ships[j]->isPlaced()) || (mode == 1 && !ships[j]->isDestroyed())) {
                ++count;
            }
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(count) + "x " + name;
        i = j;
    }
    return text;
}

bool Player::setShip(Ship* ship, Coord const& c, bool vertical) {
    return ownField->setShip(ship, c, vertical);
}

bool Player::isShipSetable(Ship const* ship, Coord const& c, bool vertical) const {
    return ownField->isShipSetable(ship, c, vertical);
}

int Player::hit(Coord const& c, Ship*& sunk) {
    return ownField->hit(c, sunk);
}

int Player::isHit(Coord const& c) const {
    return ownField->isHit(c);
}

// Fires at the opponent's square and records the outcome on this player's picture.
bool Player::play(Coord const& c, Player* opponent) {
    if (opponent->isHit(c) != 0) {
        return false;
    }
    Ship* sunk = nullptr;
    int const result = opponent->hit(c, sunk);
    enemyField->fire(c, result, sunk);
    return true;
}

// Rounds down, not toward zero: truncation would give b + 1 for a negative b.
int Player::random(int a, int b) {
    int const r = rand();
    double const u = r / (static_cast<double>(RAND_MAX) + 1.0);
    return static_cast<int>(std::floor(a + (static_cast<double>(b) + 1.0 - a) * u));
}

namespace {

// Legal first squares of one ship length on a board, in row-major order: a
// square is usable when no ship stands on it or next to it, and a start is
// legal when the ship's squares from there are all usable.
class Starts {
  public:
    Starts(std::vector<unsigned char> const& blocked, int width, int height, int size)
        : width(width), size(size), right(blocked.size()), down(blocked.size()) {
        for (int y = height - 1; y >= 0; --y) {
            for (int x = width - 1; x >= 0; --x) {
                size_t const i = static_cast<size_t>(y) * width + x;
                if (blocked[i]) {
                    right[i] = 0;
                    down[i] = 0;
                } else {
                    right[i] = 1 + (x + 1 < width ? right[i + 1] : 0);
                    down[i] = 1 + (y + 1 < height ? down[i + width] : 0);
                }
            }
        }
    }

    long count(bool vertical) const {
        long n = 0;
        for (size_t i = 0; i < right.size(); ++i) {
            n += legal(i, vertical) ? 1 : 0;
        }
        return n;
    }

    Coord nth(bool vertical, long k) const {
        for (size_t i = 0; i < right.size(); ++i) {
            if (legal(i, vertical) && k-- == 0) {
                return Coord(static_cast<int>(i % width), static_cast<int>(i / width));
            }
        }
        return Coord();
    }

  private:
    bool legal(size_t i, bool vertical) const { return (vertical ? down[i] : right[i]) >= size; }

    int width;
    int size;
    std::vector<int> right; // usable squares from here rightwards
    std::vector<int> down;  // usable squares from here downwards
};

} // namespace

// Sets the whole fleet at random, biggest first: a coin toss for the
// orientation when both are possible, then a uniform draw among the legal
// first squares of that orientation (taken in row-major order). No backtracking.
bool Player::loadShips() {
    assert(ownField != nullptr);
    ownField->null();
    for (int i = 0; i < shipsCount; ++i) {
        ships[i]->null();
    }
    int const w = ownField->width > 0 ? ownField->width : 0;
    int const h = ownField->height > 0 ? ownField->height : 0;
    std::vector<unsigned char> blocked(static_cast<size_t>(w) * h, 0);
    for (Ship* ship = getShipToPlace(); ship != nullptr; ship = getShipToPlace()) {
        Starts const starts(blocked, w, h, ship->getSize());
        long const hCount = starts.count(false);
        long const vCount = starts.count(true);
        bool vertical;
        if (hCount > 0 && vCount > 0) {
            vertical = random(0, 1) == 0;
        } else if (hCount > 0) {
            vertical = false;
        } else if (vCount > 0) {
            vertical = true;
        } else {
            return false;
        }
        long const n = vertical ? vCount : hCount;
        Coord const c = starts.nth(vertical, random(0, static_cast<int>(n - 1)));
        if (!setShip(ship, c, vertical)) {
            return false;
        }
        int const cols = vertical ? 1 : ship->getSize();
        int const rows = vertical ? ship->getSize() : 1;
        for (int y = c.y - 1; y <= c.y + rows; ++y) {
            for (int x = c.x - 1; x <= c.x + cols; ++x) {
                if (x >= 0 && x < w && y >= 0 && y < h) {
                    blocked[static_cast<size_t>(y) * w + x] = 1;
                }
            }
        }
    }
    return true;
}
