#ifndef BATTLESHIPS_TESTS_DRIVER_X_SCREEN_H
#define BATTLESHIPS_TESTS_DRIVER_X_SCREEN_H

#include <optional>
#include <string>
#include <vector>

// Xlib's connection; Xlib itself stays inside x_screen.cpp.
struct _XDisplay;

namespace driver {

// Xlib stays inside x_screen.cpp: its macros (None, Bool, Status) clash with other headers.
using WindowId = unsigned long;
// A key as an X keysym: the XK_ names of <X11/keysym.h>.
using Key = unsigned long;

// A pixel, of a window or of the screen.
struct Point {
    int x;
    int y;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;

    bool operator==(Rect const& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(Rect const& o) const { return !(*this == o); }
};

// A rectangle as WxH at (x,y).
std::string describe(Rect const& r);

struct Rgb {
    int r;
    int g;
    int b;

    bool operator==(Rgb const& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(Rgb const& o) const { return !(*this == o); }
};

// A colour as 0xRRGGBB.
std::string describe(Rgb const& c);

// A rectangle of the screen as it was read back from the X server.
class Image {
  public:
    Image() : width(0), height(0) {}
    Image(int width, int height)
        : width(width), height(height), pixels(static_cast<std::size_t>(width * height)) {}

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool empty() const { return pixels.empty(); }
    // The colour at (x, y) of the image; black outside it.
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb const& c);
    // Writes a binary PPM file; false if it could not be written.
    bool savePpm(std::string const& path) const;
    bool operator==(Image const& other) const;
    bool operator!=(Image const& other) const { return !(*this == other); }

  private:
    int width;
    int height;
    std::vector<Rgb> pixels;
};

// The X display named by DISPLAY, as the tests see it and act on it: its
// top-level windows, their geometry and pixels, and real input through the
// XTEST extension (pointer motion, buttons and keys go through the X server
// exactly like a device's), window messages and requests of other clients.
// Positions are in root coordinates unless said otherwise.
class XScreen {
  public:
    // Connects; a busy X server may refuse a connection for a moment, so it
    // tries again for a few seconds.
    XScreen();
    ~XScreen();
    XScreen(XScreen const&) = delete;
    XScreen& operator=(XScreen const&) = delete;

    // Why the screen cannot be driven (no display, no XTEST); empty when it can.
    std::string problem() const;
    // Size of the root window.
    Rect rootSize() const;

    // The viewable top-level windows whose WM_NAME is the title, bottom to top.
    std::vector<WindowId> windowsNamed(std::string const& title) const;
    // The window's WM_NAME, or nothing if it has none or does not exist.
    std::optional<std::string> title(WindowId window) const;
    // Position on the root window and size, or nothing if the window is gone.
    std::optional<Rect> geometry(WindowId window) const;
    // The values of a window's property of 32-bit CARDINALs; empty if it has none.
    std::vector<unsigned long> cardinals(WindowId window, std::string const& property) const;

    // The screen contents in the rectangle.
    Image capture(Rect const& area) const;
    // The contents of a rectangle of a window, in its coordinates; empty when
    // they cannot be read (the rectangle is not wholly on the screen).
    Image capture(WindowId window, Rect const& area) const;
    // The colour of one pixel of a window; nothing if it cannot be read.
    std::optional<Rgb> pixel(WindowId window, Point const& p) const;
    // The window as it shows on the screen; its parts off the screen read as black.
    Image windowShot(WindowId window) const;

    // Requests of another client to a window.
    void moveResize(WindowId window, Rect const& r) const;
    // Gives the window the keyboard focus, whatever the pointer's position.
    void focus(WindowId window) const;
    // Puts the window on top of its siblings and gives it the keyboard focus.
    void raiseAndFocus(WindowId window) const;
    // As another client may: destroys the window (XDestroyWindow).
    void destroy(WindowId window) const;
    // As xkill does: has the X server close the connection of the client that
    // made the window (XKillClient).
    void kill(WindowId window) const;
    // While the server is grabbed it handles the requests of this connection
    // only: other programs go on with the events they already have, and wait
    // at their next request.
    void grabServer() const;
    void ungrabServer() const;

    // Input through the X server, as a device's.
    void motion(int x, int y) const;
    void button(unsigned number, bool down) const;
    void key(Key sym, bool down) const;
    // A whole key stroke, with Shift or Control held around it when asked.
    void tap(Key sym, bool shift = false, bool control = false) const;
    // A click of a button (1 left, 2 middle, 3 right) at a position of the window.
    void click(WindowId window, Point const& p, unsigned number = 1) const;

    // Window messages, as events sent by this connection to the window.
    // Asks the window to close as a window manager would: a WM_PROTOCOLS
    // client message carrying WM_DELETE_WINDOW. False if it could not be sent.
    bool requestClose(WindowId window) const;
    // Tells the window that it must be drawn again, as the server does when a
    // hidden part of it comes into view (an Expose event).
    void expose(WindowId window) const;
    // Key strokes sent to the window as events of this connection, all in one
    // go: they also arrive while the server is grabbed.
    void sendKey(WindowId window, Key sym, int strokes = 1) const;

    // Waits until the server has handled every request sent so far.
    void sync() const;

  private:
    ::_XDisplay* display;
    bool xtest;
};

} // namespace driver

#endif
