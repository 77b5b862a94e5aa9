// The browser build's figures for docs/platforms.md: the download (brotli and
// gzip, as web/serve.mjs sends them), the first frame after loading, the time
// of one frame drawn in full at 14 x 14 and 100 x 100 (mid-game, with and
// without the computer's view), of the view asked for again with nothing
// changed, from its kept picture and drawn in full, the first view after a
// shot at 14 x 14 to 1000 x 1000 beside a plain WebGL page drawing the same
// pieces, and the squares of the phone layout at 375 x 667, all in headless Chromium (WebGL through
// SwiftShader) on this machine.
//   node tests/web/figures.mjs   (BS_WEB_DIR, BS_WEB_TEST_DIR as for the tests)
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { FLOOR } from "./floor.mjs";
import { centre, layout, open, TEST_DIR, WEB_DIR } from "./harness.mjs";

const W = 1599;
const H = 899;
// What a first visit downloads: the page, and what its service worker and the
// browser's look at the manifest add (the 192 px icon).
const FILES = ["index.html", "page.js", "controls.js", "access.js", "battleships.js", "battleships.wasm", "battleships.png",
               "manifest.webmanifest", "sw.js", "battleships-192.png"];
const PRECOMPRESSED = new Set([".png"]);

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// The download: each file as the server sends it, brotli or gzip (pictures as they are).
const sizes = FILES.map((name) => {
    const body = readFileSync(join(WEB_DIR, name));
    if (PRECOMPRESSED.has(name.slice(name.lastIndexOf(".")))) {
        return { name, bytes: body.length, gzip: body.length, br: body.length };
    }
    const br = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    return { name, bytes: body.length, gzip: gzipSync(body, { level: 9 }).length, br };
});
const total = sizes.reduce((sum, f) => sum + f.gzip, 0);
const totalBr = sizes.reduce((sum, f) => sum + f.br, 0);
for (const f of sizes) {
    console.log(`${f.name}: ${f.bytes} bytes, ${f.gzip} gzipped, ${f.br} brotli`);
}
console.log(`download: ${totalBr} bytes brotli (${(totalBr / 1024).toFixed(1)} KiB), ${total} bytes gzipped (${(total / 1024).toFixed(1)} KiB); zip ${readFileSync(join(WEB_DIR, "battleships-web.zip")).length} bytes`);

// The first frame: from the start of the navigation to the end of the first
// animation frame in which the game drew, over fresh loads (nothing cached).
let site = await open(WEB_DIR, W, H);
const firsts = [];
for (let i = 0; i < 7; ++i) {
    const page = await site.browser.newPage({ width: W, height: H });
    await page.send("Network.enable");
    await page.send("Network.setCacheDisabled", { cacheDisabled: true });
    // A first visit: no offline copy from the loads before.
    await page.send("Network.setBypassServiceWorker", { bypass: true });
    await page.beforeLoad(`(() => {
        const request = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) => request((t) => {
            callback(t);
            if (window.bsFirstFrame === undefined && window.Module && Module.calledRun) {
                window.bsFirstFrame = performance.now();
            }
        });
    })();`);
    await page.goto(site.base);
    await page.waitFor("window.bsFirstFrame !== undefined");
    firsts.push(await page.evaluate("bsFirstFrame"));
    await page.close();
}
await site.close();
console.log(`first frame after navigation start: median ${median(firsts).toFixed(0)} ms of ${firsts.map((t) => t.toFixed(0)).join(", ")}`);

// Frames: the test page's timer (onDisplay, then a pixel read back, which
// waits for the GPU's work), mid-game after S and a row of shots.
site = await open(TEST_DIR, W, H);
const frames = [];
for (const side of [14, 100]) {
    const page = await site.page(`?${side},${side}`);
    const L = layout(W, H, side, side);
    await page.key("s");
    await page.frame();
    for (let k = 0; k < 30; ++k) {
        await page.click(...centre(L, 1, (k * 7) % side, (k * 3) % side));
    }
    await page.frame();
    // The median of several runs: the machine is shared, single runs vary.
    const runs = async (count, frames) => {
        const times = [];
        for (let r = 0; r < count; ++r) {
            times.push(await page.evaluate(`Module._bs_frameMilliseconds(${frames})`));
        }
        return median(times);
    };
    // Frames drawn in full: with kept pictures, a frame of the same scene
    // again would draw nothing.
    await page.evaluate("Module._bs_keepPictures(0)");
    const plain = await runs(7, 10);
    const [x, y] = centre(L, 1, side - 1, side - 1);
    await page.mouse("mouseMoved", x, y);
    await page.mouse("mousePressed", x, y, "right");
    await page.frame();
    const view = await runs(side > 50 ? 3 : 7, side > 50 ? 2 : 10);
    // The view let go and asked for again, nothing else changed: drawn in
    // full, then with kept pictures (its frame from the kept picture).
    const again = async (count, times) => {
        const values = [];
        for (let r = 0; r < count; ++r) {
            values.push(await page.evaluate(`Module._bs_viewAgainMilliseconds(${times})`));
        }
        return median(values);
    };
    const againFull = await again(3, side > 50 ? 2 : 5);
    await page.evaluate("Module._bs_keepPictures(1), Module._bs_viewAgainMilliseconds(1)");
    const againKept = await again(7, 5);
    await page.mouse("mouseReleased", x, y, "right");
    frames.push({ side, plain, view, againFull, againKept });
    console.log(`${side}x${side}: a frame ${plain.toFixed(1)} ms, with the computer's view ${view.toFixed(1)} ms; ` +
                `the view asked for again ${againKept.toFixed(1)} ms kept, ${againFull.toFixed(1)} ms in full`);
    await page.close();
}
await site.close();

