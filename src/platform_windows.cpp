// Windows' own side of the window: the screen's size, whether a swap keeps the
// back buffer.

#include "platform.h"

#include <windows.h>

#include <GL/freeglut.h>

namespace {

// WGL_ARB_pixel_format's names for the swap method.
int const WGL_SWAP_METHOD_ARB = 0x2007;
int const WGL_SWAP_COPY_ARB = 0x2029;
using GetPixelFormatAttribiv = BOOL(WINAPI*)(HDC, int, int, UINT, int const*, int*);

// The window's pixel format promises a copying swap: after a swap the back
// buffer still holds the frame shown. Known once the window exists.
bool swapCopies = false;

// Whether the pixel format of the current context's window swaps by copying,
// by its descriptor or, where the driver has it, WGL_ARB_pixel_format.
bool currentSwapCopies() {
    HDC const dc = wglGetCurrentDC();
    if (dc == nullptr) {
        return false;
    }
    int const format = GetPixelFormat(dc);
    if (format <= 0) {
        return false;
    }
    PIXELFORMATDESCRIPTOR pfd = {};
    if (DescribePixelFormat(dc, format, sizeof pfd, &pfd) != 0 &&
        (pfd.dwFlags & PFD_SWAP_COPY) != 0) {
        return true;
    }
    auto const attributes = reinterpret_cast<GetPixelFormatAttribiv>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
    int method = 0;
    return attributes != nullptr && attributes(dc, format, 0, 1, &WGL_SWAP_METHOD_ARB, &method) &&
           method == WGL_SWAP_COPY_ARB;
}

} // namespace

// The toolkit follows a change of the screen's size (WM_DISPLAYCHANGE).
Platform::Size Platform::screen() {
    return {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)};
}

bool Platform::toolkitFullScreenFits() {
    return true;
}

void Platform::whenDisplayLost(void (*)(int)) {}

void Platform::afterWindow(void (*)()) {
    swapCopies = currentSwapCopies();
}

bool Platform::windowLost() {
    return false;
}

// A swap. Where the pixel format swaps by copying, the back buffer keeps the
// frame, once the driver's buffers have the window's size (a settled frame);
// else what it holds afterwards is undefined.
bool Platform::showFrame(int, int, bool settled) {
    glutSwapBuffers();
    return settled && swapCopies;
}

// The toolkit's own figure, which it reads from the window.
bool Platform::resizePending(int w, int h) {
    return glutGet(GLUT_WINDOW_WIDTH) != w || glutGet(GLUT_WINDOW_HEIGHT) != h;
}

bool Platform::showKeepsBackBuffer() {
    return swapCopies;
}
