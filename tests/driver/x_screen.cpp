/*
 * Reads and drives an X display over one Xlib connection, which the constructor opens and the
 * destructor closes. Window lookups, geometry and pixels are fetched from the server at each call
 * and nothing is cached, so two calls in a row can see different states. Input goes through XTEST,
 * while close requests, exposures and sent key strokes are events addressed straight to a window.
 * Except for problem(), the methods use the connection without checking it, so callers must first
 * see problem() return an empty text. Methods that end in XFlush only send their requests; those
 * that end in XSync return after the server has handled them.
 */
#include "x_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace driver {

namespace {

// Windows come and go while the tests look at them: an error about a vanished
// window must not end the test run, as Xlib's default handler would.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. Once the handler returns, the failed call reports zero or null to
    // its caller, which is what the checks further down rely on.
    return 0;
}

// The position of a channel given by its mask, and its value in 0..255.
int channel(unsigned long pixel, unsigned long mask) {
    // Without this return the loop below would look for a set bit that a zero mask does not have,
    // and never end.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        ++shift;
    }
    // The largest value the channel can hold, used to scale it to 255. With the mask 0xF800, shift
    // is 11 and max is 31, so a raw 31 gives 255 and a raw 16 gives 16 * 255 / 31 = 131.
    unsigned long const max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255UL / max);
}

// The contents of a rectangle of a drawable.
Image read(Display* display, Drawable drawable, Rect const& area) {
    // Must come before the casts to unsigned, which would turn a negative size into a huge one.
    if (area.width <= 0 || area.height <= 0) {
        return Image();
    }
    XImage* shot = XGetImage(display, drawable, area.x, area.y, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    // Null when the server refused the request, for instance for a vanished window or a rectangle
    // reaching off the screen. Callers recognise this by the empty image.
    if (shot == nullptr) {
        return Image();
    }
    Image image(area.width, area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            unsigned long const p = XGetPixel(shot, x, y);
            image.set(x, y,
                      Rgb{channel(p, shot->red_mask), channel(p, shot->green_mask),
                          channel(p, shot->blue_mask)});
        }
    }
    // The XImage belongs to this function; its pixels have been copied into the image by now.
    XDestroyImage(shot);
    return image;
}

} // namespace

std::string describe(Rect const& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at (" +
           std::to_string(r.x) + "," + std::to_string(r.y) + ")";
}

std::string describe(Rgb const& c) {
    char text[16];
    // The masks keep each channel to two digits, so the text is 8 characters plus the terminator
    // and fits the buffer.
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    return text;
}

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Rgb{0, 0, 0};
    }
    // Pixels lie row by row: in an image 700 wide, (3, 2) is at index 2 * 700 + 3 = 1403.
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Image::set(int x, int y, Rgb const& c) {
    // A position outside the image is ignored, so callers may write without clipping first.
    if (x >= 0 && y >= 0 && x < width && y < height) {
        pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
}

bool Image::savePpm(std::string const& path) const {
    // If the file cannot be opened, the stream stays in its failed state through the writes below,
    // and the final conversion to bool gives false.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (Rgb const& p : pixels) {
        char const bytes[3] = {static_cast<char>(p.r), static_cast<char>(p.g),
                               static_cast<char>(p.b)};
        out.write(bytes, 3);
    }
    return static_cast<bool>(out);
}

bool Image::operator==(Image const& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
}

XScreen::XScreen() : display(nullptr), xtest(false) {
    // The handler holds for the whole process, not just this connection, and stays in place after
    // this object is gone.
    XSetErrorHandler(ignoreErrors);
    // At most 50 attempts with 100 ms after each failed one, so about five seconds of pauses
    // before display is left null.
    for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // The null test comes first because the extension query needs an open connection.
    xtest = display != nullptr && XTestQueryExtension(display, &event, &error, &major, &minor);
}

XScreen::~XScreen() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

