// The page on touch screens and small pages, in headless Chromium with touch
// emulation: real touches (Input.dispatchTouchEvent) on the canvas and on the
// bar of buttons, the game read back from its console lines, its phase and
// the pixels it shows. The test page is used for its hook that says where a
// square lies (bs_squareCentre), so that these tests tap squares wherever the
// layout puts them.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { differences, firedCount, layout, open, READ_BUFFER, TEST_DIR, siteFor } from "./harness.mjs";
import { pixel } from "./png.mjs";

const BACKGROUND = [39, 78, 161];
const EMPTY = [252, 252, 252];
// The phases of src/page_controls.h.
const PLACING = 0;
const SHOOTING = 1;
const DECIDED = 2;
const LONG_PRESS_MS = 700; // a long press is 500 ms

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// A page of the given size, with a touch screen (mobile: true) or a mouse,
// started at the address's settings.
async function start(site, width, height, query, touch) {
    const page = await site.browser.newPage({ width, height });
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: touch });
    if (touch) {
        await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    }
    await page.goto(site.base + query);
    await page.waitForLine("Rendering game...");
    await page.frame();
    return page;
}

// The middle of square (x, y) of the enemy's board (board 1) or the person's
// own (0), in pixels of the page, where the program's layout puts it.
async function square(page, board, x, y) {
    const at = await page.evaluate(`(() => {
        const p = Module._bs_squareCentre(${board}, ${x}, ${y});
        if (p < 0) return null;
        const box = canvas.getBoundingClientRect();
        return [box.left + (Math.floor(p / 65536) + 0.5) * box.width / canvas.width,
                box.top + (p % 65536 + 0.5) * box.height / canvas.height];
    })()`);
    assert.ok(at !== null, `square ${x}, ${y} of board ${board} is in the window`);
    return at;
}

// The middle of a button of the bar, in pixels of the page; null when hidden.
async function button(page, id) {
    return page.evaluate(`(() => {
        const b = document.getElementById("${id}");
        if (b.hidden || b.offsetParent === null) return null;
        const r = b.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    })()`);
}

async function phase(page) {
    return page.evaluate("Module._bs_phase()");
}

async function help(page) {
    return page.evaluate("document.getElementById('help').textContent");
}

// A finger resting long on a point before it is lifted.
async function longPress(page, x, y) {
    await page.touch("touchStart", x, y);
    await pause(LONG_PRESS_MS);
    await page.touch("touchEnd", x, y);
}

// Whether a square of a board shows anything but an empty square.
async function filled(page, shot, board, x, y) {
    const [px, py] = await square(page, board, x, y);
    const colour = pixel(shot, Math.floor(px), Math.floor(py));
    return colour.join() !== EMPTY.join();
}

// Whether a square of a board carries a shot's cross: a red (hit) or dark
// grey (miss) pixel near its middle, where neither an empty square nor a
// ship's fill is that dark.
async function crossed(page, shot, board, x, y) {
    const [px, py] = await square(page, board, x, y);
    for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
            const [r, g, b] = pixel(shot, Math.floor(px) + dx, Math.floor(py) + dy);
            if ((r > 200 && g < 150 && b < 150) ||
                (Math.max(r, g, b) < 175 && Math.max(r, g, b) - Math.min(r, g, b) < 30)) {
                return true;
            }
        }
    }
    return false;
}

// The canvas's box on the page, for comparing pictures of it alone.
async function canvasBox(page) {
    const [x0, y0, x1, y1] = await page.evaluate(
        "(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()");
    return { x0: Math.ceil(x0), y0: Math.ceil(y0), x1: Math.floor(x1), y1: Math.floor(y1) };
}

