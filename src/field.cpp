#include "field.h"

#include <algorithm>
#include <cstddef>

namespace {

// The last change stamp given to any board.
std::uint64_t lastStamp = 0;

} // namespace

Field::Field(Coord const& size)
    : width(size.x), height(size.y), ships(nullptr), cells(nullptr), copies(), stamp(++lastStamp),
      born(stamp), recent(), forgotten(stamp) {
    // A size with a side of zero (or below) makes a board with no squares.
    if (width <= 0 || height <= 0) {
        return;
    }
    // Rows of one block each for ships and cells: a board of a million
    // squares takes two allocations, not two thousand.
    size_t const squares = static_cast<size_t>(width) * height;
    ships = new Ship**[height];
    cells = new int32_t*[height];
    ships[0] = new Ship*[squares];
    cells[0] = new int32_t[squares];
    for (int y = 1; y < height; ++y) {
        ships[y] = ships[0] + static_cast<size_t>(y) * width;
        cells[y] = cells[0] + static_cast<size_t>(y) * width;
    }
    null();
}

Field::~Field() {
    releaseCopies();
    if (ships != nullptr) {
        delete[] ships[0];
        delete[] cells[0];
        delete[] ships;
        delete[] cells;
    }
}

void Field::releaseCopies() {
    for (Ship* copy : copies) {
        delete copy;
    }
    copies.clear();
}

std::size_t const Field::REMEMBERED;

void Field::changed(Area const& a) {
    if (recent.size() == REMEMBERED) {
        forgotten = recent.front().stamp;
        recent.erase(recent.begin());
    }
    stamp = ++lastStamp;
    recent.push_back({stamp, a});
}

bool Field::changesSince(std::uint64_t since, std::vector<Area>& out) const {
    if (since < forgotten || since > stamp || since < born) {
        return false;
    }
    for (Change const& c : recent) {
        if (c.stamp > since) {
            out.push_back(c.area);
        }
    }
    return true;
}

void Field::null() {
    changed({0, 0, width - 1, height - 1});
    releaseCopies();
    if (ships == nullptr) {
        return;
    }
    size_t const squares = static_cast<size_t>(width) * height;
    std::fill(ships[0], ships[0] + squares, nullptr);
    std::fill(cells[0], cells[0] + squares, CELL_EMPTY);
}

bool Field::isOutOfRange(int x, int y) const {
    return ships == nullptr || x < 0 || x >= width || y < 0 || y >= height;
}

int Field::get(int x, int y) const {
    return isOutOfRange(x, y) ? CELL_EMPTY : cells[y][x];
}

int Field::get(Coord const& c) const {
    return get(c.x, c.y);
}

Ship* Field::getShip(int x, int y) const {
    return isOutOfRange(x, y) ? nullptr : ships[y][x];
}

Ship* Field::getShip(Coord const& c) const {
    return getShip(c.x, c.y);
}

int Field::isHit(int x, int y) const {
    if (isOutOfRange(x, y)) {
        return CELL_MISS;
    }
    return cells[y][x] > CELL_EMPTY ? cells[y][x] : CELL_EMPTY;
}

int Field::isHit(Coord const& c) const {
    return isHit(c.x, c.y);
}

bool Field::set(Coord const& c, int state) {
    if (isOutOfRange(c.x, c.y)) {
        return false;
    }
    cells[c.y][c.x] = state;
    changed({c.x, c.y, c.x, c.y});
    return true;
}

Field::Area Field::shipArea(Coord const& c, int size, bool vertical) {
    int const columns = vertical ? 1 : size;
    int const rows = vertical ? size : 1;
    return {c.x - 1, c.y - 1, c.x + columns, c.y + rows};
}

