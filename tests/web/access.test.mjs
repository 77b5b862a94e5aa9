// The game without a mouse and without sight of the board, in headless
// Chromium: whole games played by key presses alone, the boards' grids and
// the live region read through the browser's accessibility tree (the
// DevTools protocol's Accessibility domain) against the game's model, the
// mouse and the keys taking turns, and a board of a million squares with
// only the rows around the cursor in the tree. The test page (seeded games)
// is used; the model is read through the page's own calls of
// src/page_controls.h and the game's console lines.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { centre, differences, layout, open, TEST_DIR, siteFor } from "./harness.mjs";

const W = 1000;
const H = 600;

// The keys used, as Chromium's input events give them.
const KEYS = {
    Tab: ["Tab", 9], Enter: ["Enter", 13, "\r"], Space: ["Space", 32, " "], ArrowLeft: ["ArrowLeft", 37],
    ArrowUp: ["ArrowUp", 38], ArrowRight: ["ArrowRight", 39], ArrowDown: ["ArrowDown", 40], Home: ["Home", 36],
    End: ["End", 35], PageUp: ["PageUp", 33], PageDown: ["PageDown", 34],
};
const CTRL = 2;
const SHIFT = 8;

// The key's event as Chromium gives it: letters by their upper-case key code.
function keyEvent(name, modifiers) {
    const [code, keyCode, text] = KEYS[name] ??
        [`Key${name.toUpperCase()}`, name.toUpperCase().charCodeAt(0), name];
    const key = name === "Space" ? " " : name;
    return { key, code, modifiers, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
             text: modifiers & CTRL ? undefined : text };
}

async function keyDown(page, name, modifiers = 0) {
    const e = keyEvent(name, modifiers);
    await page.send("Input.dispatchKeyEvent", { type: e.text ? "keyDown" : "rawKeyDown", ...e });
}

async function keyUp(page, name, modifiers = 0) {
    const { text, ...e } = keyEvent(name, modifiers);
    await page.send("Input.dispatchKeyEvent", { type: "keyUp", ...e });
}

// Key presses, each down and up.
async function press(page, ...names) {
    for (const name of names) {
        await keyDown(page, name);
        await keyUp(page, name);
    }
}

// The live region's lines now.
function live(page) {
    return page.evaluate(`[...document.getElementById("access-live").children].map((p) => p.textContent)`);
}

// Square (x, y) of board 0 (own) or 1 (the picture of the computer's) as the
// game has it: { state, length, sunk } (src/page_controls.h).
async function square(page, board, x, y) {
    const code = await page.evaluate(`Module._bs_square(${board}, ${x}, ${y})`);
    return { state: code & 3, length: (code >> 2) & 7, sunk: (code & 32) !== 0 };
}

// The game's pointer's square on the board played, or null.
async function pointer(page) {
    const at = await page.evaluate("Module._bs_pointer()");
    return at < 0 ? null : [Math.floor(at / 65536), at % 65536];
}

// The board's labels: column i from 0 is "A" on, row j from 0 is j + 1.
function label(x, y) {
    return String.fromCharCode(65 + x) + (y + 1);
}

const KINDS = { 5: "aircraft carrier", 4: "battleship", 3: "submarine", 2: "destroyer" };

// The words a square's state must have in the grid, from the model.
function words(board, s, revealed = 0) {
    if (board === 0) {
        if (s.length === 0) {
            return s.state === 1 ? "miss" : "not fired at";
        }
        return `${KINDS[s.length]}, ${s.state === 0 ? "not fired at" : s.sunk ? "sunk" : "hit"}`;
    }
    if (s.state === 1) {
        return "miss";
    }
    if (s.state === 2) {
        return s.sunk ? `hit, ${KINDS[s.length]} sunk` : s.length ? `hit, ${KINDS[s.length]}` : "hit";
    }
    return revealed ? `not fired at, ${KINDS[revealed]}` : "not fired at";
}

