// The page on phones and sharp screens, in headless Chromium: the boards one
// above the other on an upright screen, the canvas's pixels at the device
// pixel ratio with crisp text, clicks on the right squares at any ratio, and
// the note for a window too small for the boards. The layout as the game
// uses it comes from the test page's hook (bs_layout, tests/web/test_hooks.cpp).
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { Browser } from "./chromium.mjs";
import { isFired, layout, TEST_DIR } from "./harness.mjs";
import { pixel } from "./png.mjs";
import { serve } from "../../web/serve.mjs";

const BACKGROUND = [39, 78, 161];

// The canvas has taken its box on the page (the page's width, its height less
// the bar of buttons where that is shown under it; on a landscape phone the
// page's height, its width less the bar beside it) at the device pixel ratio.
const FOLLOWS = `(() => {
    const box = canvas.getBoundingClientRect();
    const bar = document.getElementById("controls").getBoundingClientRect();
    const beside = bar.width > 0 && bar.left >= box.right;
    return (beside ? box.height === innerHeight && box.width + bar.width === innerWidth : box.width === innerWidth) &&
        canvas.width === Math.max(1, Math.round(box.width * devicePixelRatio)) &&
        canvas.height === Math.max(1, Math.round(box.height * devicePixelRatio));
})()`;

// The window's layout now, in canvas pixels (window.bsLayout).
async function geometry(page) {
    return page.evaluate("Module._bs_layout(), window.bsLayout");
}

// The middle of square (x, y) of a board of the layout, in CSS pixels.
function middle(board, x, y, ratio) {
    return [Math.floor((board.left + (x + 1.5) * board.square) / ratio),
            Math.floor((board.top + (y + 1.5) * board.square) / ratio)];
}

// Whether a shot's cross lies on square (x, y) of a board in a picture of
// canvas pixels: red or dark grey at its middle.
function crossed(picture, board, x, y) {
    const cx = Math.floor(board.left + (x + 1.5) * board.square);
    const cy = Math.floor(board.top + (y + 1.5) * board.square);
    for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
            const [r, g, b] = pixel(picture, cx + dx, cy + dy);
            if ((r > 200 && g < 150 && b < 150) || (Math.max(r, g, b) < 175 && Math.max(r, g, b) - Math.min(r, g, b) < 30)) {
                return true;
            }
        }
    }
    return false;
}

function crossCount(picture, board, columns, rows) {
    let n = 0;
    for (let y = 0; y < rows; ++y) {
        for (let x = 0; x < columns; ++x) {
            n += crossed(picture, board, x, y) ? 1 : 0;
        }
    }
    return n;
}

// The distinct colours of a box of a picture.
function colours(picture, [x0, y0, x1, y1]) {
    const seen = new Set();
    for (let y = Math.max(0, y0); y < Math.min(picture.height, y1); ++y) {
        for (let x = Math.max(0, x0); x < Math.min(picture.width, x1); ++x) {
            seen.add(pixel(picture, x, y).join(","));
        }
    }
    return seen.size;
}