// What the bar shows must fit: the help line within its box, every shown
// button at least 44 x 44 and inside the page, nothing of the bar over the
// canvas.
async function assertBarFits(page) {
    const report = await page.evaluate(`(() => {
        const h = document.getElementById("help");
        const c = canvas.getBoundingClientRect();
        const shown = [...document.querySelectorAll("#buttons button")].filter((b) => !b.hidden);
        return { helpFits: h.scrollHeight <= h.clientHeight && h.scrollWidth <= h.clientWidth,
                 helpBelow: h.getBoundingClientRect().top >= c.bottom,
                 buttons: shown.map((b) => { const r = b.getBoundingClientRect();
                     return [b.id, r.width, r.height, r.left >= 0 && r.right <= innerWidth && r.top >= c.bottom &&
                             r.bottom <= innerHeight]; }) };
    })()`);
    assert.ok(report.helpFits, "the help line fits its box");
    assert.ok(report.helpBelow, "the help line is under the canvas");
    for (const [id, w, h, inside] of report.buttons) {
        assert.ok(w >= 44 && h >= 44, `button ${id} is ${w} x ${h}`);
        assert.ok(inside, `button ${id} is on the page, under the canvas`);
    }
}

// Nothing went wrong: no exception, no note of the browser's on the console
// (such as "Unable to preventDefault inside passive event listener").
function assertQuiet(page) {
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.notes, []);
}

