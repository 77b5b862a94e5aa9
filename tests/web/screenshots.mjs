// Takes the browser's screenshots of docs/screenshots/ in headless Chromium,
// with the page's clock (and so the game's seed) frozen:
//   web.png    1599 x 899 by mouse: the first four rows of the enemy's board
//              fired at, the mouse over G10
//   phone.png  375 x 667 by touch: the boards one above the other mid-game,
//              with the bar of buttons
//   node tests/web/screenshots.mjs DIR   (BS_WEB_TEST_DIR as for the tests;
//   scripts/web --screenshots runs it)
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { Browser } from "./chromium.mjs";
import { TEST_DIR } from "./harness.mjs";
import { serve } from "../../web/serve.mjs";

const out = process.argv[2];
if (!out) {
    console.error("usage: node tests/web/screenshots.mjs DIR");
    process.exit(2);
}
// 2026-01-01 00:00:00 UTC, as scripts/screenshots gives the desktop game.
const CLOCK = "Date.now = () => 1767225600000;";

const server = await serve(TEST_DIR, 0);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await Browser.launch({ width: 1599, height: 899 });

// A page of width x height CSS pixels with the fleet set (S), its layout.
async function open(width, height) {
    const page = await browser.newPage({ width, height });
    await page.beforeLoad(CLOCK);
    await page.goto(base);
    await page.waitForLine("Rendering game...");
    await page.frame();
    await page.key("s");
    await page.frame();
    return page;
}

// The middle of square (x, y) of a board of the page's layout, in CSS pixels.
async function middle(page, x, y) {
    const L = await page.evaluate("Module._bs_layout(), window.bsLayout");
    const b = L.enemy;
    return [Math.floor((b.left + (x + 1.5) * b.square) / L.scale),
            Math.floor((b.top + (y + 1.5) * b.square) / L.scale)];
}

async function save(page, name) {
    await page.frame();
    const { data } = await page.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(out, name), Buffer.from(data, "base64"));
    if (page.errors.length > 0) {
        throw new Error(`${name}: ${page.errors.join("; ")}`);
    }
    console.log(join(out, name));
}

try {
    const desktop = await open(1599, 899);
    for (let y = 0; y < 4; ++y) {
        for (let x = 0; x < 14; ++x) {
            await desktop.click(...(await middle(desktop, x, y)));
        }
    }
    await desktop.mouse("mouseMoved", ...(await middle(desktop, 6, 9)));
    await save(desktop, "web.png");
    await desktop.close();

    const phone = await open(375, 667);
    for (const [x, y] of [[3, 4], [4, 4], [5, 4], [11, 2], [7, 7], [9, 10], [1, 12], [12, 9], [6, 1], [2, 8]]) {
        await phone.tap(...(await middle(phone, x, y)));
    }
    await save(phone, "phone.png");
    await phone.close();
} finally {
    await browser.close();
    server.close();
}
