// The browser's side of the one window: the canvas is the window and fills
// the page (less the page's bar of buttons, where it shows one), so the
// canvas's box is the "screen" the game lays itself out on,
// and leaving full screen can happen without a key reaching the game (the
// browser's own Escape).

#include "platform.h"

#include <GL/glut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// What to call when the canvas must take its box's size again.
void (*windowedAgain)() = nullptr;

// Whether the document shows something in full screen now.
bool isFullscreen() {
    return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

// After the page's size changed, or full screen began or ended: out of full
// screen the canvas takes its box's size again.
void pageChanged(void*) {
    if (!isFullscreen() && windowedAgain != nullptr) {
        windowedAgain();
    }
}

// The toolkit's own handlers of the same events come after ours: they must
// have seen the change before the canvas is resized, so that happens just
// after the event.
EM_BOOL onPageResize(int, EmscriptenUiEvent const*, void*) {
    emscripten_async_call(pageChanged, nullptr, 0);
    return EM_FALSE;
}

EM_BOOL onFullscreenChange(int, EmscriptenFullscreenChangeEvent const*, void*) {
    emscripten_async_call(pageChanged, nullptr, 0);
    return EM_FALSE;
}

} // namespace

void Platform::beforeWindow() {}

void Platform::whenDisplayLost(void (*)(int)) {}

void Platform::afterWindow(void (*onWindowedAgain)()) {
    windowedAgain = onWindowedAgain;
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onPageResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             onFullscreenChange);
}

// The canvas's box on the page: the page, less the bar of buttons where the
// page shows one.
Platform::Size Platform::screen() {
    return {EM_ASM_INT({ return Module.canvas.clientWidth; }),
            EM_ASM_INT({ return Module.canvas.clientHeight; })};
}

bool Platform::windowFillsScreen() {
    return true;
}

// A page's WebGL context can be lost with everything in it; until that is
// followed, every frame is drawn in full.
bool Platform::keepsPictures() {
    return false;
}

bool Platform::windowLost() {
    return false;
}

// The page keeps its runtime alive between events, which a plain exit() would
// respect; this ends it all the same, and the exit handlers run.
void Platform::exit(int status) {
    emscripten_force_exit(status);
}

// The browser shows the canvas when control returns to it; the drawing buffer
// is not kept.
bool Platform::showFrame(int, int, bool) {
    glutSwapBuffers();
    return false;
}

bool Platform::showKeepsBackBuffer() {
    return false;
}

// The browser enters and leaves full screen in its own time, after the key;
// web/glut-fixes.js keeps the toolkit's requests in step with it.
bool Platform::screenChanging() {
    return EM_ASM_INT({ return GLUT.screenChanging ? 1 : 0; }) != 0;
}
