// The game for a player without a mouse, or without sight of the board.
//
// A keyboard cursor on the board being played: the arrow keys, Home and End,
// Page Up and Page Down, Ctrl+Home and Ctrl+End move it (as in any grid of
// the page), and the game's own mouse pointer follows it: the page moves the
// pointer to a pixel of the cursor's square through the game's motion input,
// so the ship being set and the outline of the square under the mouse are
// the game's own pictures. Enter or Space is a click there (sets the ship,
// fires), R a right click (turns the ship being set), V holds the right
// button (the computer's view) while it is held, L reads the fleet lists.
// The mouse and the keys may take turns: the cursor starts where the mouse
// last was and follows whichever was used last.
//
// For a screen reader: beside the canvas, each board shown as a grid (one tab
// stop, its focus on the cursor's square), each square named as the board
// labels it ("C5") with its state in words; on a big board only the rows and
// columns around the cursor are in the page. A polite live region tells each
// event of the game once: shots and their outcome, the computer's answer,
// the ship being set and whether it fits at the cursor, the fleet set, the
// winner, a new game, and the fleet lists when asked.
//
// Everything is read from the game through the functions of
// src/page_controls.h after each key, click or touch, never while a frame is
// drawn; the game is changed only through its own key and mouse callbacks.
"use strict";

