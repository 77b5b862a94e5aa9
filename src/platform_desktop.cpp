// The desktop's side of the window, on Linux and Windows alike: freeglut's
// fatal errors, the screen's size, the exit. The rest is in platform_x11.cpp
// or platform_windows.cpp.

#include "platform.h"

#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void Platform::beforeWindow() {
    glutInitErrorFunc(onToolkitError);
}

Platform::Size Platform::screen() {
    return {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)};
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
