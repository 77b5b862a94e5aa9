// The window's side on X: the screen's size, its class name, the pointer
// events it selects, noticing that another client destroyed it, and the end of
// the game when the X server closes the connection.

#include "platform.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Window gameWindow = 0;
int glxErrorBase = -1;
// GLX's error numbers for a drawable and a window that do not exist, above its base.
int const GLX_BAD_DRAWABLE = 2;
int const GLX_BAD_WINDOW = 12;
XErrorHandler xlibErrorHandler = nullptr;
// Another client has destroyed the window.
bool lost = false;

// How Xlib makes an event from the bytes the server sent.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent xlibDestroyNotify = nullptr;

// The status the game ends with when the X server closes the connection: as
// with Xlib's own handler and the toolkits' (Xt, GTK, Qt), a failure, since
// the game did not end on the person's request.
int const LOST_CONNECTION_STATUS = 1;
void (*endAtOnce)(int status) = nullptr;

// The toolkit's turn between events after the window was lost: the game ends
// as when its window is closed.
void endWithoutWindow() {
    Platform::exit(0);
}

// The window is gone: noted for a frame under way, and the toolkit is asked to
// end the game at its next turn between events. No frame would do it: the
// toolkit draws no window it believes hidden, and the window was unmapped
// before it was destroyed.
void noteLoss() {
    lost = true;
    // Not once the toolkit's own exit handler is tearing it down.
    if (glutGet(GLUT_INIT_STATE) != 0) {
        glutIdleFunc(endWithoutWindow);
    }
}

// Names the window's class for the desktop, which finds the game's menu entry
// (its name and icon) through it.
void nameWindowClass(Display* x, Window window) {
    char name[] = "battleships";
    char className[] = "Battleships";
    XClassHint hint;
    hint.res_name = name;
    hint.res_class = className;
    XSetClassHint(x, window, &hint);
    XFlush(x);
}

// Keeps the pointer's crossings of window edges out of the XInput 2 events the
// toolkit asked for; motion and buttons stay. The game has no use for
// crossings, and while a button is held the X server reports to the window
// holding the pointer also the crossings of other windows (the root's), which
// the toolkit drops without releasing their event data: 188 bytes each time.
void leaveOutPointerCrossings(Display* x, Window window) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(x, "XInputExtension", &opcode, &event, &error)) {
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_ButtonPress);
    XISetMask(bits, XI_ButtonRelease);
    XISetMask(bits, XI_Motion);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    XISelectEvents(x, window, &mask, 1);
    XFlush(x);
}

// A request about the game's window failed because the window is gone. That
// is noted here and the game ends at the next frame (Xlib is in the middle of
// a request now, and the toolkit's own exit handler makes another); any other
// error is Xlib's to report, as before.
int onXError(Display* x, XErrorEvent* e) {
    int const code = e->error_code;
    bool const windowGone = e->resourceid == gameWindow &&
                            (code == BadWindow || code == BadDrawable ||
                             (glxErrorBase >= 0 && (code == glxErrorBase + GLX_BAD_DRAWABLE ||
                                                    code == glxErrorBase + GLX_BAD_WINDOW)));
    if (windowGone) {
        noteLoss();
        return 0;
    }
    return xlibErrorHandler != nullptr ? xlibErrorHandler(x, e) : 0;
}

// Xlib reads a DestroyNotify: made into an event as before (the toolkit
// ignores it), and the loss noted when it is the game's own window's. It runs
// inside Xlib, which may be in the middle of a request: nothing here talks to
// the X server.
Bool onDestroyNotify(Display* x, XEvent* event, xEvent* wire) {
    Bool const kept = xlibDestroyNotify(x, event, wire);
    if (event->type == DestroyNotify && event->xdestroywindow.window == gameWindow) {
        noteLoss();
    }
    return kept;
}

// Notes the loss of the window when the X server reports that another client
// has destroyed it (the toolkit selects the window's structure events), or a
// request about it fails because it is gone.
void watchForLostWindow(Display* x, Window window) {
    gameWindow = window;
    int event = 0;
    if (!glXQueryExtension(x, &glxErrorBase, &event)) {
        glxErrorBase = -1;
    }
    xlibErrorHandler = XSetErrorHandler(onXError);
    xlibDestroyNotify = XESetWireToEvent(x, DestroyNotify, onDestroyNotify);
}

// The X server has closed the connection (the game's client was killed, the
// server ended): says so in one line and ends the game at once. Xlib's own
// handler would end it through exit, whose handlers then use the dead
// connection: the toolkit's closes the display, and the GL driver's clean-up
// asks it about an extension again, which makes Xlib complain about events
// the server never named and libXext keep a record nobody frees.
int onConnectionLost(Display* x) {
    char line[512];
    int const length =
        std::snprintf(line, sizeof line, "battleships: lost the connection to the X display %s\n",
                      DisplayString(x));
    if (length > 0) {
        std::size_t const whole = static_cast<std::size_t>(length);
        Platform::writeAtOnce(2, line, whole < sizeof line ? whole : sizeof line - 1);
    }
    if (endAtOnce != nullptr) {
        endAtOnce(LOST_CONNECTION_STATUS);
    }
    std::_Exit(LOST_CONNECTION_STATUS);
}

