// The desktop build in a real window on the X display in DISPLAY, driven with
// xdotool and read back with ImageMagick's import: the other side of the
// picture comparison.
import { execFileSync, spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { decodePpm } from "./png.mjs";

const FAKETIME_LIBRARIES = ["/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                            "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"];

function xdotool(...args) {
    return execFileSync("xdotool", args, { encoding: "utf8", timeout: 20000 }).trim();
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

export class DesktopGame {
    // Starts the program with its clock frozen at time (a date, UTC), so that
    // it seeds its generator with that second.
    static async start(binary, time, args = []) {
        const faketime = FAKETIME_LIBRARIES.find((path) => existsSync(path));
        if (!faketime) {
            throw new Error("libfaketime not found (Debian package faketime)");
        }
        const child = spawn(binary, args, {
            stdio: ["ignore", "pipe", "pipe"],
            env: { ...process.env, TZ: "UTC", LD_PRELOAD: faketime, FAKETIME: time, FAKETIME_NO_CACHE: "1" },
        });
        const game = new DesktopGame(child);
        await game.waitForLine("Rendering game...");
        game.window = xdotool("search", "--sync", "--onlyvisible", "--pid", String(child.pid), "--name", "^Battleship game$")
            .split("\n")[0];
        await game.settle();
        return game;
    }

    constructor(child) {
        this.child = child;
        this.output = "";
        child.stdout.on("data", (chunk) => {
            this.output += chunk.toString();
        });
        child.stderr.on("data", () => {});
    }

    lines() {
        return this.output.split("\n").filter((line) => line !== "");
    }

    async waitForLine(text, timeout = 30000) {
        const end = Date.now() + timeout;
        while (!this.lines().includes(text)) {
            if (Date.now() > end || this.child.exitCode !== null) {
                throw new Error(`no line "${text}" from the desktop game: ${JSON.stringify(this.lines())}`);
            }
            await pause(20);
        }
    }

    // Waits until the window shows the same picture twice in a row.
    async settle() {
        let last = null;
        for (let i = 0; i < 50; ++i) {
            await pause(60);
            const now = this.capture();
            if (last && now.data.equals(last.data)) {
                return now;
            }
            last = now;
        }
        return last;
    }

    capture() {
        return decodePpm(execFileSync("import", ["-window", this.window, "-depth", "8", "ppm:-"],
                                      { maxBuffer: 64 << 20, timeout: 20000 }));
    }

    move(x, y) {
        xdotool("mousemove", "--window", this.window, String(x), String(y));
    }

    click(x, y, button = 1) {
        this.move(x, y);
        xdotool("click", String(button));
    }

    down(button) {
        xdotool("mousedown", String(button));
    }

    up(button) {
        xdotool("mouseup", String(button));
    }

    key(name) {
        xdotool("key", name);
    }

    async quit() {
        if (this.child.exitCode === null) {
            const ended = new Promise((done) => this.child.once("exit", done));
            this.key("q");
            const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
            await ended;
            clearTimeout(timer);
        }
    }
}
