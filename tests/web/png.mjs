// Just enough of PNG and PPM for the tests' pictures: 8-bit RGB or RGBA PNGs
// without interlacing (what Chromium's screenshots are) and binary PPMs (what
// ImageMagick gives for the desktop's window), both to 3 bytes a pixel.
import { inflateSync } from "node:zlib";

export function decodePng(file) {
    const signature = "89504e470d0a1a0a";
    if (file.subarray(0, 8).toString("hex") !== signature) {
        throw new Error("not a PNG file");
    }
    let width = 0;
    let height = 0;
    let channels = 0;
    const compressed = [];
    for (let at = 8; at < file.length;) {
        const length = file.readUInt32BE(at);
        const type = file.toString("latin1", at + 4, at + 8);
        const body = file.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8];
            const colour = body[9];
            if (depth !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) {
                throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${body[12]}`);
            }
            channels = colour === 6 ? 4 : 3;
        } else if (type === "IDAT") {
            compressed.push(body);
        } else if (type === "IEND") {
            break;
        }
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = rows.subarray(y * stride, (y + 1) * stride);
        const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? row[i - channels] : 0;
            const b = above[i];
            const c = i >= channels ? above[i - channels] : 0;
            let v = source[i];
            if (filter === 1) {
                v += a;
            } else if (filter === 2) {
                v += b;
            } else if (filter === 3) {
                v += (a + b) >> 1;
            } else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            row[i] = v & 255;
        }
    }
    const data = Buffer.alloc(width * height * 3);
    for (let p = 0; p < width * height; ++p) {
        rows.copy(data, p * 3, p * channels, p * channels + 3);
    }
    return { width, height, data };
}

export function decodePpm(file) {
    // P6, then width, height and the maximum value, each after white space.
    const header = /^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(file.toString("latin1", 0, 64));
    if (!header || header[3] !== "255") {
        throw new Error("not an 8-bit binary PPM file");
    }
    const width = Number(header[1]);
    const height = Number(header[2]);
    const data = Buffer.from(file.subarray(header[0].length, header[0].length + width * height * 3));
    return { width, height, data };
}

// The colour of a pixel: [r, g, b].
export function pixel(picture, x, y) {
    const at = (y * picture.width + x) * 3;
    return [picture.data[at], picture.data[at + 1], picture.data[at + 2]];
}
