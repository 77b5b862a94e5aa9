// The page's WebGL context, linked into the page's program with --js-library
// (Debian's emscripten 3.1.6):
// - it keeps its drawing buffer once the browser has shown it
//   (preserveDrawingBuffer), so that a frame may start from the one before;
// - its drawing buffer has an alpha channel, which the game keeps at 1 all
//   over (its clears write 1, its blending leaves it), so that the browser
//   shows it as an opaque one, and so that a copy of a frame may go into a
//   texture of the same format (RGBA), which WebGL copies many times faster
//   than into an RGB one;
// - it can be lost (the GPU reset, the browser reclaiming it) and given back
//   empty. The loss is accepted so that the browser may restore the context;
//   on restoration the toolkit's emulation of fixed-function OpenGL makes its
//   buffers and shader programs again, then the game is told, which makes its
//   own textures and state again.
// The canvas's drawing buffer is reset whenever its width or height is set,
// even to the same value: every reset is counted, and the game asked to draw.
mergeInto(LibraryManager.library, {
    // Browser, GL and GLImmediate come with the toolkit and its emulation of OpenGL.
    $BsContext__deps: ["glutPostRedisplay"],
    $BsContext__postset: `(function () {
        var create = Browser.createContext;
        Browser.createContext = function (canvas, useWebGL, setInModule, attributes) {
            var wanted = Object.assign({}, attributes);
            if (useWebGL) {
                wanted.preserveDrawingBuffer = true;
                wanted.alpha = true;
            }
            var context = create(canvas, useWebGL, setInModule, wanted);
            if (context && useWebGL) {
                BsContext.start(canvas, context);
            }
            return context;
        };
    })();`,
    $BsContext: {
        gl: null,
        lost: false,
        bufferResets: 0,
        // What to call once the context is back (a function pointer, void()).
        restored: 0,

        // Follows the new context of the canvas.
        start: function (canvas, gl) {
            BsContext.gl = gl;
            BsContext.watchBufferResets(canvas);
            canvas.addEventListener("webglcontextlost", function (event) {
                // Without this the browser never gives the context back.
                event.preventDefault();
                BsContext.lost = true;
            }, false);
            canvas.addEventListener("webglcontextrestored", function () {
                BsContext.lost = false;
                BsContext.rebuildEmulation();
                if (BsContext.restored) {
                    callUserCallback(function () {
                        getWasmTableEntry(BsContext.restored)();
                    });
                }
            }, false);
        },

        // Counts the resets of the canvas's drawing buffer, and asks the game
        // to draw again after each: its width and height are the element's
        // own, plus that.
        watchBufferResets: function (canvas) {
            ["width", "height"].forEach(function (name) {
                var own = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, name);
                Object.defineProperty(canvas, name, {
                    configurable: true,
                    enumerable: true,
                    get: function () {
                        return own.get.call(this);
                    },
                    set: function (value) {
                        BsContext.bufferResets++;
                        own.set.call(this, value);
                        _glutPostRedisplay();
                    },
                });
            });
        },

        // What the emulation of fixed-function OpenGL made in the context,
        // made again in the restored one; what it remembers of the lost one's
        // bindings, forgotten. Its own state (matrices, texture environments,
        // enabled capabilities it emulates) lives in JavaScript and stays.
        rebuildEmulation: function () {
            var context = GL.currentContext;
            context.initExtensionsDone = false;
            GL.initExtensions(context);
            GL.generateTempBuffers(true, context);
            GLctx.currentArrayBufferBinding = 0;
            GLctx.currentElementArrayBufferBinding = 0;
            GLImmediate.rendererCache = GLImmediate.MapTreeLib.create();
            GLImmediate.currentRenderer = null;
            GLImmediate.lastRenderer = null;
            GLImmediate.lastArrayBuffer = null;
            GLImmediate.lastProgram = null;
            GLImmediate.fixedFunctionProgram = 0;
            GLImmediate.matricesModified = true;
        },
    },

    // Calls `restoredFunction` (a function pointer, void()) once the context
    // is back after a loss and the emulation rebuilt.
    bs_watchContext__deps: ["$BsContext"],
    bs_watchContext: function (restoredFunction) {
        BsContext.restored = restoredFunction;
    },

    // True while the context is lost.
    bs_contextLost__deps: ["$BsContext"],
    bs_contextLost: function () {
        return BsContext.lost || (BsContext.gl && BsContext.gl.isContextLost()) ? 1 : 0;
    },

    // True where the drawing buffer is kept once shown.
    bs_drawingBufferKept__deps: ["$BsContext"],
    bs_drawingBufferKept: function () {
        var attributes = BsContext.gl ? BsContext.gl.getContextAttributes() : null;
        return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
    },

    // How many times the drawing buffer has been reset so far.
    bs_drawingBufferResets__deps: ["$BsContext"],
    bs_drawingBufferResets: function () {
        return BsContext.bufferResets;
    },
});
