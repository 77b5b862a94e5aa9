/*
 * Observes and drives an X display for tests over one Xlib connection: it finds windows, reads
 * geometry and pixels, and sends requests and synthetic events. The connection may still be null
 * after construction, so isOpen() must be true before a method that uses it is called. Xlib
 * buffers requests, so the methods that act on a window or on the server end with XSync(), which
 * returns once the server has processed them. Captured pixels are copied into an Image that no
 * longer needs the connection. The xdotool() call stands apart, running an external command with
 * its own connection.
 */
#include "x_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Windows come and go while the tests look at them: an error about a vanished
// window must not end the test run, as Xlib's default handler would.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value; callers notice a failure from the result of the request itself.
    return 0;
}

// The position of a channel given by its mask, and its value in 0..255.
int channel(unsigned long pixel, unsigned long mask) {
    // Without a set bit the loop below would never end, and the division would be by zero.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        ++shift;
    }
    // The largest value the channel can hold, used to scale to 255. For the mask 0xF800, shift is
    // 11 and max is 31, so a channel value of 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    unsigned long const max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255UL / max);
}

} // namespace

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Rgb{0, 0, 0};
    }
    // Pixels are stored row by row: in an image 10 wide, (3, 2) is at index 23.
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Image::set(int x, int y, Rgb const& c) {
    if (x >= 0 && y >= 0 && x < width && y < height) {
        pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
}

bool Image::savePpm(std::string const& path) const {
    std::ofstream out(path, std::ios::binary);
    // The header's 255 is the largest channel value, matching the range channel() produces. The
    // pixels follow in storage order, three bytes each.
    out << "P6\n" << width << " " << height << "\n255\n";
    for (Rgb const& p : pixels) {
        char const bytes[3] = {static_cast<char>(p.r), static_cast<char>(p.g),
                               static_cast<char>(p.b)};
        out.write(bytes, 3);
    }
    return static_cast<bool>(out);
}

bool Image::operator==(Image const& other) const {
    // Compared first because 2x3 and 3x2 images both hold six pixels; equal sizes also keep the
    // index valid in both vectors.
    if (width != other.width || height != other.height) {
        return false;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        Rgb const& a = pixels[i];
        Rgb const& b = other.pixels[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) {
            return false;
        }
    }
    return true;
}

XScreen::XScreen() : display(nullptr) {
    // The handler applies to the whole process, not just to this connection.
    XSetErrorHandler(ignoreErrors);
    // A busy X server may refuse a connection for a moment (EAGAIN): try again.
    for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt) {
        // Fifty attempts with a pause of 100 ms after each failure give up after about five
        // seconds, leaving display null.
        display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

XScreen::~XScreen() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

Rect XScreen::rootSize() const {
    Screen const* s = DefaultScreenOfDisplay(display);
    return Rect{0, 0, WidthOfScreen(s), HeightOfScreen(s)};
}

std::optional<std::string> XScreen::title(WindowId window) const {
    char* name = nullptr;
    // The name is allocated by Xlib, so it is copied into a string before XFree() releases it.
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return std::nullopt;
    }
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
    // Only direct children of the root window are listed; a window nested deeper is not found.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return result;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window may vanish after the list was made; the call then returns 0 and the window is
        // skipped.
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        std::optional<std::string> const name = title(children[i]);
        if (name && *name == wanted) {
            result.push_back(children[i]);
        }
    }
    // The list is null when the root window has no children.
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
    // The attributes give a position relative to the parent window. Translating the window's own
    // corner (0, 0) gives root coordinates however deeply it is nested.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return Rect{x, y, attributes.width, attributes.height};
}

Image XScreen::capture(Rect const& area) const {
    // Reading from the root window also shows whatever overlaps the area. The rectangle must lie
    // within the screen: otherwise the server reports an error, the result is null and the caller
    // gets an empty 0x0 image.
    XImage* shot = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                             static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                             AllPlanes, ZPixmap);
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
    XDestroyImage(shot);
    return image;
}

void XScreen::raiseAndFocus(WindowId window) const {
    XRaiseWindow(display, window);
    // The server refuses the focus for a window that is not viewable, and ignoreErrors() swallows
    // that error. If the window goes away later, the focus reverts to the pointer root.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

bool XScreen::requestClose(WindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means that the data is read as the long values in data.l: first the protocol's
    // atom, then a timestamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it selected. A vanished window is reported to the error handler and not in this
    // status, so true does not prove delivery.
    Status const sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0;
}

void XScreen::destroy(WindowId window) const {
    XDestroyWindow(display, window);
    XSync(display, False);
}

void XScreen::grabServer() const {
    XGrabServer(display);
    // Waits until the grab is in force, so whatever the caller does next happens under it.
    XSync(display, False);
}

void XScreen::ungrabServer() const {
    XUngrabServer(display);
    // Without this the release could stay in Xlib's buffer and other programs would remain
    // blocked.
    XSync(display, False);
}

void XScreen::expose(WindowId window) const {
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.window = window;
    // Marks the whole window as exposed, with 1x1 as a stand-by size if its geometry cannot be
    // read.
    std::optional<Rect> const r = geometry(window);
    event.xexpose.width = r ? r->width : 1;
    event.xexpose.height = r ? r->height : 1;
    // Zero says that no further Expose events follow; many programs redraw only then.
    event.xexpose.count = 0;
    XSendEvent(display, window, False, ExposureMask, &event);
    XSync(display, False);
}

void XScreen::sendKey(WindowId window, std::string const& name) const {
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
    // The keycode names a physical key, and the modifier state stays zero from the initialisation.
    // "S" and "s" therefore normally send the same unshifted key.
    event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
    for (int type : {KeyPress, KeyRelease}) {
        event.xkey.type = type;
        // Propagation is on, so if no client selected this event type on the window, it passes to
        // the nearest ancestor where one did.
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync(display, False);
}

bool XScreen::xdotool(std::string const& args) {
    // The text is run by a shell, so the caller must quote special characters. Standard error is
    // merged into the pipe because the retry below depends on the error message.
    std::string const command = "xdotool " + args + " 2>&1";
    for (int attempt = 0; attempt < 50; ++attempt) {
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return false;
        }
        std::string output;
        char buffer[256];
        // Read to the end before pclose(), so that the command cannot block on a full pipe or be
        // ended by writing to a closed one.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        if (pclose(pipe) == 0) {
            return true;
        }
        // Nothing was sent when xdotool could not connect: it is safe to run it again.
        if (output.find("Can't open display") == std::string::npos) {
            std::fprintf(stderr, "xdotool %s: %s\n", args.c_str(), output.c_str());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
