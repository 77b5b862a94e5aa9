// The page in headless Chromium, served from 127.0.0.1: the same game as on
// the desktop, played with real mouse and key events through the DevTools
// protocol and checked through its console lines and the pixels it shows.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { after, before, describe, it } from "node:test";
import { centre, columnsDrawn, differences, firedCount, layout, open, startLines, WEB_DIR, siteFor } from "./harness.mjs";
import { pixel } from "./png.mjs";

const W = 1000;
const H = 600;
const BACKGROUND = [39, 78, 161];

// A page of the default game with the person's fleet set by S, its frame drawn.
async function fleetSet(site) {
    const page = await site.page();
    await page.key("s");
    await page.frame();
    return page;
}

describe("the page", () => {
    const site = siteFor(WEB_DIR, W, H);

    it("shows the first frame: the canvas fills the window, the console has the start's lines", async () => {
        const page = await site.page();
        assert.deepEqual(page.lines(), startLines("Hard"));
        assert.deepEqual(await page.evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]"),
                         [W, H, W, H]);
        const shot = await page.screenshot();
        const L = layout(W, H, 14, 14);
        assert.deepEqual(pixel(shot, 2, 2), BACKGROUND);
        assert.deepEqual(pixel(shot, ...centre(L, 0, 0, 0)), [252, 252, 252], "the left board's first square");
        assert.equal(columnsDrawn(shot, L), 14);
        // No right board while the fleet is being set.
        assert.deepEqual(pixel(shot, ...centre(L, 1, 13, 13)), BACKGROUND);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("follows the window's size", async () => {
        const page = await site.page();
        await page.send("Emulation.setDeviceMetricsOverride", { width: 700, height: 400, deviceScaleFactor: 1, mobile: false });
        await page.waitFor("canvas.width === 700 && canvas.height === 400");
        await page.frame();
        const shot = await page.screenshot();
        const L = layout(700, 400, 14, 14);
        assert.deepEqual(pixel(shot, ...centre(L, 0, 13, 13)), [252, 252, 252]);
        assert.deepEqual(pixel(shot, Math.floor(L.left) - 3, Math.floor(L.top) + 5), BACKGROUND);
        await page.close();
    });

    it("opens no context menu on the right button", async () => {
        const page = await site.page();
        await page.evaluate(`window.menus = [];
            window.addEventListener("contextmenu", (e) => menus.push(e.defaultPrevented)); true`);
        const [x, y] = centre(layout(W, H, 14, 14), 0, 3, 3);
        await page.click(x, y, "right");
        await page.waitFor("menus.length > 0");
        assert.deepEqual(await page.evaluate("menus"), [true]);
        await page.close();
    });

    it("sets the fleet with S, and the computer answers each shot at the right board", async () => {
        const page = await fleetSet(site);
        const L = layout(W, H, 14, 14);
        let shot = await page.screenshot();
        assert.notDeepEqual(pixel(shot, ...centre(L, 1, 0, 0)), BACKGROUND, "the right board is shown");
        assert.equal(firedCount(shot, L, 0), 0);
        assert.equal(firedCount(shot, L, 1), 0);
        for (let k = 1; k <= 6; ++k) {
            await page.click(...centre(L, 1, k * 2 % 14, k));
            await page.frame();
            shot = await page.screenshot();
            assert.equal(firedCount(shot, L, 1), k, `the person's shots after ${k} clicks`);
            assert.equal(firedCount(shot, L, 0), k, `the computer's answers after ${k} clicks`);
        }
        // A square already fired at: no shot, no answer.
        await page.click(...centre(L, 1, 2, 1));
        await page.frame();
        shot = await page.screenshot();
        assert.equal(firedCount(shot, L, 1), 6);
        assert.equal(firedCount(shot, L, 0), 6);

        // The right button held: the computer's view over the left board only.
        const [x, y] = centre(L, 1, 7, 7);
        await page.mouse("mouseMoved", x, y);
        await page.mouse("mousePressed", x, y, "right");
        await page.frame();
        const view = await page.screenshot();
        await page.mouse("mouseReleased", x, y, "right");
        await page.frame();
        const plain = await page.screenshot();
        const changed = differences(view, plain);
        assert.ok(changed.length > 500, `the view changes the picture (${changed.length} pixels)`);
        const outside = changed.filter(([px, py]) => px < L.left || px > L.left + L.fieldWidth || py < L.top ||
                                                      py > L.top + L.fieldHeight);
        assert.deepEqual(outside, [], "the view stays on the left board");
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("plays a whole game to its message box; clicks then change nothing; N starts a new game", async () => {
        const page = await fleetSet(site);
        const L = layout(W, H, 14, 14);
        let shots = 0;
        for (let y = 0; y < 14 && !page.lines().some((l) => l.startsWith("Player #")); ++y) {
            for (let x = 0; x < 14 && !page.lines().some((l) => l.startsWith("Player #")); ++x) {
                await page.click(...centre(L, 1, x, y));
                ++shots;
            }
        }
        const result = page.lines().filter((l) => l.startsWith("Player #"));
        assert.equal(result.length, 1, `one result line: ${JSON.stringify(page.lines())}`);
        await page.frame();
        const box = await page.screenshot();
        // The box's frame above its white panel: bluish for a win, reddish for a loss.
        const [r, , b] = pixel(box, W / 2, H / 2 - 65);
        assert.equal(result[0] === "Player #0 won." ? b > r : r > b, true, `frame colour ${pixel(box, W / 2, H / 2 - 65)}`);
        assert.deepEqual(pixel(box, W / 2, H / 2 - 45), [255, 255, 255], "the white panel");
        assert.ok(shots >= 40, `the computer's fleet covers 40 squares (${shots} shots)`);

        // The game is decided: a click changes nothing.
        await page.click(...centre(L, 1, 13, 13));
        await page.frame();
        assert.equal(differences(await page.screenshot(), box).length, 0);

        // N: a new game, the fleet to set again.
        await page.key("n");
        await page.frame();
        const fresh = await page.screenshot();
        assert.deepEqual(pixel(fresh, ...centre(L, 1, 13, 13)), BACKGROUND, "no right board while placing");
        assert.equal(firedCount(fresh, L, 0), 0);
        assert.deepEqual(pixel(fresh, ...centre(L, 0, 0, 0)), [252, 252, 252]);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("F uses the browser's full screen; F or Escape leaves it, and F enters it again", async () => {
        const page = await site.page();
        const state = "[!!document.fullscreenElement, canvas.width, canvas.height]";
        // In full screen the canvas takes the full-screen element's size (here the
        // page's 1000 x 600; headless Chromium's screen is 800 x 600).
        const full = "!!document.fullscreenElement && canvas.width === document.fullscreenElement.clientWidth && " +
                     "canvas.height === document.fullscreenElement.clientHeight && canvas.width === innerWidth";
        const windowed = "!document.fullscreenElement && canvas.width === innerWidth && canvas.height === innerHeight";
        // Each key at a person's pace: after the frame that shows the last change.
        for (const [key, expected] of [["f", full], ["f", windowed], ["f", full], ["Escape", windowed],
                                       // Had the game missed the Escape, this F would only take it
                                       // out of a full screen it is not in.
                                       ["f", full], ["f", windowed]]) {
            await page.key(key);
            await page.waitFor(expected);
            await page.frame();
        }
        await page.frame();
        assert.deepEqual(await page.evaluate(state), [false, W, H]);
        const shot = await page.screenshot();
        assert.deepEqual(pixel(shot, ...centre(layout(W, H, 14, 14), 0, 0, 0)), [252, 252, 252]);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("Q ends the program: the exit handler's line, then the page says so", async () => {
        const page = await site.page();
        await page.key("q");
        await page.waitForLine("Exiting Battleship game...");
        await page.waitFor("!document.getElementById('ended').hidden");
        assert.deepEqual(page.lines(), [...startLines("Hard"), "Exiting Battleship game..."]);
        assert.match(await page.evaluate("document.getElementById('ended').innerText"),
                     /The game has ended\.\s+Reload the page to start a new game\./);
        assert.equal(await page.evaluate("canvas.hidden"), true);
        assert.deepEqual(page.errors, []);
        // Nothing is listening any more.
        await page.key("n");
        await page.click(100, 100);
        assert.deepEqual(page.lines(), [...startLines("Hard"), "Exiting Battleship game..."]);
        await page.close();
    });
});

describe("the static files", () => {
    it("are the page, its script and WebAssembly, the icons, the manifest, the service worker, a README, freeglut's licence and their zip", () => {
        assert.deepEqual(readdirSync(WEB_DIR).sort(),
                         ["LICENSE-freeglut.txt", "README.txt", "access.js", "battleships-192.png",
                          "battleships-512.png", "battleships-web.zip", "battleships.js", "battleships.png",
                          "battleships.wasm", "controls.js", "index.html", "manifest.webmanifest", "page.js", "sw.js"]);
        assert.match(readFileSync(join(WEB_DIR, "LICENSE-freeglut.txt"), "utf8"), /Pawel W. Olszta/);
    });

    it("load nothing from elsewhere, and download in at most 400 KB gzipped", () => {
        let total = 0;
        for (const name of ["index.html", "page.js", "controls.js", "access.js", "battleships.js", "battleships.wasm",
                            "battleships.png"]) {
            const body = readFileSync(join(WEB_DIR, name));
            total += gzipSync(body, { level: 9 }).length;
            if (name.endsWith(".html") || name === "page.js" || name === "controls.js" || name === "access.js") {
                assert.doesNotMatch(body.toString(), /https?:\/\//, `${name} names no other site`);
            }
        }
        assert.ok(total <= 400 * 1000, `${total} bytes`);
    });
});

describe("settings from the address", () => {
    const site = siteFor(WEB_DIR, W, H);

    // What the page starts with: the console's lines and the board drawn.
    async function start(query) {
        const page = await site.page(query);
        const lines = page.lines();
        const expansions = lines.filter((l) => l === "Field was expanded +1.").length;
        const difficulty = lines[1].replace("Computer difficulty is set to: ", "");
        const shot = await page.screenshot();
        assert.deepEqual(page.errors, []);
        await page.close();
        return { lines, expansions, difficulty, shot };
    }

    // Columns and rows the settings ask for (before the board grows), and the difficulty.
    const cases = [
        { query: "", columns: 14, rows: 14, difficulty: "Hard" },
        { query: "?30,30,1,1,1,1,0", columns: 30, rows: 30, difficulty: "Easy" },
        { query: "?10,8", columns: 10, rows: 8, difficulty: "Hard" },
        // Bad addresses read as bad command lines.
        { query: "?abc", columns: 1, rows: 14, difficulty: "Hard" },
        { query: "?12abc,x,2,3,4,3,x1", columns: 12, rows: 1, difficulty: "Easy" },
        { query: "?-5,0", columns: 1, rows: 1, difficulty: "Hard" },
        { query: "?0x10,20", columns: 1, rows: 20, difficulty: "Hard" },
        { query: "?%2B20,%2020", columns: 20, rows: 20, difficulty: "Hard" },
        { query: "?99999999999999999999,16", columns: 1, rows: 16, difficulty: "Hard" },
        { query: "?16,16,1,1,1,1,99999999999999999999", columns: 16, rows: 16, difficulty: "Hard" },
        { query: "?16,16,1,1,1,1,0,1,1,1", columns: 16, rows: 16, difficulty: "Easy" },
        { query: "?16,16,0,0,0,0,-1", columns: 16, rows: 16, difficulty: "Hard" },
        // An address of a million characters: the page hands over at most the
        // seven settings the game reads (each empty here)...
        { name: "a million commas", query: "?" + ",".repeat(1e6), columns: 1, rows: 1, difficulty: "Easy" },
        // ... and a long setting as the same number, by the command line's rules.
        { name: "10,000 blanks before 20", query: "?" + "%20".repeat(1e4) + "20,16", columns: 20, rows: 16,
          difficulty: "Hard" },
        { name: "10,000 zeros before 18", query: "?" + "0".repeat(1e4) + "18,18", columns: 18, rows: 18,
          difficulty: "Hard" },
        { name: "10,000 nines", query: "?" + "9".repeat(1e4) + ",16", columns: 1, rows: 16, difficulty: "Hard" },
        { name: "a difficulty of a sign and 10,000 zeros", query: "?16,16,1,1,1,1,+" + "0".repeat(1e4) + "x",
          columns: 16, rows: 16, difficulty: "Easy" },
        { name: "10,000 settings after the seventh", query: "?16,16,1,1,1,1,0" + ",1".repeat(1e4), columns: 16,
          rows: 16, difficulty: "Easy" },
    ];
    for (const c of cases) {
        it(`reads ${c.name ?? (c.query || "no settings")} as the command line would`, async () => {
            const { lines, expansions, difficulty, shot } = await start(c.query);
            assert.equal(difficulty, c.difficulty);
            assert.deepEqual(lines, startLines(c.difficulty, expansions));
            const L = layout(W, H, c.columns + expansions, c.rows + expansions);
            assert.equal(columnsDrawn(shot, L), c.columns + expansions);
        });
    }

    it("grows a board too small for the fleet, one \"Field was expanded +1.\" a step", async () => {
        const { lines, expansions, shot } = await start("?3,3");
        // The aircraft carriers alone need five squares in a row.
        assert.ok(expansions >= 2, JSON.stringify(lines));
        assert.deepEqual(lines, startLines("Hard", expansions));
        const L = layout(W, H, 3 + expansions, 3 + expansions);
        assert.equal(columnsDrawn(shot, L), 3 + expansions);
    });
});
