// Kept pictures in the browser, and the WebGL context lost and given back.
// Frames that start from a kept picture (the drawing buffer the context
// keeps, or a texture) are held against frames drawn in full: the same series
// of real inputs is played twice on the same seeded game in the same page,
// once with kept pictures and once without, and every frame the browser
// shows must be the same, pixel for pixel. Then the context is lost and
// restored in the middle of a game: the game goes on, and what it shows is
// what a full drawing shows.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { centre, differences, firedCount, layout, open, READ_BUFFER, TEST_DIR, WEB_DIR, siteFor, BIG_BOARDS } from "./harness.mjs";

const W = 1000;
const H = 600;
const SEED = 20261216;

// Frames that change only what follows the mouse, the squares and the lists,
// after a frame of the same size was shown: with kept pictures these start
// from one on every board (from the drawing buffer the context keeps).
const FROM_KEPT = ["placing, preview in the middle", "placing, a ship set", "shooting, outline moved",
                   "full screen, the mouse moved again"];
// And where the board is big enough for pictures kept in textures, the other
// scene's picture: the view asked for again, and let go again.
const FROM_TEXTURE = ["the view on again", "the view off again", "the view on again, the mouse back"];
// The frames drawn in full that those of the view on and off again are.
const SHOWN_AGAIN = ["the outline in the middle", "the view on", "the view off"];

// The browser's own console entries (WebGL's errors and warnings among them)
// of a page, from now on.
async function browserLog(page) {
    const entries = [];
    page.browser.listeners.add((message) => {
        // Not the network's: a page without an icon asks for one.
        if (message.sessionId === page.sessionId && message.method === "Log.entryAdded" &&
            message.params.entry.source !== "network") {
            entries.push(`${message.params.entry.level}: ${message.params.entry.text}`);
        }
    });
    await page.send("Log.enable");
    return entries;
}

// The result lines so far.
function results(page) {
    return page.lines().filter((l) => l.startsWith("Player #")).length;
}

// Waits until the test holds.
async function until(test, timeout = 60000) {
    const end = Date.now() + timeout;
    while (!test()) {
        assert.ok(Date.now() < end, `still false after ${timeout} ms: ${test}`);
        await new Promise((done) => setTimeout(done, 20));
    }
}

