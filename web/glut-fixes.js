// Corrections to emscripten's GLUT (Debian's emscripten 3.1.6), linked into
// the page's program with --js-library.
//
// Its mouse-motion handler hands the program the position before the move
// instead of the new one, so the square under the mouse would follow one
// event late. This handler is the same with the new position.
//
// It listens for touches and wheel steps on the window, where the browser
// makes touchstart, touchmove and wheel listeners passive: their
// preventDefault() fails with a console error on every tap and wheel step,
// the browser still scrolls and zooms, and after a tap it also sends its own
// mouse events, a second click. Touches are the page's instead (controls.js,
// on the canvas itself, not passive): GLUT's touch handler does nothing. The
// wheel keeps what it did, a press of button 3 or 4 where the mouse is, now
// over the canvas alone and without preventDefault(): the page never
// scrolls, and the browser's own Ctrl+wheel zoom is the browser's.
mergeInto(LibraryManager.library, {
    $GLUT__postset: `GLUT.onMousemove = function (event) {
        var lastX = Browser.mouseX;
        var lastY = Browser.mouseY;
        Browser.calculateMouseEvent(event);
        var x = Browser.mouseX;
        var y = Browser.mouseY;
        if (x == lastX && y == lastY) {
            return;
        }
        if (GLUT.buttons == 0 && event.target == Module["canvas"] && GLUT.passiveMotionFunc) {
            event.preventDefault();
            GLUT.saveModifiers(event);
            getWasmTableEntry(GLUT.passiveMotionFunc)(x, y);
        } else if (GLUT.buttons != 0 && GLUT.motionFunc) {
            event.preventDefault();
            GLUT.saveModifiers(event);
            getWasmTableEntry(GLUT.motionFunc)(x, y);
        }
    };
    GLUT.touchHandler = function () {};
    GLUT.onMouseWheel = function (event) {
        if (event.target != Module["canvas"] || !GLUT.mouseFunc) {
            return;
        }
        Browser.calculateMouseEvent(event);
        var button = Browser.getMouseWheelDelta(event) > 0 ? 4 : 3;
        GLUT.saveModifiers(event);
        getWasmTableEntry(GLUT.mouseFunc)(button, 0, Browser.mouseX, Browser.mouseY);
    };`,
});
