#ifndef BATTLESHIPS_PALETTE_H
#define BATTLESHIPS_PALETTE_H

#include "canvas.h"

// The game's colours (red, green, blue, alpha), each named once.
struct Palette {
    using Colour = Canvas::Colour;

    // The window's background, where nothing is drawn.
    static constexpr Colour CLEAR = {39 / 255.0f, 78 / 255.0f, 161 / 255.0f, 0.0f};
    // A board: its background, the label bands, the grid and the labels.
    static constexpr Colour BOARD = {0.99f, 0.99f, 0.99f, 1.0f};
    static constexpr Colour BAND = {0.3f, 0.3f, 0.3f, 0.8f};
    static constexpr Colour GRID = {0.7f, 0.7f, 0.7f, 1.0f};
    static constexpr Colour LABEL = {1.0f, 1.0f, 1.0f, 1.0f};
    // Ships afloat and sunk, fill and outline.
    static constexpr Colour AFLOAT_FILL = {0.8f, 0.8f, 0.8f, 0.7f};
    static constexpr Colour AFLOAT_LINE = {0.4f, 0.4f, 0.4f, 0.7f};
    static constexpr Colour SUNK_FILL = {0.9f, 0.5f, 0.5f, 0.6f};
    static constexpr Colour SUNK_LINE = {0.9f, 0.1f, 0.1f, 0.7f};
    // The crosses of shots.
    static constexpr Colour MISS = {0.4f, 0.4f, 0.4f, 0.7f};
    static constexpr Colour HIT = {1.0f, 0.2f, 0.2f, 0.9f};
    // What follows the mouse: the square to fire at, the ship being set.
    static constexpr Colour AIM = {1.0f, 0.3f, 0.3f, 0.7f};
    static constexpr Colour SETTABLE_FILL = {0.5f, 0.9f, 0.5f, 0.6f};
    static constexpr Colour SETTABLE_LINE = {0.1f, 0.9f, 0.1f, 0.7f};
    static constexpr Colour BLOCKED_FILL = {0.9f, 0.5f, 0.5f, 0.6f};
    static constexpr Colour BLOCKED_LINE = {0.9f, 0.1f, 0.1f, 0.7f};
    // The computer's view.
    static constexpr Colour VIEW_CROSS = {0.1f, 0.1f, 0.1f, 0.1f};
    static constexpr Colour VIEW_NUMBER = {0.0f, 0.0f, 0.0f, 0.5f};
    // The texts around the boards.
    static constexpr Colour HEADING = {1.0f, 1.0f, 1.0f, 0.7f};
    static constexpr Colour LIST = {1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Colour HELP = {1.0f, 1.0f, 1.0f, 0.5f};
    // The message box: its frame for a warning and for good news, its panel
    // and its text.
    static constexpr Colour WARNING_FRAME = {232 / 255.0f, 93 / 255.0f, 75 / 255.0f, 0.7f};
    static constexpr Colour GOOD_FRAME = {75 / 255.0f, 93 / 255.0f, 232 / 255.0f, 0.7f};
    static constexpr Colour PANEL = {1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Colour TEXT = {0.0f, 0.0f, 0.0f, 1.0f};
};

#endif
