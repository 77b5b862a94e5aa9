// Headless Chromium driven through its DevTools protocol, spoken directly over
// the pipe that --remote-debugging-pipe opens (file descriptors 3 and 4): no
// port to find or to share, no client library between the tests and the
// protocol, and nothing tied to one release of the browser.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { decodePng } from "./png.mjs";

const EXECUTABLE = process.env.BS_CHROMIUM || "/usr/bin/chromium";

// WebGL through SwiftShader, and nothing that would reach the network.
const FLAGS = [
    "--headless=new",
    "--enable-unsafe-swiftshader",
    "--use-angle=swiftshader",
    "--no-sandbox",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--disable-default-apps",
    "--disable-features=Translate,MediaRouter,OptimizationHints",
    "--mute-audio",
    "--hide-scrollbars",
    "--force-device-scale-factor=1",
];

// One running browser.
export class Browser {
    static async launch({ width = 1599, height = 899 } = {}) {
        const profile = mkdtempSync(join(tmpdir(), "bs-chromium-"));
        const child = spawn(
            EXECUTABLE,
            [...FLAGS, `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
             "--remote-debugging-pipe", "about:blank"],
            { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
        const browser = new Browser(child, profile);
        await browser.send("Target.setDiscoverTargets", { discover: true });
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = new Set();
        this.log = "";
        this.exited = false;
        child.stderr.on("data", (chunk) => {
            this.log = (this.log + chunk.toString()).slice(-20000);
        });
        child.on("exit", () => {
            this.exited = true;
            for (const { fail, method } of this.pending.values()) {
                fail(new Error(`Chromium ended during ${method}:\n${this.log}`));
            }
            this.pending.clear();
        });
        this.input = child.stdio[3];
        let buffer = "";
        child.stdio[4].on("data", (chunk) => {
            buffer += chunk.toString();
            let end;
            while ((end = buffer.indexOf("\0")) >= 0) {
                const message = JSON.parse(buffer.slice(0, end));
                buffer = buffer.slice(end + 1);
                this.dispatch(message);
            }
        });
    }

    dispatch(message) {
        if (message.id !== undefined) {
            const call = this.pending.get(message.id);
            if (call) {
                this.pending.delete(message.id);
                if (message.error) {
                    call.fail(new Error(`${call.method}: ${message.error.message}`));
                } else {
                    call.done(message.result);
                }
            }
            return;
        }
        for (const listener of [...this.listeners]) {
            listener(message);
        }
    }

    // One protocol command; sessionId names the page it is for.
    send(method, params = {}, sessionId = undefined) {
        if (this.exited) {
            return Promise.reject(new Error(`Chromium has ended:\n${this.log}`));
        }
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) {
            message.sessionId = sessionId;
        }
        return new Promise((done, fail) => {
            this.pending.set(id, { done, fail, method });
            this.input.write(JSON.stringify(message) + "\0");
        });
    }

    // A new tab of the given size, attached to.
    async newPage({ width = 1599, height = 899 } = {}) {
        const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
        const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
        const page = new Page(this, targetId, sessionId);
        // The tab in front: a page behind another one may not take full screen.
        await page.send("Page.bringToFront");
        await page.send("Page.enable");
        await page.send("Runtime.enable");
        await page.send("Log.enable");
        await page.send("Emulation.setDeviceMetricsOverride",
                        { width, height, deviceScaleFactor: 1, mobile: false });
        return page;
    }

    async close() {
        if (!this.exited) {
            const ended = new Promise((done) => this.child.once("exit", done));
            this.send("Browser.close").catch(() => {});
            const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
            await ended;
            clearTimeout(timer);
        }
        rmSync(this.profile, { recursive: true, force: true });
    }
}

// One tab: navigation, the console, input events and screenshots.
export class Page {
    constructor(browser, targetId, sessionId) {
        this.browser = browser;
        this.targetId = targetId;
        this.sessionId = sessionId;
        this.console = []; // every console line, in order: { type, text }
        this.errors = [];  // uncaught exceptions
        this.notes = [];   // the browser's own console notes (interventions, violations): { source, level, text }
        this.waiters = new Set();
        browser.listeners.add((message) => {
            if (message.sessionId !== sessionId) {
                return;
            }
            if (message.method === "Runtime.consoleAPICalled") {
                const text = message.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
                this.console.push({ type: message.params.type, text });
            } else if (message.method === "Log.entryAdded") {
                const { source, level, text } = message.params.entry;
                this.notes.push({ source, level, text });
            } else if (message.method === "Runtime.exceptionThrown") {
                const details = message.params.exceptionDetails;
                this.errors.push(details.exception?.description ?? details.text);
            }
            for (const waiter of [...this.waiters]) {
                waiter(message);
            }
        });
    }

    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }

    // Resolves with the first event of that name for which test() holds.
    event(method, test = () => true, timeout = 30000) {
        return new Promise((done, fail) => {
            const timer = setTimeout(() => {
                this.waiters.delete(waiter);
                fail(new Error(`no ${method} within ${timeout} ms`));
            }, timeout);
            const waiter = (message) => {
                if (message.method === method && test(message.params)) {
                    clearTimeout(timer);
                    this.waiters.delete(waiter);
                    done(message.params);
                }
            };
            this.waiters.add(waiter);
        });
    }

    // Runs a script before any of the page's own, on every navigation.
    async beforeLoad(source) {
        await this.send("Page.addScriptToEvaluateOnNewDocument", { source });
    }

    // Loads the address and waits for the page's load event.
    async goto(url) {
        this.console = [];
        this.errors = [];
        this.notes = [];
        const loaded = this.event("Page.loadEventFired");
        const result = await this.send("Page.navigate", { url });
        if (result.errorText) {
            throw new Error(`${url}: ${result.errorText}`);
        }
        await loaded;
    }

    // The value of a script's expression (a promise is waited for).
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
            expression, returnByValue: true, awaitPromise: true, userGesture: false });
        if (exceptionDetails) {
            throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        }
        return result.value;
    }

    // Waits until the expression is true.
    async waitFor(expression, timeout = 30000) {
        const end = Date.now() + timeout;
        for (;;) {
            if (await this.evaluate(expression)) {
                return;
            }
            if (Date.now() > end) {
                throw new Error(`still false after ${timeout} ms: ${expression}`);
            }
            await new Promise((done) => setTimeout(done, 20));
        }
    }

    // Waits until the expression has stayed true for `steady` ms on end.
    async waitSteady(expression, steady, timeout = 30000) {
        const end = Date.now() + timeout;
        let since = null;
        for (;;) {
            const now = Date.now();
            if (!(await this.evaluate(expression))) {
                since = null;
            } else if (since === null) {
                since = now;
            } else if (now - since >= steady) {
                return;
            }
            if (now > end) {
                throw new Error(`not true for ${steady} ms on end within ${timeout} ms: ${expression}`);
            }
            await new Promise((done) => setTimeout(done, 20));
        }
    }

    // Waits until a console line with this text has come.
    async waitForLine(text, timeout = 30000) {
        const end = Date.now() + timeout;
        while (!this.lines().includes(text)) {
            if (Date.now() > end) {
                throw new Error(`no console line "${text}" within ${timeout} ms; lines: ${JSON.stringify(this.lines())}`);
            }
            await new Promise((done) => setTimeout(done, 20));
        }
    }

    // The texts of the console lines so far.
    lines() {
        return this.console.map((line) => line.text);
    }

    // Waits until the game has drawn what its last input asked for: the
    // redraw runs in the next animation frame, shown by the one after it.
    async frame() {
        await this.evaluate(
            "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))");
    }

    // A mouse event at a pixel of the page: "mouseMoved", "mousePressed" or
    // "mouseReleased"; button "left", "middle", "right" or "none".
    async mouse(type, x, y, button = "none") {
        const bits = { none: 0, left: 1, right: 2, middle: 4 };
        const held = type === "mousePressed" ? bits[button] : 0;
        await this.send("Input.dispatchMouseEvent",
                        { type, x, y, button, buttons: held, clickCount: button === "none" ? 0 : 1 });
    }

    // A click: the mouse moves there, the button goes down and up.
    async click(x, y, button = "left") {
        await this.mouse("mouseMoved", x, y);
        await this.mouse("mousePressed", x, y, button);
        await this.mouse("mouseReleased", x, y, button);
    }

    // A touch event of one finger at a pixel of the page: "touchStart",
    // "touchMove" or "touchEnd" (which lifts every finger).
    async touch(type, x, y) {
        await this.send("Input.dispatchTouchEvent",
                        { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
    }

    // A tap: a finger down and up at once.
    async tap(x, y) {
        await this.touch("touchStart", x, y);
        await this.touch("touchEnd", x, y);
    }

    // A key typed: a letter (its upper-case key code, as browsers give it) or "Escape".
    async key(name) {
        const special = { Escape: { code: "Escape", keyCode: 27, text: "" } };
        const k = special[name] ?? { code: `Key${name.toUpperCase()}`, keyCode: name.toUpperCase().charCodeAt(0),
                                     text: name };
        const common = { key: name, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode };
        await this.send("Input.dispatchKeyEvent", { type: k.text ? "keyDown" : "rawKeyDown", text: k.text || undefined, ...common });
        await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
    }

    // The page as shown, decoded: { width, height, data } with 3 bytes a pixel.
    async screenshot() {
        const { data } = await this.send("Page.captureScreenshot", { format: "png" });
        return decodePng(Buffer.from(data, "base64"));
    }

    async close() {
        await this.browser.send("Target.closeTarget", { targetId: this.targetId }).catch(() => {});
    }
}
