#include "player.h"

#include <algorithm>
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
            if ((mode == LIST_TO_SET && !ships[j]->isPlaced()) ||
                (mode == LIST_AFLOAT && !ships[j]->isDestroyed())) {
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

// The legal first squares of ships of one length on a board being filled,
// kept up to date as ships are set: a square is closed once it lies in the
// area of a ship set (see Field::shipArea), and a first square is legal when
// the squares the ship would cover from there are all open. Counts per row
// let the k-th legal square in row-major order be found without a scan of
// the board.
class Starts {
  public:
    Starts(int width, int height)
        : width(width), height(height), size(0), closed(cells(), 0), along(cells(), 0),
          across(cells(), 0), alongRow(height, 0), acrossRow(height, 0), alongCount(0),
          acrossCount(0) {}

    // Ships of n squares from now on.
    void setSize(int n) {
        if (n == size) {
            return;
        }
        size = n;
        for (int y = 0; y < height; ++y) {
            updateRow(y);
        }
        for (int x = 0; x < width; ++x) {
            updateColumn(x, 0, height - 1);
        }
    }

    long count(bool vertical) const { return vertical ? acrossCount : alongCount; }

    // The k-th legal first square (from 0), in row-major order.
    Coord nth(bool vertical, long k) const {
        std::vector<int> const& rows = vertical ? acrossRow : alongRow;
        std::vector<unsigned char> const& legal = vertical ? across : along;
        int y = 0;
        while (y < height && k >= rows[y]) {
            k -= rows[y];
            ++y;
        }
        for (int x = 0; y < height && x < width; ++x) {
            if (legal[index(x, y)] && k-- == 0) {
                return Coord(x, y);
            }
        }
        return Coord();
    }

    // Closes the squares of the area that lie on the board.
    void close(Field::Area const& a) {
        int const x0 = std::max(a.x0, 0);
        int const y0 = std::max(a.y0, 0);
        int const x1 = std::min(a.x1, width - 1);
        int const y1 = std::min(a.y1, height - 1);
        if (x0 > x1 || y0 > y1) {
            return;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                closed[index(x, y)] = 1;
            }
            updateRow(y);
        }
        // Vertical ships from up to size - 1 rows above may reach the area.
        for (int x = x0; x <= x1; ++x) {
            updateColumn(x, std::max(y0 - size + 1, 0), y1);
        }
    }

  private:
    size_t cells() const { return static_cast<size_t>(width) * height; }
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width + x; }

    // Horizontal first squares of row y, from the runs of open squares.
    void updateRow(int y) {
        int run = 0;
        int n = 0;
        for (int x = width - 1; x >= 0; --x) {
            run = closed[index(x, y)] ? 0 : run + 1;
            bool const legal = run >= size;
            along[index(x, y)] = legal;
            n += legal ? 1 : 0;
        }
        alongCount += n - alongRow[y];
        alongRow[y] = n;
    }

    // Vertical first squares of column x in rows y0..y1.
    void updateColumn(int x, int y0, int y1) {
        int run = 0;
        for (int y = std::min(y1 + size - 1, height - 1); y >= y0; --y) {
            run = closed[index(x, y)] ? 0 : run + 1;
            if (y > y1) {
                continue;
            }
            bool const legal = run >= size;
            unsigned char& flag = across[index(x, y)];
            if (flag != legal) {
                int const change = legal ? 1 : -1;
                acrossRow[y] += change;
                acrossCount += change;
                flag = legal;
            }
        }
    }

    int width;
    int height;
    int size;
    std::vector<unsigned char> closed;
    std::vector<unsigned char> along;  // legal horizontal first squares
    std::vector<unsigned char> across; // legal vertical first squares
    std::vector<int> alongRow;         // their number in each row
    std::vector<int> acrossRow;
    long alongCount;
    long acrossCount;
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
    bool const squares = !ownField->isOutOfRange(0, 0);
    Starts starts(squares ? ownField->width : 0, squares ? ownField->height : 0);
    for (Ship* ship = getShipToPlace(); ship != nullptr; ship = getShipToPlace()) {
        starts.setSize(ship->getSize());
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
        starts.close(Field::shipArea(c, ship->getSize(), vertical));
    }
    return true;
}