for (const [W, H] of [[375, 667], [768, 1024]]) {
    describe(`the page by touch at ${W} x ${H}`, () => {
        const site = siteFor(TEST_DIR, W, H);

        it("sets the fleet by taps, a ship turned by a long press; the canvas neither scrolls nor zooms", async () => {
            const page = await start(site, W, H, "?8,8,1,1,1,1,1", true);
            assert.equal(await page.evaluate("getComputedStyle(canvas).touchAction"), "none");
            assert.equal(await phase(page), PLACING);
            assert.match(await help(page), /^Tap your board .* long press or Turn .* Random fleet/);
            assert.notEqual(await button(page, "random"), null);
            assert.notEqual(await button(page, "turn"), null);
            assert.equal(await button(page, "view"), null);
            await assertBarFits(page);

            // The aircraft carrier, along the first row.
            await page.tap(...(await square(page, 0, 0, 0)));
            await page.frame();
            let shot = await page.screenshot();
            for (const [x, y, set] of [[0, 0, true], [4, 0, true], [5, 0, false], [0, 1, false]]) {
                assert.equal(await filled(page, shot, 0, x, y), set, `square ${x}, ${y} after the first tap`);
            }
            // A long press turns the next ship and sets none.
            await longPress(page, ...(await square(page, 0, 0, 2)));
            await page.frame();
            shot = await page.screenshot();
            assert.equal(await phase(page), PLACING);
            // The battleship, down the first column; the ships after it turned as well.
            for (const [x, y] of [[0, 2], [2, 2], [4, 2]]) {
                await page.tap(...(await square(page, 0, x, y)));
            }
            await page.frame();
            shot = await page.screenshot();
            const expected = { "0,2": 1, "0,5": 1, "1,2": 0, "0,6": 0, "2,2": 1, "2,4": 1, "2,5": 0, "3,2": 0,
                               "4,2": 1, "4,3": 1, "4,4": 0, "5,2": 0 };
            for (const [key, set] of Object.entries(expected)) {
                const [x, y] = key.split(",").map(Number);
                assert.equal(await filled(page, shot, 0, x, y), set === 1, `square ${x}, ${y}`);
            }
            assert.equal(await phase(page), SHOOTING, "the whole fleet is set");
            assert.match(await help(page), /^Tap the enemy's board to fire; long press or hold View/);

            // Two fingers spread apart on the canvas (on a page that lets
            // them, the page zooms in fivefold): the page keeps its scale and place.
            const [cx, cy] = await square(page, 1, 3, 3);
            const fingers = (d) => [{ x: cx - 20 - d, y: cy - d, id: 1 }, { x: cx + 20 + d, y: cy - d, id: 2 }];
            await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(0) });
            for (let d = 10; d <= 100; d += 10) {
                await page.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(d) });
                await pause(16);
            }
            await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
            await pause(300);
            await page.frame();
            assert.deepEqual(await page.evaluate("[visualViewport.scale, visualViewport.pageTop, scrollY]"), [1, 0, 0]);
            // Nor is it a tap: no shot.
            shot = await page.screenshot();
            for (let y = 0; y < 8; ++y) {
                for (let x = 0; x < 8; ++x) {
                    assert.equal(await crossed(page, shot, 1, x, y), false, `no shot at ${x}, ${y}`);
                }
            }
            assertQuiet(page);
            await page.close();
        });

        it("shows the computer's view on the big board, every number inside its square", async () => {
            const page = await start(site, W, H, "", true);
            await page.tap(...(await button(page, "random")));
            await page.frame();
            const geometry = () => page.evaluate("Module._bs_layout(), window.bsLayout");
            const shooting = await geometry();
            const at = await button(page, "view");
            await page.touch("touchStart", ...at);
            await page.frame();
            const L = await geometry();
            const shot = await page.screenshot();
            await page.touch("touchEnd", ...at);
            await page.frame();
            // The own board, which the view is drawn on, where the board
            // played on was and as big; the board played on where the own was.
            assert.deepEqual([L.own.left, L.own.top, L.own.square], [shooting.enemy.left, shooting.enemy.top,
                                                                     shooting.enemy.square]);
            assert.equal(L.enemy.square, shooting.own.square);
            assert.ok(L.own.square >= (W < 500 ? 24 : 40), `squares of ${L.own.square} CSS pixels`);
            // No number runs into the square beside it: no pixel of the lines
            // between the columns is as dark as a number over them (half
            // black over the grid's grey, or over a ship's fill; a ship's
            // outline across them is lighter). (A number's top stands on its
            // square's top edge, where it is placed.)
            const { left, top, square } = L.own;
            const isGrid = (p) => p.every((v) => Math.abs(v - 178) <= 2);
            for (let i = 2; i <= 14; ++i) {
                // A line at a square's edge covers the pixels on one side of it.
                const along = (d, column) => [...Array(14 * square - 2).keys()].map((k) => column
                    ? pixel(shot, left + i * square + d, top + square + 1 + k)
                    : pixel(shot, left + square + 1 + k, top + i * square + d));
                for (const column of [true]) {
                    const [a, b] = [along(-1, column), along(0, column)];
                    const line = a.filter(isGrid).length > b.filter(isGrid).length ? a : b;
                    const off = line.findIndex((p) => Math.max(...p) < 110);
                    assert.equal(off, -1, `${column ? "column" : "row"} line ${i}: ${line[off]} at ${off}, ` +
                                          `${JSON.stringify(L.own)}`);
                }
            }
            // And the numbers are there: dark pixels inside the squares.
            let dark = 0;
            for (let y = top + square; y < top + 15 * square; ++y) {
                for (let x = left + square; x < left + 15 * square; ++x) {
                    dark += Math.max(...pixel(shot, x, y)) < 140 ? 1 : 0;
                }
            }
            assert.ok(dark > 500, `${dark} pixels of the view's numbers`);
            assertQuiet(page);
            await page.close();
        });

        it("plays a whole game: the random fleet, shots to a result, the view held, a new game", async () => {
            const page = await start(site, W, H, "?5,5,0,0,1,1,0", true);
            const box = await canvasBox(page);
            await page.tap(...(await button(page, "random")));
            await page.frame();
            assert.equal(await phase(page), SHOOTING);
            assert.equal(await button(page, "random"), null);
            assert.equal(await button(page, "turn"), null);
            await assertBarFits(page);

            // The view, by its button and by a long press on the board: the
            // picture changes while it is held and comes back after. (The
            // long press also leaves the outline on the square pressed, as
            // the mouse there would: it is pressed twice, the second time
            // from the picture the first one left.)
            let plain = await page.screenshot();
            for (const hold of ["button", "board", "board"]) {
                const at = hold === "button" ? await button(page, "view") : await square(page, 1, 2, 2);
                await page.touch("touchStart", ...at);
                await pause(hold === "button" ? 0 : LONG_PRESS_MS);
                await page.frame();
                const held = await page.screenshot();
                await page.touch("touchEnd", ...at);
                await page.frame();
                const after = await page.screenshot();
                const changed = differences(held, after, box).length;
                assert.ok(changed > 100, `the view held by the ${hold} changes ${changed} pixels`);
                if (hold === "button" || plain.board) {
                    assert.equal(differences(after, plain, box).length, 0, `the view let go by the ${hold}`);
                }
                plain = after;
                plain.board = hold === "board";
            }
            // The long press fired no shot.
            assert.equal(page.lines().filter((l) => l.startsWith("Player #")).length, 0);

            // Shots, square by square, until a side has won.
            let shots = 0;
            for (let y = 0; y < 5 && !page.lines().some((l) => l.startsWith("Player #")); ++y) {
                for (let x = 0; x < 5 && !page.lines().some((l) => l.startsWith("Player #")); ++x) {
                    await page.tap(...(await square(page, 1, x, y)));
                    ++shots;
                }
            }
            assert.equal(page.lines().filter((l) => l.startsWith("Player #")).length, 1, JSON.stringify(page.lines()));
            assert.ok(shots >= 5, `the computer's fleet covers 5 squares (${shots} shots)`);
            assert.equal(await phase(page), DECIDED);
            assert.match(await help(page), /tap New game/);
            assert.equal(await button(page, "view"), null);
            await assertBarFits(page);

            await page.tap(...(await button(page, "new")));
            await page.frame();
            assert.equal(await phase(page), PLACING);
            assert.notEqual(await button(page, "random"), null);
            const fresh = await page.screenshot();
            assert.equal(await filled(page, fresh, 0, 0, 0), false, "the new game's board is empty");
            assertQuiet(page);
            await page.close();
        });
    });
}

