// Windows' own side of the window: nothing beyond what freeglut does.

#include "platform.h"

void Platform::whenDisplayLost(void (*)(int)) {}

void Platform::afterWindow(void (*)()) {}

bool Platform::windowLost() {
    return false;
}
