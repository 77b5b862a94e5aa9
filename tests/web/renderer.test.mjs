// The browser's vertex arrays against the earlier glBegin/glEnd runs, both in
// the same page: every frame drawn in full, mid-game and with the computer's
// view, must leave the same drawing buffer, byte for byte, on boards from 14 x
// 14 to 1000 x 1000; and the page's note that it is working before a view
// that takes long. (The kept-picture series, tests/web/kept.test.mjs, draws
// its frames in full the earlier way and its kept ones with the arrays.)
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { centre, layout, open, READ_BUFFER, TEST_DIR, siteFor, BIG_BOARDS } from "./harness.mjs";

const W = 1000;
const H = 600;
const SEED = 20270102;

describe("the vertex arrays", () => {
    const site = siteFor(TEST_DIR, W, H);

    const boards = [{ columns: 14, rows: 14, query: "" }, ...BIG_BOARDS];
    for (const board of boards) {
        it(`draw what glBegin and glEnd drew, mid-game and with the view (${board.columns} x ${board.rows})`, async () => {
            const page = await site.page(board.query);
            const L = layout(W, H, board.columns, board.rows);
            await page.evaluate(`Module._bs_keepPictures(0), Module._bs_newGame(${SEED}), true`);
            await page.key("s");
            // Shots, each answered; the outline on a square not fired at.
            const shots = [[0, 0], [board.columns >> 1, board.rows >> 1], [board.columns - 1, board.rows - 1]];
            for (const [x, y] of shots) {
                await page.click(...centre(L, 1, x, y));
            }
            await page.mouse("mouseMoved", ...centre(L, 1, 1, 2));
            // One frame drawn each way (a key with no meaning draws again).
            const drawn = async (arrays) => {
                await page.evaluate(`Module._bs_vertexArrays(${arrays}), true`);
                await page.key("x");
                await page.frame();
                return page.evaluate(READ_BUFFER);
            };
            const mid = [await drawn(0), await drawn(1)];
            assert.deepEqual(mid[1], mid[0], "mid-game");
            // The page's note that it is working, each time it is shown or
            // hidden, with the drawing buffer then.
            await page.evaluate(`(() => {
                const note = document.getElementById("working");
                window.bsWorking = [];
                new MutationObserver(() => bsWorking.push([note.hidden, ${READ_BUFFER}.hash]))
                    .observe(note, { attributes: true, attributeFilter: ["hidden"] });
                return true;
            })()`);
            // The view drawn as vertex arrays (the page's way), then the
            // earlier way.
            await page.mouse("mousePressed", ...centre(L, 1, 1, 2), "right");
            await page.frame();
            const working = await page.evaluate("bsWorking");
            const view = [await page.evaluate(READ_BUFFER), await drawn(0)];
            assert.deepEqual(view[0], view[1], "the computer's view");
            assert.notDeepEqual(view[0], mid[0], "the view is drawn");
            // The first view of a million squares takes seconds: the note is
            // up before it starts (the frame before it still in the buffer)
            // and goes with it. Where it is quick, no note.
            assert.deepEqual(working, board.columns === 1000 ? [[false, mid[0].hash], [true, view[0].hash]] : []);
            await page.evaluate(`Module._bs_vertexArrays(1), true`);
            // The same view again, not worked out afresh: no note (where
            // it would have come, a picture kept would draw it).
            if (board.columns < 1000) {
                await page.mouse("mouseReleased", ...centre(L, 1, 1, 2), "right");
                await page.mouse("mousePressed", ...centre(L, 1, 1, 2), "right");
                await page.frame();
                assert.equal(await page.evaluate("bsWorking.length"), 0, "the same view again: no note");
            }
            assert.equal(page.lines().filter((l) => l.startsWith("Player #")).length, 0);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});
