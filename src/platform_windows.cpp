// Windows' own side of the window: nothing beyond what freeglut does.

#include "platform.h"

#include <GL/freeglut.h>

void Platform::whenDisplayLost(void (*)(int)) {}

void Platform::afterWindow(void (*)()) {}

bool Platform::windowLost() {
    return false;
}

// A swap: what the back buffer holds after it is the driver's affair.
bool Platform::showFrame(int, int, bool) {
    glutSwapBuffers();
    return false;
}

bool Platform::showKeepsBackBuffer() {
    return false;
}