// Big boards by touch at 375 x 667: squares far under a finger's size until
// the board is zoomed into, by two fingers spread apart and by the + button;
// two fingers moved together move it; a tap then fires at the square under
// the finger, named beforehand, and only there.
describe("big boards by touch at 375 x 667", () => {
    const site = siteFor(TEST_DIR, 375, 667);

    const fingers = async (type, points) => {
        await page.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    };
    let page = null;
    for (const [side, query, target] of [[100, "?100,100,5,10,15,20,1", [37, 61]],
                                         [1000, "?1000,1000,17,25,33,25,1", [523, 811]]]) {
        it(`zooms into ${side} x ${side} by pinch and buttons, moves it, and fires at ${target.join(", ")}`, async () => {
            page = await start(site, 375, 667, query, true);
            await page.tap(...(await button(page, "random")));
            await page.frame();
            assert.equal(await phase(page), SHOOTING);
            const played = () => page.evaluate("Module._bs_playedSquare()");
            assert.ok((await played()) < 24, `squares of ${await played()} CSS pixels before`);
            assert.notEqual(await button(page, "zoom-in"), null, "the + button");
            assert.equal(await button(page, "zoom-out"), null, "nothing to zoom out of");
            // Two fingers spread apart over the board.
            const [cx, cy] = await page.evaluate(`(() => { const r = canvas.getBoundingClientRect();
                return [r.left + r.width / 2, r.top + r.height / 3]; })()`);
            const spread = (d) => [{ x: cx - 10 - d, y: cy, id: 1 }, { x: cx + 10 + d, y: cy, id: 2 }];
            await fingers("touchStart", spread(0));
            for (let d = 10; d <= 60; d += 10) {
                await fingers("touchMove", spread(d));
            }
            await fingers("touchEnd", []);
            await page.frame();
            const pinched = await page.evaluate("Module._bs_zoomFactor()");
            assert.ok(pinched > 3, `spread apart: zoomed ${pinched} times`);
            assert.equal(await page.evaluate("Module._bs_firedCount()"), 0, "two fingers fire no shot");
            for (let k = 0; k < 12 && (await played()) < 24; ++k) {
                await page.tap(...(await button(page, "zoom-in")));
            }
            assert.ok((await played()) >= 24, `squares of ${await played()} CSS pixels zoomed`);
            assert.notEqual(await button(page, "zoom-out"), null, "the - button");
            // Two fingers moved together until the square is well inside the canvas.
            const [tx, ty] = target;
            const inside = async () => {
                const L = await page.evaluate("Module._bs_layout(), window.bsLayout");
                const at = [L.enemy.left + (tx + 1.5) * L.enemy.square, L.enemy.top + (ty + 1.5) * L.enemy.square];
                const size = await page.evaluate("[canvas.width, canvas.height]");
                return { at, dx: size[0] / 2 - at[0], dy: size[1] / 2 - at[1],
                         ok: at.every((v, i) => v > 60 && v < size[i] - 60) };
            };
            // Each move as long as the canvas allows, the fingers 100 pixels apart.
            for (let k = 0; k < 100 && !(await inside()).ok; ++k) {
                const { dx, dy } = await inside();
                const step = [Math.max(-250, Math.min(250, dx)), Math.max(-400, Math.min(400, dy))];
                const pair = (s) => [{ x: 137 + (s - 0.5) * step[0], y: 286 + (s - 0.5) * step[1], id: 1 },
                                     { x: 237 + (s - 0.5) * step[0], y: 286 + (s - 0.5) * step[1], id: 2 }];
                await fingers("touchStart", pair(0));
                await fingers("touchMove", pair(0.5));
                await fingers("touchMove", pair(1));
                await fingers("touchEnd", []);
            }
            assert.ok((await inside()).ok, "the square brought into the canvas");
            assert.equal(await page.evaluate("Module._bs_firedCount()"), 0);
            // The tap fires at the square under the finger, answered.
            const before = page.lines().length;
            await page.tap(...(await square(page, 1, tx, ty)));
            await page.frame();
            assert.equal(await page.evaluate(`Module._bs_fired(${tx}, ${ty})`), 1, "the square named");
            assert.equal(await page.evaluate("Module._bs_firedCount()"), 1, "and no other");
            assert.equal(page.lines().length, before);
            // The frame shown, which started from the zoomed board's kept
            // picture, is the frame drawn in full.
            const shown = await page.evaluate(READ_BUFFER);
            await page.evaluate("Module._bs_keepPictures(0), true");
            await page.key("x");
            await page.frame();
            assert.deepEqual(await page.evaluate(READ_BUFFER), shown);
            assertQuiet(page);
            await page.close();
        });
    }
});