// The accessibility tree's grids as the browser exposes them: for each grid,
// by its name, { rows, cells: { name: description }, count }, and the live
// region's politeness.
async function tree(page) {
    await page.send("Accessibility.enable");
    const { nodes } = await page.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const property = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
    const children = (n) => (n.childIds ?? []).map((id) => byId.get(id)).filter((c) => c !== undefined);
    // Rows may sit under an ignored node; look through those.
    const below = (n, role) => children(n).flatMap((c) => (c.role?.value === role ? [c] : c.ignored ? below(c, role) : []));
    const grids = {};
    for (const grid of nodes.filter((n) => !n.ignored && n.role?.value === "grid")) {
        const rows = below(grid, "row");
        const cells = {};
        for (const row of rows) {
            for (const cell of below(row, "gridcell")) {
                cells[cell.name.value] = cell.description?.value;
            }
        }
        grids[grid.name.value] = { rows: rows.length, cells, count: Object.keys(cells).length };
    }
    const status = nodes.find((n) => !n.ignored && n.role?.value === "status");
    return { grids, live: status && property(status, "live") };
}

// The rows and columns the grids say the boards have (their aria-rowcount and
// aria-colcount, which this Chromium leaves out of the protocol's tree):
// [own rows, own columns, enemy rows, enemy columns].
function counts(page) {
    return page.evaluate(`["access-own", "access-enemy"].flatMap((id) => {
        const grid = document.getElementById(id);
        return [Number(grid.getAttribute("aria-rowcount")), Number(grid.getAttribute("aria-colcount"))];
    })`);
}

// Holds the grid of the board against the model, square by square.
async function assertGrid(page, board, columns, rows, revealed = () => 0) {
    const { grids } = await tree(page);
    const grid = grids[board === 0 ? "Your board" : "The computer's board"];
    assert.ok(grid, "the grid is in the tree");
    assert.equal(grid.rows, rows);
    assert.equal(grid.count, columns * rows);
    for (let y = 0; y < rows; ++y) {
        for (let x = 0; x < columns; ++x) {
            const expected = words(board, await square(page, board, x, y), await revealed(x, y));
            assert.equal(grid.cells[label(x, y)], expected, `${label(x, y)} of board ${board}`);
        }
    }
}

// Counts mouse, pointer and touch events that reach the page.
const COUNT_POINTERS = `window.pointerEvents = 0;
    for (const type of ["mousedown", "mouseup", "mousemove", "pointerdown", "touchstart", "click"]) {
        window.addEventListener(type, (e) => { if (e.isTrusted) ++pointerEvents; }, true);
    }
    true`;

