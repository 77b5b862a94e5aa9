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
//   isTargetable(c)  == picture.isShipTargetable(ship, c)
//   getCount()       == the number of squares where that holds
//   countIfMiss(c)   == that number with c marked as a miss
// but in time linear in the board, plus a few steps per query.
// It describes the picture as it was when built; it is not kept across moves.
class Situation {
  public:
    Situation(Field const& picture, Ship const* ship);

    bool isTargetable(int x, int y) const;
    int getCount() const;
    int countIfMiss(Coord const& c) const;

  private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    bool onBoard(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // Squares lost along one line through c when c turns into a miss.
    int lineLoss(Coord const& c, bool vertical) const;

    int width;
    int height;
    int size; // the ship's length; 0 without a ship
    int count;
    // A square is open when a ship may cover it: on the board, not a known
    // miss, and no ship of the picture on it or next to it. Each open square
    // also knows the ends of the unbroken run of open squares through it.
    std::vector<unsigned char> open;
    std::vector<int> rowFirst, rowLast; // columns of the run along the row
    std::vector<int> colFirst, colLast; // rows of the run along the column
    std::vector<unsigned char> counted; // isTargetable of each square
};

#endif
