#ifndef BATTLESHIPS_WEBPAGE_H
#define BATTLESHIPS_WEBPAGE_H

class Display;

// The browser's side of the one window (the web build only): the canvas is
// the window and fills the page, so the page's size is the "screen" the
// display lays itself out on, and leaving full screen can happen without a
// key reaching the game (the browser's own Escape).
class WebPage {
  public:
    // The page's inner width and height in CSS pixels.
    static int width();
    static int height();

    // Follows the page for the display: a change of the page's size resizes
    // the canvas, and leaving full screen by any means clears the display's
    // `fullscreen` and brings the canvas back to the page's size.
    static void follow(Display* display);

    // Ends the program as exit() does on the desktop: the exit handlers run.
    // (The page keeps its runtime alive between events, which a plain
    // exit() would respect; this ends it all the same.)
    static void exit(int status);

    // Whether the document shows something in full screen now.
    static bool isFullscreen();
};

#endif
