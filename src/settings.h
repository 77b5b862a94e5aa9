#ifndef BATTLESHIPS_SETTINGS_H
#define BATTLESHIPS_SETTINGS_H

#include <cstdint>

// The seven positional settings of the command line: board width and height,
// the number of aircraft carriers, battleships, submarines and destroyers, and
// the computer's difficulty (0 Easy, anything else Hard).
class Settings {
  public:
    enum { WIDTH, HEIGHT, AIRCRAFTS, BATTLESHIPS, SUBMARINES, DESTROYERS, DIFFICULTY, COUNT };
    static int32_t const DEFAULTS[COUNT];
    static int32_t const MIN_SIDE = 1;
    static int32_t const MAX_SIDE = 1000;

    int32_t values[COUNT];

    Settings();

    // Reads argv from its second entry up to the first null one or the
    // seventh setting, whichever comes first, then clamps the board size.
    void read(char const* const* argv);

    int32_t get(int which) const { return values[which]; }

    // One argument as an unsigned decimal number: blanks, an optional sign,
    // digits up to the first non-digit; 0 without digits, 4294967295 past it,
    // a minus sign negates modulo 2^32.
    static uint32_t readNumber(char const* text);
};

#endif
