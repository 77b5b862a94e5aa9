#ifndef BATTLESHIPS_FRAME_H
#define BATTLESHIPS_FRAME_H

#include <string>

#include "coord.h"
#include "layout.h"
#include "rect.h"

class Battleships;
class Field;
class Player;
class Ship;

// What one frame of the window shows, as a plain value: built once a frame
// from the game and what the display knows of the mouse, then read by the
// painter (what to draw) and the kept frames (which pixels change). The
// boards and ships are the game's own, read only while the frame is drawn.
struct Frame {
    Layout layout;

    // The boards: the person's own, the person's picture of the computer's,
    // and the computer's picture of the person's (what its view is worked out from).
    Field const* own = nullptr;
    Field const* enemy = nullptr;
    Field const* computerPicture = nullptr;
    // The board under the mouse (the display's `field`), the square under it
    // or null, the orientation of the next ship, the right button held.
    Field const* underMouse = nullptr;
    Coord cursor;
    bool direction = false;
    bool rightButtonDown = false;

    // The phase.
    bool ready = false;         // the person's fleet is set
    bool computerReady = false; // the computer's fleet is set
    Player const* winner = nullptr;
    bool personWon = false; // the winner is the person
    char const* error = nullptr;
    // The fleet lists: the person's (ships to set, or afloat once ready) and
    // the computer's afloat (once ready).
    std::string ownList;
    std::string enemyList;
    // The next ship to set and whether it may stand where the mouse is; the
    // person's biggest ship afloat while the view shows (else null); the
    // longest ship of either fleet.
    Ship const* next = nullptr;
    bool settable = false;
    Ship const* biggest = nullptr;
    int longest = 1;

    // The layout of a w x h window for the game: the desktop's, or where
    // `mayStack` (the page), the page's choice of arrangement, the own board
    // the big one while the computer's `view` is shown on it; texts and lines
    // `scale` times their size. `widest` is set to the widest text that
    // cannot be broken, as drawn: a heading, or one kind's part of a list.
    static Layout layOut(Battleships const& game, int w, int h, int scale, bool mayStack, bool view,
                         float& widest);
    // The frame of the game now, laid out as `layout` says.
    static Frame of(Battleships const& game, Layout const& layout, Field const* underMouse,
                    Coord cursor, bool direction, bool rightButtonDown, char const* error);

    // The window's size in whole pixels.
    int width() const;
    int height() const;

    // Whether the computer's view is drawn over the person's own board: the
    // right button held while shooting, the mouse not on that board, a ship
    // of the person's still afloat. The one rule, for the frame and for the
    // layout, which on the page makes that board the big one.
    static bool viewShows(Player const& person, Field const* underMouse, bool rightButtonDown);
    bool viewShows() const;

    // What follows the mouse: the outline of the square to fire at, or the
    // ship being set, green where it may be set and red where not; on the
    // picture of the computer's board (right) or the person's own.
    struct Overlay {
        enum Kind { NONE, AIM, SHIP } kind = NONE;
        bool right = false;
        int column = 0; // the square it starts on
        int row = 0;
        int columns = 1; // the squares it covers
        int rows = 1;
    };
    Overlay overlay() const;

    // How far the pieces drawn on a square reach past its corners, times the
    // layout's scale: lines' own reach, and right of it and below its top a
    // view number (up to seven digits of the small font), below its bottom
    // the number's descent.
    static constexpr float PIECE_REACH = 4.0f;
    static constexpr float NUMBER_REACH_RIGHT = 64.0f;
    static constexpr float NUMBER_REACH_DOWN = 16.0f;
    // How far a line of the small font reaches above and below its baseline.
    static constexpr float LIST_REACH_UP = 16.0f;
    static constexpr float LIST_REACH_DOWN = 6.0f;

    // The window pixels of squares [x0, x1) x [y0, y1) of the right (true) or
    // left board, grown by what the lines drawn there reach past them (also
    // where the squares' sides are negative, in a window too small).
    Rect squaresRect(bool right, int x0, int y0, int x1, int y1) const;
    // The window pixels that what follows the mouse may touch; empty when
    // nothing follows it.
    Rect overlayRect() const;
    // The window pixels that the computer's view may touch.
    Rect viewArea() const;
    // The window pixels of the fleet lists' lines, across the window: the
    // one line of both side by side (right ignored), each board's stacked.
    Rect listRect(bool right) const;
};

#endif
