#ifndef BATTLESHIPS_SITUATION_H
#define BATTLESHIPS_SITUATION_H

#include <vector>

#include "coord.h"
#include "field.h"
#include "ship.h"

// Where one enemy ship could still lie on a picture of the enemy board, and
// how a miss at one square would change that, computed for the whole board
// at once. It answers exactly what the board's own tests answer square by
// square:
//   isTargetable(x, y) == picture.isShipTargetable(ship, (x, y))
//   getCount()         == the number of squares where that holds
//   countIfMiss(c)     == that number with c marked as a miss
// in time linear in the board to build, and a few steps per query.
// It describes the picture as it was when built and lives within one move or
// one frame.
class Situation {
  public:
    Situation(Field const& picture, Ship const* ship);

    bool isTargetable(int x, int y) const;
    int getCount() const;
    int countIfMiss(Coord const& c) const;

  private:
    // Square flags. OPEN: a ship may cover the square (on the board, not a
    // known miss, no ship of the picture on it or next to it). ALONG, ACROSS:
    // the square's run of open squares along its row, or its column, is long
    // enough for the ship. COUNTED: not fired at, and ALONG or ACROSS.
    enum : unsigned char { OPEN = 1, ALONG = 2, ACROSS = 4, COUNTED = 8 };

    size_t index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    bool onBoard(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    bool has(int x, int y, unsigned char flag) const {
        return onBoard(x, y) && (flags[index(x, y)] & flag) != 0;
    }
    // Counted squares on one side of c that a miss at c would leave uncovered.
    int sideLoss(Coord const& c, int dx, int dy) const;

    int width;
    int height;
    int size; // the ship's length; 0 without a ship
    int count;
    std::vector<unsigned char> flags;
};

#endif
