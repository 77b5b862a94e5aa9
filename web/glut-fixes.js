// Corrections to emscripten's GLUT and its browser glue (Debian's emscripten
// 3.1.6), linked into the page's program with --js-library.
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
//
// It takes every key that makes a character (Tab, Return, Space, Escape too)
// and prevents the browser's own use of it.
//
// Its full screen: a request or an exit made before the browser had answered
// the last one left its canvas container out of the document and threw
// ("Document not active", "Element is not connected"), and the canvas took
// the screen's size rather than its own box's. It showed the canvas alone in
// full screen: where the page names an element for it (Module.fullscreenElement,
// the canvas with the page's bar of buttons), that element is shown instead,
// so that the buttons stay at hand there.
mergeInto(LibraryManager.library, {
    $GLUT__postset: `
    GLUT.onMousemove = function (event) {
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
    };

    // The keys the browser keeps: with Ctrl, Alt or Cmd (its shortcuts), Tab
    // and Return and Space (moving between and pressing the page's buttons),
    // Escape (leaving full screen) and F1 to F12. The game has no use for
    // them; every other key reaches it as before.
    GLUT.isBrowsersKey = function (event) {
        var code = event["keyCode"];
        return event["ctrlKey"] || event["altKey"] || event["metaKey"] || code == 9 || code == 13 ||
               code == 27 || code == 32 || (code >= 0x70 && code <= 0x7b);
    };
    (function (down, up) {
        GLUT.onKeydown = function (event) {
            if (!GLUT.isBrowsersKey(event)) {
                down(event);
            }
        };
        GLUT.onKeyup = function (event) {
            if (!GLUT.isBrowsersKey(event)) {
                up(event);
            }
        };
    })(GLUT.onKeydown, GLUT.onKeyup);

    // Full screen in step with the browser: a change is under way from the
    // request (or exit) until the browser says it is done (fullscreenchange)
    // or refuses (fullscreenerror), and the game waits for it before the next
    // one (Platform::screenChanging).
    GLUT.screenChanging = false;
    GLUT.fullscreenElement = function () {
        return document.fullscreenElement || document.webkitFullscreenElement || null;
    };
    // What full screen shows: the page's element holding the canvas, or else
    // a container of our own around the canvas alone.
    GLUT.pageFullscreenElement = function () {
        var element = Module["fullscreenElement"];
        return element && element.contains(Module["canvas"]) ? element : null;
    };
    // Takes the canvas out of a container of ours that is not (or no longer)
    // shown in full screen.
    GLUT.unwrapCanvas = function () {
        var canvas = Module["canvas"];
        var container = canvas.parentNode;
        if (container && container.bsFullscreenContainer && container !== GLUT.fullscreenElement() &&
            container.parentNode) {
            container.parentNode.insertBefore(canvas, container);
            container.parentNode.removeChild(container);
        }
    };
    GLUT.onScreenChanged = function () {
        var canvas = Module["canvas"];
        GLUT.screenChanging = false;
        var full = GLUT.fullscreenElement();
        Browser.isFullscreen = full !== null && (full === GLUT.pageFullscreenElement() || full === canvas.parentNode);
        if (Browser.isFullscreen) {
            canvas.exitFullscreen = Browser.exitFullscreen;
        } else {
            GLUT.unwrapCanvas();
        }
        Browser.updateCanvasDimensions(canvas);
    };
    // The browser refused full screen (no key or click just before it): the
    // page stays as it is, and the game hears of it as of full screen ending.
    GLUT.onScreenRefused = function () {
        if (!GLUT.screenChanging) {
            return;
        }
        GLUT.unwrapCanvas();
        document.dispatchEvent(new Event("fullscreenchange"));
    };
    Browser.requestFullscreen = function (lockPointer, resizeCanvas) {
        var canvas = Module["canvas"];
        Browser.lockPointer = false;
        Browser.resizeCanvas = !!resizeCanvas;
        if (!Browser.fullscreenHandlersInstalled) {
            Browser.fullscreenHandlersInstalled = true;
            ["fullscreenchange", "webkitfullscreenchange"].forEach(function (name) {
                document.addEventListener(name, GLUT.onScreenChanged, false);
            });
            ["fullscreenerror", "webkitfullscreenerror"].forEach(function (name) {
                document.addEventListener(name, GLUT.onScreenRefused, false);
            });
        }
        // The page's element, or the canvas alone in a container of its own
        // (the toolkit's way).
        var container = GLUT.pageFullscreenElement();
        if (container === null) {
            container = document.createElement("div");
            container.bsFullscreenContainer = true;
            canvas.parentNode.insertBefore(container, canvas);
            container.appendChild(canvas);
        }
        GLUT.screenChanging = true;
        var answer;
        if (container.requestFullscreen) {
            answer = container.requestFullscreen();
        } else if (container.webkitRequestFullscreen) {
            answer = container.webkitRequestFullscreen();
        } else {
            GLUT.onScreenRefused();
        }
        // A refusal also comes as fullscreenerror.
        if (answer && answer.then) {
            answer.then(null, function () {});
        }
    };
    Browser.exitFullscreen = function () {
        if (!Browser.isFullscreen || GLUT.fullscreenElement() === null) {
            return false;
        }
        GLUT.screenChanging = true;
        var answer = (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        if (answer && answer.then) {
            answer.then(null, function () {
                GLUT.screenChanging = false;
            });
        }
        return true;
    };
    // The canvas's box in the screen's own pixels, as out of full screen
    // (Platform::screen): in full screen the element's size less the bar of
    // buttons where it shows one, and the screen's only where the browser
    // shows nothing beside it.
    GLUT.canvasBoxSize = function () {
        var box = Module["canvas"].getBoundingClientRect();
        var ratio = window.devicePixelRatio || 1;
        return [Math.max(1, Math.round(box.width * ratio)), Math.max(1, Math.round(box.height * ratio))];
    };
    // In full screen the page changed size (turned, the bar shown or hidden):
    // the canvas takes its box's size again.
    GLUT.fitFullscreen = function () {
        var size = GLUT.canvasBoxSize();
        var canvas = Module["canvas"];
        if (canvas.width == size[0] && canvas.height == size[1]) {
            return;
        }
        Browser.setCanvasSize(size[0], size[1], true);
        if (GLUT.reshapeFunc) {
            getWasmTableEntry(GLUT.reshapeFunc)(size[0], size[1]);
        }
        _glutPostRedisplay();
    };
    GLUT.onFullscreenEventChange = function () {
        var full = GLUT.fullscreenElement();
        var width = GLUT.windowWidth;
        var height = GLUT.windowHeight;
        if (full) {
            var size = GLUT.canvasBoxSize();
            width = size[0];
            height = size[1];
        } else {
            ["fullscreenchange", "webkitfullscreenchange"].forEach(function (name) {
                document.removeEventListener(name, GLUT.onFullscreenEventChange, true);
            });
        }
        Browser.setCanvasSize(width, height, true);
        if (GLUT.reshapeFunc) {
            getWasmTableEntry(GLUT.reshapeFunc)(width, height);
        }
        _glutPostRedisplay();
    };
    // The canvas's buffer is the size the game asks for, never scaled by the
    // screen's size: its place and size on the page are the style sheet's.
    Browser.updateCanvasDimensions = function (canvas, wNative, hNative) {
        if (wNative && hNative) {
            canvas.widthNative = wNative;
            canvas.heightNative = hNative;
        } else {
            wNative = canvas.widthNative;
            hNative = canvas.heightNative;
        }
        if (!wNative || !hNative) {
            return;
        }
        if (canvas.width != wNative) {
            canvas.width = wNative;
        }
        if (canvas.height != hNative) {
            canvas.height = hNative;
        }
        canvas.style.removeProperty("width");
        canvas.style.removeProperty("height");
    };
    // After the exit, a change of full screen (the page leaves it to show
    // its note) no longer reaches the ended program.
    __ATEXIT__.push(function () {
        ["fullscreenchange", "webkitfullscreenchange"].forEach(function (name) {
            document.removeEventListener(name, GLUT.onFullscreenEventChange, true);
        });
    });`,
});
