// The same game in the same states, in headless Chromium (the test page:
// the shipped page's program plus glibc's rand) and in the desktop build
// under Xvfb, at the same size: the share of pixels that differ, and where.
// Both start at the same second, so both seed the same generator the same
// way: the computer's fleet and its shots are the same; the person's fleet
// is set by the same clicks on both.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { DesktopGame } from "./desktop.mjs";
import { centre, isFired, layout, open, TEST_DIR } from "./harness.mjs";
import { pixel } from "./png.mjs";

const W = 1599; // the desktop's window on a 1920 x 1080 screen
const H = 899;
const TIME = "2026-01-01 00:00:00";
const EPOCH_MS = Date.UTC(2026, 0, 1);
const REPORT = process.env.BS_WEB_REPORT_DIR;
const BINARY = process.env.BS_DESKTOP_BINARY;

// The person's fleet, biggest first, each ship horizontal from its square.
const FLEET = [[0, 0], [6, 0], [0, 2], [5, 2], [10, 2], [0, 4], [4, 4], [8, 4], [0, 6], [4, 6], [7, 6], [10, 6]];

// The squares that carry a cross in either picture (a shot's, or the
// computer's view's), each with a pixel around it: there the desktop's
// smoothed lines and the browser's quads of the same width differ at their
// edges. A mask of the window's pixels.
function crossedSquares(pictures, L, withView) {
    const mask = new Uint8Array(L.w * L.h);
    for (const board of [0, 1]) {
        for (let y = 0; y < L.R; ++y) {
            for (let x = 0; x < L.C; ++x) {
                const fired = pictures.some((p) => isFired(p, L, board, x, y));
                if (!fired && !(withView && board === 0)) {
                    continue;
                }
                const ox = board === 0 ? L.left : L.right;
                const x0 = Math.floor(ox + (x + 1) * L.sw) - 1;
                const y0 = Math.floor(L.top + (y + 1) * L.sh) - 1;
                const x1 = Math.ceil(ox + (x + 2) * L.sw) + 1;
                const y1 = Math.ceil(L.top + (y + 2) * L.sh) + 1;
                for (let py = Math.max(y0, 0); py <= Math.min(y1, L.h - 1); ++py) {
                    mask.fill(1, py * L.w + Math.max(x0, 0), py * L.w + Math.min(x1, L.w - 1) + 1);
                }
            }
        }
    }
    return mask;
}

// How the two pictures differ: pixels that differ at all, those that differ
// by more than a rounding of blending (3 levels a channel), and of these the
// ones outside the squares with crosses.
function compare(web, desktop, mask) {
    let differing = 0;
    let beyondRounding = 0;
    let outside = 0;
    const samples = [];
    for (let y = 0; y < web.height; ++y) {
        for (let x = 0; x < web.width; ++x) {
            const a = pixel(web, x, y);
            const b = pixel(desktop, x, y);
            const d = Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]));
            if (d === 0) {
                continue;
            }
            ++differing;
            if (d <= 3) {
                continue;
            }
            ++beyondRounding;
            if (!mask[y * web.width + x]) {
                ++outside;
                if (samples.length < 20) {
                    samples.push([x, y, a, b]);
                }
            }
        }
    }
    const total = web.width * web.height;
    return { differing, beyondRounding, outside, share: differing / total,
             shareBeyondRounding: beyondRounding / total, shareOutside: outside / total, samples };
}

// A picture of where they differ: the desktop's picture greyed, differing pixels red.
function writeDiff(path, web, desktop) {
    const out = Buffer.alloc(web.width * web.height * 3);
    for (let i = 0; i < web.width * web.height; ++i) {
        const k = i * 3;
        const same = web.data[k] === desktop.data[k] && web.data[k + 1] === desktop.data[k + 1] &&
                     web.data[k + 2] === desktop.data[k + 2];
        const grey = (desktop.data[k] + desktop.data[k + 1] + desktop.data[k + 2]) / 6 + 128;
        out[k] = same ? grey : 255;
        out[k + 1] = same ? grey : 0;
        out[k + 2] = same ? grey : 0;
    }
    writeFileSync(path, Buffer.concat([Buffer.from(`P6\n${web.width} ${web.height}\n255\n`), out]));
}

