#include "webpage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "display.h"

namespace {

// The page's size changed, or full screen began or ended.
void pageChanged(Display* display) {
    if (WebPage::isFullscreen()) {
        return;
    }
    display->fullscreen = false;
    display->reshape();
    display->refresh();
}

EM_BOOL onPageResize(int, EmscriptenUiEvent const*, void* data) {
    pageChanged(static_cast<Display*>(data));
    return EM_FALSE;
}

EM_BOOL onFullscreenChange(int, EmscriptenFullscreenChangeEvent const*, void* data) {
    pageChanged(static_cast<Display*>(data));
    return EM_FALSE;
}

} // namespace

int WebPage::width() {
    return EM_ASM_INT({ return window.innerWidth; });
}

int WebPage::height() {
    return EM_ASM_INT({ return window.innerHeight; });
}

bool WebPage::isFullscreen() {
    return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

void WebPage::exit(int status) {
    emscripten_force_exit(status);
}

void WebPage::follow(Display* display) {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, display, EM_FALSE,
                                   onPageResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, display, EM_FALSE,
                                             onFullscreenChange);
}