// The extent of what is not the background in a box of a picture: [width, height].
function inked(picture, [x0, y0, x1, y1]) {
    let [left, top, right, bottom] = [Infinity, Infinity, -1, -1];
    for (let y = Math.max(0, y0); y < Math.min(picture.height, y1); ++y) {
        for (let x = Math.max(0, x0); x < Math.min(picture.width, x1); ++x) {
            if (pixel(picture, x, y).some((v, c) => v !== BACKGROUND[c])) {
                [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
            }
        }
    }
    return [right - left + 1, bottom - top + 1];
}

// The widths of the grid's lines (opaque light grey) that a horizontal
// through the middle of a board's label row crosses (no ship or shot there).
function gridLines(picture, board) {
    const y = Math.floor(board.top + 0.5 * board.square);
    const widths = [];
    let run = 0;
    for (let x = Math.floor(board.left) - 3; x < board.left + board.width + 3; ++x) {
        const [r, g, b] = pixel(picture, x, y);
        if (Math.abs(r - 179) <= 6 && Math.abs(g - 179) <= 6 && Math.abs(b - 179) <= 6) {
            ++run;
        } else if (run > 0) {
            widths.push(run);
            run = 0;
        }
    }
    return widths;
}

// A board's labels in a picture of canvas pixels, where the layout draws
// them (labelScale above 0): each cell of the label column and of the label
// row holds its label's white, no white pixel has a line's grey among its
// eight neighbours, and the lines across both bands are whole, as many as
// the board has and each as wide as the ratio.
function checkLabels(picture, board, columns, rows, ratio, what) {
    const isGrid = ([r, g, b]) => Math.abs(r - 179) <= 6 && Math.abs(g - 179) <= 6 && Math.abs(b - 179) <= 6;
    const isLabel = ([r, g, b]) => r === 255 && g === 255 && b === 255;
    // The painter's lines, from the board's corner: trunc(i * square).
    const at = (i) => Math.trunc(i * board.square);
    const x0 = Math.floor(board.left + board.labelsLeft);
    const y0 = Math.floor(board.top);
    const columnRight = Math.floor(board.left) + at(1);
    const rowBottom = y0 + at(1);
    const cells = [];
    for (let j = 1; j <= rows; ++j) {
        cells.push([`row ${j}`, x0, y0 + at(j), columnRight, y0 + at(j + 1)]);
    }
    for (let i = 1; i <= columns; ++i) {
        cells.push([`column ${i}`, Math.floor(board.left) + at(i), y0, Math.floor(board.left) + at(i + 1), rowBottom]);
    }
    const touching = [];
    for (const [name, cx0, cy0, cx1, cy1] of cells) {
        let white = 0;
        for (let y = cy0; y < cy1; ++y) {
            for (let x = cx0; x < cx1; ++x) {
                if (!isLabel(pixel(picture, x, y))) {
                    continue;
                }
                ++white;
                for (const [dx, dy] of [[-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]]) {
                    if (isGrid(pixel(picture, x + dx, y + dy))) {
                        touching.push(`${name} at ${x}, ${y}`);
                    }
                }
            }
        }
        assert.ok(board.labelScale === 0 || white > 0, `${what}: the label of ${name} drawn`);
    }
    assert.deepEqual(touching.slice(0, 5), [], `${what}: ${touching.length} label pixels next to a line`);
    // Down the middle of the label column and across the middle of the label row.
    const runs = (points) => {
        const widths = [];
        let run = 0;
        for (const [x, y] of points) {
            if (isGrid(pixel(picture, x, y))) {
                ++run;
            } else if (run > 0) {
                widths.push(run);
                run = 0;
            }
        }
        return widths;
    };
    const midX = Math.floor((x0 + columnRight) / 2);
    const midY = Math.floor((y0 + rowBottom) / 2);
    const down = [];
    for (let y = y0 - 3; y < board.top + board.height + 3; ++y) {
        down.push([midX, y]);
    }
    const across = [];
    for (let x = x0 - 3; x < board.left + board.width + 3; ++x) {
        across.push([x, midY]);
    }
    assert.deepEqual(runs(down), Array(rows + 2).fill(ratio), `${what}: the lines across the label column`);
    assert.deepEqual(runs(across), Array(columns + 2).fill(ratio), `${what}: the lines across the label row`);
}

// The layout's boxes lie inside the canvas, apart from one another; every
// pixel of the picture outside them is the background.
function checkBoxes(picture, L, width, height) {
    const boxes = L.boxes.filter(([x0, y0, x1, y1]) => x0 < x1 && y0 < y1);
    for (const [i, [x0, y0, x1, y1]] of boxes.entries()) {
        assert.ok(x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height, `box ${i} [${x0}, ${y0}, ${x1}, ${y1}] inside ${width} x ${height}`);
        for (const [j, b] of boxes.entries()) {
            if (j > i) {
                assert.ok(!(x0 < b[2] && b[0] < x1 && y0 < b[3] && b[1] < y1), `boxes ${i} and ${j} apart`);
            }
        }
    }
    const outside = [];
    for (let y = 0; y < Math.min(picture.height, height); ++y) {
        for (let x = 0; x < Math.min(picture.width, width); ++x) {
            if (boxes.some(([x0, y0, x1, y1]) => x >= x0 && x < x1 && y >= y0 && y < y1)) {
                continue;
            }
            const p = pixel(picture, x, y);
            if (p.some((v, c) => v !== BACKGROUND[c])) {
                outside.push([x, y]);
            }
        }
    }
    assert.deepEqual(outside.slice(0, 10), [], `${outside.length} pixels drawn outside the layout's boxes`);
}

describe("the page on phones and sharp screens", () => {
    let server;
    let browser;
    let base;
    before(async () => {
        server = await serve(TEST_DIR, 0);
        browser = await Browser.launch({ width: 375, height: 667 });
        base = `http://127.0.0.1:${server.address().port}/index.html`;
    });
    after(async () => {
        await browser.close();
        server.close();
    });

    // A page of width x height CSS pixels at a device pixel ratio, its first frame shown.
    async function open(width, height, ratio, query = "") {
        const page = await browser.newPage({ width, height });
        await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile: false });
        await page.goto(base + query);
        await page.waitForLine("Rendering game...");
        await page.waitFor(FOLLOWS);
        await page.frame();
        return page;
    }

    for (const ratio of [1, 2]) {
        it(`stacks the boards at 375 x 667 at a ratio of ${ratio}: squares of 24 CSS pixels, texts inside and apart, shots on the right squares`, async () => {
            const page = await open(375, 667, ratio);
            // The canvas: the page's width, its height less the bar of buttons.
            const [width, height] = await page.evaluate("[canvas.width, canvas.height]");
            assert.equal(width, 375 * ratio);
            assert.ok(height > 400 * ratio && height <= 667 * ratio, `the canvas ${height} pixels high`);
            let L = await geometry(page);
            assert.equal(L.stacked, true);
            assert.equal(L.scale, ratio);
            assert.ok(L.own.square >= 24 * ratio, `placing: a square of ${L.own.square / ratio} CSS pixels`);
            checkBoxes(await page.screenshot(), L, width, height);

            // Placing: the biggest ship set by a click on the own board.
            await page.click(...middle(L.own, 2, 3, ratio));
            await page.frame();
            const placed = await page.screenshot();
            const [sx, sy] = [Math.floor(L.own.left + 4.5 * L.own.square), Math.floor(L.own.top + 4.5 * L.own.square)];
            assert.notDeepEqual(pixel(placed, sx, sy), [252, 252, 252], "a ship on the square clicked");

            await page.key("s");
            await page.frame();
            L = await geometry(page);
            assert.ok(L.enemy.square >= 24 * ratio, `shooting: a square of ${L.enemy.square / ratio} CSS pixels`);
            assert.ok(L.enemy.top + L.enemy.height <= L.own.top, "the board played on above the own board");
            const targets = [[0, 0], [13, 0], [6, 7], [0, 13], [13, 13]];
            for (const [x, y] of targets) {
                await page.click(...middle(L.enemy, x, y, ratio));
            }
            await page.frame();
            // The mouse's outline off the boards, so that only texts and boards show.
            await page.mouse("mouseMoved", 1, 1);
            await page.frame();
            const shot = await page.screenshot();
            assert.equal(shot.width, 375 * ratio);
            for (const [x, y] of targets) {
                assert.ok(crossed(shot, L.enemy, x, y), `a shot at ${x}, ${y}`);
            }
            assert.equal(crossCount(shot, L.enemy, 14, 14), targets.length);
            assert.equal(crossCount(shot, L.own, 14, 14), targets.length, "the computer's answers");
            // The grid's lines as wide as the ratio: 16 of them across the board played on.
            assert.deepEqual(gridLines(shot, L.enemy), Array(16).fill(ratio));
            // Both boards' labels inside their cells, clear of the lines: the
            // own board's small squares hold them only smaller than the
            // rest's at a ratio of 2, and none at 1.
            assert.equal(L.enemy.labelScale, ratio);
            assert.ok(L.own.labelScale >= ratio - 1, `the own board's labels at ${L.own.labelScale}`);
            checkLabels(shot, L.enemy, 14, 14, ratio, "the board played on");
            checkLabels(shot, L.own, 14, 14, ratio, "the own board");
            checkBoxes(shot, await geometry(page), width, height);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    it("at 360 x 640 at a ratio of 3 both boards' labels lie inside their cells, clear of the grid", async () => {
        const page = await open(360, 640, 3);
        await page.key("s");
        await page.frame();
        await page.mouse("mouseMoved", 1, 1);
        await page.frame();
        const [width, height] = await page.evaluate("[canvas.width, canvas.height]");
        const L = await geometry(page);
        assert.equal(L.stacked, true);
        assert.equal(L.scale, 3);
        const shot = await page.screenshot();
        // The own board's squares hold them smaller.
        assert.equal(L.enemy.labelScale, 3);
        assert.ok(L.own.labelScale >= 1, `the own board's labels at ${L.own.labelScale}`);
        checkLabels(shot, L.enemy, 14, 14, 3, "the board played on");
        checkLabels(shot, L.own, 14, 14, 3, "the own board");
        checkBoxes(shot, L, width, height);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // Landscape phones (the bar of buttons a column beside the canvas) and
    // small windows with a mouse: the board played on beside the rest where
    // the window is low, squares of at least 20 CSS pixels, everything inside
    // the canvas and apart, the key help only where the page has no help of
    // its own, and a tap or a click on the square it is over.
    it("lays out landscape phones and small windows: the board played on as big as the height allows, texts inside and apart", async () => {
        const cases = [
            { width: 667, height: 375, touch: true, beside: true },
            { width: 740, height: 360, touch: true, beside: true },
            { width: 640, height: 480, touch: false, beside: true },
            { width: 800, height: 600, touch: false, beside: false },
        ];
        for (const c of cases) {
            const what = `${c.width} x ${c.height}${c.touch ? " by touch" : ""}`;
            const page = await browser.newPage({ width: c.width, height: c.height });
            await page.send("Emulation.setDeviceMetricsOverride",
                            { width: c.width, height: c.height, deviceScaleFactor: 1, mobile: c.touch });
            if (c.touch) {
                await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
            }
            await page.goto(base);
            await page.waitForLine("Rendering game...");
            await page.waitFor(`(() => { const box = canvas.getBoundingClientRect();
                return canvas.width === Math.round(box.width) && canvas.height === Math.round(box.height); })()`);
            await page.frame();
            const [width, height] = await page.evaluate("[canvas.width, canvas.height]");
            // The whole height for the canvas; a landscape page's bar beside it.
            assert.equal(height, c.height, what);
            let L = await geometry(page);
            assert.equal(L.beside, c.beside, what);
            // The key help only where the page shows no help of its own.
            assert.equal(L.keyHelp, !c.beside && !c.touch, `${what}: the key help in the canvas`);
            assert.equal(await page.evaluate("getComputedStyle(document.getElementById('controls')).display"),
                         L.keyHelp ? "none" : "flex", `${what}: the page's bar`);
            assert.ok(L.own.square >= 20, `${what}, placing: a square of ${L.own.square} CSS pixels`);
            checkBoxes(await page.screenshot(), L, width, height);

            await page.key("s");
            await page.frame();
            L = await geometry(page);
            assert.ok(L.enemy.square >= 20, `${what}, shooting: a square of ${L.enemy.square} CSS pixels`);
            const targets = [[0, 0], [13, 13], [6, 7]];
            for (const [x, y] of targets) {
                const at = middle(L.enemy, x, y, 1);
                await (c.touch ? page.tap(...at) : page.click(...at));
            }
            await page.mouse("mouseMoved", 1, 1);
            await page.frame();
            const shot = await page.screenshot();
            for (const [x, y] of targets) {
                assert.ok(crossed(shot, L.enemy, x, y), `${what}: a shot at ${x}, ${y}`);
            }
            checkBoxes(shot, await geometry(page), width, height);
            assert.deepEqual(page.errors, []);
            await page.close();
        }
    });

    it("at a ratio of 2 the canvas has twice the pixels and text as crisp as at 1; clicks land on their squares", async () => {
        const crops = [];
        const sizes = [];
        for (const ratio of [1, 2]) {
            const page = await open(1000, 600, ratio);
            const L = await geometry(page);
            assert.equal(L.stacked, false, "a wide window keeps the boards side by side");
            assert.equal(L.scale, ratio);
            const picture = await page.screenshot();
            assert.equal(picture.width, 1000 * ratio);
            // The heading's box: "Ships to set:" in the heading's colour over the background.
            crops.push(colours(picture, L.boxes[0]));
            sizes.push(inked(picture, L.boxes[0]));

            await page.key("s");
            const D = layout(1000 * ratio, 600 * ratio, 14, 14);
            const targets = [[1, 1], [12, 2], [7, 12]];
            for (const [x, y] of targets) {
                const cx = D.right + (x + 1.5) * D.sw;
                const cy = D.top + (y + 1.5) * D.sh;
                await page.click(Math.floor(cx / ratio), Math.floor(cy / ratio));
            }
            await page.frame();
            const shot = await page.screenshot();
            for (const [x, y] of targets) {
                assert.ok(isFired(shot, D, 1, x, y), `ratio ${ratio}: a shot at ${x}, ${y}`);
            }
            assert.deepEqual(page.errors, []);
            await page.close();
        }
        assert.ok(crops[1] <= crops[0], `colours of the heading: ${crops[0]} at a ratio of 1, ${crops[1]} at 2`);
        // Each of the font's pixels a square of 2 x 2: the heading twice as big.
        assert.ok(sizes[0][0] > 50, `the heading drawn (${sizes[0]})`);
        assert.deepEqual(sizes[1], [sizes[0][0] * 2, sizes[0][1] * 2]);
    });

    it("says when the window is too small for the boards, draws them again once it is not, and follows a new ratio", async () => {
        const page = await open(375, 667, 1);
        const note = "(() => { const n = document.getElementById('small'); return !n.hidden && getComputedStyle(n).display !== 'none' && document.elementFromPoint(innerWidth / 2, innerHeight / 2) === n; })()";
        assert.equal(await page.evaluate(note), false);
        for (const [width, height] of [[200, 100], [160, 60], [120, 40]]) {
            await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
            await page.waitFor(`innerWidth === ${width} && ${FOLLOWS}`);
            await page.frame();
            assert.equal(await page.evaluate(note), true, `the note at ${width} x ${height}`);
            assert.match(await page.evaluate("document.getElementById('small').textContent"), /too small for the boards/);
        }
        await page.send("Emulation.setDeviceMetricsOverride", { width: 375, height: 667, deviceScaleFactor: 1, mobile: false });
        await page.waitFor(`innerWidth === 375 && ${FOLLOWS}`);
        await page.frame();
        assert.equal(await page.evaluate(note), false);
        const L = await geometry(page);
        const shot = await page.screenshot();
        assert.deepEqual(pixel(shot, ...middle(L.own, 5, 5, 1)), [252, 252, 252], "the own board drawn again");
        // A new size at a new device pixel ratio (the emulation sends no event
        // for a new ratio alone): the canvas follows both.
        await page.send("Emulation.setDeviceMetricsOverride", { width: 414, height: 896, deviceScaleFactor: 2, mobile: false });
        await page.waitFor(`innerWidth === 414 && devicePixelRatio === 2 && canvas.width === 828 && ${FOLLOWS}`);
        assert.equal((await geometry(page)).scale, 2);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});
