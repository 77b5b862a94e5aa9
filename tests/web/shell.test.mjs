// The page around the game in headless Chromium: what it says where the
// browser cannot run the game, the loading bar, the end in full screen, bursts
// of F, the keys left to the browser, the offline copy and the installable
// app, and the server's compressed files.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { Browser } from "./chromium.mjs";
import { centre, layout, open, WEB_DIR, siteFor } from "./harness.mjs";
import { pixel } from "./png.mjs";
import { serve } from "../../web/serve.mjs";

const W = 1000;
const H = 600;
const BACKGROUND = [39, 78, 161];
const visible = (id) => `(() => { const e = document.getElementById("${id}");
    return !e.hidden && getComputedStyle(e).display !== "none" && e.getBoundingClientRect().width > 0; })()`;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A key pressed and released, with modifiers (1 Alt, 2 Ctrl, 4 Cmd, 8 Shift);
// each listener on the page sees it as a person's key.
async function press(page, key, code, keyCode, modifiers = 0, text = undefined) {
    const common = { key, code, modifiers, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await page.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", text, ...common });
    await page.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
}

// A page loaded without waiting for the game, with a script run before the page's own.
async function bare(browser, url, script = "") {
    const page = await browser.newPage({ width: W, height: H });
    if (script) {
        await page.beforeLoad(script);
    }
    await page.goto(url);
    return page;
}

describe("a browser that cannot run the game", () => {
    const site = siteFor(WEB_DIR, W, H);

    const cases = [
        { name: "no WebAssembly", script: "delete window.WebAssembly;", says: /needs WebAssembly/ },
        // Seen before the program is loaded...
        { name: "no WebGL", says: /needs WebGL/, script: "delete window.WebGLRenderingContext;" },
        // ... or when the program cannot make its context.
        { name: "WebGL refused", says: /needs WebGL/,
          script: `HTMLCanvasElement.prototype.getContext = function () { return null; };` },
    ];
    for (const c of cases) {
        it(`says so on the page: ${c.name}`, async () => {
            const page = await bare(site.browser, site.base, c.script);
            await page.waitFor(visible("problem"), 10000);
            assert.match(await page.evaluate("document.getElementById('problem-text').textContent"), c.says);
            assert.equal(await page.evaluate(visible("loading")), false);
            assert.equal(await page.evaluate(visible("reload")), true);
            // The sentence is on the screen, not a blank blue page: white text in the middle.
            const shot = await page.screenshot();
            const box = await page.evaluate(`(() => { const r = document.getElementById("problem-text")
                .getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round); })()`);
            let white = 0;
            for (let y = box[1]; y < box[3]; ++y) {
                for (let x = box[0]; x < box[2]; ++x) {
                    const [r, g, b] = pixel(shot, x, y);
                    white += r > 200 && g > 200 && b > 200 ? 1 : 0;
                }
            }
            assert.ok(white > 100, `${white} white pixels of text`);
            // Said without an exception or an error on the console.
            assert.deepEqual(page.errors, []);
            assert.deepEqual(page.console.filter((line) => line.type === "error"), []);
            await page.close();
        });
    }
});

describe("loading", () => {
    it("shows the download's progress from the first paint, and goes with the first frame", async () => {
        const site = await open(WEB_DIR, W, H);
        const page = await site.browser.newPage({ width: W, height: H });
        await page.send("Network.enable");
        await page.send("Network.setCacheDisabled", { cacheDisabled: true });
        // About 50 KB a second: the WebAssembly (about 70 KB compressed) takes over a second.
        await page.send("Network.emulateNetworkConditions",
                        { offline: false, latency: 20, downloadThroughput: 50000, uploadThroughput: 50000 });
        await page.beforeLoad(`window.bsSeen = [];
            new MutationObserver(() => {
                const p = document.getElementById("progress");
                if (p) { bsSeen.push([p.value, p.max, !document.getElementById("loading").hidden]); }
            }).observe(document, { subtree: true, attributes: true, attributeFilter: ["value", "max"] });`);
        const navigated = page.send("Page.navigate", { url: site.base });
        await navigated;
        await page.waitFor(`document.getElementById("loading") !== null`);
        assert.equal(await page.evaluate(visible("loading")), true, "shown before the program has come");
        await page.waitForLine("Rendering game...", 60000);
        await page.waitFor(`document.getElementById("loading").hidden`);
        const seen = await page.evaluate("bsSeen");
        const wasm = readFileSync(join(WEB_DIR, "battleships.wasm")).length;
        const parts = seen.filter(([value, max, shown]) => shown && max === wasm && value > 0 && value < max);
        assert.ok(parts.length >= 2, `the bar moved through parts of ${wasm} bytes: ${JSON.stringify(seen)}`);
        assert.equal(seen.at(-1)[0], wasm, "the bar full at the end");
        // The first frame is on the screen: the left board's first square.
        await page.frame();
        const shot = await page.screenshot();
        assert.deepEqual(pixel(shot, ...centre(layout(W, H, 14, 14), 0, 0, 0)), [252, 252, 252]);
        assert.deepEqual(page.errors, []);
        await site.close();
    });
});

describe("full screen and keys", () => {
    const site = siteFor(WEB_DIR, W, H);

    const full = "!!document.fullscreenElement && canvas.width === innerWidth && canvas.height === innerHeight";
    const windowed = "!document.fullscreenElement && canvas.width === innerWidth && canvas.height === innerHeight";

    it("Q in full screen leaves it and shows the ended note; Play again starts a new game at the same address", async () => {
        const page = await site.page("?12,12");
        await page.key("f");
        await page.waitFor(full);
        await page.frame();
        await page.key("q");
        await page.waitForLine("Exiting Battleship game...");
        await page.waitFor("!document.fullscreenElement");
        await page.waitFor(visible("ended"));
        await page.frame();
        const shot = await page.screenshot();
        const button = await page.evaluate(`(() => { const r = document.getElementById("again")
            .getBoundingClientRect(); return [r.left + 6, r.top + 6, r.width, r.height]; })()`);
        assert.ok(button[2] >= 44 && button[3] >= 44, `the button is ${button[2]} x ${button[3]}`);
        assert.deepEqual(pixel(shot, Math.round(button[0]), Math.round(button[1])), [255, 255, 255], "the button");
        assert.deepEqual(pixel(shot, 5, 5), BACKGROUND, "the note, not a black screen");
        assert.deepEqual(page.errors, []);

        const loaded = page.event("Page.loadEventFired");
        const before = page.lines().length;
        await page.click(button[0] + 4, button[1] + 4);
        await loaded;
        await page.waitFor(`location.search === "?12,12"`);
        const started = Date.now();
        while (!page.lines().slice(before).includes("Rendering game...") && Date.now() - started < 20000) {
            await sleep(20);
        }
        assert.ok(page.lines().slice(before).includes("Rendering game..."), JSON.stringify(page.lines()));
        await page.waitFor(`document.getElementById("loading").hidden`);
        await page.frame();
        assert.deepEqual(pixel(await page.screenshot(), ...centre(layout(W, H, 12, 12), 0, 11, 11)),
                         [252, 252, 252]);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // n presses of F, ms apart: full screen when n is odd, and the game in step
    // with the page (one more F at a person's pace changes it back).
    for (const n of [3, 5, 6]) {
        for (const gap of [0, 10, 50]) {
            it(`${n} F ${gap} ms apart end ${n % 2 ? "in" : "out of"} full screen, without an exception`, async () => {
                const page = await site.page("?5,5,0,0,1,1,0");
                for (let i = 0; i < n; ++i) {
                    if (i > 0 && gap > 0) {
                        await sleep(gap);
                    }
                    await page.key("f");
                }
                // Settled: the page can be out of a change for a frame or two
                // while the game still has an F to take up, so it must stay so.
                const expected = n % 2 ? full : windowed;
                await page.waitSteady(`${expected} && !GLUT.screenChanging`, 1000, 15000);
                assert.equal(await page.evaluate("document.querySelectorAll('canvas').length"), 1);
                assert.deepEqual(page.errors, []);
                await page.key("f");
                await page.waitFor(n % 2 ? windowed : full, 10000);
                await page.frame();
                assert.deepEqual(page.errors, []);
                await page.close();
            });
        }
    }

    // The page's size may change while the browser has yet to grant full
    // screen (its own bars going, the page resizing the canvas's box): that
    // is no sign that the page is out of full screen, and the game must not
    // take it for one, or its next F asks for full screen again.
    it("a resize before full screen is granted leaves the game in step: the next F only leaves full screen", async () => {
        const page = await site.page("?5,5,0,0,1,1,0");
        // The browser takes 100 ms to grant a request, and the page's size
        // changes meanwhile.
        await page.evaluate(`(() => {
            const grant = Element.prototype.requestFullscreen;
            window.requests = 0;
            Element.prototype.requestFullscreen = function () {
                ++window.requests;
                window.dispatchEvent(new Event("resize"));
                return new Promise((done, fail) => setTimeout(() => grant.call(this).then(done, fail), 100));
            };
            return true;
        })()`);
        await page.key("f");
        await page.waitSteady(`${full} && !GLUT.screenChanging`, 500, 15000);
        await page.key("f");
        await page.waitSteady(`${windowed} && !GLUT.screenChanging`, 500, 15000);
        assert.equal(await page.evaluate("window.requests"), 1, "the second F asked for full screen again");
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("full screen takes the element's size where the screen's differs", async () => {
        const page = await site.page();
        await page.send("Emulation.setDeviceMetricsOverride",
                        { width: 900, height: 500, deviceScaleFactor: 1, mobile: false, screenWidth: 1280,
                          screenHeight: 1024 });
        await page.waitFor("canvas.width === 900 && canvas.height === 500");
        assert.deepEqual(await page.evaluate("[screen.width, screen.height]"), [1280, 1024]);
        await page.key("f");
        await page.waitFor("!!document.fullscreenElement && !GLUT.screenChanging");
        await page.frame();
        const sizes = await page.evaluate(`[canvas.width, canvas.height, document.fullscreenElement.clientWidth,
            document.fullscreenElement.clientHeight, canvas.clientWidth, canvas.clientHeight]`);
        assert.deepEqual(sizes.slice(0, 2), sizes.slice(2, 4), "the buffer is the element's size");
        assert.deepEqual(sizes.slice(0, 2), sizes.slice(4, 6), "drawn one pixel to a pixel, not stretched");
        assert.notDeepEqual(sizes.slice(0, 2), [1280, 1024]);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("leaves Tab, Return, Space, Escape and shortcuts with Ctrl, Alt or Cmd to the browser; the game's keys work", async () => {
        const page = await site.page();
        await page.evaluate(`window.prevented = [];
            window.addEventListener("keydown", (e) => prevented.push([e.key, e.defaultPrevented])); true`);
        const L = layout(W, H, 14, 14);
        const rightBoard = async () => pixel(await page.screenshot(), ...centre(L, 1, 0, 0));
        const browsers = [["Tab", "Tab", 9, 0], ["Tab", "Tab", 9, 8], ["Enter", "Enter", 13, 0, "\r"],
                          [" ", "Space", 32, 0, " "], ["Escape", "Escape", 27, 0], ["s", "KeyS", 83, 2],
                          ["s", "KeyS", 83, 1], ["s", "KeyS", 83, 4], ["F12", "F12", 123, 0]];
        for (const [key, code, keyCode, modifiers, text] of browsers) {
            await press(page, key, code, keyCode, modifiers, text);
        }
        await page.frame();
        assert.deepEqual(await rightBoard(), BACKGROUND, "no S reached the game: still placing");
        // The game's own key: S sets the fleet, and the browser does nothing with it.
        await press(page, "S", "KeyS", 83, 8, "S");
        await page.frame();
        assert.notDeepEqual(await rightBoard(), BACKGROUND, "S set the fleet");
        assert.deepEqual(await page.evaluate("prevented"),
                         [...browsers.map(([key]) => [key, false]), ["S", true]]);
        assert.deepEqual(page.errors, []);
        await page.close();

        // F5 is the browser's: it loads the page again.
        const other = await site.page();
        await other.evaluate("window.bsBefore = true");
        await press(other, "F5", "F5", 116);
        let reloaded = false;
        for (const end = Date.now() + 10000; !reloaded && Date.now() < end; await sleep(50)) {
            reloaded = await other.evaluate("typeof bsBefore === 'undefined'").catch(() => false);
        }
        assert.ok(reloaded, "F5 loaded the page again");
        await other.close();
    });
});

describe("offline and installable", () => {
    let dir;
    let server;
    let browser;
    let base;
    before(async () => {
        // A copy of the page, so that a new build can be put in its place.
        dir = mkdtempSync(join(tmpdir(), "bs-web-offline-"));
        cpSync(WEB_DIR, dir, { recursive: true });
        server = await serve(dir, 0);
        base = `http://127.0.0.1:${server.address().port}/`;
        browser = await Browser.launch({ width: W, height: H });
    });
    after(async () => {
        await browser.close();
        server.close();
        rmSync(dir, { recursive: true, force: true });
    });

    const cacheName = () => "battleships-" + /var CACHE = "battleships-([^"]*)"/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1];

    it("is installable, keeps a copy, starts offline, and a new build replaces the copy", async () => {
        const page = await browser.newPage({ width: W, height: H });
        await page.goto(base + "index.html?10,10");
        await page.waitForLine("Rendering game...");
        assert.deepEqual((await page.send("Page.getInstallabilityErrors")).installabilityErrors, []);
        const manifest = await page.send("Page.getAppManifest");
        assert.deepEqual(manifest.errors, []);
        const data = JSON.parse(manifest.data);
        assert.deepEqual(data.icons.map((icon) => icon.sizes), ["192x192", "512x512"]);
        assert.equal(data.background_color, "#274ea1");
        await page.waitFor("navigator.serviceWorker.controller !== null", 20000);
        const first = cacheName();
        assert.match(first, /^battleships-[0-9a-f]{16}$/);
        assert.deepEqual(await page.evaluate("caches.keys()"), [first]);

        // A new build: another service worker, the old copy deleted.
        const marker = "<!-- the next build -->";
        writeFileSync(join(dir, "index.html"),
                      readFileSync(join(dir, "index.html"), "utf8").replace("</body>", marker + "\n</body>"));
        writeFileSync(join(dir, "sw.js"), readFileSync(join(dir, "sw.js"), "utf8").replace(first, "battleships-next"));
        await page.send("Page.reload");
        await page.waitFor(`!!document.body && document.body.innerHTML.includes(${JSON.stringify(marker)})`);
        await page.waitFor(`caches.keys().then((k) => k.length === 1 && k[0] === "battleships-next")`, 20000);
        await page.waitFor(`navigator.serviceWorker.controller.scriptURL.endsWith("sw.js") &&
            navigator.serviceWorker.controller.state === "activated"`);

        // No network at all: the server is gone. A reload starts the game from the copy.
        server.close();
        server.closeAllConnections();
        const before = page.lines().length;
        const notesBefore = page.notes.length;
        await page.send("Page.reload");
        const started = Date.now();
        while (!page.lines().slice(before).includes("Rendering game...") && Date.now() - started < 20000) {
            await sleep(20);
        }
        assert.ok(page.lines().slice(before).includes("Rendering game..."), JSON.stringify(page.lines()));
        await page.waitFor(`document.getElementById("loading").hidden`);
        assert.equal(await page.evaluate(`document.documentElement.outerHTML.includes(${JSON.stringify(marker)})`),
                     true, "the new build's copy");
        // The page's other script came from the copy too: the help line is written.
        await page.waitFor(`document.getElementById("help").textContent !== ""`);
        await page.frame();
        assert.deepEqual(pixel(await page.screenshot(), ...centre(layout(W, H, 10, 10), 0, 9, 9)),
                         [252, 252, 252], "the settings of the address, offline too");
        // Every file the page asks for came from the copy (the manifest's
        // icons too): no failed load on the console.
        await page.waitFor(`navigator.serviceWorker.controller !== null`);
        await sleep(500);
        assert.deepEqual(page.notes.slice(notesBefore), []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe("the server", () => {
    let server;
    let port;
    before(async () => {
        server = await serve(WEB_DIR, 0);
        port = server.address().port;
    });
    after(() => {
        server.close();
    });

    // One request: status, headers and the body as it came.
    function get(path, headers = {}) {
        return new Promise((done, fail) => {
            request({ host: "127.0.0.1", port, path, headers }, (response) => {
                const parts = [];
                response.on("data", (part) => parts.push(part));
                response.on("end", () => done({ status: response.statusCode, headers: response.headers,
                                                body: Buffer.concat(parts) }));
            }).on("error", fail).end();
        });
    }

    it("sends files compressed as the browser accepts, with their types", async () => {
        const wasm = readFileSync(join(WEB_DIR, "battleships.wasm"));
        const cases = [
            { accept: "gzip, deflate, br", encoding: "br", decode: brotliDecompressSync },
            { accept: "gzip", encoding: "gzip", decode: gunzipSync },
            { accept: "br;q=0, gzip", encoding: "gzip", decode: gunzipSync },
            { accept: "", encoding: undefined, decode: (b) => b },
        ];
        for (const c of cases) {
            const r = await get("/battleships.wasm", { "Accept-Encoding": c.accept });
            assert.equal(r.status, 200);
            assert.equal(r.headers["content-type"], "application/wasm");
            assert.equal(r.headers["content-encoding"], c.encoding, c.accept);
            assert.equal(r.headers.vary, "Accept-Encoding");
            assert.ok(c.decode(r.body).equals(wasm), `the same bytes (${c.accept})`);
            // Asked again with what it has: nothing to download.
            const again = await get("/battleships.wasm", { "Accept-Encoding": c.accept, "If-None-Match": r.headers.etag });
            assert.equal(again.status, 304);
            assert.equal(again.body.length, 0);
        }
        const types = [["/manifest.webmanifest", "application/manifest+json"], ["/sw.js", "text/javascript; charset=utf-8"],
                       ["/battleships-512.png", "image/png"], ["/", "text/html; charset=utf-8"]];
        for (const [path, type] of types) {
            const r = await get(path, { "Accept-Encoding": "gzip" });
            assert.equal(r.headers["content-type"], type, path);
            assert.equal(r.headers["cache-control"], "no-cache");
        }
        assert.equal((await get("/../../etc/passwd")).status, 404);
    });
});
