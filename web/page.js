// The page around the game: the canvas is the game's window; the settings come
// from the page's address as the command line's numbers, comma-separated
// (?30,30,1,1,1,1,0); the game's console lines go to the browser's console.
// The page loads the program only where the browser can run it, shows the
// download's progress until the first frame, says what went wrong instead of
// leaving a blank page, and keeps a copy of itself for offline use (sw.js).
"use strict";

// The settings the game reads: the rest of an address is never handed over.
var SETTINGS_READ = 7;

// The size of battleships.wasm, written in by scripts/web: the download's
// progress where the server sends it compressed (its Content-Length is then
// the compressed size).
var WASM_BYTES = Number("@WASM_BYTES@") || 0;

// One setting as the program reads it, shortened when it is long: the same
// number by the command line's rules (blanks, a sign, digits up to the first
// other character; more than ten significant digits read as the largest
// number alike), so that no address can fill the program's stack.
function shortSetting(text) {
    if (text.length <= 32) {
        return text;
    }
    var match = /^[ \t\n\v\f\r]*([+-]?)0*([0-9]*)/.exec(text);
    var hadDigits = /^[ \t\n\v\f\r]*[+-]?[0-9]/.test(text);
    var digits = match[2].substring(0, 11);
    return match[1] + (digits === "" && hadDigits ? "0" : digits);
}

// The program's arguments from the address's query: one per comma-separated
// part, percent-escapes decoded, nothing else changed, so that the game reads
// them by the same rules as a command line; at most the seven it reads.
function settingsFromAddress(search) {
    var query = search.charAt(0) === "?" ? search.substring(1) : search;
    if (query === "") {
        return [];
    }
    return query.split(",", SETTINGS_READ).map(function (part) {
        var text;
        try {
            text = decodeURIComponent(part);
        } catch (e) {
            text = part;
        }
        return shortSetting(text);
    });
}

var WEBASSEMBLY_MISSING = "This game needs WebAssembly, which this browser has turned off or lacks.";
var WEBGL_MISSING = "This game needs WebGL, which this browser has turned off or lacks.";

// Whether the browser runs WebAssembly.
function hasWebAssembly() {
    return typeof WebAssembly === "object" && typeof WebAssembly.instantiate === "function" &&
           typeof WebAssembly.compile === "function";
}

// Whether the browser knows WebGL at all. Where it knows it but refuses a
// context (turned off, a blocked graphics driver), the program's own failure
// to make one says so (see failed): a context made here only to look cost a
// software renderer about 200 ms of the first frame.
function hasWebGL() {
    return typeof WebGLRenderingContext === "function";
}