bool Field::isShipSetable(Ship const* ship, Coord const& c, bool vertical) const {
    if (ship == nullptr) {
        return false;
    }
    int const n = ship->getSize();
    int const lastX = vertical ? c.x : c.x + n - 1;
    int const lastY = vertical ? c.y + n - 1 : c.y;
    if (n < 1 || isOutOfRange(c.x, c.y) || isOutOfRange(lastX, lastY)) {
        return false;
    }
    Area const a = shipArea(c, n, vertical);
    for (int y = std::max(a.y0, 0); y <= std::min(a.y1, height - 1); ++y) {
        for (int x = std::max(a.x0, 0); x <= std::min(a.x1, width - 1); ++x) {
            if (ships[y][x] != nullptr) {
                return false;
            }
        }
    }
    return true;
}

bool Field::setShip(Ship* ship, Coord const& c, bool vertical) {
    if (!isShipSetable(ship, c, vertical)) {
        return false;
    }
    int const n = ship->getSize();
    changed({c.x, c.y, vertical ? c.x : c.x + n - 1, vertical ? c.y + n - 1 : c.y});
    ship->coord(c);
    ship->direction(vertical);
    for (int k = 0; k < n; ++k) {
        int const x = vertical ? c.x : c.x + k;
        int const y = vertical ? c.y + k : c.y;
        ships[y][x] = ship;
    }
    ship->place(true);
    return true;
}

// A shot at this board as an own board: 1 miss, 2 hit; a repeated or off-board
// shot returns the stored state (1 off the board) and changes nothing.
int Field::hit(Coord const& c, Ship*& sunk) {
    sunk = nullptr;
    int const before = isHit(c);
    if (before != 0) {
        return before;
    }
    changed({c.x, c.y, c.x, c.y});
    Ship* ship = ships[c.y][c.x];
    if (ship == nullptr) {
        cells[c.y][c.x] = CELL_MISS;
        return CELL_MISS;
    }
    ship->hit();
    cells[c.y][c.x] = CELL_HIT;
    if (ship->isDestroyed()) {
        sunk = ship;
        // A sunk ship looks different on all its squares.
        Coord const s = ship->getCoord();
        int const n = ship->getSize() - 1;
        bool const v = ship->getDirection();
        changed({s.x, s.y, v ? s.x : s.x + n, v ? s.y + n : s.y});
    }
    return CELL_HIT;
}

// Records a shot's outcome on this board as a picture of the enemy board; a
// sunk ship is copied onto it at its own squares.
bool Field::fire(Coord const& c, int result, Ship const* sunk) {
    set(c, result);
    if (sunk == nullptr) {
        return false;
    }
    Ship* copy = sunk->clone();
    if (!setShip(copy, sunk->getCoord(), sunk->getDirection())) {
        delete copy;
        return false;
    }
    copies.push_back(copy);
    return true;
}

bool Field::isTargetable(Coord const& c) const {
    if (isOutOfRange(c.x, c.y) || cells[c.y][c.x] != CELL_EMPTY) {
        return false;
    }
    Boat const probe;
    return isShipSetable(&probe, c, false);
}

bool Field::isShipTargetable(Ship const* ship, Coord const& c) const {
    if (ship == nullptr || isOutOfRange(c.x, c.y) || cells[c.y][c.x] != CELL_EMPTY) {
        return false;
    }
    return isShipTargetable(ship, c, false) || isShipTargetable(ship, c, true);
}

// Could the ship lie across the square in this orientation, given the known
// misses and ships? Hit squares may be part of it.
bool Field::isShipTargetable(Ship const* ship, Coord const& c, bool vertical) const {
    if (ship == nullptr || isOutOfRange(c.x, c.y)) {
        return false;
    }
    int const m = ship->getSize() - 1;
    int const p = vertical ? c.y : c.x;
    int const f = vertical ? c.x : c.y;
    for (int t = p - m; t <= p; ++t) {
        bool admissible = true;
        for (int k = t; k <= t + m; ++k) {
            int const x = vertical ? f : k;
            int const y = vertical ? k : f;
            if (isOutOfRange(x, y) || cells[y][x] == CELL_MISS || ships[y][x] != nullptr) {
                admissible = false;
            }
        }
        Coord const first(vertical ? f : t, vertical ? t : f);
        if (admissible && isShipSetable(ship, first, vertical)) {
            return true;
        }
    }
    return false;
}
