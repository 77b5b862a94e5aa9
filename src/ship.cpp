/*
 * Keeps the state shared by ships, while each concrete kind supplies its length, name and copy.
 * The setters only record what they are given: position, direction and placement are independent,
 * and nothing here checks them against a board. Sinking is not stored but worked out from the hits
 * and the kind's length.
 */
#include "ship.h"

Ship::Ship() {
    null();
}

Ship::Ship(Ship const& other)
    : position(other.position), hits(other.hits), placed(other.placed), vertical(other.vertical) {}

// Also used by the constructor, so a reset ship equals a new one of its kind.
void Ship::null() {
    position.null();
    hits = 0;
    placed = false;
    vertical = false;
}

void Ship::coord(Coord const& c) {
    position = c;
}

Coord& Ship::getCoord() {
    return position;
}

Coord const& Ship::getCoord() const {
    return position;
}

void Ship::direction(bool v) {
    vertical = v;
}

bool Ship::getDirection() const {
    return vertical;
}

void Ship::place(bool p) {
    placed = p;
}

bool Ship::isPlaced() const {
    return placed;
}

// No upper bound: a hit count past the size still means sunk.
void Ship::hit() {
    ++hits;
}

// The length comes from the concrete kind: four hits leave an Aircraft afloat, the fifth sinks it.
bool Ship::isDestroyed() const {
    return hits >= getSize();
}

// The copy keeps the hits, position and placement too, not just the kind.
Ship* Aircraft::clone() const {
    return new Aircraft(*this);
}
char const* Aircraft::getName() const {
    return "aircraft carrier";
}
int Aircraft::getSize() const {
    return 5;
}

Ship* Battleship::clone() const {
    return new Battleship(*this);
}
char const* Battleship::getName() const {
    return "battleship";
}
int Battleship::getSize() const {
    return 4;
}

Ship* Submarine::clone() const {
    return new Submarine(*this);
}
char const* Submarine::getName() const {
    return "submarine";
}
int Submarine::getSize() const {
    return 3;
}

Ship* Destroyer::clone() const {
    return new Destroyer(*this);
}
char const* Destroyer::getName() const {
    return "destroyer";
}
int Destroyer::getSize() const {
    return 2;
}

Ship* Boat::clone() const {
    return new Boat(*this);
}
char const* Boat::getName() const {
    return "boat";
}
int Boat::getSize() const {
    return 1;
}
