// The desktop's side of the window, on Linux and Windows alike: freeglut's
// fatal errors, the screen's size, the exit. The rest is in platform_x11.cpp
// or platform_windows.cpp.

#include "platform.h"

#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The toolkit cannot run without a display: say so and end with a failure status.
void onToolkitError(char const* format, va_list args) {
    std::fprintf(stderr, "battleships: cannot open the game window: ");
    std::vfprintf(stderr, format, args);
    std::fprintf(stderr, "\n");
    std::exit(EXIT_FAILURE);
}

} // namespace

void Platform::beforeWindow() {
    glutInitErrorFunc(onToolkitError);
}

Platform::Size Platform::screen() {
    return {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)};
}

bool Platform::windowFillsScreen() {
    return false;
}

void Platform::exit(int status) {
    std::exit(status);
}
