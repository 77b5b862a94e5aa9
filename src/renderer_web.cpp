// The browser's way of handing the canvases' batches to OpenGL: the toolkit's
// emulation of fixed-function OpenGL on WebGL makes a JavaScript call of every
// glColor, glTexCoord and glVertex, and a draw call of every run between
// glBegin and glEnd. Here each submission is packed into one array of
// vertices in the program's memory, and what follows in the same state is
// drawn from it in one draw call (a run of 65,536 vertices at most: the
// emulation's indices are 16-bit).
//
// The pixels are those of the glBegin/glEnd runs: the same vertices in the
// same order, quads split into the same two triangles (the emulation's own
// index pattern, GL_QUADS through glDrawArrays), colours as the emulation
// stores those of glColor4f (clamped, times 255, truncated to a byte), and a
// texel with every vertex of a textured run.

#include "renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Batch = Canvas::Batch;
using Colour = Canvas::Colour;
using Vertex = Canvas::Vertex;

// One vertex as the arrays hand it over: interleaved, the position, the
// colour in bytes, the texel.
struct Packed {
    float x, y;
    std::uint8_t rgba[4];
    float s, t;
};
static_assert(sizeof(Packed) == 20, "interleaved without padding");

// The most vertices one draw call takes: the emulation's quad indices are
// 16-bit. Whole quads and whole segments.
std::size_t const RUN_LIMIT = 65536;
static_assert(RUN_LIMIT % 4 == 0, "a draw call of whole primitives");

// A colour channel as the emulation keeps glColor4f's inside glBegin/glEnd:
// clamped to 0..1, times 255 in double precision, truncated.
std::uint8_t channel(float c) {
    double const v = std::max(std::min(static_cast<double>(c), 1.0), 0.0);
    return static_cast<std::uint8_t>(v * 255.0);
}

// Consecutive vertices of the array drawn in one state and mode.
struct Run {
    int state;
    GLenum mode;
    std::size_t first;
    std::size_t count;
};

// The array of the submission being drawn, kept between submissions so that
// its memory is reused.
std::vector<Packed> packed;
std::vector<Run> runs;

} // namespace

bool Renderer::vertexArrays = true;
void (*Renderer::arrayDrawn)(void const*, int, int const*, int) = nullptr;

void Renderer::submitArrays(std::vector<Batch const*> const& batches,
                            std::vector<Colour> const& palette) {
    // The palette's colours in bytes, once.
    std::vector<std::uint32_t> bytes(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        Colour const& c = palette[i];
        std::uint8_t const rgba[4] = {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
        std::copy(rgba, rgba + 4, reinterpret_cast<std::uint8_t*>(&bytes[i]));
    }
    packed.clear();
    runs.clear();
    auto put = [&](Vertex const& v, float x, float y) {
        assert(v.colour >= 0 && static_cast<std::size_t>(v.colour) < bytes.size());
        Packed p;
        p.x = x;
        p.y = y;
        std::copy(
            reinterpret_cast<std::uint8_t const*>(&bytes[static_cast<std::size_t>(v.colour)]),
            reinterpret_cast<std::uint8_t const*>(&bytes[static_cast<std::size_t>(v.colour)]) + 4,
            p.rgba);
        p.s = v.s;
        p.t = v.t;
        packed.push_back(p);
    };
    for (Batch const* batch : batches) {
        assert(batch != nullptr && !batch->vertices.empty());
        State const state = stateOf(batch->kind);
        // WebGL's lines are one pixel wide and unsmoothed: the wide, the
        // smoothed and the scaled ones go out as the quads they cover.
        bool const lineQuads = batch->kind == Canvas::WIDE || batch->kind == Canvas::SMOOTH ||
                               (batch->kind == Canvas::LINE && scale > 1);
        bool const quads = batch->kind == Canvas::FILL || batch->kind == Canvas::GLYPH || lineQuads;
        GLenum const mode = quads ? GL_QUADS : GL_LINES;
        std::size_t const first = packed.size();
        std::vector<Vertex> const& v = batch->vertices;
        if (lineQuads) {
            float const width = static_cast<float>(scale * (batch->kind == Canvas::WIDE     ? 3
                                                            : batch->kind == Canvas::SMOOTH ? 2
                                                                                            : 1));
            bool const smooth = batch->kind == Canvas::SMOOTH;
            float q[8];
            for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
                if (lineQuad(v[k].x, v[k].y, v[k + 1].x, v[k + 1].y, width, smooth, scale > 1, q)) {
                    for (int c = 0; c < 8; c += 2) {
                        put(v[k], q[c], q[c + 1]);
                    }
                }
            }
        } else {
            std::size_t const n = quads ? 4 : 2;
            for (std::size_t k = 0; k + n <= v.size(); k += n) {
                for (std::size_t c = k; c < k + n; ++c) {
                    put(v[c], v[c].x, v[c].y);
                }
            }
        }
        std::size_t const count = packed.size() - first;
        if (count == 0) {
            continue;
        }
        if (!runs.empty() && runs.back().state == state && runs.back().mode == mode) {
            runs.back().count += count;
        } else {
            runs.push_back({state, mode, first, count});
        }
    }
    if (runs.empty()) {
        return;
    }

    if (arrayDrawn != nullptr) {
        std::vector<int> told;
        for (Run const& run : runs) {
            told.insert(told.end(), {run.state, run.mode == GL_QUADS ? 1 : 0,
                                     static_cast<int>(run.first), static_cast<int>(run.count)});
        }
        arrayDrawn(packed.data(), static_cast<int>(packed.size()), told.data(),
                   static_cast<int>(runs.size()));
    }

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    State state = NONE;
    for (Run const& run : runs) {
        State const wanted = static_cast<State>(run.state);
        if (wanted != state) {
            leave(state);
            enter(wanted);
            if (wanted == TEXTURED) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            } else if (state == TEXTURED) {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
            state = wanted;
        }
        for (std::size_t from = run.first; from < run.first + run.count; from += RUN_LIMIT) {
            std::size_t const n = std::min(RUN_LIMIT, run.first + run.count - from);
            Packed const* base = packed.data() + from;
            glVertexPointer(2, GL_FLOAT, sizeof(Packed), &base->x);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Packed), base->rgba);
            if (state == TEXTURED) {
                glTexCoordPointer(2, GL_FLOAT, sizeof(Packed), &base->s);
            }
            glDrawArrays(run.mode, 0, static_cast<GLsizei>(n));
        }
    }
    if (state == TEXTURED) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    leave(state);
}