var BattleshipsAccess = (function () {
    var LEFT = 0;
    var RIGHT = 2;
    var DOWN = 0;
    var UP = 1;
    // The phases of src/page_controls.h.
    var PLACING = 0;
    var SHOOTING = 1;
    var DECIDED = 2;
    var STOPPED = 3;
    // The boards of src/page_controls.h: the person's own, and the picture
    // of the computer's.
    var OWN = 0;
    var ENEMY = 1;
    // A board with more rows (or columns) than this has only WINDOW of them
    // in the page, around the cursor.
    var WHOLE = 20;
    var WINDOW = 15;
    // Rows a Page Up or Page Down moves.
    var PAGE = 10;
    // How far from a square too small for a pixel of its own the cursor
    // looks for one that has one.
    var NEAR = 4;

    var canvas = document.getElementById("canvas");
    var region = document.getElementById("access");
    var live = document.getElementById("access-live");
    var help = document.getElementById("access-help");
    var listsButton = document.getElementById("access-lists");
    var grids = [document.getElementById("access-own"), document.getElementById("access-enemy")];

    var running = false;
    // The cursor's square on each board, or null before it has one.
    var cursors = [null, null];
    // The keys were used last (else the mouse or a finger).
    var keysLast = false;
    var viewHeld = false;
    // The board played when last mirrored.
    var lastPlayed = OWN;
    // The kinds' names by length, and the squares' names, as the game gives them.
    var kindNames = {};
    var squareNames = {};
    var decoder = new TextDecoder();
    // Each grid's first column and row in the page and the board's size when
    // it was last mirrored, and whether the game has changed since.
    var mirrored = [null, null];
    var changed = true;

    // Calls a function of the program, once it runs. Q ends it from within
    // the call: that is the end of the program, not an error of the page.
    function call(name, args) {
        if (!running) {
            return undefined;
        }
        try {
            return Module["_" + name].apply(null, args || []);
        } catch (e) {
            if (typeof ExitStatus === "function" && e instanceof ExitStatus) {
                return undefined;
            }
            throw e;
        }
    }

    // A text the program hands over (UTF-8, ended by a zero).
    function text(name, args) {
        var at = call(name, args);
        if (!at) {
            return "";
        }
        var end = at;
        while (HEAPU8[end] !== 0) {
            ++end;
        }
        return decoder.decode(HEAPU8.subarray(at, end));
    }

    // The phase of the game (src/page_controls.h), -1 before it runs.
    function phase() {
        return running ? call("bs_phase") : -1;
    }

    // The board the cursor plays on in the phase.
    function playedBoard(p) {
        return p === PLACING ? OWN : ENEMY;
    }

    // The boards' columns and rows.
    function size() {
        return { columns: call("bs_columns") || 0, rows: call("bs_rows") || 0 };
    }

    // A square's name as the board labels it ("C5").
    function squareName(x, y) {
        var key = y * 65536 + x;
        if (!(key in squareNames)) {
            squareNames[key] = text("bs_squareName", [x, y]);
        }
        return squareNames[key];
    }

    // The kind of the ship of that length standing on the square.
    function kindName(board, x, y, length) {
        if (!(length in kindNames)) {
            kindNames[length] = text("bs_shipName", [board, x, y]);
        }
        return kindNames[length];
    }

    // A square's state in words, from its code (src/page_controls.h).
    function stateWords(board, x, y, code) {
        var state = code & 3;
        var length = (code >> 2) & 7;
        var sunk = (code & 32) !== 0;
        var kind = length > 0 ? kindName(board, x, y, length) : "";
        if (board === OWN) {
            if (length === 0) {
                return state === 1 ? "miss" : "not fired at";
            }
            return kind + ", " + (state === 0 ? "not fired at" : sunk ? "sunk" : "hit");
        }
        if (state === 1) {
            return "miss";
        }
        if (state === 2) {
            return sunk ? "hit, " + kind + " sunk" : length > 0 ? "hit, " + kind : "hit";
        }
        return length > 0 ? "not fired at, " + kind : "not fired at";
    }

    // v, or the nearer end of [low, high].
    function clamp(v, low, high) {
        return Math.max(low, Math.min(high, v));
    }

    // --- the accessible boards

    // The first of the rows (or columns) in the page, of `total`, around `at`.
    function windowStart(at, total) {
        if (total <= WHOLE) {
            return 0;
        }
        return clamp(at - Math.floor(WINDOW / 2), 0, total - WINDOW);
    }

    // Sets an attribute only where it changes: the screen reader hears of
    // changes, not of every look at the game.
    function setAttribute(element, name, value) {
        if (element.getAttribute(name) !== value) {
            element.setAttribute(name, value);
        }
    }

    // One board's grid as the game has it now, around its cursor.
    function mirror(board, shown, played) {
        var grid = grids[board];
        if (!shown) {
            // The keys go on on the canvas when their grid goes.
            if (!grid.hidden && grid.contains(document.activeElement)) {
                canvas.focus({ preventScroll: true });
            }
            grid.hidden = true;
            return;
        }
        grid.hidden = false;
        var s = size();
        var c = cursors[board] || { x: 0, y: 0 };
        var columns = Math.min(s.columns, s.columns <= WHOLE ? s.columns : WINDOW);
        var rows = Math.min(s.rows, s.rows <= WHOLE ? s.rows : WINDOW);
        var x0 = windowStart(c.x, s.columns);
        var y0 = windowStart(c.y, s.rows);
        // The squares are read again only where the game or the window moved on.
        var seen = [x0, y0, s.columns, s.rows].join();
        var reread = changed || mirrored[board] !== seen;
        mirrored[board] = seen;
        setAttribute(grid, "aria-rowcount", String(s.rows));
        setAttribute(grid, "aria-colcount", String(s.columns));
        while (grid.children.length > rows) {
            grid.removeChild(grid.lastChild);
        }
        while (grid.children.length < rows) {
            var row = document.createElement("div");
            row.setAttribute("role", "row");
            grid.appendChild(row);
        }
        var focusWithin = grid.contains(document.activeElement);
        var focusCell = null;
        for (var j = 0; j < rows; ++j) {
            var rowElement = grid.children[j];
            var y = y0 + j;
            setAttribute(rowElement, "aria-rowindex", String(y + 1));
            while (rowElement.children.length > columns) {
                rowElement.removeChild(rowElement.lastChild);
            }
            while (rowElement.children.length < columns) {
                var cell = document.createElement("div");
                cell.setAttribute("role", "gridcell");
                cell.tabIndex = -1;
                rowElement.appendChild(cell);
            }
            for (var i = 0; i < columns; ++i) {
                var cellElement = rowElement.children[i];
                var x = x0 + i;
                if (reread) {
                    var code = call("bs_square", [board, x, y]);
                    setAttribute(cellElement, "aria-colindex", String(x + 1));
                    setAttribute(cellElement, "aria-label", squareName(x, y));
                    setAttribute(cellElement, "aria-description", stateWords(board, x, y, code));
                }
                var here = x === c.x && y === c.y;
                cellElement.tabIndex = here ? 0 : -1;
                if (here) {
                    focusCell = cellElement;
                }
            }
        }
        setAttribute(grid, "aria-readonly", played ? "false" : "true");
        if (focusWithin && focusCell !== null && document.activeElement !== focusCell) {
            focusCell.focus({ preventScroll: true });
        }
    }

    // Both grids, the help and the events: after anything that may have
    // changed the game. (Focus moved meanwhile comes back here: once is enough.)
    var syncing = false;
    function sync() {
        if (!running || syncing) {
            return;
        }
        syncing = true;
        try {
            mirrorAll();
        } finally {
            syncing = false;
        }
    }

    function mirrorAll() {
        var p = phase();
        announceEvents(p);
        pending = [];
        var s = size();
        cursors.forEach(function (c, board) {
            if (c !== null) {
                cursors[board] = { x: clamp(c.x, 0, s.columns - 1), y: clamp(c.y, 0, s.rows - 1) };
            }
        });
        // The board played changed under the keys (the fleet set, a new
        // game): the game's pointer goes to its cursor at once.
        var played = playedBoard(p);
        var focusMoves = false;
        if (played !== lastPlayed && p !== STOPPED && boardOfTarget(document.activeElement) !== null) {
            // The keys were on the board played before: on to the new one.
            focusMoves = grids[lastPlayed].contains(document.activeElement);
            if (keysLast) {
                cursorOf(played);
                pointerTo(played);
            }
        }
        lastPlayed = played;
        var showEnemy = p === SHOOTING || p === DECIDED;
        mirror(OWN, p >= 0, p === PLACING);
        mirror(ENEMY, showEnemy, showEnemy);
        changed = false;
        var cell = grids[played].querySelector("[tabindex='0']");
        if (focusMoves && !grids[played].hidden && cell !== null) {
            cell.focus({ preventScroll: true });
        }
        help.textContent = keyHelp(p);
        listsButton.hidden = p < 0 || p === STOPPED;
    }

    // --- words

    // What the keys just did, said after the game's events of the same key.
    var pending = [];
    function say(line) {
        if (line !== "") {
            pending.push(line);
        }
    }

    // Says the lines in the live region, in place of what it said last.
    function announce(lines) {
        if (lines.length === 0) {
            return;
        }
        // New nodes each time, so that the same words said again are heard again.
        while (live.firstChild) {
            live.removeChild(live.firstChild);
        }
        lines.forEach(function (line) {
            var p = document.createElement("p");
            p.textContent = line;
            live.appendChild(p);
        });
    }

    // The words with a capital first letter.
    function capitalised(words) {
        return words.charAt(0).toUpperCase() + words.substring(1);
    }

    // The next ship to set, or "".
    function nextShip() {
        var kind = text("bs_toPlace");
        return kind === "" ? "" : kind + ", " + call("bs_toPlaceSize") + " squares";
    }

    // The ship being set at the cursor, and whether it fits there.
    function fitWords() {
        var c = cursors[OWN];
        var kind = text("bs_toPlace");
        if (c === null || kind === "") {
            return "";
        }
        return capitalised(kind) + (call("bs_vertical") ? " down" : " across") + " from " + squareName(c.x, c.y) +
               (call("bs_fits", [c.x, c.y]) ? ": fits" : ": does not fit");
    }

    // The fleet lists as the frame heads them.
    function fleetWords() {
        var p = phase();
        var lines = [(p === PLACING ? "Ships to set: " : "Remaining ships: ") + text("bs_fleet", [0])];
        if (p !== PLACING) {
            lines.push("Ships to destroy: " + text("bs_fleet", [1]));
        }
        return lines;
    }

    // A shot's outcome in words, from its event's fields.
    function outcome(fields) {
        if (fields[4] === "1") {
            return "miss";
        }
        return fields[5] === "1" ? "hit, " + fields[6] + " sunk" : "hit";
    }

    // What the game did since it was last asked, in words.
    function announceEvents(p) {
        var lines = [];
        var events = text("bs_events");
        if (events !== "") {
            changed = true;
        }
        events.split("\n").forEach(function (line) {
            var f = line.split("\t");
            if (f[0] === "new") {
                squareNames = {};
                lines.push("New game. Set your ships! Next: " + nextShip() + ".");
            } else if (f[0] === "placed") {
                if (p !== PLACING) {
                    lines.push("Your fleet is set. Fire at the computer's board.");
                } else {
                    lines.push(capitalised(f[2]) + " set at " + squareName(Number(f[3]), Number(f[4])) +
                               (f[5] === "1" ? ", down" : ", across") + ". Next: " + nextShip() + ".");
                }
            } else if (f[0] === "shot") {
                var square = squareName(Number(f[2]), Number(f[3]));
                lines.push(f[1] === "0" ? square + ": " + outcome(f)
                                        : "The computer fired at " + square + ": " + outcome(f));
            } else if (f[0] === "won") {
                lines.push(f[1] === "0" ? "You win! You won in " + f[2] + " shots."
                                        : "You lose! The computer won. Its ships are shown on its board.");
            } else if (f[0] === "stopped") {
                lines.push(f[1]);
            }
        });
        announce(lines.concat(pending));
    }

    // What the keys do in the phase, in a line.
    function keyHelp(p) {
        var common = "L reads the fleet lists; N new game; F full screen; Q quit.";
        if (p === PLACING) {
            return "Arrow keys move the cursor on your board; Enter or Space sets the next ship there; " +
                   "R turns it; S sets the whole fleet at random; " + common;
        }
        if (p === SHOOTING) {
            return "Arrow keys move the cursor on the computer's board; Enter or Space fires there; " +
                   "hold V to see where the computer looks; " + common;
        }
        if (p === DECIDED) {
            return "The game is over: N starts a new game; " + common;
        }
        return p === STOPPED ? "The game has stopped on an error: reload the page to play again." : "";
    }

    // --- the cursor

    // The game's pointer to the cursor's square of the board played: the
    // window pixel it went to, or null when the square has no pixel of its own.
    function pointerTo(board) {
        var c = cursors[board];
        var at = c !== null ? call("bs_squarePixel", [board, c.x, c.y]) : -1;
        if (!(at >= 0)) {
            return null;
        }
        var pixel = [Math.floor(at / 65536), at % 65536];
        call("bs_motion", pixel);
        return pixel;
    }

    // The cursor's square on the board: where the mouse is if it has none
    // yet, else the board's first square (on the board played, the nearest
    // that the pointer can be put on).
    function cursorOf(board) {
        if (cursors[board] === null) {
            var played = board === playedBoard(phase());
            var at = played ? call("bs_pointer") : -1;
            var c = at >= 0 ? { x: Math.floor(at / 65536), y: at % 65536 } : { x: 0, y: 0 };
            cursors[board] = (played && !(at >= 0) && nearestReachable(board, c)) || c;
        }
        return cursors[board];
    }

    // Whether the game's pointer can be put on the square: on a big board in
    // a small window some squares are narrower than a pixel and have none.
    function reachable(board, square) {
        return call("bs_squarePixel", [board, square.x, square.y]) >= 0;
    }

    // The square nearest the target that the pointer can be put on, a few
    // squares around it at most; null when there is none.
    function nearestReachable(board, t) {
        var s = size();
        for (var r = 0; r <= NEAR; ++r) {
            for (var dy = -r; dy <= r; ++dy) {
                for (var dx = -r; dx <= r; ++dx) {
                    var q = { x: t.x + dx, y: t.y + dy };
                    if ((Math.abs(dx) === r || Math.abs(dy) === r) && q.x >= 0 && q.y >= 0 && q.x < s.columns &&
                        q.y < s.rows && reachable(board, q)) {
                        return q;
                    }
                }
            }
        }
        return null;
    }

    // Moves the cursor to the target square; on the board played, the game's
    // pointer goes with it. Where the target has no pixel of its own: for a
    // move of one square, the next square on by `step` that has one (none:
    // the cursor stays); for a jump (Home, End, a page, a corner), the
    // nearest square that has one.
    function move(board, played, target, step, jump) {
        var s = size();
        var c = cursorOf(board);
        var t = { x: clamp(target.x, 0, s.columns - 1), y: clamp(target.y, 0, s.rows - 1) };
        if (played && jump) {
            t = nearestReachable(board, t) || c;
        } else if (played) {
            while (!reachable(board, t)) {
                var next = { x: t.x + step.x, y: t.y + step.y };
                if (next.x < 0 || next.y < 0 || next.x >= s.columns || next.y >= s.rows) {
                    t = c;
                    break;
                }
                t = next;
            }
        }
        cursors[board] = t;
        if (played) {
            pointerTo(board);
            if (phase() === PLACING) {
                say(fitWords());
            }
        }
    }

    // A key of the cursor's, with the board it works on: whether it was one.
    function cursorKey(event, board) {
        var p = phase();
        var played = board === playedBoard(p);
        var s = size();
        var c = cursorOf(board);
        var ctrl = event.ctrlKey || event.metaKey;
        switch (event.key) {
        case "ArrowLeft":
            move(board, played, { x: c.x - 1, y: c.y }, { x: -1, y: 0 }, false);
            return true;
        case "ArrowRight":
            move(board, played, { x: c.x + 1, y: c.y }, { x: 1, y: 0 }, false);
            return true;
        case "ArrowUp":
            move(board, played, { x: c.x, y: c.y - 1 }, { x: 0, y: -1 }, false);
            return true;
        case "ArrowDown":
            move(board, played, { x: c.x, y: c.y + 1 }, { x: 0, y: 1 }, false);
            return true;
        case "Home":
            move(board, played, { x: 0, y: ctrl ? 0 : c.y }, null, true);
            return true;
        case "End":
            move(board, played, { x: s.columns - 1, y: ctrl ? s.rows - 1 : c.y }, null, true);
            return true;
        case "PageUp":
            move(board, played, { x: c.x, y: c.y - PAGE }, null, true);
            return true;
        case "PageDown":
            move(board, played, { x: c.x, y: c.y + PAGE }, null, true);
            return true;
        }
        if (event.ctrlKey || event.altKey || event.metaKey) {
            return false;
        }
        switch (event.key) {
        case "Enter":
        case " ":
            if (played) {
                var at = pointerTo(board);
                if (at !== null) {
                    call("bs_mouse", [LEFT, DOWN, at[0], at[1]]);
                    call("bs_mouse", [LEFT, UP, at[0], at[1]]);
                }
            }
            return true;
        case "r":
        case "R":
            if (played) {
                var turnAt = pointerTo(board);
                if (turnAt !== null) {
                    call("bs_mouse", [RIGHT, DOWN, turnAt[0], turnAt[1]]);
                    call("bs_mouse", [RIGHT, UP, turnAt[0], turnAt[1]]);
                    if (phase() === PLACING) {
                        say(fitWords());
                    }
                }
            }
            return true;
        case "v":
        case "V":
            // While the fleet is set there is no view, and letting the right
            // button go would turn the ship.
            if (!viewHeld && !event.repeat && p !== PLACING) {
                holdView(true);
            }
            return true;
        case "l":
        case "L":
            fleetWords().forEach(say);
            return true;
        }
        return false;
    }

    // The right button held for the computer's view (true), or let go.
    function holdView(down) {
        if (down === viewHeld) {
            return;
        }
        viewHeld = down;
        var board = playedBoard(phase());
        var c = cursorOf(board);
        var at = call("bs_squarePixel", [board, c.x, c.y]);
        var pixel = at >= 0 ? [Math.floor(at / 65536), at % 65536] : [0, 0];
        call("bs_mouse", [RIGHT, down ? DOWN : UP, pixel[0], pixel[1]]);
    }

    // The board whose keys these are: the canvas's is the board played, a
    // grid's its own; null for anything else of the page.
    function boardOfTarget(target) {
        if (target === canvas) {
            return playedBoard(phase());
        }
        for (var board = 0; board < grids.length; ++board) {
            if (grids[board].contains(target)) {
                return board;
            }
        }
        return null;
    }

    // The keys (true) or the mouse were used last: the canvas's focus ring
    // and the bar's help line follow.
    function showKeysUsed(used) {
        keysLast = used;
        canvas.classList.toggle("access-keys", used);
        if (typeof BattleshipsControls === "object") {
            BattleshipsControls.update();
        }
    }

    // Before the game's own key handler (this listener is added before it):
    // the cursor's keys on the canvas and the grids are the page's, and do
    // not reach the game as keys.
    window.addEventListener("keydown", function (event) {
        var board = boardOfTarget(event.target);
        var p = phase();
        if (board === null || p < 0 || p === STOPPED) {
            return;
        }
        if (cursorKey(event, board)) {
            event.preventDefault();
            event.stopImmediatePropagation();
            showKeysUsed(true);
            sync();
        }
    }, true);
    window.addEventListener("keyup", function (event) {
        if (event.key === "v" || event.key === "V") {
            if (viewHeld) {
                holdView(false);
                event.preventDefault();
                event.stopImmediatePropagation();
                sync();
            }
        }
    }, true);
    // The view is let go when the keys go elsewhere.
    window.addEventListener("blur", function () {
        holdView(false);
    });
    region.addEventListener("focusout", function (event) {
        if (!region.contains(event.relatedTarget) && event.relatedTarget !== canvas) {
            holdView(false);
        }
    });

    // The mouse: the cursor goes where the game's pointer is.
    canvas.addEventListener("mousemove", function () {
        if (!running) {
            return;
        }
        var at = call("bs_pointer");
        if (at >= 0) {
            cursors[playedBoard(phase())] = { x: Math.floor(at / 65536), y: at % 65536 };
        }
        if (keysLast) {
            showKeysUsed(false);
        }
        sync();
    });
    // A press on the canvas gives it the keys' focus (the game's own handler
    // keeps the browser from doing so).
    var focusByMouse = false;
    canvas.addEventListener("mousedown", function () {
        if (document.activeElement !== canvas) {
            focusByMouse = true;
            canvas.focus({ preventScroll: true });
            focusByMouse = false;
        }
    });
    // Reached by the keys (Tab), the canvas shows its cursor at once.
    canvas.addEventListener("focus", function () {
        var p = phase();
        if (!focusByMouse && p >= 0 && p !== STOPPED) {
            var board = playedBoard(p);
            cursorOf(board);
            pointerTo(board);
            showKeysUsed(true);
            // (Sent here from a grid that went while the page was mirrored,
            // the game's events say what came.)
            if (p === PLACING && !syncing) {
                say(fitWords());
            }
            sync();
        }
    });
    // The grid's focus shows on the canvas, where the board is seen; on the
    // board played the game's pointer is on its cursor.
    region.addEventListener("focusin", function (event) {
        var board = boardOfTarget(event.target);
        canvas.classList.toggle("access-grid-focus", board !== null);
        if (board !== null && board === playedBoard(phase())) {
            cursorOf(board);
            pointerTo(board);
        }
    });
    region.addEventListener("focusout", function () {
        canvas.classList.remove("access-grid-focus");
    });

    // Anything else that may change the game: the game's own keys and mouse,
    // the touches and buttons of controls.js.
    ["keydown", "keyup", "mouseup", "click", "touchend"].forEach(function (type) {
        window.addEventListener(type, function () {
            sync();
        });
    });

    listsButton.addEventListener("click", function () {
        fleetWords().forEach(say);
        sync();
    });

    // The page's own buttons say which key they are.
    Array.prototype.forEach.call(document.querySelectorAll("button[data-key]"), function (button) {
        button.setAttribute("aria-keyshortcuts", button.getAttribute("data-key").toUpperCase());
    });

    // The program runs: the page follows it from here on, unless it has ended
    // already.
    var exited = false;
    function start() {
        if (exited) {
            return; // it ended during its start (a refused WebGL context)
        }
        running = true;
        text("bs_events"); // the game as it starts is no event
        sync();
        announce(["Set your ships! Next: " + nextShip() + "."]);
    }
    if (Module.calledRun) {
        start();
    } else {
        Module.postRun = [].concat(Module.postRun || [], [start]);
    }
    var pageExit = Module.onExit;
    Module.onExit = function (status) {
        running = false;
        exited = true;
        region.hidden = true;
        listsButton.hidden = true;
        if (pageExit) {
            pageExit(status);
        }
    };

    return {
        // Mirrors the game now, every square in the page read again (the
        // tests' measure of its cost).
        sync: function () {
            changed = true;
            sync();
        },
        // The help line's words for the keys in a phase, and whether the keys
        // were used last (controls.js's help line).
        keyHelp: keyHelp,
        usingKeys: function () {
            return keysLast;
        },
    };
})();
