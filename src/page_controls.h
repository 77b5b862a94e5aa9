#ifndef BATTLESHIPS_PAGE_CONTROLS_H
#define BATTLESHIPS_PAGE_CONTROLS_H

#include "platform.h"

// What the browser page's own controls call in the program (web/controls.js):
// its buttons type the game's keys and hold its right button, and touches on
// the canvas become the mouse's motion, presses and releases. Each call is
// handed to the display's own callback, exactly as the toolkit hands it a key
// or a mouse event, so a button does just what its key does. Before the
// window exists the calls do nothing. Browser build only.
extern "C" {

// The phases the page shows its buttons and help line for.
enum PagePhase {
    PAGE_STARTING = -1, // no window yet
    PAGE_PLACING = 0,   // the person sets the fleet
    PAGE_SHOOTING = 1,  // the person fires at the computer's board
    PAGE_DECIDED = 2,   // someone has won; a new game is the only way on
    PAGE_STOPPED = 3    // a turn failed: nothing but leaving the page works
};

// The key typed, as the keyboard callback gets it.
void bs_key(int key);
// A mouse button (0 left, 1 middle, 2 right) pressed (state 0) or released
// (state 1) at window pixel (x, y), as the mouse callback gets it.
void bs_mouse(int button, int state, int x, int y);
// The mouse moved to window pixel (x, y) with no button held.
void bs_motion(int x, int y);
// The phase of the game now, a PagePhase.
int bs_phase();

// What the page's keyboard cursor, its accessible boards and its spoken
// events read of the game (web/access.js). They only read: every change
// still goes through the calls above. Board 0 is the person's own, board 1
// the person's picture of the computer's.

// The boards' columns and rows; 0 before the window exists.
int bs_columns();
int bs_rows();
// Square (x, y) of a board: its CellState, plus 4 times the length of the
// ship standing there (0 for none) and 32 when that ship is sunk; -1 off the
// board.
int bs_square(int board, int x, int y);
// The kind of the ship on square (x, y) of a board ("destroyer"), or "".
char const* bs_shipName(int board, int x, int y);
// Square (x, y) named as the board labels it ("C5"); where the board's font
// has no character for a label, "column 300, row 712".
char const* bs_squareName(int x, int y);
// The person's fleet list as the frame shows it (who 0: the ships still to
// set, or afloat once the fleet is set) or the computer's (who 1).
char const* bs_fleet(int who);
// The kind of the next ship to set ("aircraft carrier"), or "" when none.
char const* bs_toPlace();
// Its length in squares, 0 when none.
int bs_toPlaceSize();
// Whether it may stand with its first square at (x, y), turned as the next
// ship is (bs_vertical).
int bs_fits(int x, int y);
// The orientation of the next ship: 1 running down, 0 running right.
int bs_vertical();
// A window pixel over square (x, y) of a board, packed as x * 65536 + y, near
// the square's middle: where the mouse's motion must go for the game to take
// that square; -1 when no pixel of the window maps to it (squares of less
// than a pixel on a big board, a board not shown).
int bs_squarePixel(int board, int x, int y);
// The square the game has under the mouse on the board played now, packed as
// x * 65536 + y, or -1.
int bs_pointer();
// What happened in the game since the last call, one event a line, its
// fields separated by tabs:
//   new                                  a new game began (the boards are new)
//   placed  N  kind  x  y  vertical      N ships of the person's are set, the last of them this one
//   shot    who  x  y  state  sunk  kind  who 0 the person, 1 the computer fired at (x, y):
//                                        state 1 miss, 2 hit; sunk 1 when the hit sank the kind
//   won     who  shots                   who won, with the person's shots of the game
//   stopped text                         a turn failed: the game's error text
// The first call tells only of the game then: "new".
char const* bs_events();
// The squares of the person's board whose part of the computer's view the
// next frame works out afresh: all of them where it shows the view and no
// frame has shown it for the same boards and window size since; else 0. A
// frame that does is long on a big board: the page says it is working first.
int bs_viewWork();
// Zooms the board played on in (factor above 1) or out, keeping the point
// of it under window pixel (x, y) there; at most to squares of 64 pixels
// (times the scale), at least to none (the layout's own squares).
void bs_zoom(double factor, int x, int y);
// Moves the zoomed board by (dx, dy) window pixels, within the window.
void bs_pan(int dx, int dy);
// The zoom's factor now (1: none).
double bs_zoomFactor();
// The side of a square of the board played on now, in window pixels.
double bs_playedSquare();
}

#endif
