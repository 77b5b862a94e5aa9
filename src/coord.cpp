/*
 * Builds, compares and prints squares; one is null only when both numbers are -1, so (-1, 3) is
 * not null.
 */
#include "coord.h"

Coord::Coord() {
    null();
}

Coord::Coord(int32_t x, int32_t y) : x(x), y(y) {}

void Coord::null() {
    x = -1;
    y = -1;
}

bool Coord::isNull() const {
    return x == -1 && y == -1;
}

bool Coord::operator==(Coord const& other) const {
    return x == other.x && y == other.y;
}

bool Coord::operator!=(Coord const& other) const {
    return !(*this == other);
}

std::ostream& operator<<(std::ostream& out, Coord const& c) {
    return out << c.x << 'x' << c.y;
}
