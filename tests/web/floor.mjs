// The floor of the browser's drawing: a plain WebGL page drawing the same
// pieces as the game, for the figures (tests/web/figures.mjs). The script
// below goes into the test page; the page's bs_floorMilliseconds (its test
// hooks) then draws a frame as the game does and hands a copy of each vertex
// array to bsFloor.draw; once the game's frame is done, bsFloor.end draws
// them again on a canvas of its own with plain WebGL: one program (the
// position moved by the array's origin, the colour times the glyph texture
// where textured, the alpha test), one buffer upload an array, a draw call a
// run (65,536 vertices at most, for 16-bit indices), quads through a static
// index buffer, and reads a pixel back. That is what is timed.
export const FLOOR = `window.bsFloor = (() => {
    let f = null;
    const shader = (gl, type, source) => {
        const s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        return s;
    };
    const make = (width, height, glyphs, glyphWidth, glyphHeight) => {
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const gl = canvas.getContext("webgl", { alpha: true, antialias: false, depth: false,
                                                preserveDrawingBuffer: true });
        const program = gl.createProgram();
        gl.attachShader(program, shader(gl, gl.VERTEX_SHADER, \`
            attribute vec2 p; attribute vec4 c; attribute vec2 st;
            uniform vec2 origin; uniform vec2 size;
            varying vec4 vc; varying vec2 vst;
            void main() {
                vec2 w = p + origin;
                gl_Position = vec4(w.x / size.x * 2.0 - 1.0, 1.0 - w.y / size.y * 2.0, 0.0, 1.0);
                vc = c;
                vst = st;
            }\`));
        gl.attachShader(program, shader(gl, gl.FRAGMENT_SHADER, \`
            precision mediump float;
            uniform sampler2D glyphs; uniform bool textured;
            varying vec4 vc; varying vec2 vst;
            void main() {
                vec4 colour = vc;
                if (textured) {
                    colour *= texture2D(glyphs, vst);
                    if (colour.a <= 0.0) discard;
                }
                gl_FragColor = colour;
            }\`));
        ["p", "c", "st"].forEach((name, i) => gl.bindAttribLocation(program, i, name));
        gl.linkProgram(program);
        gl.useProgram(program);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        for (const [k, v] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
                              [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) {
            gl.texParameteri(gl.TEXTURE_2D, k, v);
        }
        gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.LUMINANCE_ALPHA, glyphWidth, glyphHeight, 0, gl.LUMINANCE_ALPHA,
                      gl.UNSIGNED_BYTE, HEAPU8.slice(glyphs, glyphs + glyphWidth * glyphHeight * 2));
        const indices = new Uint16Array(65536 / 4 * 6);
        for (let q = 0; q < 65536 / 4; ++q) {
            indices.set([4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3], 6 * q);
        }
        gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
        gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        [0, 1, 2].forEach((a) => gl.enableVertexAttribArray(a));
        gl.uniform2f(gl.getUniformLocation(program, "size"), width, height);
        gl.enable(gl.BLEND);
        gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ZERO, gl.ONE);
        gl.clearColor(39 / 255, 78 / 255, 161 / 255, 1);
        return { canvas, gl, origin: gl.getUniformLocation(program, "origin"),
                 textured: gl.getUniformLocation(program, "textured") };
    };
    let arrays = [];
    return {
        start(width, height, glyphs, glyphWidth, glyphHeight) {
            if (f === null || f.canvas.width !== width || f.canvas.height !== height) {
                f = make(width, height, glyphs, glyphWidth, glyphHeight);
            }
            arrays = [];
            f.arrays = 0;
            f.runs = 0;
            f.draws = 0;
            f.bytes = 0;
        },
        // Kept to be drawn once the game's frame is done: the two contexts'
        // work would overlap.
        draw(vertices, count, runs, runCount, x, y) {
            arrays.push({ bytes: HEAPU8.slice(vertices, vertices + count * 20),
                          runs: HEAP32.slice(runs >> 2, (runs >> 2) + 4 * runCount), x, y });
        },
        // The game's frame finished, the arrays drawn here: the milliseconds
        // from the clear to the last pixel.
        end() {
            GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, new Uint8Array(4));
            const gl = f.gl;
            const start = performance.now();
            gl.clear(gl.COLOR_BUFFER_BIT);
            for (const a of arrays) {
                gl.bufferData(gl.ARRAY_BUFFER, a.bytes, gl.STREAM_DRAW);
                gl.uniform2f(f.origin, a.x, a.y);
                f.arrays += 1;
                f.runs += a.runs.length / 4;
                f.bytes += a.bytes.length;
                for (let r = 0; r < a.runs.length; r += 4) {
                    const [state, quads, first, n] = a.runs.subarray(r, r + 4);
                    gl.uniform1i(f.textured, state === 0 ? 1 : 0);
                    for (let from = first; from < first + n; from += 65536) {
                        const part = Math.min(65536, first + n - from);
                        f.draws += 1;
                        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, from * 20);
                        gl.vertexAttribPointer(1, 4, gl.UNSIGNED_BYTE, true, 20, from * 20 + 8);
                        gl.vertexAttribPointer(2, 2, gl.FLOAT, false, 20, from * 20 + 12);
                        if (quads) {
                            gl.drawElements(gl.TRIANGLES, part / 4 * 6, gl.UNSIGNED_SHORT, 0);
                        } else {
                            gl.drawArrays(gl.LINES, 0, part);
                        }
                    }
                }
            }
            gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
            arrays = [];
            return performance.now() - start;
        },
        // What the frame handed over: vertex arrays, runs, draw calls, bytes.
        counts() {
            return { arrays: f.arrays, runs: f.runs, draws: f.draws, bytes: f.bytes };
        },
        // The floor's picture, to see that it is the game's.
        hash() {
            const gl = f.gl;
            const bytes = new Uint8Array(f.canvas.width * f.canvas.height * 4);
            gl.readPixels(0, 0, f.canvas.width, f.canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
            let a = 0x811c9dc5;
            for (let i = 0; i < bytes.length; i += 4) {
                a = Math.imul(a ^ (bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16), 16777619);
            }
            return a >>> 0;
        },
    };
})();`;
