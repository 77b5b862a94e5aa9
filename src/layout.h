#ifndef BATTLESHIPS_LAYOUT_H
#define BATTLESHIPS_LAYOUT_H

#include "coord.h"

// Where the window puts everything, for a client area of some size and a
// board of some columns and rows: the two boards, their squares, the texts
// around them. Window pixels, origin at the top-left corner, y downwards,
// single precision. A plain value: nothing here draws or asks the toolkit.
struct Layout {
    float width = 0; // the client area
    float height = 0;
    float fieldWidth = 0;  // one board, its label column included
    float fieldHeight = 0; // one board, its label row included
    float left = 0;        // the left board's outer left edge, and the right margin
    float spacing = 0;     // between the boards
    float top = 0;         // both boards' outer top edge
    float squareWidth = 0; // one square, and the label column
    float squareHeight = 0;
    float paddingX = 0; // an eighth of a square: the inset of what is drawn in it
    float paddingY = 0;

    // Derived from the above, the way the frame uses them.
    float rightLeft = 0;     // the right board's outer left edge
    float textIndent = 0;    // the texts' indent from a board's left edge
    float headingY = 0;      // the baseline of the headings above the boards
    float listY = 0;         // of the fleet lists under them
    float helpY = 0;         // of the key help under the left board
    float instructionsX = 0; // where the placing instructions start
    float instructionsY = 0; // the baseline of their first line

    // Pixels between the placing instructions' baselines.
    static constexpr float INSTRUCTION_STEP = 20.0f;

    // The layout of a w x h client area for a board of columns x rows squares.
    // Normally each board is 10/22 of the width with three equal gaps,
    // vertically centred; a low window keeps 30 pixels above and below.
    static Layout of(int w, int h, int columns, int rows);

    // x of the outer left edge of the right board (true) or the left board.
    float boardLeft(bool right) const;
    // The square under a pixel of the right board (true) or the left one, on
    // a board of columns x rows squares; null over the labels, outside the
    // board, and where the squares have no size.
    Coord squareAt(int x, int y, bool right, int columns, int rows) const;
};

#endif
