#include "screen_mode.h"

#if defined(__EMSCRIPTEN__)
#include <GL/glut.h>
#else
#include <GL/freeglut.h>
#endif

#include <algorithm>
#include <utility>

#include "platform.h"

ScreenMode::ScreenMode(std::function<void()> w, std::function<void()> r,
                       std::function<Platform::Size()> d)
    : windowed(std::move(w)), refresh(std::move(r)), drawable(std::move(d)) {}

void ScreenMode::press(bool& fullscreen) {
    if (framesToCome > 0) {
        toggleWaiting = !toggleWaiting;
    } else {
        toggle(fullscreen);
    }
}

void ScreenMode::toggle(bool& fullscreen) {
    windowedSizeDue = fullscreen;
    if (fullscreen) {
        windowed();
        fullscreen = false;
    } else {
        // Without a window manager the toolkit fakes full screen by moving the
        // window by its own position: start from the corner so that the whole
        // screen is covered.
        glutPositionWindow(0, 0);
        // A screen bigger than OpenGL can draw is covered as far as it can
        // be, from the corner, by the game itself: the toolkit's full screen
        // would be undrawable, and leaving it would then be lost. Where the
        // toolkit's full screen has another size than the screen now has (it
        // was resized since the start), its size is mended in the same turn.
        Platform::Size const screen = Platform::screen();
        Platform::Size const limit = drawable();
        int const fw = std::min(screen.width, limit.width);
        int const fh = std::min(screen.height, limit.height);
        bool const drawn = fw == screen.width && fh == screen.height;
        if (drawn) {
            glutFullScreen();
        }
        if (!drawn || !Platform::toolkitFullScreenFits()) {
            glutReshapeWindow(fw, fh);
        }
        fullscreen = true;
    }
    // The next frame comes after the toolkit has applied the change; when it
    // leaves full screen it sets the size once more on the following turn of
    // its loop, whose frame is the second.
    framesToCome = 2;
}

// A change is done by the second frame after it, or later where the platform
// says it is still under way; an F that came meanwhile is taken up then.
void ScreenMode::follow(bool& fullscreen) {
    if (framesToCome == 0) {
        return;
    }
    --framesToCome;
    if (framesToCome > 0) {
        refresh();
    } else if (Platform::screenChanging()) {
        // The system is not done yet (the browser takes its own time): look
        // again at the next frame.
        framesToCome = 1;
        refresh();
    } else if (toggleWaiting) {
        toggleWaiting = false;
        toggle(fullscreen);
        refresh();
    } else if (windowedSizeDue) {
        // Out of full screen the toolkit has given the window back the size it
        // had before, which may be one the person chose: the windowed size is
        // the game's own. That is one more change to wait for.
        windowedSizeDue = false;
        windowed();
        framesToCome = 2;
        refresh();
    }
}