// The boards mirrored for the screen reader (access.js): after each input the
// page reads the squares in its grids again (every square of the window of
// rows around the cursor, forced) and the game's events; against a frame
// drawn in full, mid-game after S and a row of shots.
site = await open(TEST_DIR, W, H);
const mirrored = [];
for (const query of ["?14,14", "?1000,1000,17,25,33,25,1"]) {
    const page = await site.page(query);
    const side = Number(/\?(\d+)/.exec(query)[1]);
    await page.key("s");
    await page.frame();
    await page.evaluate("Module._bs_keepPictures(0), document.getElementById('canvas').focus(), true");
    for (let k = 0; k < 10; ++k) {
        await page.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "ArrowRight", code: "ArrowRight",
                                                    windowsVirtualKeyCode: 39, nativeVirtualKeyCode: 39 });
        await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "Enter", text: "\r",
                                                    windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 });
    }
    await page.frame();
    const frame = [];
    const sync = [];
    for (let r = 0; r < 7; ++r) {
        frame.push(await page.evaluate("Module._bs_frameMilliseconds(3)"));
        sync.push(await page.evaluate(`(() => {
            const start = performance.now();
            for (let i = 0; i < 20; ++i) {
                BattleshipsAccess.sync();
            }
            return (performance.now() - start) / 20;
        })()`));
    }
    const cells = await page.evaluate("document.querySelectorAll('#access [role=gridcell]').length");
    const m = { side, frame: median(frame), sync: median(sync), cells };
    m.ratio = (m.frame + m.sync) / m.frame;
    mirrored.push(m);
    console.log(`${side}x${side} mirrored (${cells} squares in the page): a frame ${m.frame.toFixed(2)} ms, ` +
                `the mirror ${m.sync.toFixed(3)} ms, frame and mirror / frame ${m.ratio.toFixed(3)}`);
    await page.close();
}
await site.close();

// The first view after a shot, drawn in full (the frame that works the view
// out afresh): the batches as vertex arrays, as glBegin/glEnd runs (before),
// and the floor: a plain WebGL page drawing the same pieces
// (tests/web/floor.mjs), from its clear to its last pixel. Medians,
// alternating, in the same page.
site = await open(TEST_DIR, W, H);
const firstViews = [];
for (const [side, query] of [[14, ""], [100, "?100,100,5,10,15,20,1"], [300, "?300,300,10,20,30,40,1"],
                             [1000, "?1000,1000,17,25,33,25,1"]]) {
    const page = await site.page(query);
    await page.evaluate(FLOOR);
    const L = layout(W, H, side, side);
    await page.evaluate("Module._bs_keepPictures(0), Module._bs_newGame(20270102), true");
    await page.key("s");
    await page.click(...centre(L, 1, 0, 0));
    await page.mouse("mouseMoved", ...centre(L, 1, 1, 2));
    await page.mouse("mousePressed", ...centre(L, 1, 1, 2), "right");
    await page.frame();
    const count = side >= 1000 ? 3 : side >= 300 ? 5 : 9;
    const times = { arrays: [], runs: [], floor: [] };
    for (let r = 0; r < count; ++r) {
        times.runs.push(await page.evaluate("Module._bs_vertexArrays(0), Module._bs_frameMilliseconds(1)"));
        times.arrays.push(await page.evaluate("Module._bs_vertexArrays(1), Module._bs_frameMilliseconds(1)"));
        times.floor.push(await page.evaluate("Module._bs_floorMilliseconds()"));
    }
    const counts = await page.evaluate("bsFloor.counts()");
    const view = { side, arrays: median(times.arrays), runs: median(times.runs), floor: median(times.floor), counts };
    firstViews.push(view);
    console.log(`${side}x${side}, the first view after a shot: vertex arrays ${view.arrays.toFixed(1)} ms, ` +
                `glBegin/glEnd ${view.runs.toFixed(1)} ms, the plain WebGL page ${view.floor.toFixed(1)} ms ` +
                `(arrays / floor ${(view.arrays / view.floor).toFixed(2)}, before / after ` +
                `${(view.runs / view.arrays).toFixed(2)}); ${counts.draws} draw calls, ` +
                `${(counts.bytes / 1e6).toFixed(1)} MB uploaded`);
    await page.close();
}
await site.close();

// The phone layout: a square of each board at 375 x 667 CSS pixels, placing
// and shooting, at device pixel ratios 1 and 2, in CSS pixels.
site = await open(TEST_DIR, 375, 667);
const phone = [];
for (const ratio of [1, 2]) {
    const page = await site.browser.newPage({ width: 375, height: 667 });
    await page.send("Emulation.setDeviceMetricsOverride", { width: 375, height: 667, deviceScaleFactor: ratio, mobile: false });
    await page.goto(site.base);
    await page.waitForLine("Rendering game...");
    await page.waitFor(`canvas.width === ${375 * ratio}`);
    const placing = await page.evaluate("Module._bs_layout(), window.bsLayout");
    await page.key("s");
    await page.frame();
    const shooting = await page.evaluate("Module._bs_layout(), window.bsLayout");
    const squares = { ratio, placing: placing.own.square / ratio, played: shooting.enemy.square / ratio,
                      own: shooting.own.square / ratio };
    phone.push(squares);
    console.log(`375 x 667 at a ratio of ${ratio}: squares of ${squares.placing} CSS px placing; ` +
                `${squares.played} (the board played on) and ${squares.own} (the own board) shooting`);
    await page.close();
}
await site.close();
console.log(JSON.stringify({ sizes, total, totalBr, firsts, frames, mirrored, firstViews, phone }));
