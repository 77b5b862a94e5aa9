// What the browser tests share: the page served from 127.0.0.1, a browser,
// the window's layout as the game computes it, and reading squares back from
// the pixels of a screenshot.
import { after, before } from "node:test";

import { Browser } from "./chromium.mjs";
import { pixel } from "./png.mjs";
import { serve } from "../../web/serve.mjs";

export const WEB_DIR = process.env.BS_WEB_DIR;
export const TEST_DIR = process.env.BS_WEB_TEST_DIR;

// The console lines of a start, in order, before the first frame.
export function startLines(difficulty, expansions = 0) {
    return ["Starting Battleship game...", `Computer difficulty is set to: ${difficulty}`,
            ...Array(expansions).fill("Field was expanded +1."), "OpenGL initializing...",
            "Rendering game..."];
}

// A server for dir and a browser whose pages are width x height.
export async function open(dir, width, height) {
    const server = await serve(dir, 0);
    const browser = await Browser.launch({ width, height });
    const base = `http://127.0.0.1:${server.address().port}/index.html`;
    return {
        browser,
        base,
        async page(query = "") {
            const page = await browser.newPage({ width, height });
            await page.goto(base + query);
            await page.waitForLine("Rendering game...");
            await page.frame();
            return page;
        },
        async close() {
            await browser.close();
            server.close();
        },
    };
}

// The boards the page's drawing is tried on beyond the default one, each with
// its address: a fleet that fits, the Hard computer.
export const BIG_BOARDS = [
    { columns: 100, rows: 100, query: "?100,100,5,10,15,20,1" },
    { columns: 300, rows: 300, query: "?300,300,10,20,30,40,1" },
    { columns: 1000, rows: 1000, query: "?1000,1000,17,25,33,25,1" },
];

// The site of open() for the tests of one describe block: opened before
// them, closed after them; its browser, base, page() and close() are the
// opened site's.
export function siteFor(dir, width, height) {
    const site = {};
    before(async () => {
        Object.assign(site, await open(dir, width, height));
    });
    after(async () => {
        await site.close();
    });
    return site;
}

const f = Math.fround;

// The layout of the two boards in a w x h window for a board of C x R squares,
// in single precision as the game computes it.
export function layout(w, h, C, R) {
    const c1 = f(C + 1);
    const r1 = f(R + 1);
    let fieldWidth = f(f(w * 10) / 22);
    let fieldHeight = f(f(fieldWidth / c1) * r1);
    let left = f(f(w - f(2 * fieldWidth)) / 3);
    const spacing = left;
    let top = f(f(h - fieldHeight) / 2);
    if (top < 30) {
        top = 30;
        fieldHeight = f(h - 60);
        fieldWidth = f(f(fieldHeight / r1) * c1);
        left = f(f(w - f(f(2 * fieldWidth) + spacing)) / 2);
    }
    return { w, h, C, R, fieldWidth, fieldHeight, left, top, spacing,
             right: f(f(left + fieldWidth) + spacing), sw: f(fieldWidth / c1), sh: f(fieldHeight / r1) };
}

// The middle of square (x, y) of the left (0) or right (1) board, in whole pixels.
export function centre(L, board, x, y) {
    const ox = board === 0 ? L.left : L.right;
    return [Math.floor(ox + (x + 1.5) * L.sw), Math.floor(L.top + (y + 1.5) * L.sh)];
}

// Whether a shot's cross lies over the square: a red (hit) or dark grey (miss)
// pixel near its middle, where neither the white board nor a ship's light
// fill is that dark.
export function isFired(picture, L, board, x, y) {
    const [cx, cy] = centre(L, board, x, y);
    for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
            const [r, g, b] = pixel(picture, cx + dx, cy + dy);
            const red = r > 200 && g < 150 && b < 150;
            const grey = Math.max(r, g, b) < 175 && Math.max(r, g, b) - Math.min(r, g, b) < 30;
            if (red || grey) {
                return true;
            }
        }
    }
    return false;
}

// How many squares of a board carry a shot's cross.
export function firedCount(picture, L, board) {
    let n = 0;
    for (let y = 0; y < L.R; ++y) {
        for (let x = 0; x < L.C; ++x) {
            n += isFired(picture, L, board, x, y) ? 1 : 0;
        }
    }
    return n;
}

// The number of columns of the left board as drawn: the grid's vertical lines
// (opaque light grey) crossed by a horizontal through the middle of the last
// row, less the two of the label column. L gives the board's place and rows.
export function columnsDrawn(picture, L) {
    const { top, left, fieldWidth: width } = L;
    const y = Math.floor(top + (L.R + 0.5) * L.sh);
    let runs = 0;
    let inRun = false;
    for (let x = Math.max(0, Math.floor(left) - 2); x < Math.min(picture.width, left + width + 3); ++x) {
        const [r, g, b] = pixel(picture, x, y);
        const grid = Math.abs(r - 179) <= 6 && Math.abs(g - 179) <= 6 && Math.abs(b - 179) <= 6;
        if (grid && !inRun) {
            ++runs;
        }
        inRun = grid;
    }
    return runs - 2;
}

// The drawing buffer (which the context keeps once shown: the frame the
// browser shows), read back: its size, a hash of its pixels, and how many of
// its pixels are not opaque.
export const READ_BUFFER = `(() => {
    const w = GLctx.drawingBufferWidth;
    const h = GLctx.drawingBufferHeight;
    const bytes = new Uint8Array(w * h * 4);
    GLctx.readPixels(0, 0, w, h, GLctx.RGBA, GLctx.UNSIGNED_BYTE, bytes);
    const words = new Uint32Array(bytes.buffer);
    let a = 0x811c9dc5;
    let b = 0;
    let translucent = 0;
    for (let i = 0; i < words.length; ++i) {
        a = Math.imul(a ^ words[i], 16777619);
        b = (b + a) | 0;
        translucent += bytes[i * 4 + 3] !== 255 ? 1 : 0;
    }
    return { w, h, hash: [a >>> 0, b >>> 0].join(":"), translucent };
})()`;

// Pixels that differ between two pictures of the same size, as [x, y] pairs.
export function differences(a, b, box = { x0: 0, y0: 0, x1: a.width, y1: a.height }) {
    const out = [];
    for (let y = box.y0; y < box.y1; ++y) {
        for (let x = box.x0; x < box.x1; ++x) {
            const i = (y * a.width + x) * 3;
            if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
                out.push([x, y]);
            }
        }
    }
    return out;
}