// Plays the series on a new game of the seed, with or without kept pictures;
// each frame's picture and whether it started from a kept one. Drawn in full,
// with `viewDrawn` (the frames of the series with kept pictures), the view is
// not drawn again: its frame is the one that series drew in full. With kept
// pictures the batches go out as vertex arrays (the page's way), drawn in
// full between glBegin and glEnd (the earlier way): the reference is the
// earlier drawing.
async function series(page, keep, decide, viewDrawn = null) {
    let last = [-1, -1];
    const frames = [];
    await page.evaluate(`Module._bs_keepPictures(${keep ? 1 : 0}), Module._bs_vertexArrays(${keep ? 1 : 0}),
                         Module._bs_newGame(${SEED}), true`);
    await page.frame();
    // The board as laid out: a board too small for the fleet has grown.
    const [w, h] = await page.evaluate("Module._bs_layout(), [bsLayout.columns, bsLayout.rows]");
    let L = layout(W, H, w, h);
    const kept = () => page.evaluate("Module._bs_framesFromKept()");
    const step = async (what, inputs) => {
        const before = await kept();
        await inputs();
        await page.frame();
        const fromKept = (await kept()) > before;
        // What the browser shows, for the frames that start from a kept
        // picture and the frames drawn in full that they are held against.
        const shown = [...FROM_KEPT, ...FROM_TEXTURE, ...SHOWN_AGAIN].includes(what) ? await page.screenshot() : null;
        frames.push({ what, buffer: await page.evaluate(READ_BUFFER), shown, fromKept });
    };
    // A state drawn in full before: with kept pictures the inputs are played
    // and the frame drawn; drawn in full, the frame is that earlier one's
    // (the view of a million squares takes the browser half a minute), and
    // `same` brings the game to the same state without drawing it.
    const again = async (what, earlier, inputs, same = async () => {}) => {
        if (keep) {
            await step(what, inputs);
            return;
        }
        await same();
        await page.frame();
        frames.push({ ...frames.find((f) => f.what === earlier), what });
    };
    // Where the canvas's pixels are on the page: in full screen the browser
    // may stretch the canvas.
    let view = { left: 0, top: 0, sx: 1, sy: 1 };
    const place = async () => {
        view = await page.evaluate(`(() => {
            const r = canvas.getBoundingClientRect();
            return { left: r.left, top: r.top, sx: r.width / canvas.width, sy: r.height / canvas.height };
        })()`);
    };
    // The mouse to the middle of a square of the left (0) or right (1)
    // board, wherever the layout puts it (the desktop's where no pixel is
    // over the square alone): a pixel off it when it is there already, so
    // that it moves.
    const to = async (b, x, y) => {
        const packed = await page.evaluate(`Module._bs_squareCentre(${b}, ${x}, ${y})`);
        const [cx, cy] = packed >= 0 ? [Math.floor(packed / 65536), packed % 65536] : centre(L, b, x, y);
        const p = [Math.round(view.left + (cx + 0.5) * view.sx), Math.round(view.top + (cy + 0.5) * view.sy)];
        if (p[0] === last[0] && p[1] === last[1]) {
            p[0] += 1;
        }
        last = p;
        return p;
    };
    const move = async (b, x, y) => page.mouse("mouseMoved", ...(await to(b, x, y)));
    const click = async (b, x, y, button = "left") => page.click(...(await to(b, x, y)), button);
    // A canvas of width x height: on a narrow page the page's bar of buttons
    // takes its height below the canvas, which the page is made taller by.
    const resize = async (width, height) => {
        let pageHeight = height;
        for (let k = 0; k < 3; ++k) {
            await page.send("Emulation.setDeviceMetricsOverride",
                            { width, height: pageHeight, deviceScaleFactor: 1, mobile: false });
            await page.waitFor(`innerWidth === ${width} && innerHeight === ${pageHeight}`);
            await page.frame();
            const box = await page.evaluate("canvas.clientHeight");
            if (box === height) {
                break;
            }
            pageHeight += height - box;
        }
        await page.waitFor(`canvas.width === ${width} && canvas.height === ${height}`);
        L = layout(width, height, w, h);
        await place();
    };

    await step("the first frame", async () => {});
    await step("placing, preview at the corner", () => move(0, 0, 0));
    await step("placing, preview in the middle", () => move(0, w >> 1, h >> 1));
    await step("placing, preview turned", () => click(0, w >> 1, h >> 1, "right"));
    await step("placing, a ship set", () => click(0, 0, 0));
    await step("placing, red preview over the ship", () => move(0, 0, 0));
    await step("placing, preview past the corner", () => move(0, w - 1, h - 1));
    await step("placing, mouse off the boards", async () => {
        last = [1, 1];
        await page.mouse("mouseMoved", 1, 1);
    });
    await step("S: the fleet set", () => page.key("s"));

    await step("shooting, outline at the corner", () => move(1, 0, 0));
    await step("shooting, outline moved", () => move(1, w - 1, 0));
    // A miss, then the squares of one of the smallest ships: a hit, then the ship sunk.
    const sizes = await page.evaluate(`(() => {
        const s = [];
        for (let y = 0; y < ${h}; ++y) for (let x = 0; x < ${w}; ++x) s.push(Module._bs_computerShipSize(x, y));
        return s;
    })()`);
    const smallest = Math.min(...sizes.filter((s) => s > 0));
    // Its first square is the first of that size: ships never touch.
    const first = sizes.indexOf(smallest);
    const across = first % w + 1 < w && sizes[first + 1] === smallest;
    const ship = [...Array(smallest).keys()].map((k) => first + (across ? k : k * w));
    // A board without an empty square has no miss.
    const miss = sizes.lastIndexOf(0);
    const played = results(page);
    for (const i of [miss, ...ship].filter((i) => i >= 0)) {
        await step(`a shot at ${i % w}, ${Math.floor(i / w)}`, () => click(1, i % w, Math.floor(i / w)));
    }

    // The computer's view: on, off, on and off again with nothing changed.
    await step("the outline in the middle", () => move(1, w >> 1, h >> 1));
    if (keep || viewDrawn === null) {
        await step("the view on", () => page.mouse("mousePressed", ...last, "right"));
        await step("the view off", () => page.mouse("mouseReleased", ...last, "right"));
    } else {
        const on = viewDrawn.find((f) => f.what === "the view on");
        assert.equal(on.fromKept, false, "the view drawn in full with kept pictures");
        frames.push({ ...on });
        // The view let go: the outline in the middle, as before.
        frames.push({ ...frames.find((f) => f.what === "the outline in the middle"), what: "the view off" });
    }
    await again("the view on again", "the view on", () => page.mouse("mousePressed", ...last, "right"));
    await again("the view off again", "the view off", () => page.mouse("mouseReleased", ...last, "right"));
    // Asked for again where it was, after the mouse moved away: the outline
    // goes from where it was in the frame shown last.
    const middle = last;
    await step("the view off, the outline moved", () => move(1, w - 1, 0));
    await again("the view on again, the mouse back", "the view on", async () => {
        last = middle;
        await page.mouse("mousePressed", ...middle, "right");
    }, async () => {
        last = middle;
        await page.mouse("mouseMoved", ...middle);
    });
    await again("the view off once more", "the view off", () => page.mouse("mouseReleased", ...middle, "right"));

    // Resizes, down to a tiny and a flat window and back; full screen.
    for (const [width, height] of [[61, 61], [660, 150], [W, H]]) {
        await step(`resized to ${width} x ${height}`, () => resize(width, height));
        await step(`resized to ${width} x ${height}, the mouse moved`, () => move(1, 0, 0));
    }
    await step("full screen", async () => {
        await page.key("f");
        // The full-screen element's size, the page's in headless Chromium.
        await page.waitFor("!!document.fullscreenElement && canvas.width === document.fullscreenElement.clientWidth && " +
                           "canvas.height === document.fullscreenElement.clientHeight && !GLUT.screenChanging");
        const [sw, sh] = await page.evaluate("[canvas.width, canvas.height]");
        L = layout(sw, sh, w, h);
        await place();
    });
    // As after any change of size, the first frame of the size is not kept.
    await step("full screen, the mouse moved", () => move(1, 1, 0));
    // To another square however small the squares are.
    await step("full screen, the mouse moved again", () => move(1, Math.min(w - 1, 4), h - 1));
    await step("full screen off", async () => {
        await page.key("f");
        await page.waitFor(`!document.fullscreenElement && !GLUT.screenChanging && canvas.width === ${W} && canvas.height === ${H} &&
                            canvas.getBoundingClientRect().width === ${W}`);
        L = layout(W, H, w, h);
        await place();
    });

    // Every ship of the computer's sunk: the result box; an error's box over
    // it; then N. On the big boards each of the computer's answers takes long
    // enough that the result is set rather than played out.
    await step("the game decided", async () => {
        if (results(page) > played) {
            return; // by the shots above
        }
        if (decide) {
            await page.evaluate("Module._bs_decide(), true");
            return;
        }
        for (let i = 0; i < sizes.length; ++i) {
            if (sizes[i] > 0 && !ship.includes(i)) {
                await click(1, i % w, Math.floor(i / w));
            }
        }
        await until(() => results(page) > played);
    });
    await step("decided, the mouse moved", () => move(1, 0, 0));
    await step("an error box", () => page.evaluate("Module._bs_error(1), true"));
    await step("the error gone", () => page.evaluate("Module._bs_error(0), true"));
    await step("N: a new game", () => page.key("n"));
    await step("the new game, preview", () => move(0, 1, 1));
    await page.evaluate("Module._bs_vertexArrays(1), true");
    return frames;
}

