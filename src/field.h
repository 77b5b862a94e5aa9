#ifndef BATTLESHIPS_FIELD_H
#define BATTLESHIPS_FIELD_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "coord.h"
#include "ship.h"

// States of a square: not fired at, fired at with no ship there, fired at a ship.
enum CellState { CELL_EMPTY = 0, CELL_MISS = 1, CELL_HIT = 2 };

// One rectangular board: the ship standing on each square and the cell state
// of each square. Used both as a player's own board and as its picture of the
// enemy board. Ships may not touch one another, corners included.
//
// The board owns none of the fleet ships standing on it; it does own the
// copies of sunk ships that fire() places, and releases them with itself.
class Field {
  public:
    int32_t width;
    int32_t height;
    Ship*** ships;   // height rows of width entries, in one block
    int32_t** cells; // height rows of width entries, CellState values, in one block

    explicit Field(Coord const& size);
    virtual ~Field();
    Field(Field const&) = delete;
    Field& operator=(Field const&) = delete;

    // Clears every ship pointer and cell; releases only the board's own copies.
    void null();

    // Squares. A square off the board (or of a board without squares) has a
    // fixed answer: get gives CELL_EMPTY, getShip null, isHit CELL_MISS (as if
    // fired at, so that nobody fires there), set does nothing and gives false.
    bool isOutOfRange(int x, int y) const;
    int get(int x, int y) const; // a CellState
    int get(Coord const& c) const;
    Ship* getShip(int x, int y) const;
    Ship* getShip(Coord const& c) const;
    int isHit(int x, int y) const; // CELL_EMPTY while not fired at, else the CellState
    int isHit(Coord const& c) const;
    bool set(Coord const& c, int state);

    // Placement. The rule: a ship may stand where every square it covers is
    // on the board and no ship stands in its area, the rectangle it covers
    // grown by one square on every side (corners included; the area may
    // reach past the board's edge).
    struct Area {
        int x0, y0, x1, y1; // inclusive
    };
    static Area shipArea(Coord const& c, int size, bool vertical);
    bool isShipSetable(Ship const* ship, Coord const& c, bool vertical) const;
    bool setShip(Ship* ship, Coord const& c, bool vertical);

    // Shots
    int hit(Coord const& c, Ship*& sunk);
    bool fire(Coord const& c, int result, Ship const* sunk);

    // Targeting
    bool isTargetable(Coord const& c) const;
    bool isShipTargetable(Ship const* ship, Coord const& c) const;
    bool isShipTargetable(Ship const* ship, Coord const& c, bool vertical) const;

    // A number that changes whenever a square of the board may have changed
    // (its cell, the ship on it, or that ship's hits) through the board's own
    // operations. No two boards, old or new, ever share one: a board made
    // where an earlier one stood still has a number of its own. What the
    // window draws of the board depends on nothing else of it.
    std::uint64_t changeStamp() const { return stamp; }
    // The board's first stamp, which no other board ever has: what tells
    // this board from another made where it stood.
    std::uint64_t birthStamp() const { return born; }
    // The squares changed since the board had the stamp `since`, as areas
    // that may overlap, added to `out`; none when it still has it. False when
    // the board cannot tell (the stamp is another board's, or older than the
    // changes it remembers): then any square may have changed. The stamp must
    // be one this board had.
    bool changesSince(std::uint64_t since, std::vector<Area>& out) const;
    // How many changes a board remembers.
    static std::size_t const REMEMBERED = 64;

  private:
    void releaseCopies();
    // Marks the squares of the area as changed.
    void changed(Area const& a);

    std::vector<Ship*> copies; // copies of sunk ships created by fire()
    std::uint64_t stamp;       // see changeStamp
    std::uint64_t born;        // see birthStamp
    struct Change {
        std::uint64_t stamp;
        Area area;
    };
    std::vector<Change> recent; // the last REMEMBERED changes, oldest first
    std::uint64_t forgotten;    // the stamp before the oldest of them
};

#endif
