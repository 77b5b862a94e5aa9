// A correction to emscripten's GLUT (Debian's emscripten 3.1.6), linked into
// the page's program with --js-library: its mouse-motion handler hands the
// program the position before the move instead of the new one, so the square
// under the mouse would follow one event late. This handler is the same with
// the new position.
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
    };`,
});
