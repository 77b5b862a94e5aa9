#ifndef BATTLESHIPS_SHIP_H
#define BATTLESHIPS_SHIP_H

#include "coord.h"

// A straight ship: its first square (top when vertical, leftmost when
// horizontal), hits taken, whether it stands on a board, and its orientation.
class Ship {
  public:
    Coord position;
    int32_t hits;
    bool placed;
    bool vertical;

    Ship();
    Ship(Ship const& other);
    virtual ~Ship() = default;
    Ship& operator=(Ship const& other) = default;

    // Kind: each concrete ship gives a copy of itself, its name and its length.
    virtual Ship* clone() const = 0;         // a new ship of the same kind; caller owns it
    virtual char const* getName() const = 0; // constant display name of the kind
    virtual int getSize() const = 0;         // length in squares

    // State
    void null();
    void coord(Coord const& c);
    Coord& getCoord();
    Coord const& getCoord() const;
    void direction(bool vertical);
    bool getDirection() const;
    void place(bool placed);
    bool isPlaced() const;
    void hit();
    bool isDestroyed() const;
};

class Aircraft : public Ship {
  public:
    Aircraft() = default;
    Aircraft(Aircraft const& other) = default;
    Ship* clone() const override;
    char const* getName() const override;
    int getSize() const override;
};

class Battleship : public Ship {
  public:
    Battleship() = default;
    Battleship(Battleship const& other) = default;
    Ship* clone() const override;
    char const* getName() const override;
    int getSize() const override;
};

class Submarine : public Ship {
  public:
    Submarine() = default;
    Submarine(Submarine const& other) = default;
    Ship* clone() const override;
    char const* getName() const override;
    int getSize() const override;
};

class Destroyer : public Ship {
  public:
    Destroyer() = default;
    Destroyer(Destroyer const& other) = default;
    Ship* clone() const override;
    char const* getName() const override;
    int getSize() const override;
};

// One square; never part of a fleet, the board's probe for a single square.
class Boat : public Ship {
  public:
    Boat() = default;
    Boat(Boat const& other) = default;
    Ship* clone() const override;
    char const* getName() const override;
    int getSize() const override;
};

#endif