function writePpm(path, picture) {
    writeFileSync(path, Buffer.concat([Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`), picture.data]));
}

describe("the picture beside the desktop's", { skip: !BINARY && "BS_DESKTOP_BINARY not set" }, () => {
    let site;
    let page;
    let desktop;
    const L = layout(W, H, 14, 14);
    const results = {};

    before(async () => {
        site = await open(TEST_DIR, W, H);
        page = await site.browser.newPage({ width: W, height: H });
        await page.beforeLoad(`Date.now = () => ${EPOCH_MS};`);
        await page.goto(site.base);
        await page.waitForLine("Rendering game...");
        await page.frame();
        desktop = await DesktopGame.start(BINARY, TIME);
    });
    after(async () => {
        if (REPORT) {
            mkdirSync(REPORT, { recursive: true });
            writeFileSync(join(REPORT, "picture.json"), JSON.stringify(results, null, 2));
        }
        await desktop?.quit();
        await page?.close();
        await site?.close();
    });

    // The same input on both sides.
    const both = {
        async move(x, y) {
            await page.mouse("mouseMoved", x, y);
            desktop.move(x, y);
        },
        async click(x, y) {
            await page.click(x, y);
            desktop.click(x, y);
        },
        async right(pressed, x, y) {
            await page.mouse(pressed ? "mousePressed" : "mouseReleased", x, y, "right");
            if (pressed) {
                desktop.down(3);
            } else {
                desktop.up(3);
            }
        },
    };

    // Both pictures of the present state, compared, and kept for a look.
    async function state(name, withView = false) {
        await page.frame();
        const web = await page.screenshot();
        const pc = await desktop.settle();
        assert.deepEqual([web.width, web.height], [W, H]);
        assert.deepEqual([pc.width, pc.height], [W, H], "the desktop's window");
        const result = compare(web, pc, crossedSquares([web, pc], L, withView));
        results[name] = result;
        if (REPORT) {
            mkdirSync(REPORT, { recursive: true });
            writePpm(join(REPORT, `${name}-web.ppm`), web);
            writePpm(join(REPORT, `${name}-desktop.ppm`), pc);
            writeDiff(join(REPORT, `${name}-diff.ppm`), web, pc);
        }
        const percent = (v) => `${(v * 100).toFixed(3)} %`;
        console.log(`${name}: ${result.differing} pixels differ (${percent(result.share)}), ` +
                    `${result.beyondRounding} by more than 3 levels (${percent(result.shareBeyondRounding)}), ` +
                    `${result.outside} of these outside the squares with crosses (${percent(result.shareOutside)})`);
        return result;
    }

    // Away from the crosses' edges at most 1 % of the pixels may differ beyond
    // rounding, and in fact hardly any do (the ends of some 1-pixel lines): a
    // wrong colour, a glyph out of place or a missing piece would show there.
    function check(result) {
        assert.ok(result.shareOutside <= 0.01, `${(result.shareOutside * 100).toFixed(3)} % differ`);
        assert.ok(result.outside <= 100, `outside the crosses: ${JSON.stringify(result.samples)}`);
    }

    it("agrees while placing, with a ship previewed under the mouse", async () => {
        assert.deepEqual(page.lines(), desktop.lines(), "the same start");
        for (const [x, y] of FLEET.slice(0, 5)) {
            await both.click(...centre(L, 0, x, y));
        }
        await both.move(...centre(L, 0, 1, 8));
        check(await state("placing"));
    });

    it("agrees while shooting: misses, hits, a sunk ship, the square under the mouse", async () => {
        for (const [x, y] of FLEET.slice(5)) {
            await both.click(...centre(L, 0, x, y));
        }
        for (let k = 0; k < 56; ++k) {
            await both.click(...centre(L, 1, k % 14, Math.floor(k / 14)));
        }
        await both.move(...centre(L, 1, 6, 9));
        const result = await state("shooting");
        check(result);
        assert.deepEqual(page.lines(), desktop.lines());
    });

    it("agrees on the computer's view while the right button is held", async () => {
        const [x, y] = centre(L, 1, 6, 9);
        await both.right(true, x, y);
        const result = await state("view", true);
        await both.right(false, x, y);
        check(result);
    });

    it("agrees on the result's message box", async () => {
        for (let k = 56; k < 196 && !page.lines().some((l) => l.startsWith("Player #")); ++k) {
            await both.click(...centre(L, 1, k % 14, Math.floor(k / 14)));
        }
        await desktop.waitForLine(page.lines().find((l) => l.startsWith("Player #")));
        check(await state("result"));
        assert.deepEqual(page.lines(), desktop.lines(), "the same game, line for line");
    });
});
