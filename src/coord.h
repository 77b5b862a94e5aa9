#ifndef BATTLESHIPS_COORD_H
#define BATTLESHIPS_COORD_H

#include <cstdint>
#include <ostream>

// A square of a board by column and row, (0, 0) top-left; also a board size.
// (-1, -1) is the null value: no square.
class Coord {
  public:
    int32_t x;
    int32_t y;

    // Construction
    Coord();
    Coord(int32_t x, int32_t y);
    Coord(Coord const& other) = default;
    Coord& operator=(Coord const& other) = default;

    // Null state
    void null();
    bool isNull() const;

    // Comparison
    bool operator==(Coord const& other) const;
    bool operator!=(Coord const& other) const;
};

// Writes the square as "3x7" (column, the letter x, row).
std::ostream& operator<<(std::ostream& out, Coord const& c);

#endif