describe("full screen by touch at 375 x 667", () => {
    const site = siteFor(TEST_DIR, 375, 667);

    const isFull = "document.fullscreenElement === document.getElementById('game') && !GLUT.screenChanging";
    // The canvas takes its box in full screen, the bar under it.
    const fitted = "canvas.width === Math.round(canvas.getBoundingClientRect().width) && " +
                   "canvas.height === Math.round(canvas.getBoundingClientRect().height)";

    it("keeps the bar of buttons: a shot, a new game and leaving full screen by its buttons, nothing logged", async () => {
        const page = await start(site, 375, 667, "?5,5,0,0,1,1,0", true);
        const windowed = await page.evaluate("canvas.height");
        await page.tap(...(await button(page, "full")));
        await page.waitFor(`${isFull} && ${fitted}`);
        assert.equal(await page.evaluate("canvas.height"), windowed, "the canvas as tall as on the page");
        await assertBarFits(page);
        assert.equal(await page.evaluate("document.fullscreenElement.contains(document.getElementById('controls'))"),
                     true);

        await page.tap(...(await button(page, "random")));
        await page.frame();
        assert.equal(await phase(page), SHOOTING, "Random fleet, in full screen");
        await page.tap(...(await square(page, 1, 2, 2)));
        await page.frame();
        assert.equal(await crossed(page, await page.screenshot(), 1, 2, 2), true, "a tap fires in full screen");
        // Where the bar is, a tap reaches the bar, not the game: no shot.
        const [hx, hy] = await page.evaluate(`(() => { const r = document.getElementById("help").getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
        await page.tap(hx, hy);
        await assertBarFits(page);

        await page.tap(...(await button(page, "new")));
        await page.frame();
        assert.equal(await phase(page), PLACING, "New game, in full screen");
        assert.equal(await page.evaluate(isFull), true, "still in full screen");
        assert.equal(await filled(page, await page.screenshot(), 0, 0, 0), false, "the new game's board is empty");

        await page.tap(...(await button(page, "full")));
        await page.waitFor("!document.fullscreenElement && !GLUT.screenChanging && " + fitted);
        await assertBarFits(page);
        assertQuiet(page);
        await page.close();
    });
});

describe("the page's buttons", () => {
    const site = siteFor(TEST_DIR, 375, 667);

    it("work with a mouse on a narrow page: Turn, the view held, full screen, quit", async () => {
        const page = await start(site, 375, 667, "?8,8,1,1,1,1,1", false);
        const box = await canvasBox(page);
        assert.match(await help(page), /^Click your board .* right click or Turn/);
        await assertBarFits(page);
        // Turn, then a click: the carrier stands down the first column.
        await page.click(...(await button(page, "turn")));
        await page.click(...(await square(page, 0, 0, 0)));
        await page.frame();
        let shot = await page.screenshot();
        assert.equal(await filled(page, shot, 0, 0, 4), true);
        assert.equal(await filled(page, shot, 0, 1, 0), false);
        await page.click(...(await button(page, "random")));
        await page.frame();
        assert.equal(await phase(page), SHOOTING, "Random fleet sets the rest");
        assert.match(await help(page), /^Click the enemy's board .* right button or View/);
        await assertBarFits(page);

        // The view button holds the right button where the mouse last was
        // over the canvas: the outline there stays as it was.
        await page.mouse("mouseMoved", ...(await square(page, 1, 2, 2)));
        await page.frame();
        const plain = await page.screenshot();
        const [vx, vy] = await button(page, "view");
        await page.mouse("mouseMoved", vx, vy);
        await page.mouse("mousePressed", vx, vy, "left");
        await page.frame();
        shot = await page.screenshot();
        assert.ok(differences(shot, plain, box).length > 100, "the view while the button is held");
        await page.mouse("mouseReleased", vx, vy, "left");
        await page.frame();
        assert.equal(differences(await page.screenshot(), plain, box).length, 0, "and gone after");

        // A key typed: the bar follows the phase it leads to.
        await page.key("n");
        await page.frame();
        assert.equal(await phase(page), PLACING);
        assert.notEqual(await button(page, "random"), null);
        assert.equal(await button(page, "view"), null);

        await page.click(...(await button(page, "full")));
        await page.waitFor("!!document.fullscreenElement");
        await page.key("f");
        // The browser clears fullscreenElement before it lays the page out
        // again: until fullscreenchange (the end of GLUT.screenChanging) the
        // canvas keeps the screen's height and the bar lies below the page.
        await page.waitFor("!document.fullscreenElement && !GLUT.screenChanging && " +
                           "canvas.height === canvas.clientHeight");

        await page.click(...(await button(page, "quit")));
        await page.waitForLine("Exiting Battleship game...");
        await page.waitFor("!document.getElementById('ended').hidden");
        assert.equal(await page.evaluate("document.getElementById('controls').hidden"), true);
        assertQuiet(page);
        await page.close();
    });

    it("are hidden on a desktop-sized page with a mouse; wheel steps during clicks log nothing", async () => {
        const page = await site.browser.newPage({ width: 1000, height: 600 });
        await page.goto(site.base);
        await page.waitForLine("Rendering game...");
        assert.deepEqual(await page.evaluate("[canvas.clientWidth, canvas.clientHeight, " +
                                             "getComputedStyle(document.getElementById('controls')).display]"),
                         [1000, 600, "none"]);
        await page.key("s");
        for (let k = 0; k < 6; ++k) {
            const [x, y] = await square(page, 1, k, k);
            await page.mouse("mouseMoved", x, y);
            await page.send("Input.dispatchMouseEvent", { type: "mouseWheel", x, y, deltaX: 0, deltaY: k % 2 ? 120 : -120 });
            await page.click(x, y);
            await page.send("Input.dispatchMouseEvent", { type: "mouseWheel", x, y, deltaX: 0, deltaY: 120 });
        }
        await page.frame();
        const shot = await page.screenshot();
        const L = layout(1000, 600, 14, 14);
        assert.deepEqual([firedCount(shot, L, 1), firedCount(shot, L, 0)], [6, 6], "six shots, six answers");
        assertQuiet(page);
        await page.close();
    });
});

// Zoomed in, the board in the window is the one played on: the own board
// while placing, the computer's once the last ship is set, however it was set
// (here by a click, not S), and the own board again while the computer's
// view is held, whose release lands the pointer where it was. Side by side
// (a 100 x 100 board at 1280 x 800, its squares under a finger's size),
// stacked (375 x 667) and beside (a landscape phone, 740 x 360, where a
// 14 x 14 board is laid out so).
describe("zoomed in, the board played on follows the phase and the view", () => {
    const site = siteFor(TEST_DIR, 1280, 800);
    const LEFT = 0;
    const RIGHT = 2;
    const DOWN = 0;
    const UP = 1;
    for (const [width, height, arrangement, side] of [[1280, 800, "side by side", 100], [375, 667, "stacked", 100],
                                                      [740, 360, "beside", 14]]) {
        it(`at ${width} x ${height} (${arrangement}, ${side} x ${side})`, async () => {
            // The landscape phone by touch, its bar of buttons beside the canvas.
            const page = await start(site, width, height, `?${side},${side},0,0,0,1,1`, arrangement === "beside");
            await page.waitFor(`(() => { const box = canvas.getBoundingClientRect();
                return canvas.width === Math.round(box.width) && canvas.height === Math.round(box.height); })()`);
            await page.frame();
            const L = async () => page.evaluate("Module._bs_layout(), window.bsLayout");
            const laid = await L();
            assert.equal(laid.beside ? "beside" : laid.stacked ? "stacked" : "side by side", arrangement);
            const [cx, cy] = await page.evaluate("[canvas.width / 2, canvas.height / 2]");
            const call = (f, ...args) => page.evaluate(`Module._bs_${f}(${args.join(", ")})`);
            await call("zoom", 8, cx, cy);
            await page.frame();
            assert.ok((await call("zoomFactor")) > 1);
            // The one ship set by a click in the middle of the zoomed own board.
            await call("motion", cx, cy);
            await call("mouse", LEFT, DOWN, cx, cy);
            await call("mouse", LEFT, UP, cx, cy);
            await page.frame();
            assert.equal(await phase(page), SHOOTING);
            await call("motion", cx + 1, cy);
            await page.frame();
            const aimed = await call("pointer");
            assert.ok(aimed >= 0, "the pointer over a square of the computer's board, zoomed in");
            const played = (await L()).enemy;
            assert.ok(played.left <= cx && played.left + played.width >= cx, "the computer's board in the window");
            // The view held: the own board in the window; let go, the pointer where it was.
            await call("mouse", RIGHT, DOWN, cx + 1, cy);
            await page.frame();
            const own = (await L()).own;
            assert.ok(own.left <= cx && own.left + own.width >= cx, "the own board in the window for the view");
            await call("mouse", RIGHT, UP, cx + 1, cy);
            await page.frame();
            assert.equal(await call("pointer"), aimed, "the pointer on the square it was on before the view");
            // And a click there fires at it.
            await call("mouse", LEFT, DOWN, cx + 1, cy);
            await call("mouse", LEFT, UP, cx + 1, cy);
            await page.frame();
            assert.equal(await call("firedCount"), 1);
            assertQuiet(page);
            await page.close();
        });
    }
});
