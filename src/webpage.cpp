#include "webpage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "display.h"

namespace {

// After the page's size changed, or full screen began or ended: out of full
// screen the canvas takes the page's size again.
void pageChanged(void* data) {
    if (WebPage::isFullscreen()) {
        return;
    }
    Display* const display = static_cast<Display*>(data);
    display->fullscreen = false;
    display->reshape();
    display->refresh();
}

// The toolkit's own handlers of the same events come after ours: they must
// have seen the change before the canvas is resized, so that happens just
// after the event.
EM_BOOL onPageResize(int, EmscriptenUiEvent const*, void* data) {
    emscripten_async_call(pageChanged, data, 0);
    return EM_FALSE;
}

EM_BOOL onFullscreenChange(int, EmscriptenFullscreenChangeEvent const*, void* data) {
    emscripten_async_call(pageChanged, data, 0);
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
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, display, EM_FALSE, onPageResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, display, EM_FALSE,
                                             onFullscreenChange);
}