// glXCopySubBufferMESA, where the driver has it.
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
CopySubBuffer copySubBuffer = nullptr;

void findCopySubBuffer(Display* x) {
    char const* extensions = glXQueryExtensionsString(x, DefaultScreen(x));
    if (extensions == nullptr || std::strstr(extensions, "GLX_MESA_copy_sub_buffer") == nullptr) {
        return;
    }
    copySubBuffer = reinterpret_cast<CopySubBuffer>(
        glXGetProcAddress(reinterpret_cast<GLubyte const*>("glXCopySubBufferMESA")));
}

// A drawable's size as the X server has it now; false if it cannot say.
bool serverSize(Display* x, Drawable d, Platform::Size& size) {
    Window root = 0;
    int at = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(x, d, &root, &at, &at, &width, &height, &border, &depth) || width == 0 ||
        height == 0) {
        return false;
    }
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

// What the queued events say of a window's size: the last ConfigureNotify's.
struct QueuedSize {
    Window window;
    bool told;
    int width;
    int height;
};

// Notes the size an event gives the window; never takes the event out.
Bool noteSize(Display*, XEvent* e, XPointer arg) {
    QueuedSize& q = *reinterpret_cast<QueuedSize*>(arg);
    if (e->type == ConfigureNotify && e->xconfigure.window == q.window) {
        q.told = true;
        q.width = e->xconfigure.width;
        q.height = e->xconfigure.height;
    }
    return False;
}

// Whether an event the toolkit has not read yet gives the window another size
// than w x h. The server sends it when it resizes the window, so it comes in
// before any answer that shows the driver the new size: once the driver has
// sized its buffers after it, it is here (read from the connection without
// waiting), and copying a w x h part of those buffers would reach past their
// edges.
bool resizeQueued(Display* x, Window window, int w, int h) {
    if (XEventsQueued(x, QueuedAfterReading) == 0) {
        return false;
    }
    QueuedSize q = {window, false, 0, 0};
    XEvent unused;
    XCheckIfEvent(x, &unused, noteSize, reinterpret_cast<XPointer>(&q));
    return q.told && (q.width != w || q.height != h);
}

// The root window's size as the X server has it now. The toolkit's own figure
// is the one it read when it started, and the screen may have been resized
// since (RandR); Xlib's too, unless the program follows RandR's events.
bool rootSize(Platform::Size& size) {
    Display* const x = glXGetCurrentDisplay();
    return x != nullptr && serverSize(x, RootWindow(x, DefaultScreen(x)), size);
}

} // namespace

bool Platform::resizePending(int w, int h) {
    Display* const x = glXGetCurrentDisplay();
    GLXDrawable const window = glXGetCurrentDrawable();
    return x != nullptr && window != 0 && resizeQueued(x, window, w, h);
}

Platform::Size Platform::screen() {
    Platform::Size size = {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)};
    rootSize(size);
    return size;
}

bool Platform::toolkitFullScreenFits() {
    Platform::Size const now = screen();
    return now.width == glutGet(GLUT_SCREEN_WIDTH) && now.height == glutGet(GLUT_SCREEN_HEIGHT);
}

void Platform::whenDisplayLost(void (*end)(int status)) {
    endAtOnce = end;
    XSetIOErrorHandler(onConnectionLost);
}

void Platform::afterWindow(void (*)()) {
    Display* const x = glXGetCurrentDisplay();
    GLXDrawable const window = glXGetCurrentDrawable();
    if (x == nullptr || window == 0) {
        return;
    }
    findCopySubBuffer(x);
    nameWindowClass(x, window);
    leaveOutPointerCrossings(x, window);
    watchForLostWindow(x, window);
}

bool Platform::windowLost() {
    return lost;
}

// Where the driver can copy the back buffer to the window without a swap, the
// frame is shown that way, and the back buffer keeps it: the next frame need
// draw only what changes. Else a swap, after which the back buffer's contents
// are undefined (the window's pixel format does not promise a copying swap).
bool Platform::showFrame(int w, int h, bool settled) {
    Display* const x = glXGetCurrentDisplay();
    GLXDrawable const window = glXGetCurrentDrawable();
    if (!settled || copySubBuffer == nullptr || x == nullptr || window == 0 || w <= 0 || h <= 0 ||
        resizeQueued(x, window, w, h)) {
        glutSwapBuffers();
        return false;
    }
    copySubBuffer(x, window, 0, 0, w, h);
    return true;
}

bool Platform::showKeepsBackBuffer() {
    return copySubBuffer != nullptr;
}
