// The browser's side of the one window: the canvas is the window and fills
// the page (less the page's bar of buttons, where it shows one), so the
// canvas's box is the "screen" the game lays itself out on,
// and leaving full screen can happen without a key reaching the game (the
// browser's own Escape). Its WebGL context keeps the drawing buffer once
// shown, and can be lost and restored (web/gl-context.js).

#include "platform.h"

#include <GL/glut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>

// web/gl-context.js
extern "C" {
void bs_watchContext(void (*restored)());
int bs_contextLost();
int bs_drawingBufferKept();
int bs_drawingBufferResets();
}

namespace {

// What to call when the canvas must take its box's size again.
void (*windowedAgain)() = nullptr;

// Whether the document shows something in full screen now.
bool isFullscreen() {
    return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

// After the page's size changed, or full screen began or ended: out of full
// screen the canvas takes its box's size again, and in full screen too (the
// page turned, its bar of buttons shown or hidden), keeping full screen.
// While a change of full screen is under way the page is neither: a request
// not yet granted shows no full-screen element, and taking that for windowed
// would put the game out of step with the browser (its next F would ask for
// full screen again). The change's own fullscreenchange calls this once it is
// done.
void pageChanged(void*) {
    if (Platform::screenChanging()) {
        return;
    }
    if (isFullscreen()) {
        EM_ASM({ GLUT.fitFullscreen(); });
    } else if (windowedAgain != nullptr) {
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
    // A browser that knows WebGL may still refuse a context (turned off, a
    // blocked driver): the toolkit then has no window to draw in, and the
    // program ends here, as the desktop's toolkit ends it when it cannot make
    // its window, before any OpenGL call (the page says why, web/page.js).
    if (EM_ASM_INT({ return Module["ctx"] ? 1 : 0; }) == 0) {
        emscripten_force_exit(1);
    }
    windowedAgain = onWindowedAgain;
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onPageResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             onFullscreenChange);
    // A new device pixel ratio (the page zoomed, or moved to another screen)
    // changes the canvas's pixels even where its box stays: it is taken as a
    // change of size. (So is a resize event that the page sends itself when it
    // changes the canvas's box without a change of the window's size.)
    EM_ASM({
        function resized() {
            window.dispatchEvent(new Event("resize"));
        }
        function watch() {
            var ratio = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
            ratio.addEventListener("change",
                                   function() {
                                       resized();
                                       watch();
                                   },
                                   {once : true});
        }
        watch();
    });
}

// The page's console has no descriptors of its own to open.
void Platform::openStandardStreams() {}

// The page's console takes every line at once.
void Platform::writeAtOnce(int descriptor, char const* text, unsigned long length) {
    std::ostream& stream = descriptor == 2 ? std::cerr : std::cout;
    stream.write(text, static_cast<std::streamsize>(length)).flush();
}

// The browser's full screen is the page's, which screen() measures.
bool Platform::toolkitFullScreenFits() {
    return true;
}

// The canvas's box on the page (the page, less the bar of buttons where the
// page shows one) in the screen's own pixels: the drawing buffer takes that size,
// so that the browser shows it pixel for pixel.
Platform::Size Platform::screen() {
    int const w = EM_ASM_INT({
        var box = Module["canvas"].getBoundingClientRect();
        return Math.max(1, Math.round(box.width * (window.devicePixelRatio || 1)));
    });
    int const h = EM_ASM_INT({
        var box = Module["canvas"].getBoundingClientRect();
        return Math.max(1, Math.round(box.height * (window.devicePixelRatio || 1)));
    });
    return {w, h};
}

// The whole part of the device pixel ratio: glyphs stay crisp, each of the
// font's pixels a square of whole pixels. Never more than the canvas's
// pixels to a CSS pixel, where it has fewer (a buffer sized by another rule,
// as emscripten's full screen sizes it).
int Platform::pixelScale() {
    return EM_ASM_INT({
        var canvas = Module["canvas"];
        var box = canvas.getBoundingClientRect();
        var scale = Math.floor(window.devicePixelRatio || 1);
        if (box.width > 0 && box.height > 0) {
            scale = Math.min(scale, Math.round(canvas.width / box.width),
                             Math.round(canvas.height / box.height));
        }
        return Math.max(1, scale);
    });
}

bool Platform::mayStackBoards() {
    return true;
}

// Where the window has no room for the key help (the board played on beside
// the rest), the page shows its bar of buttons with its help line, also with
// a mouse on a page that is not narrow; the canvas then takes its new box.
void Platform::ownHelpWanted(bool wanted) {
    EM_ASM(
        {
            var bar = document.getElementById("controls");
            if (!bar) {
                return;
            }
            // Asked for only where the page would not show it anyway.
            var asked = bar.classList.contains("asked");
            bar.classList.remove("asked");
            var ask = $0 != 0 && getComputedStyle(bar).display == "none";
            bar.classList.toggle("asked", ask);
            if (ask != asked) {
                setTimeout(
                    function() { window.dispatchEvent(new Event("resize")); }, 0);
            }
        },
        wanted ? 1 : 0);
}

namespace {

// The player's zoom: its factor and where the zoomed board's corner is asked
// to be; the layout keeps the board over the window.
Platform::Zoom zoomNow = {1, 0, 0};

} // namespace

// The zoom the page's controls set (src/page_controls.cpp).
Platform::Zoom Platform::zoom() {
    return zoomNow;
}

void Platform::zoomTo(Zoom const& zoom) {
    zoomNow = zoom;
}

// The page's bar of buttons is shown, with its help line (web/index.html:
// on touch screens and narrow or portrait pages, and where asked).
bool Platform::showsOwnHelp() {
    return EM_ASM_INT({
               var bar = document.getElementById("controls");
               return bar && !bar.hidden && getComputedStyle(bar).display != "none" ? 1 : 0;
           }) != 0;
}

// The page's note over the canvas, shown while the boards do not fit.
void Platform::boardsFit(bool fit) {
    EM_ASM(
        {
            var note = document.getElementById("small");
            if (note) {
                note.hidden = $0 != 0;
            }
        },
        fit ? 1 : 0);
}

bool Platform::windowFillsScreen() {
    return true;
}

// A page's WebGL context can be lost with everything in it: the display is
// told when it is restored, and makes its pictures again.
bool Platform::keepsPictures() {
    return true;
}

bool Platform::windowLost() {
    return false;
}

// The page keeps its runtime alive between events, which a plain exit() would
// respect; this ends it all the same, and the exit handlers run.
void Platform::exit(int status) {
    emscripten_force_exit(status);
}

namespace {

// The drawing buffer's resets counted when the last frame was shown.
int resetsWhenShown = -1;

} // namespace

// The browser shows the canvas when control returns to it, and where the
// context keeps its drawing buffer (as the page asks it to), the buffer still
// holds the frame afterwards.
bool Platform::showFrame(int, int, bool settled) {
    glutSwapBuffers();
    resetsWhenShown = bs_drawingBufferResets();
    return settled && showKeepsBackBuffer();
}

// The toolkit's own figure, which it reads from the window.
bool Platform::resizePending(int w, int h) {
    return glutGet(GLUT_WINDOW_WIDTH) != w || glutGet(GLUT_WINDOW_HEIGHT) != h;
}

bool Platform::showKeepsBackBuffer() {
    return bs_drawingBufferKept() != 0;
}

bool Platform::backBufferLost() {
    return resetsWhenShown != bs_drawingBufferResets();
}

void Platform::whenContextRestored(void (*restored)()) {
    bs_watchContext(restored);
}

bool Platform::contextReady() {
    return bs_contextLost() == 0;
}

// The browser enters and leaves full screen in its own time, after the key;
// web/glut-fixes.js keeps the toolkit's requests in step with it.
bool Platform::screenChanging() {
    return EM_ASM_INT({ return GLUT.screenChanging ? 1 : 0; }) != 0;
}