describe("kept pictures", () => {
    const site = siteFor(TEST_DIR, W, H);

    const boards = [
        { columns: 1, rows: 1, query: "?1,1,0,0,0,1,1" },
        { columns: 14, rows: 14, query: "" },
        { columns: 30, rows: 8, query: "?30,8,1,1,2,2,1" },
        // The result set rather than played out above 100 x 100.
        ...BIG_BOARDS.map((b) => ({ ...b, textures: true, decide: b.columns > 100 })),
    ];
    for (const board of boards) {
        it(`give the frames drawn in full, frame by frame (${board.columns} x ${board.rows})`, async () => {
            const page = await site.page(board.query);
            const log = await browserLog(page);
            const kept = await series(page, true, board.decide);
            // The view of a million squares takes the browser half a minute:
            // drawn in full once.
            const full = await series(page, false, board.decide, board.columns > 300 ? kept : null);
            assert.equal(kept.length, full.length);
            for (let i = 0; i < kept.length; ++i) {
                const what = `frame ${i}, ${kept[i].what}`;
                assert.equal(kept[i].what, full[i].what);
                assert.deepEqual(kept[i].buffer, full[i].buffer, what);
                assert.equal(kept[i].buffer.translucent, 0, what);
                const a = kept[i].shown;
                const b = full[i].shown;
                if (a !== null) {
                    assert.deepEqual([a.width, a.height], [b.width, b.height], what);
                    const changed = differences(a, b);
                    assert.equal(changed.length, 0, `${what}: ${changed.length} pixels shown differ, the first at ${changed[0]}`);
                }
            }
            assert.deepEqual(full.filter((f) => f.fromKept).map((f) => f.what), []);
            for (const what of [...FROM_KEPT, ...(board.textures ? FROM_TEXTURE : [])]) {
                assert.ok(kept.find((f) => f.what === what).fromKept, `${what}: from a kept picture`);
            }
            // The game was played to its end, with shots on both boards before.
            assert.equal(results(page), board.decide ? 0 : 2);
            // Shots seen on both boards where the computer has had a turn, the
            // squares are big enough to count, and the boards side by side.
            if (board.columns === board.rows && board.columns > 1 && !board.decide) {
                const L = layout(W, H, board.columns, board.rows);
                const shots = kept.find((f) => f.what === "the view off again").shown;
                assert.ok(firedCount(shots, L, 0) > 0 && firedCount(shots, L, 1) > 0);
            }
            assert.deepEqual(page.errors, []);
            // Not the driver's hints on its own performance (many draws).
            assert.deepEqual(log.filter((e) => !e.includes("GL Driver Message (OpenGL, Performance")), []);
            await page.close();
        });
    }

    // On a phone the layout follows the computer's view (the own board big
    // while it is shown): its pictures are each kept with their own layout.
    it("follow a stacked page's layout as the computer's view comes and goes (100 x 100 at 375 x 667)", async () => {
        const page = await site.browser.newPage({ width: 375, height: 667 });
        await page.goto(site.base + "?100,100,5,10,15,20,1");
        await page.waitForLine("Rendering game...");
        const played = [];
        for (const keep of [true, false]) {
            await page.evaluate(`Module._bs_keepPictures(${keep ? 1 : 0}), Module._bs_newGame(${SEED}), true`);
            await page.key("s");
            await page.mouse("mouseMoved", 5, 5);
            await page.frame();
            const before = await page.evaluate("Module._bs_framesFromKept()");
            const frames = [];
            for (const type of ["mousePressed", "mouseReleased", "mousePressed", "mouseReleased"]) {
                await page.mouse(type, 5, 5, "right");
                await page.frame();
                frames.push(await page.evaluate(READ_BUFFER));
            }
            played.push({ frames, fromKept: (await page.evaluate("Module._bs_framesFromKept()")) - before });
        }
        assert.equal(await page.evaluate("Module._bs_layout(), bsLayout.stacked"), true);
        assert.deepEqual(played[0].frames, played[1].frames);
        assert.notDeepEqual(played[0].frames[0], played[0].frames[1], "the view shown");
        assert.ok(played[0].fromKept >= 2, `the view on and off again from kept pictures (${played[0].fromKept})`);
        assert.equal(played[1].fromKept, 0);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("follow a drawing buffer that the page resets (its size set again)", async () => {
        const page = await site.page();
        const L = layout(W, H, 14, 14);
        await page.key("s");
        await page.mouse("mouseMoved", ...centre(L, 1, 3, 3));
        await page.frame();
        const before = await page.evaluate(READ_BUFFER);
        // Another size and back at once: the buffer is cleared, and drawn again.
        const reset = (side) => `(canvas.${side} = canvas.${side} - 1, canvas.${side} = canvas.${side} + 1, true)`;
        await page.evaluate(reset("width"));
        await page.frame();
        assert.deepEqual(await page.evaluate(READ_BUFFER), before);
        // The next frame does not start from the cleared buffer.
        await page.evaluate(reset("height"));
        await page.mouse("mouseMoved", ...centre(L, 1, 4, 3));
        await page.frame();
        const moved = await page.evaluate(READ_BUFFER);
        await page.evaluate("Module._bs_keepPictures(0)");
        await page.key("x");
        await page.frame();
        assert.deepEqual(await page.evaluate(READ_BUFFER), moved);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe("a lost WebGL context", () => {
    const LOSE = `(() => {
        window.contextEvents = [];
        canvas.addEventListener("webglcontextlost", () => contextEvents.push("lost"));
        canvas.addEventListener("webglcontextrestored", () => contextEvents.push("restored"));
        window.loseContext = GLctx.getExtension("WEBGL_lose_context");
        loseContext.loseContext();
        return true;
    })()`;

    let test;
    let shipped;
    before(async () => {
        test = await open(TEST_DIR, W, H);
        shipped = await open(WEB_DIR, W, H);
    });
    after(async () => {
        await test.close();
        await shipped.close();
    });

    it("is made again when the browser gives it back: the game goes on, as a full drawing shows it", async () => {
        const page = await test.page("?100,100,5,10,15,20,1");
        const log = await browserLog(page);
        const L = layout(W, H, 100, 100);
        const kept = () => page.evaluate("Module._bs_framesFromKept()");
        // The same frame drawn in full: what the frame shown must be.
        const full = async () => {
            await page.evaluate("Module._bs_keepPictures(0)");
            await page.key("x");
            await page.frame();
            const buffer = await page.evaluate(READ_BUFFER);
            await page.evaluate("Module._bs_keepPictures(1)");
            return buffer;
        };
        await page.evaluate(`Module._bs_newGame(${SEED})`);
        await page.key("s");
        for (const [x, y] of [[3, 4], [50, 60], [99, 0]]) {
            await page.click(...centre(L, 1, x, y));
        }
        // Both pictures kept in textures: the view on, off, on and off again.
        const at = centre(L, 1, 20, 20);
        for (const type of ["mousePressed", "mouseReleased", "mousePressed", "mouseReleased"]) {
            await page.mouse(type, ...at, "right");
            await page.frame();
        }
        const before = await page.evaluate(READ_BUFFER);
        const shownBefore = await page.screenshot();

        await page.evaluate(LOSE);
        await page.waitFor("contextEvents.includes('lost') && GLctx.isContextLost()");
        // Input while it is lost: the mouse moves, and comes back.
        await page.mouse("mouseMoved", ...centre(L, 1, 30, 30));
        await page.mouse("mouseMoved", ...at);
        await page.frame();
        await page.evaluate("loseContext.restoreContext(), true");
        await page.waitFor("contextEvents.includes('restored')");
        await page.frame();
        assert.deepEqual(await page.evaluate(READ_BUFFER), before, "the same frame as before the loss");
        assert.equal(differences(await page.screenshot(), shownBefore).length, 0);

        // A shot: fired, answered, shown (a cross on the square of the right
        // board, another on the left one, nothing elsewhere); as a full
        // drawing shows it.
        await page.click(...centre(L, 1, 70, 80));
        await page.frame();
        const changed = differences(shownBefore, await page.screenshot());
        const inside = (board, [x, y]) => {
            const left = board === 0 ? L.left : L.right;
            return x >= left && x < left + L.fieldWidth && y >= L.top && y < L.top + L.fieldHeight;
        };
        const [sx, sy] = centre(L, 1, 70, 80);
        assert.ok(changed.some(([x, y]) => Math.abs(x - sx) <= L.sw / 2 && Math.abs(y - sy) <= L.sh / 2), "the shot");
        assert.ok(changed.some((p) => inside(0, p)), "the answer");
        assert.deepEqual(changed.filter((p) => !inside(0, p) && !inside(1, p)), []);
        const afterShot = await page.evaluate(READ_BUFFER);
        assert.deepEqual(await full(), afterShot);

        // The view's pictures are kept in textures again: on, off, and on
        // again from its picture, as drawn in full.
        const fromKept = await kept();
        for (const type of ["mousePressed", "mouseReleased", "mousePressed"]) {
            await page.mouse(type, ...at, "right");
            await page.frame();
        }
        assert.ok((await kept()) > fromKept, "the view again from its kept picture");
        const view = await page.evaluate(READ_BUFFER);
        await page.evaluate("Module._bs_keepPictures(0)");
        await page.mouse("mouseReleased", ...at, "right");
        await page.mouse("mousePressed", ...at, "right");
        await page.frame();
        assert.deepEqual(await page.evaluate(READ_BUFFER), view, "the view drawn in full");
        assert.equal(view.translucent, 0);
        assert.deepEqual(page.errors, []);
        assert.deepEqual(log, []);
        await page.close();
    });

    it("not given back: the page says so after a while, and Reload starts the game again", async () => {
        const page = await shipped.page();
        const log = await browserLog(page);
        await page.evaluate(LOSE);
        await page.waitFor("contextEvents.includes('lost')");
        await page.click(...centre(layout(W, H, 14, 14), 0, 2, 2));
        await page.waitFor("!document.getElementById('lost').hidden", 10000);
        assert.match(await page.evaluate("document.getElementById('lost').innerText"),
                     /The game's picture was lost\.\s+Reload/);
        const [x, y] = await page.evaluate(`(() => {
            const r = document.getElementById("lost-reload").getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        })()`);
        await page.click(x, y);
        await until(() => page.lines().filter((l) => l === "Rendering game...").length === 2);
        await page.waitFor("document.getElementById('lost').hidden && !GLctx.isContextLost()");
        assert.deepEqual(page.errors, []);
        assert.deepEqual(log, []);
        await page.close();
    });
});
