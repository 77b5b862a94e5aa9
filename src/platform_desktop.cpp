// The desktop's side of the window, on Linux and Windows alike: the standard
// streams, freeglut's fatal errors, the exit. The rest is in platform_x11.cpp
// or platform_windows.cpp.

#include "platform.h"

#include <GL/freeglut.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The toolkit cannot run: say so, and what to do where it found no display,
// and end with a failure status.
void onToolkitError(char const* format, va_list args) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    std::fprintf(stderr, "battleships: cannot open the game window: %s\n", message);
    if (std::strstr(message, "open display") != nullptr) {
        std::fprintf(stderr, "battleships: set DISPLAY to a running X display (for example "
                             "DISPLAY=:0), or start the game on a virtual one: xvfb-run -a "
                             "battleships\n");
    }
    std::exit(EXIT_FAILURE);
}

} // namespace

void Platform::openStandardStreams() {
#if !defined(_WIN32)
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free number is this one: every lower one is open.
            int const opened = open("/dev/null", O_RDWR);
            if (opened != descriptor && opened >= 0) {
                close(opened);
            }
        }
    }
#endif
}

void Platform::writeAtOnce(int descriptor, char const* text, unsigned long length) {
#if defined(_WIN32)
    int const written = _write(descriptor, text, static_cast<unsigned>(length));
    static_cast<void>(written);
#else
    // Not waiting is a property of the open file, which the program may share
    // with others (the terminal's shell): set for this one write only.
    int const flags = fcntl(descriptor, F_GETFL);
    if (flags == -1) {
        return;
    }
    if ((flags & O_NONBLOCK) == 0) {
        fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    }
    ssize_t const written = write(descriptor, text, length);
    static_cast<void>(written);
    if ((flags & O_NONBLOCK) == 0) {
        fcntl(descriptor, F_SETFL, flags);
    }
#endif
}

void Platform::beforeWindow() {
    glutInitErrorFunc(onToolkitError);
}

bool Platform::keepsPictures() {
    return true;
}

bool Platform::windowFillsScreen() {
    return false;
}

bool Platform::screenChanging() {
    return false;
}

void Platform::exit(int status) {
    std::exit(status);
}

// The desktop draws at the window's own pixels, side by side, and the
// window's size is the person's to choose.
int Platform::pixelScale() {
    return 1;
}

bool Platform::mayStackBoards() {
    return false;
}

void Platform::ownHelpWanted(bool) {}

Platform::Zoom Platform::zoom() {
    return {1, 0, 0};
}

void Platform::zoomTo(Zoom const&) {}

bool Platform::showsOwnHelp() {
    return false;
}

void Platform::boardsFit(bool) {}

bool Platform::backBufferLost() {
    return false;
}

// A desktop's OpenGL context lasts as long as its window.
void Platform::whenContextRestored(void (*)()) {}

bool Platform::contextReady() {
    return true;
}
