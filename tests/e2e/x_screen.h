#ifndef BATTLESHIPS_TESTS_E2E_X_SCREEN_H
#define BATTLESHIPS_TESTS_E2E_X_SCREEN_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Xlib stays inside x_screen.cpp: its macros (None, Bool, Status) clash with other headers.
using WindowId = unsigned long;

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

struct Rgb {
    int r;
    int g;
    int b;
};

// A rectangle of the screen as it was read back from the X server.
class Image {
  public:
    Image() : width(0), height(0) {}
    Image(int width, int height) : width(width), height(height), pixels(width * height) {}

    int getWidth() const { return width; }
    int getHeight() const { return height; }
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

// The X display named by DISPLAY, as the tests see it: top-level windows,
// their geometry, screen captures and the window manager's close request.
// Input goes through xdotool (XTest), like a person's mouse and keyboard.
class XScreen {
  public:
    XScreen();
    ~XScreen();
    XScreen(XScreen const&) = delete;
    XScreen& operator=(XScreen const&) = delete;

    bool isOpen() const { return display != nullptr; }
    // Size of the root window.
    Rect rootSize() const;
    // The mapped top-level windows whose WM_NAME is the title, bottom to top.
    std::vector<WindowId> windowsNamed(std::string const& title) const;
    // The window's WM_NAME, or nothing if it has none or does not exist.
    std::optional<std::string> title(WindowId window) const;
    // Position on the root window and size, or nothing if the window is gone.
    std::optional<Rect> geometry(WindowId window) const;
    // The screen contents in the rectangle (root coordinates).
    Image capture(Rect const& area) const;
    // Puts the window on top of its siblings and gives it the keyboard focus.
    void raiseAndFocus(WindowId window) const;
    // Asks the window to close as a window manager would: a WM_PROTOCOLS client
    // message carrying WM_DELETE_WINDOW. False if it could not be sent.
    bool requestClose(WindowId window) const;
    // As another client may: destroys the window (XDestroyWindow).
    void destroy(WindowId window) const;
    // While the server is grabbed it handles the requests of this connection
    // only: other programs go on with the events they already have, and wait
    // at their next request.
    void grabServer() const;
    void ungrabServer() const;
    // Tells the window that it must be drawn again, as the server does when a
    // hidden part of it comes into view (an Expose event).
    void expose(WindowId window) const;
    // Sends the window a key stroke (the key's name as in xdotool) as events
    // of this connection, so that it also arrives while the server is grabbed.
    void sendKey(WindowId window, std::string const& name) const;
    // Runs xdotool with the arguments; true if it succeeded.
    static bool xdotool(std::string const& args);

  private:
    struct _XDisplay* display;
};

#endif