describe("the keyboard and the screen reader", () => {
    const site = siteFor(TEST_DIR, W, H);

    it("plays a whole game by keys alone: the fleet set square by square with a turn, shots to the end, the view held, a new game", async () => {
        // 7 x 7, an aircraft carrier and a destroyer each, Easy.
        const page = await site.page("?7,7,1,0,0,1,0");
        await page.evaluate(COUNT_POINTERS);
        await page.evaluate("Module._bs_newGame(5), true");
        const L = layout(W, H, 7, 7);
        const ownBox = { x0: Math.ceil(L.left), y0: Math.ceil(L.top), x1: Math.floor(L.left + L.fieldWidth),
                         y1: Math.floor(L.top + L.fieldHeight) };

        // Tab reaches the canvas, which shows its cursor at the first square.
        await press(page, "Tab");
        assert.equal(await page.evaluate("document.activeElement.id"), "canvas");
        assert.deepEqual(await pointer(page), [0, 0]);
        assert.deepEqual(await live(page), ["Aircraft carrier across from A1: fits"]);
        // R turns it, as releasing the right button does.
        await press(page, "r");
        assert.deepEqual(await live(page), ["Aircraft carrier down from A1: fits"]);
        assert.equal(await page.evaluate("Module._bs_vertical()"), 1);
        await press(page, "ArrowDown", "ArrowDown", "ArrowDown");
        assert.deepEqual(await live(page), ["Aircraft carrier down from A4: does not fit"]);
        // V has no view to show while placing, and does not turn the ship.
        await press(page, "v");
        assert.equal(await page.evaluate("Module._bs_vertical()"), 1);
        await press(page, "ArrowUp", "ArrowUp", "ArrowUp", "Enter");
        assert.deepEqual(await live(page), ["Aircraft carrier set at A1, down. Next: destroyer, 2 squares."]);
        for (let y = 0; y < 5; ++y) {
            assert.deepEqual(await square(page, 0, 0, y), { state: 0, length: 5, sunk: false });
        }
        // The destroyer, turned back across, beside the carrier: it may not touch it.
        await press(page, "r", "ArrowRight");
        assert.deepEqual(await live(page), ["Destroyer across from B1: does not fit"]);
        await press(page, "ArrowRight", "ArrowDown", "ArrowDown", "Space");
        assert.deepEqual(await live(page), ["Your fleet is set. Fire at the computer's board."]);
        assert.equal(await page.evaluate("Module._bs_phase()"), 1);
        assert.deepEqual([await square(page, 0, 2, 2), await square(page, 0, 3, 2)],
                         [{ state: 0, length: 2, sunk: false }, { state: 0, length: 2, sunk: false }]);
        assert.deepEqual(page.lines().filter((l) => l.startsWith("Player")), []);

        // Shots, square by square (a snake over the board), each answered.
        let shots = 0;
        let answers = 0;
        let viewSeen = false;
        let sinkChecked = false;
        let result = null;
        for (let y = 0; y < 7 && result === null; ++y) {
            for (let i = 0; i < 7 && result === null; ++i) {
                const x = y % 2 === 0 ? i : 6 - i;
                if (i > 0) {
                    await press(page, y % 2 === 0 ? "ArrowRight" : "ArrowLeft");
                } else if (y > 0) {
                    await press(page, "ArrowDown");
                }
                assert.deepEqual(await pointer(page), [x, y], "the game's pointer is on the cursor's square");
                await press(page, i % 2 === 0 ? "Enter" : "Space");
                ++shots;
                const said = await live(page);
                const s = await square(page, 1, x, y);
                assert.notEqual(s.state, 0, `${label(x, y)} was fired at`);
                const outcome = s.state === 1 ? "miss" : s.sunk ? `hit, ${KINDS[s.length]} sunk` : "hit";
                assert.equal(said[0], `${label(x, y)}: ${outcome}`);
                if (said[1]?.startsWith("The computer fired at ")) {
                    ++answers;
                    const [, name, what] = /^The computer fired at (.*): (.*)$/.exec(said[1]);
                    const ax = name.charCodeAt(0) - 65;
                    const ay = Number(name.substring(1)) - 1;
                    const a = await square(page, 0, ax, ay);
                    assert.equal(what, a.state === 1 ? "miss" : a.sunk ? `hit, ${KINDS[a.length]} sunk` : "hit");
                }
                const last = said[said.length - 1];
                if (/^You (win|lose)!/.test(last)) {
                    result = last;
                }
                assert.equal(answers, result?.startsWith("You win") ? shots - 1 : shots,
                             "each shot answered once, but the one that wins");
                if (s.sunk && !sinkChecked) {
                    sinkChecked = true;
                    await assertGrid(page, 1, 7, 7);
                    await assertGrid(page, 0, 7, 7);
                }
                if (!viewSeen && result === null) {
                    // The computer's view while V is held, and gone when it is let go.
                    viewSeen = true;
                    await page.frame();
                    const before = await page.screenshot();
                    await keyDown(page, "v");
                    await page.frame();
                    const held = await page.screenshot();
                    assert.ok(differences(before, held, ownBox).length > 0, "the view is drawn over the own board");
                    await keyUp(page, "v");
                    await page.frame();
                    assert.equal(differences(before, await page.screenshot(), ownBox).length, 0, "and gone");
                }
            }
        }
        assert.ok(result !== null, "the game was decided");
        assert.ok(sinkChecked);
        const won = result.startsWith("You win");
        assert.equal(result, won ? `You win! You won in ${shots} shots.`
                                 : "You lose! The computer won. Its ships are shown on its board.");
        assert.deepEqual(page.lines().filter((l) => l.startsWith("Player")), [won ? "Player #0 won." : "Player #1 won."]);
        assert.equal(await page.evaluate("Module._bs_phase()"), 2);
        await assertGrid(page, 1, 7, 7, (x, y) => page.evaluate(`Module._bs_computerShipSize(${x}, ${y})`));

        // L reads the fleet lists in the game's words.
        await press(page, "l");
        const lists = [await page.evaluate("UTF8ToString(Module._bs_fleet(0))"),
                       await page.evaluate("UTF8ToString(Module._bs_fleet(1))")];
        assert.equal(lists[won ? 1 : 0], "0x aircraft carrier, 0x destroyer");
        assert.deepEqual(await live(page), [`Remaining ships: ${lists[0]}`, `Ships to destroy: ${lists[1]}`]);

        // N: a new game, said, the grid of the new own board.
        await press(page, "n");
        assert.deepEqual(await live(page), ["New game. Set your ships! Next: aircraft carrier, 5 squares."]);
        assert.equal(await page.evaluate("Module._bs_phase()"), 0);
        await assertGrid(page, 0, 7, 7);
        const { grids } = await tree(page);
        assert.deepEqual(Object.keys(grids), ["Your board"], "the computer's board is not shown while placing");
        assert.equal(await page.evaluate("pointerEvents"), 0, "no mouse or touch at all");
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("shows a loss in the tree: the grids' roles, every square against the model, the computer's ships revealed, the live region polite", async () => {
        // 6 x 6, one destroyer each, Hard: firing only where the computer has no ship loses.
        const page = await site.page("?6,6,0,0,0,1,1");
        await page.evaluate("Module._bs_newGame(3), true");
        // Played on the grids themselves: the own board's grid has the keys
        // while placing, the computer's once the fleet is set.
        await press(page, "Tab", "Tab");
        assert.equal(await page.evaluate("document.activeElement.parentNode.parentNode.id"), "access-own");
        await press(page, "s");
        assert.deepEqual(await live(page), ["Your fleet is set. Fire at the computer's board."]);
        assert.equal(await page.evaluate("document.activeElement.parentNode.parentNode.id"), "access-enemy");
        let lost = false;
        for (let y = 0; y < 6 && !lost; ++y) {
            for (let i = 0; i < 6 && !lost; ++i) {
                const x = y % 2 === 0 ? i : 5 - i;
                if (i > 0) {
                    await press(page, y % 2 === 0 ? "ArrowRight" : "ArrowLeft");
                } else if (y > 0) {
                    await press(page, "ArrowDown");
                }
                if ((await page.evaluate(`Module._bs_computerShipSize(${x}, ${y})`)) === 0) {
                    await press(page, "Enter");
                    const said = await live(page);
                    assert.equal(said[0], `${label(x, y)}: miss`);
                    lost = said[said.length - 1].startsWith("You lose!");
                }
            }
        }
        assert.ok(lost, "the computer won");
        assert.deepEqual(page.lines().filter((l) => l.startsWith("Player")), ["Player #1 won."]);
        const t = await tree(page);
        assert.equal(t.live, "polite");
        assert.deepEqual(Object.keys(t.grids).sort(), ["The computer's board", "Your board"]);
        assert.deepEqual(await counts(page), [6, 6, 6, 6]);
        // The computer's destroyer, afloat, is shown where it stands.
        let revealed = 0;
        for (let y = 0; y < 6; ++y) {
            for (let x = 0; x < 6; ++x) {
                revealed += (await page.evaluate(`Module._bs_computerShipSize(${x}, ${y})`)) > 0 ? 1 : 0;
            }
        }
        assert.equal(revealed, 2);
        const described = Object.values(t.grids["The computer's board"].cells);
        assert.equal(described.filter((d) => d === "not fired at, destroyer").length, 2);
        await assertGrid(page, 1, 6, 6, (x, y) => page.evaluate(`Module._bs_computerShipSize(${x}, ${y})`));
        // The own board: the destroyer sunk.
        await assertGrid(page, 0, 6, 6);
        assert.equal(Object.values(t.grids["Your board"].cells).filter((d) => d === "destroyer, sunk").length, 2);
        // A new game takes the computer's board away: the keys go on on the
        // board played now, the own.
        await press(page, "n");
        assert.equal(await page.evaluate("document.activeElement.parentNode.parentNode.id"), "access-own");
        assert.equal(await page.evaluate("document.activeElement.getAttribute('aria-label')"), "A1");
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("follows the mouse and the keys, whichever was used last; the game's pictures are the mouse's", async () => {
        const page = await site.page();
        await page.evaluate("Module._bs_newGame(7), true");
        const L = layout(W, H, 14, 14);
        // The boards' rows, away from the canvas's focus ring at its edges.
        const boards = { x0: 4, y0: Math.ceil(L.top), x1: W - 4, y1: Math.floor(L.top + L.fieldHeight) };
        // Tab, Tab, Tab: the canvas, the grid, the fleet lists' button; and
        // back, and on out of the page: nothing holds the focus.
        const focused = () => page.evaluate(
            "document.activeElement.id || document.activeElement.getAttribute('role') || document.activeElement.tagName");
        const order = [];
        for (let i = 0; i < 3; ++i) {
            await press(page, "Tab");
            order.push(await focused());
        }
        assert.deepEqual(order, ["canvas", "gridcell", "access-lists"]);
        await press(page, "Enter");
        assert.match((await live(page))[0], /^Ships to set: 2x aircraft carrier, 3x battleship/);
        await press(page, "Tab");
        assert.notEqual(await focused(), "access-lists");
        await keyDown(page, "Tab", SHIFT);
        await keyUp(page, "Tab", SHIFT);
        for (let i = 0; i < 3 && (await focused()) !== "canvas"; ++i) {
            await keyDown(page, "Tab", SHIFT);
            await keyUp(page, "Tab", SHIFT);
        }
        assert.equal(await page.evaluate("document.activeElement.id"), "canvas");

        // The mouse over (5, 6), then a key: the cursor goes on from there.
        await page.mouse("mouseMoved", ...centre(L, 0, 5, 6));
        await press(page, "ArrowRight");
        assert.deepEqual(await pointer(page), [6, 6]);
        await page.frame();
        const byKeys = await page.screenshot();
        // The same square under the mouse: the same picture of the ship being set.
        await page.mouse("mouseMoved", ...centre(L, 0, 2, 9));
        await page.mouse("mouseMoved", ...centre(L, 0, 6, 6));
        await page.frame();
        assert.equal(differences(byKeys, await page.screenshot(), boards).length, 0);
        await page.mouse("mouseMoved", ...centre(L, 0, 2, 9));
        await press(page, "ArrowUp");
        assert.deepEqual(await pointer(page), [2, 8]);
        assert.deepEqual(await live(page), ["Aircraft carrier across from C9: fits"]);
        // A click sets the ship where the mouse is; Enter the next where the keys go.
        await page.click(...centre(L, 0, 2, 11));
        assert.deepEqual(await square(page, 0, 2, 11), { state: 0, length: 5, sunk: false });
        await press(page, "ArrowRight");
        assert.deepEqual(await pointer(page), [3, 11], "from where the mouse clicked");
        await press(page, "ArrowUp", "ArrowUp", "ArrowUp", "Enter");
        assert.deepEqual(await square(page, 0, 3, 8), { state: 0, length: 5, sunk: false });

        // Shooting: the game's outline under the keys' cursor is the mouse's.
        await press(page, "s");
        await page.mouse("mouseMoved", ...centre(L, 1, 4, 4));
        await press(page, "ArrowLeft");
        assert.deepEqual(await pointer(page), [3, 4]);
        await page.frame();
        const outlineByKeys = await page.screenshot();
        await page.mouse("mouseMoved", ...centre(L, 1, 3, 4));
        await page.frame();
        assert.equal(differences(outlineByKeys, await page.screenshot(), boards).length, 0);
        await press(page, "Enter");
        assert.notEqual((await square(page, 1, 3, 4)).state, 0);
        assert.match((await live(page))[0], /^D5: (miss|hit)/);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("plays the stacked boards of a phone by keys, and the bar's help line says the keys", async () => {
        const page = await site.browser.newPage({ width: 375, height: 667 });
        await page.goto(site.base);
        await page.waitForLine("Rendering game...");
        await page.evaluate("Module._bs_newGame(11), true");
        assert.equal(await page.evaluate("Module._bs_layout(), bsLayout.stacked"), true);
        assert.match(await page.evaluate("document.getElementById('help').textContent"), /^Click your board/);
        await press(page, "Tab", "ArrowRight", "ArrowDown", "ArrowDown", "Enter");
        assert.deepEqual(await square(page, 0, 1, 2), { state: 0, length: 5, sunk: false });
        assert.match(await page.evaluate("document.getElementById('help').textContent"),
                     /^Arrow keys move the cursor on your board; Enter or Space sets the next ship there; R turns it;/);
        await press(page, "s", "End", "ArrowDown");
        assert.deepEqual(await pointer(page), [13, 1], "on the computer's board, now on top");
        await press(page, "Enter");
        assert.notEqual((await square(page, 1, 13, 1)).state, 0);
        assert.match((await live(page))[0], /^N2: (miss|hit)/);
        assert.match(await page.evaluate("document.getElementById('help').textContent"),
                     /^Arrow keys move the cursor on the computer's board; Enter or Space fires there;/);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it("keeps only the rows and columns near the cursor in the tree on a board of a million squares", async () => {
        const page = await site.page("?1000,1000,17,25,33,25,1");
        await press(page, "Tab", "s");
        await keyDown(page, "End", CTRL);
        await keyUp(page, "End", CTRL);
        await press(page, "PageUp", "ArrowLeft");
        const at = await pointer(page);
        assert.ok(at !== null && at[0] > 900 && at[1] > 900, `the cursor went to the far corner: ${at}`);
        const { grids } = await tree(page);
        const grid = grids["The computer's board"];
        assert.deepEqual(await counts(page), [1000, 1000, 1000, 1000]);
        assert.ok(grid.rows <= 15 && grid.count <= 15 * 15, `${grid.rows} rows, ${grid.count} squares`);
        assert.equal(grids["Your board"].count, grid.count);
        // The focused square is the game's, named as the labels run out.
        const focused = await page.evaluate(`(() => { const c = document.querySelector("#access-enemy [tabindex='0']");
            return [c.getAttribute("aria-label"), c.getAttribute("aria-description")]; })()`);
        assert.deepEqual(focused, [`column ${at[0] + 1}, row ${at[1] + 1}`, "not fired at"]);
        await press(page, "Enter");
        assert.equal((await live(page))[0], `column ${at[0] + 1}, row ${at[1] + 1}: ${
            (await square(page, 1, at[0], at[1])).state === 1 ? "miss" : "hit"}`);
        // Back to the first square: its label is the board's.
        await keyDown(page, "Home", CTRL);
        await keyUp(page, "Home", CTRL);
        const first = await pointer(page);
        assert.ok(first[0] < 3 && first[1] < 3, `${first}`);
        assert.equal(await page.evaluate(`document.querySelector("#access-enemy [tabindex='0']").getAttribute("aria-label")`),
                     label(...first));
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});