std::string XScreen::problem() const {
    // Checked before xtest, which is also false when there is no connection and would then give
    // the wrong reason.
    if (display == nullptr) {
        char const* name = std::getenv("DISPLAY");
        return std::string("cannot open the X display ") + (name != nullptr ? name : "(unset)");
    }
    if (!xtest) {
        return "the X server has no XTEST extension";
    }
    return "";
}

// As the X server has it now: Xlib's own figure stays the one at the
// connection, whatever RandR has done since.
Rect XScreen::rootSize() const {
    Screen const* s = DefaultScreenOfDisplay(display);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, RootWindowOfScreen(s), &root, &x, &y, &width, &height, &border,
                     &depth) == 0) {
        return Rect{0, 0, WidthOfScreen(s), HeightOfScreen(s)};
    }
    return Rect{0, 0, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<std::string> XScreen::title(WindowId window) const {
    char* name = nullptr;
    // A window without a name and a window that is gone both end here.
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return std::nullopt;
    }
    // Copied before XFree, since the buffer was allocated by Xlib.
    std::string const result(name);
    XFree(name);
    return result;
}

std::vector<WindowId> XScreen::windowsNamed(std::string const& wanted) const {
    std::vector<WindowId> result;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Lists only the direct children of the root, in stacking order from the bottom, and the
    // result keeps that order. A window nested inside another one is not found.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return result;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window may vanish after the list was made; the failed query then just skips it.
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        std::optional<std::string> const name = title(children[i]);
        if (name && *name == wanted) {
            result.push_back(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return result;
}

std::optional<Rect> XScreen::geometry(WindowId window) const {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translates the window's own corner to the root, because the position in the attributes is
    // relative to the parent window.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return Rect{x, y, attributes.width, attributes.height};
}

std::vector<unsigned long> XScreen::cardinals(WindowId window, std::string const& property) const {
    Atom const name = XInternAtom(display, property.c_str(), False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length is counted in 32-bit units, so up to 1048576 values are read. A property of
    // another type or format leaves the result empty.
    if (XGetWindowProperty(display, window, name, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Format 32 comes back as longs, whatever their size.
        unsigned long const* longs = reinterpret_cast<unsigned long const*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

Image XScreen::capture(Rect const& area) const {
    return read(display, DefaultRootWindow(display), area);
}

Image XScreen::capture(WindowId window, Rect const& area) const {
    return read(display, window, area);
}

std::optional<Rgb> XScreen::pixel(WindowId window, Point const& p) const {
    Image const one = capture(window, Rect{p.x, p.y, 1, 1});
    if (one.empty()) {
        return std::nullopt;
    }
    return one.at(0, 0);
}

Image XScreen::windowShot(WindowId window) const {
    std::optional<Rect> const g = geometry(window);
    // A vanished window counts as an empty rectangle, which leads to an empty image below.
    Rect const r = g ? *g : Rect{0, 0, 0, 0};
    Rect const root = rootSize();
    // Clips the window to the screen, as the server refuses a rectangle that reaches outside it. A
    // window 100 wide at x = -10 gives x0 = 0 and x1 = 90.
    int const x0 = std::max(r.x, 0);
    int const y0 = std::max(r.y, 0);
    int const x1 = std::min(r.x + r.width, root.width);
    int const y1 = std::min(r.y + r.height, root.height);
    // Has the window's full size and starts out black, so whatever the copy below does not reach
    // stays black.
    Image shot(r.width, r.height);
    if (x1 > x0 && y1 > y0) {
        Image const visible = capture(Rect{x0, y0, x1 - x0, y1 - y0});
        for (int y = 0; y < visible.getHeight(); ++y) {
            for (int x = 0; x < visible.getWidth(); ++x) {
                // Shifts from the clipped rectangle back to window coordinates: with r.x = -10 and
                // x0 = 0, the first visible column lands in column 10.
                shot.set(x0 - r.x + x, y0 - r.y + y, visible.at(x, y));
            }
        }
    }
    return shot;
}

void XScreen::moveResize(WindowId window, Rect const& r) const {
    XMoveResizeWindow(display, window, r.x, r.y, static_cast<unsigned>(r.width),
                      static_cast<unsigned>(r.height));
    // Sends the request without waiting for it, so the new geometry may not show yet when this
    // returns.
    XFlush(display);
}

void XScreen::focus(WindowId window) const {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XFlush(display);
}

void XScreen::raiseAndFocus(WindowId window) const {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

void XScreen::destroy(WindowId window) const {
    XDestroyWindow(display, window);
    XSync(display, False);
}

void XScreen::kill(WindowId window) const {
    XKillClient(display, window);
    XSync(display, False);
}

void XScreen::grabServer() const {
    // Each grab needs a matching ungrabServer(), or other clients stay blocked until this
    // connection closes.
    XGrabServer(display);
    XSync(display, False);
}

void XScreen::ungrabServer() const {
    XUngrabServer(display);
    XSync(display, False);
}

void XScreen::motion(int x, int y) const {
    // The -1 stands for the screen the pointer is on at the moment.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

void XScreen::button(unsigned number, bool down) const {
    XTestFakeButtonEvent(display, number, down ? True : False, CurrentTime);
    XFlush(display);
}

void XScreen::key(Key sym, bool down) const {
    KeyCode const code = XKeysymToKeycode(display, sym);
    // A keysym that no key of the current keyboard map produces has code 0, and the call then
    // sends nothing.
    if (code != 0) {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
        XFlush(display);
    }
}

void XScreen::tap(Key sym, bool shift, bool control) const {
    if (shift) {
        key(XK_Shift_L, true);
    }
    if (control) {
        key(XK_Control_L, true);
    }
    key(sym, true);
    key(sym, false);
    // Modifiers go up only after the key has been released, in the reverse order of their presses.
    if (control) {
        key(XK_Control_L, false);
    }
    if (shift) {
        key(XK_Shift_L, false);
    }
}

void XScreen::click(WindowId window, Point const& p, unsigned number) const {
    std::optional<Rect> const g = geometry(window);
    Rect const r = g ? *g : Rect{0, 0, 0, 0};
    // The pointer has to move first, because a faked button press happens wherever the pointer is.
    motion(r.x + p.x, r.y + p.y);
    button(number, true);
    button(number, false);
}

bool XScreen::requestClose(WindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty mask the event goes to the client that created the window, whatever events it
    // selected. The status tells only that the event was sent, not that the window acted on it.
    Status const sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0;
}

void XScreen::expose(WindowId window) const {
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.window = window;
    std::optional<Rect> const r = geometry(window);
    // With x and y left at zero, this size covers the whole window; if the geometry cannot be
    // read, a single pixel is enough to send.
    event.xexpose.width = r ? r->width : 1;
    event.xexpose.height = r ? r->height : 1;
    // Zero says that no further Expose events follow, so a program that waits for the last one of
    // a series redraws now.
    event.xexpose.count = 0;
    XSendEvent(display, window, False, ExposureMask, &event);
    XSync(display, False);
}

void XScreen::sendKey(WindowId window, Key sym, int strokes) const {
    XEvent event{};
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.x = 1;
    event.xkey.y = 1;
    event.xkey.x_root = 1;
    event.xkey.y_root = 1;
    event.xkey.same_screen = True;
    // The state field stays zero, so the strokes carry no modifiers, whatever keys are held on the
    // real keyboard.
    event.xkey.keycode = XKeysymToKeycode(display, sym);
    for (int i = 0; i < strokes; ++i) {
        // One event is reused with only its type changed; two strokes send press, release, press,
        // release.
        for (int type : {KeyPress, KeyRelease}) {
            event.xkey.type = type;
            XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                       &event);
        }
    }
    XSync(display, False);
}

void XScreen::sync() const {
    // False keeps events that have already arrived in the queue instead of discarding them.
    XSync(display, False);
}

} // namespace driver
