#include "layout.h"

#include <cmath>

namespace {

float const MIN_TOP = 30.0f;        // the boards' least distance from the top and bottom
float const HEADING_RISE = 31.0f;   // headings' baseline above the boards
float const LIST_RISE = 13.0f;      // fleet lists' baseline above the boards
float const HELP_DROP = 21.0f;      // the key help's baseline below the left board
float const INSTRUCTIONS_AT = 1.1f; // board widths from the left board's edge

} // namespace

Layout Layout::of(int w, int h, int columns, int rows) {
    float const c1 = static_cast<float>(columns + 1);
    float const r1 = static_cast<float>(rows + 1);
    Layout l;
    l.width = static_cast<float>(w);
    l.height = static_cast<float>(h);
    l.fieldWidth = l.width * 10 / 22;
    l.fieldHeight = l.fieldWidth / c1 * r1;
    l.left = (l.width - 2 * l.fieldWidth) / 3;
    l.spacing = l.left;
    l.top = (l.height - l.fieldHeight) / 2;
    if (l.top < MIN_TOP) {
        l.top = MIN_TOP;
        l.fieldHeight = l.height - 2 * l.top;
        l.fieldWidth = l.fieldHeight / r1 * c1;
        l.left = (l.width - (2 * l.fieldWidth + l.spacing)) / 2;
    }
    l.squareWidth = l.fieldWidth / c1;
    l.squareHeight = l.fieldHeight / r1;
    l.paddingX = l.squareWidth / 8;
    l.paddingY = l.squareHeight / 8;

    l.rightLeft = l.left + l.fieldWidth + l.spacing;
    l.textIndent = l.squareWidth / 4;
    l.headingY = l.top - HEADING_RISE;
    l.listY = l.top - LIST_RISE;
    l.helpY = l.top + l.fieldHeight + HELP_DROP;
    l.instructionsX = l.left + INSTRUCTIONS_AT * l.fieldWidth;
    l.instructionsY = l.top + l.fieldHeight / 4;
    return l;
}

float Layout::boardLeft(bool right) const {
    return right ? rightLeft : left;
}

Coord Layout::squareAt(int x, int y, bool right, int columns, int rows) const {
    float const ox = boardLeft(right);
    float const cw = fieldWidth / (columns + 1);
    float const ch = fieldHeight / (rows + 1);
    if (!(cw > 0.0f) || !(ch > 0.0f)) {
        return Coord();
    }
    double const column = std::floor((x - ox) / cw) - 1.0;
    double const row = std::floor((y - top) / ch) - 1.0;
    if (column < 0.0 || row < 0.0 || column >= columns || row >= rows) {
        return Coord();
    }
    return Coord(static_cast<int>(column), static_cast<int>(row));
}
