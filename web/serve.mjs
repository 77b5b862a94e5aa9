// A static file server for the page, on the loopback address only.
//   node web/serve.mjs DIR [PORT]   serves DIR on http://127.0.0.1:PORT (8000)
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
    ".zip": "application/zip",
};

// Starts serving dir; resolves to the server once it listens (port 0: any free one).
export function serve(dir, port = 8000) {
    const root = resolve(dir);
    const server = createServer(async (request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        if (path.endsWith("/")) {
            path += "index.html";
        }
        // Only files inside the folder: no way out of it through "..".
        const file = normalize(join(root, path));
        if (file !== root && !file.startsWith(root + sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, {
                "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                "Cache-Control": "no-store",
            });
            response.end(request.method === "HEAD" ? undefined : body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((done, fail) => {
        server.once("error", fail);
        server.listen(port, "127.0.0.1", () => done(server));
    });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const dir = process.argv[2] || ".";
    const port = Number(process.argv[3] || 8000);
    const server = await serve(dir, port);
    console.log(`Serving ${resolve(dir)} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
