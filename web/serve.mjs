// A static file server for the page, on the loopback address only.
//   node web/serve.mjs DIR [PORT]   serves DIR on http://127.0.0.1:PORT (8000)
// Files go out compressed where the browser accepts it (brotli, else gzip; made
// once a file and kept while it is unchanged), with an ETag and
// "Cache-Control: no-cache": the browser and the page's service worker ask
// again each time and get "304 Not Modified" for what they have, so a new
// build is seen at the next load and an unchanged one costs no download.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
    ".zip": "application/zip",
};

// Types already compressed, sent as they are.
const COMPRESSED = new Set([".png", ".zip"]);

// An address as long as a browser sends (Chromium takes up to 2 MiB): the
// page reads its settings from the query, and no length may stop it.
const MAX_HEADER_BYTES = 3 * 1024 * 1024;

// The encodings a request accepts, from its Accept-Encoding (q=0 refuses).
export function acceptedEncodings(header = "") {
    const accepted = new Set();
    for (const item of header.split(",")) {
        const [name, ...params] = item.trim().toLowerCase().split(";");
        const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
        if (name && !(q && Number(q.slice(2)) === 0)) {
            accepted.add(name);
        }
    }
    return accepted;
}

// Starts serving dir; resolves to the server once it listens (port 0: any free one).
export function serve(dir, port = 8000) {
    const root = resolve(dir);
    // path -> { mtime, size, body, etag, br, gzip }
    const files = new Map();

    async function load(file) {
        const info = await stat(file);
        const known = files.get(file);
        if (known && known.mtime === info.mtimeMs && known.size === info.size) {
            return known;
        }
        const body = await readFile(file);
        const entry = { mtime: info.mtimeMs, size: info.size, body,
                        etag: `"${createHash("sha256").update(body).digest("base64url").slice(0, 22)}"` };
        if (!COMPRESSED.has(extname(file)) && body.length > 256) {
            entry.br = brotliCompressSync(body, {
                params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } });
            entry.gzip = gzipSync(body, { level: 9 });
        }
        files.set(file, entry);
        return entry;
    }

    const server = createServer({ maxHeaderSize: MAX_HEADER_BYTES }, async (request, response) => {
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
        let entry;
        try {
            entry = await load(file);
        } catch {
            response.writeHead(404).end();
            return;
        }
        const accepted = acceptedEncodings(request.headers["accept-encoding"]);
        const encoding = entry.br && accepted.has("br") ? "br" : entry.gzip && accepted.has("gzip") ? "gzip" : null;
        const headers = {
            "Content-Type": TYPES[extname(file)] || "application/octet-stream",
            "Cache-Control": "no-cache",
            ETag: encoding ? `${entry.etag.slice(0, -1)}-${encoding}"` : entry.etag,
        };
        if (entry.br) {
            headers.Vary = "Accept-Encoding";
        }
        const known = (request.headers["if-none-match"] || "").split(",").map((tag) => tag.trim());
        if (known.includes(headers.ETag)) {
            response.writeHead(304, headers).end();
            return;
        }
        const body = encoding ? entry[encoding] : entry.body;
        if (encoding) {
            headers["Content-Encoding"] = encoding;
        }
        headers["Content-Length"] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === "HEAD" ? undefined : body);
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
