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

// The zoom the page's controls have set, for Platform::zoom.
Platform::Zoom pageZoom();

#endif