var Module = (function () {
    var canvas = document.getElementById("canvas");
    var loading = document.getElementById("loading");
    var progress = document.getElementById("progress");
    var loaded = document.getElementById("loaded");
    var problem = document.getElementById("problem");
    var ended = document.getElementById("ended");
    var started = false;

    // Instead of the game: a sentence saying why, and a button to try again.
    function showProblem(text) {
        loading.hidden = true;
        canvas.hidden = true;
        document.getElementById("problem-text").textContent = text;
        problem.hidden = false;
    }

    function leaveFullscreen() {
        var exit = document.exitFullscreen || document.webkitExitFullscreen;
        if ((document.fullscreenElement || document.webkitFullscreenElement) && exit) {
            var answer = exit.call(document);
            if (answer && answer.then) {
                answer.then(null, function () {});
            }
        }
    }

    // How much of the program has come.
    function showProgress(received, total) {
        var kib = Math.round(received / 1024) + " KiB";
        if (total > 0) {
            progress.max = total;
            progress.value = Math.min(received, total);
            loaded.textContent = kib + " of " + Math.round(total / 1024) + " KiB";
        } else {
            loaded.textContent = kib;
        }
    }

    // battleships.wasm, fetched and compiled as it arrives, its bytes counted
    // on the way: a promise of the compiled module.
    function compileProgram() {
        return fetch("battleships.wasm", { credentials: "same-origin" }).then(function (response) {
            if (!response.ok) {
                throw new Error("battleships.wasm: " + response.status + " " + response.statusText);
            }
            var encoded = response.headers.get("Content-Encoding");
            var total = WASM_BYTES ||
                        (!encoded || encoded === "identity" ? Number(response.headers.get("Content-Length")) : 0);
            if (response.body && typeof ReadableStream === "function") {
                var reader = response.body.getReader();
                var received = 0;
                var counted = new ReadableStream({
                    pull: function (controller) {
                        return reader.read().then(function (part) {
                            if (part.done) {
                                controller.close();
                                return;
                            }
                            received += part.value.length;
                            showProgress(received, total);
                            controller.enqueue(part.value);
                        });
                    },
                });
                response = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
            }
            if (typeof WebAssembly.compileStreaming === "function") {
                return WebAssembly.compileStreaming(response);
            }
            return response.arrayBuffer().then(function (bytes) {
                return WebAssembly.compile(bytes);
            });
        });
    }

    // The right button turns ships and shows the computer's view: no menu.
    canvas.addEventListener("contextmenu", function (event) {
        event.preventDefault();
    });

    // The browser may take the canvas's WebGL context away and give it back
    // (the game then draws again); when it has not come back after a while,
    // the page says so and offers a reload.
    var lost = document.getElementById("lost");
    var lostTimer = null;
    canvas.addEventListener("webglcontextlost", function () {
        clearTimeout(lostTimer);
        lostTimer = setTimeout(function () {
            lost.hidden = false;
        }, 2000);
    });
    canvas.addEventListener("webglcontextrestored", function () {
        clearTimeout(lostTimer);
        lost.hidden = true;
    });

    ["again", "reload", "lost-reload"].forEach(function (id) {
        document.getElementById(id).addEventListener("click", function () {
            window.location.reload();
        });
    });

    // An error that came out of the program, from an event or from its start
    // after the download.
    function failed(error, event) {
        // The game ends by exit(), which unwinds through the event handler that
        // called it: that is the end of the program, not an error of the page.
        if (typeof ExitStatus === "function" && error instanceof ExitStatus) {
            event.preventDefault();
            return;
        }
        if (started) {
            return;
        }
        if (window.Module && Module.calledRun && !Module.ctx) {
            // The program could not make its drawing context after all.
            showProblem(WEBGL_MISSING);
        } else {
            showProblem("The game could not start: " + (error && error.message ? error.message : String(error)));
        }
    }
    window.addEventListener("error", function (event) {
        failed(event.error, event);
    });
    window.addEventListener("unhandledrejection", function (event) {
        failed(event.reason, event);
    });

    var module = {
        canvas: canvas,
        // Full screen shows the canvas with the bar of buttons under it.
        fullscreenElement: document.getElementById("game"),
        arguments: settingsFromAddress(window.location.search),
        // The game lives on in its event handlers after main has run; it
        // ends only when it calls exit (Q).
        noExitRuntime: true,
        print: function (line) {
            console.log(line);
        },
        printErr: function (line) {
            // The toolchain's own notes on its OpenGL emulation are not the game's.
            if (line.indexOf("WARNING: using emscripten GL") !== 0) {
                console.error(line);
            }
        },
        // The program's script asks for its WebAssembly, which has been on its
        // way since the page began (and is never run without WebGL).
        instantiateWasm: function (imports, receive) {
            compiled.then(function (compiledModule) {
                if (missing !== null) {
                    return null;
                }
                return WebAssembly.instantiate(compiledModule, imports).then(function (instance) {
                    return { instance: instance, module: compiledModule };
                });
            }).then(
                function (result) {
                    // The program starts here; what it throws is no loading
                    // error (see failed).
                    if (result !== null) {
                        receive(result.instance, result.module);
                    }
                },
                function (error) {
                    showProblem(navigator.onLine === false
                                    ? "The game could not be loaded: this device is offline."
                                    : "The game could not be loaded (" + error.message + ").");
                });
            return {};
        },
        onAbort: function (what) {
            showProblem("The game stopped: " + what);
        },
        // main has run and asked for the first frame: the loading note goes
        // with that frame.
        postRun: [function () {
            if (!Module.ctx) {
                return;
            }
            requestAnimationFrame(function () {
                started = true;
                loading.hidden = true;
                // A copy of the page for offline use, where the browser keeps
                // one; made after the start, which it would slow down.
                if ("serviceWorker" in navigator && window.isSecureContext) {
                    navigator.serviceWorker.register("sw.js").then(null, function () {});
                }
            });
        }],
        onExit: function () {
            // The note is not inside the full-screen element.
            leaveFullscreen();
            if (!Module.ctx) {
                // The program could not make its drawing context, and ended.
                showProblem(WEBGL_MISSING);
                return;
            }
            canvas.hidden = true;
            ended.hidden = false;
            document.getElementById("again").focus();
        },
    };

    // The WebAssembly compiles, and the script loads, from here on.
    var missing = hasWebAssembly() ? null : WEBASSEMBLY_MISSING;
    if (missing !== null) {
        showProblem(missing);
        return module;
    }
    var compiled = compileProgram();
    var script = document.createElement("script");
    script.src = "battleships.js";
    script.onerror = function () {
        showProblem("The game could not be loaded (battleships.js).");
    };
    document.body.appendChild(script);
    missing = hasWebGL() ? null : WEBGL_MISSING;
    if (missing !== null) {
        showProblem(missing);
        return module;
    }

    return module;
})();
