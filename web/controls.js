// The page's own controls, for touch screens and small pages: touches on the
// canvas played as the mouse, a bar of buttons for what the keys and the right
// button do, and a help line for the phase of the game in the words of the
// device in hand. Everything goes to the program through the functions of
// src/page_controls.h, which hand it to the game's own key and mouse
// callbacks: a button does exactly what its key does.
//
// Touches: a tap is a left click where the finger is lifted (the square under
// the finger is shown while it rests, as under the mouse); a long press is the
// right button: while the fleet is set it turns the ship at once (a right
// click), in play it holds the computer's view until the finger is lifted.
// The listeners are on the canvas and not passive, so that preventDefault()
// keeps the browser from scrolling, zooming, opening menus and sending its own
// mouse events after the touch (GLUT's own touch handler is switched off in
// glut-fixes.js for that reason).
"use strict";

(function () {
    // How long a finger rests before a press is long, and how far (CSS
    // pixels) it may wander meanwhile.
    var LONG_PRESS_MS = 500;
    var LONG_PRESS_SLOP = 10;

    var LEFT = 0;
    var RIGHT = 2;
    var DOWN = 0;
    var UP = 1;

    // The phases of src/page_controls.h (the help lines below are in their
    // order: placing, shooting, decided).
    var PLACING = 0;
    var SHOOTING = 1;
    var STOPPED = 3;

    var canvas = document.getElementById("canvas");
    var help = document.getElementById("help");
    var buttons = {
        random: document.getElementById("random"),
        turn: document.getElementById("turn"),
        view: document.getElementById("view"),
        zoomIn: document.getElementById("zoom-in"),
        zoomOut: document.getElementById("zoom-out"),
        new: document.getElementById("new"),
        full: document.getElementById("full"),
        quit: document.getElementById("quit"),
    };

    var HELP = {
        touch: [
            "Tap your board to set the next ship; long press or Turn to turn it; or Random fleet.",
            "Tap the enemy's board to fire; long press or hold View to see where the computer looks.",
            "The game is over: tap New game to play again.",
        ],
        mouse: [
            "Click your board to set the next ship; right click or Turn to turn it; or Random fleet.",
            "Click the enemy's board to fire; hold the right button or View to see where the computer looks.",
            "The game is over: click New game to play again.",
        ],
    };
    var STOPPED_HELP = "The game has stopped on an error: reload the page to play again.";

    var running = false; // the program has started and not ended
    var touchWords = window.matchMedia("(pointer: coarse)").matches;
    // The last window pixel of the canvas that a touch or the mouse was at,
    // for the buttons that press the right button "where the mouse is".
    var lastX = -1;
    var lastY = -1;

    // Calls a function of the program, once it runs. Q ends it from within
    // the call: that is the end of the program, not an error of the page.
    function call(name, args) {
        if (!running) {
            return undefined;
        }
        try {
            return Module["_" + name].apply(null, args);
        } catch (e) {
            if (typeof ExitStatus === "function" && e instanceof ExitStatus) {
                return undefined;
            }
            throw e;
        }
    }

    // The buttons and help line of the phase the game is in now.
    function update() {
        var phase = running ? call("bs_phase", []) : -1;
        buttons.random.hidden = phase !== PLACING;
        buttons.turn.hidden = phase !== PLACING;
        buttons.view.hidden = phase !== SHOOTING;
        [buttons.new, buttons.full, buttons.quit].forEach(function (b) {
            b.hidden = phase === STOPPED;
        });
        var zoom = running ? call("bs_zoomFactor", []) : 1;
        var zoomable = phase >= 0 && phase !== STOPPED && (zoom > 1 || smallSquares());
        buttons.zoomIn.hidden = !zoomable;
        buttons.zoomOut.hidden = !zoomable || !(zoom > 1);
        var words = touchWords ? HELP.touch : HELP.mouse;
        help.textContent = phase === STOPPED ? STOPPED_HELP : phase >= 0 ? words[phase] : "";
        // After the keys, the keys' words (access.js).
        if (phase >= 0 && phase !== STOPPED && typeof BattleshipsAccess === "object" &&
            BattleshipsAccess.usingKeys()) {
            help.textContent = BattleshipsAccess.keyHelp(phase);
        }
    }

    // A board whose squares are smaller than this (CSS pixels) can be zoomed
    // into: no finger chooses a smaller one.
    var LEAST_SQUARE = 24;

    // The canvas's pixels to a CSS pixel.
    function pixelRatio() {
        var box = canvas.getBoundingClientRect();
        return box.width > 0 ? canvas.width / box.width : 1;
    }

    // Whether the board played on has squares too small for a finger.
    function smallSquares() {
        return call("bs_playedSquare", []) < LEAST_SQUARE * pixelRatio();
    }

    // The window pixel of the canvas under a point of the page: the canvas's
    // buffer may be bigger or smaller than its box.
    function windowPixel(clientX, clientY) {
        var box = canvas.getBoundingClientRect();
        return [Math.floor((clientX - box.left) * canvas.width / box.width),
                Math.floor((clientY - box.top) * canvas.height / box.height)];
    }

    // --- touches on the canvas

    // The one finger that plays: { id, clientX, clientY where it came down,
    // timer of its long press, tap: lifting it clicks, right: it holds the
    // right button }; null when none is down.
    var touch = null;

    // The finger's touch among those of the event, or null.
    function ours(event) {
        for (var i = 0; touch !== null && i < event.changedTouches.length; ++i) {
            if (event.changedTouches[i].identifier === touch.id) {
                return event.changedTouches[i];
            }
        }
        return null;
    }

    function moveTo(t) {
        var p = windowPixel(t.clientX, t.clientY);
        lastX = p[0];
        lastY = p[1];
    }

    // The finger has rested: the right button. While the fleet is set it
    // turns the ship at once (a right click); in play it holds the view.
    function longPress() {
        touch.tap = false;
        if (call("bs_phase", []) === PLACING) {
            call("bs_mouse", [RIGHT, DOWN, lastX, lastY]);
            call("bs_mouse", [RIGHT, UP, lastX, lastY]);
        } else {
            touch.right = true;
            call("bs_mouse", [RIGHT, DOWN, lastX, lastY]);
        }
        update();
    }

    // The touch is no tap and no long press (a second finger, the browser
    // took it over): a held right button is let go, lifting clicks nothing.
    function spoil() {
        window.clearTimeout(touch.timer);
        touch.tap = false;
        if (touch.right) {
            touch.right = false;
            call("bs_mouse", [RIGHT, UP, lastX, lastY]);
        }
    }

    // Two fingers on the canvas zoom the board played on (spread or pinched)
    // and move it (both moved), where its squares are small or it is zoomed:
    // their distance apart and their middle, in window pixels, last seen.
    var pinch = null;

    function twoFingers(event) {
        var a = windowPixel(event.touches[0].clientX, event.touches[0].clientY);
        var b = windowPixel(event.touches[1].clientX, event.touches[1].clientY);
        return { apart: Math.hypot(a[0] - b[0], a[1] - b[1]), x: (a[0] + b[0]) / 2, y: (a[1] + b[1]) / 2 };
    }

    canvas.addEventListener("touchstart", function (event) {
        event.preventDefault();
        touchWords = true;
        if (event.touches.length === 2 && running && (call("bs_zoomFactor", []) > 1 || smallSquares())) {
            pinch = twoFingers(event);
        }
        if (touch === null) {
            var t = event.changedTouches[0];
            touch = { id: t.identifier, clientX: t.clientX, clientY: t.clientY, tap: true, right: false,
                      timer: window.setTimeout(longPress, LONG_PRESS_MS) };
            moveTo(t);
            call("bs_motion", [lastX, lastY]);
        }
        if (event.touches.length > 1) {
            spoil();
        }
        update();
    }, { passive: false });

    canvas.addEventListener("touchmove", function (event) {
        event.preventDefault();
        if (pinch !== null && event.touches.length >= 2) {
            var now = twoFingers(event);
            if (pinch.apart > 0 && now.apart > 0) {
                call("bs_zoom", [now.apart / pinch.apart, Math.round(now.x), Math.round(now.y)]);
            }
            call("bs_pan", [Math.round(now.x - pinch.x), Math.round(now.y - pinch.y)]);
            pinch = now;
            update();
        }
        var t = ours(event);
        if (t === null) {
            return;
        }
        if (Math.hypot(t.clientX - touch.clientX, t.clientY - touch.clientY) > LONG_PRESS_SLOP) {
            window.clearTimeout(touch.timer);
        }
        moveTo(t);
        // While the right button is held nothing follows it, as with the mouse.
        if (!touch.right) {
            call("bs_motion", [lastX, lastY]);
        }
    }, { passive: false });

    canvas.addEventListener("touchend", function (event) {
        event.preventDefault();
        if (event.touches.length < 2) {
            pinch = null;
        }
        var t = ours(event);
        if (t === null) {
            return;
        }
        window.clearTimeout(touch.timer);
        moveTo(t);
        if (touch.right) {
            call("bs_mouse", [RIGHT, UP, lastX, lastY]);
        } else if (touch.tap) {
            call("bs_motion", [lastX, lastY]);
            call("bs_mouse", [LEFT, DOWN, lastX, lastY]);
            call("bs_mouse", [LEFT, UP, lastX, lastY]);
        }
        touch = null;
        update();
    }, { passive: false });

    canvas.addEventListener("touchcancel", function (event) {
        if (event.touches.length < 2) {
            pinch = null;
        }
        if (ours(event) !== null) {
            spoil();
            touch = null;
            update();
        }
    }, { passive: false });

    canvas.addEventListener("mousemove", function (event) {
        var p = windowPixel(event.clientX, event.clientY);
        lastX = p[0];
        lastY = p[1];
    });

    // --- the bar of buttons

    // Pressing a button takes no focus and sends no mouse events of its own
    // (the game would take them for a click beside the boards), and a long
    // press opens no menu.
    document.getElementById("buttons").addEventListener("pointerdown", function (event) {
        event.preventDefault();
    });
    document.getElementById("buttons").addEventListener("contextmenu", function (event) {
        event.preventDefault();
    });

    Object.keys(buttons).forEach(function (name) {
        var key = buttons[name].getAttribute("data-key");
        if (key !== null) {
            buttons[name].addEventListener("click", function () {
                call("bs_key", [key.charCodeAt(0)]);
                update();
            });
        }
    });

    // Zoom in and out about the middle of the canvas.
    [[buttons.zoomIn, 2], [buttons.zoomOut, 0.5]].forEach(function (zoom) {
        zoom[0].addEventListener("click", function () {
            call("bs_zoom", [zoom[1], Math.round(canvas.width / 2), Math.round(canvas.height / 2)]);
            update();
        });
    });

    // Turn: a right click where the mouse (or the last touch) is.
    buttons.turn.addEventListener("click", function () {
        call("bs_mouse", [RIGHT, DOWN, lastX, lastY]);
        call("bs_mouse", [RIGHT, UP, lastX, lastY]);
        update();
    });

    // View: the right button held as long as the button is.
    var viewHeld = false;
    buttons.view.addEventListener("pointerdown", function () {
        if (!viewHeld) {
            viewHeld = true;
            buttons.view.classList.add("held");
            call("bs_mouse", [RIGHT, DOWN, lastX, lastY]);
        }
    });
    function letViewGo() {
        if (viewHeld) {
            viewHeld = false;
            buttons.view.classList.remove("held");
            call("bs_mouse", [RIGHT, UP, lastX, lastY]);
            update();
        }
    }
    ["pointerup", "pointercancel", "pointerleave"].forEach(function (type) {
        buttons.view.addEventListener(type, letViewGo);
    });

    // --- the help line follows the device and the game

    // The words of the pointer last used.
    window.addEventListener("pointerdown", function (event) {
        touchWords = event.pointerType !== "mouse";
    }, true);
    // The game's own keys and mouse clicks (GLUT's handlers come first, in the
    // capture phase) may change the phase.
    ["keydown", "mouseup"].forEach(function (type) {
        window.addEventListener(type, update);
    });

    // --- a long frame is announced before it starts

    // A frame expected to take longer than this is put off by one animation
    // frame, in which the page shows that it is working: the page never looks
    // dead. Only the computer's view worked out afresh takes that long (on the
    // biggest boards); its time per square is learnt from each one drawn,
    // starting from about what a desktop's browser takes.
    var LONG_FRAME_MS = 500;
    var viewMsPerSquare = 0.003;
    var working = document.getElementById("working");

    function watchFrames() {
        var request = Browser.requestAnimationFrame;
        Browser.requestAnimationFrame = function (callback) {
            request(function (time) {
                var squares = running ? call("bs_viewWork", []) : 0;
                function draw(t) {
                    var start = performance.now();
                    try {
                        callback(t);
                    } finally {
                        if (!working.hidden) {
                            working.hidden = true;
                        }
                        var took = performance.now() - start;
                        // A view drawn back from a kept picture teaches nothing.
                        if (squares > 0 && took > LONG_FRAME_MS / 5) {
                            viewMsPerSquare = took / squares;
                        }
                    }
                }
                if (squares * viewMsPerSquare > LONG_FRAME_MS) {
                    working.hidden = false;
                    request(draw);
                } else {
                    draw(time);
                }
            });
        };
    }

    Module.postRun = [].concat(Module.postRun || [], [function () {
        running = true;
        watchFrames();
        update();
    }]);
    // The keys' help line follows the keys too (access.js).
    window.BattleshipsControls = { update: update };
    var pageExit = Module.onExit;
    Module.onExit = function (status) {
        running = false;
        document.getElementById("controls").hidden = true;
        if (pageExit) {
            pageExit(status);
        }
    };
})();
