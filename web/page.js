// The page around the game: the canvas is the game's window; the settings come
// from the page's address as the command line's numbers, comma-separated
// (?30,30,1,1,1,1,0); the game's console lines go to the browser's console.
"use strict";

// The program's arguments from the address's query: one per comma-separated
// part, percent-escapes decoded, nothing else changed, so that the game reads
// them by the same rules as a command line.
function settingsFromAddress(search) {
    var query = search.charAt(0) === "?" ? search.substring(1) : search;
    if (query === "") {
        return [];
    }
    return query.split(",").map(function (part) {
        try {
            return decodeURIComponent(part);
        } catch (e) {
            return part;
        }
    });
}

var Module = (function () {
    var canvas = document.getElementById("canvas");
    var ended = document.getElementById("ended");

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
    document.getElementById("reload").addEventListener("click", function () {
        window.location.reload();
    });

    // The game ends by exit(), which unwinds through the event handler that
    // called it: that is the end of the program, not an error of the page.
    window.addEventListener("error", function (event) {
        if (typeof ExitStatus === "function" && event.error instanceof ExitStatus) {
            event.preventDefault();
        }
    });

    return {
        canvas: canvas,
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
        onExit: function () {
            canvas.hidden = true;
            ended.hidden = false;
        },
    };
})();
