#include "renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "glyphs.h"
#include "opengl.h"

namespace {

using Batch = Canvas::Batch;
using Colour = Canvas::Colour;
using Vertex = Canvas::Vertex;

#if defined(__EMSCRIPTEN__)
// WebGL draws every line one pixel wide and without smoothing: in the browser
// the wide and the smoothed lines go out as the quads such lines cover.
bool const LINES_AS_QUADS = true;
// The browser's emulation of glBegin and glEnd keeps each vertex's attributes
// in one interleaved record whose layout it takes from the first vertex: there
// every vertex carries its own colour and, in a textured batch, its texel.
bool const ATTRIBUTES_PER_VERTEX = true;
// The browser's emulation of fixed-function OpenGL multiplies the colour by
// all four channels of the texture, and an alpha texture's colour is black
// there: its texels are white, with the bits as their alpha.
GLenum const GLYPH_FORMAT = GL_LUMINANCE_ALPHA;
int const GLYPH_CHANNELS = 2;
// The bound on what OpenGL has in hand is for the desktop's drivers (Mesa's
// software rasteriser above all); in the browser the runs go out whole.
bool const BOUND_IN_FLIGHT = false;
#else
bool const BOUND_IN_FLIGHT = true;
bool const LINES_AS_QUADS = false;
bool const ATTRIBUTES_PER_VERTEX = false;
GLenum const GLYPH_FORMAT = GL_ALPHA;
int const GLYPH_CHANNELS = 1;
#endif

// The glyph texture of the current context; 0 until it is made.
GLuint glyphTexture = 0;

// OpenGL 3.2's fences (ARB_sync), where the context has them: a fence put in
// after a piece of the frame tells when the driver has drawn it, without
// waiting for what came after it.
#if !defined(APIENTRY)
#define APIENTRY
#endif
using Sync = void*;
using FenceSync = Sync(APIENTRY*)(GLenum condition, GLbitfield flags);
using ClientWaitSync = GLenum(APIENTRY*)(Sync sync, GLbitfield flags, std::uint64_t timeout);
using DeleteSync = void(APIENTRY*)(Sync sync);
GLenum const SYNC_GPU_COMMANDS_COMPLETE = 0x9117;
GLbitfield const SYNC_FLUSH_COMMANDS_BIT = 0x1;
GLenum const ALREADY_SIGNALED = 0x911A;
GLenum const CONDITION_SATISFIED = 0x911C;
// How long a wait for a fence may take before the renderer gives up on
// fences and waits with glFinish: far beyond any frame's piece.
std::uint64_t const FENCE_PATIENCE_NS = 60ull * 1000 * 1000 * 1000;

// The fences of the current context.
struct Fences {
    bool looked = false; // whether the context was asked
    FenceSync fence = nullptr;
    ClientWaitSync wait = nullptr;
    DeleteSync remove = nullptr;
};
Fences fences;

#if defined(_WIN32)
// An OpenGL function of the current context by name: Windows' OpenGL library
// has only version 1.1's.
void* glFunction(char const* name) {
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}
#endif

// Whether the current context offers fences: OpenGL 3.2 or ARB_sync.
bool contextHasFences() {
    char const* const version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    if (version != nullptr) {
        char const* p = version;
        for (; *p >= '0' && *p <= '9'; ++p) {
            major = major * 10 + (*p - '0');
        }
        if (*p == '.') {
            for (++p; *p >= '0' && *p <= '9'; ++p) {
                minor = minor * 10 + (*p - '0');
            }
        }
    }
    if (major > 3 || (major == 3 && minor >= 2)) {
        return true;
    }
    char const* const extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_ARB_sync") != nullptr;
}

// The fences of the current context, looked up on first use; null functions
// where it has none (and always in the browser, where nothing is bounded).
Fences const& currentFences() {
    if (!fences.looked) {
        fences.looked = true;
        if (BOUND_IN_FLIGHT && contextHasFences()) {
#if defined(_WIN32)
            fences.fence = reinterpret_cast<FenceSync>(glFunction("glFenceSync"));
            fences.wait = reinterpret_cast<ClientWaitSync>(glFunction("glClientWaitSync"));
            fences.remove = reinterpret_cast<DeleteSync>(glFunction("glDeleteSync"));
#elif !defined(__EMSCRIPTEN__)
            // Straight from the library: asked for by name (glXGetProcAddress),
            // Mesa's driver makes entries for them that it never frees.
            fences.fence = [](GLenum condition, GLbitfield flags) -> Sync {
                return glFenceSync(condition, flags);
            };
            fences.wait = [](Sync sync, GLbitfield flags, std::uint64_t timeout) -> GLenum {
                return glClientWaitSync(static_cast<GLsync>(sync), flags, timeout);
            };
            fences.remove = [](Sync sync) { glDeleteSync(static_cast<GLsync>(sync)); };
#endif
            if (fences.fence == nullptr || fences.wait == nullptr || fences.remove == nullptr) {
                fences = Fences();
                fences.looked = true;
            }
        }
    }
    return fences;
}

} // namespace

bool Renderer::lineQuad(float x0, float y0, float x1, float y1, float width, bool smooth,
                        bool capped, float (&q)[8]) {
    float const dx = x1 - x0;
    float const dy = y1 - y0;
    float const length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        return false;
    }
    float nx = 0;
    float ny = 0;
    if (smooth) {
        nx = -dy / length * width / 2;
        ny = dx / length * width / 2;
    } else if (std::fabs(dx) >= std::fabs(dy)) {
        ny = width / 2;
        if (capped) {
            float const cap = (dx < 0 ? -width : width) / 2;
            x0 -= cap;
            x1 += cap;
        }
    } else {
        nx = width / 2;
        if (capped) {
            float const cap = (dy < 0 ? -width : width) / 2;
            y0 -= cap;
            y1 += cap;
        }
    }
    float const corners[8] = {x0 + nx, y0 + ny, x1 + nx, y1 + ny,
                              x1 - nx, y1 - ny, x0 - nx, y0 - ny};
    std::copy(corners, corners + 8, q);
    return true;
}

namespace {

// Moves the modelview matrix by (x, y) pixels; by a move and its opposite it
// comes back exactly where it was.
void moveBy(float x, float y) {
    if (x != 0 || y != 0) {
        glTranslatef(x, y, 0);
    }
}

// What a run of vertices last gave OpenGL, so that on the desktop a colour or
// a texel is given again only when it changes.
class Attributes {
  public:
    // For a run in the palette's colours, with texels when textured.
    Attributes(std::vector<Colour> const& p, bool t) : palette(p), textured(t) {}

    // Gives OpenGL a vertex at (x, y) with the colour and texel of v.
    void vertex(Vertex const& v, float x, float y) {
        if (ATTRIBUTES_PER_VERTEX || v.colour != colour) {
            assert(v.colour >= 0 && static_cast<std::size_t>(v.colour) < palette.size());
            colour = v.colour;
            Colour const& c = palette[static_cast<std::size_t>(colour)];
            glColor4f(c.r, c.g, c.b, c.a);
        }
        if (textured && (ATTRIBUTES_PER_VERTEX || v.s != s || v.t != t)) {
            texel(v);
        }
        glVertex2f(x, y);
    }

    // Gives OpenGL the texel of v.
    void texel(Vertex const& v) {
        s = v.s;
        t = v.t;
        glTexCoord2f(s, t);
    }

  private:
    std::vector<Colour> const& palette;
    bool const textured;
    int colour = -1;
    float s = -1;
    float t = -1;
};

} // namespace

std::size_t const Renderer::VERTICES_IN_FLIGHT = 32768;
std::size_t const Renderer::RUN_VERTICES = 64;

Canvas::Raster Renderer::rasterPosition(float x, float y, Canvas::Raster const& estimate) {
#if defined(__EMSCRIPTEN__)
    (void)x;
    (void)y;
    return estimate;
#else
    (void)estimate;
    GLfloat position[4] = {0, 0, 0, 0};
    GLboolean valid = GL_FALSE;
    moveBy(originX, originY);
    glRasterPos2f(x, y);
    moveBy(-originX, -originY);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return {position[0], position[1], valid == GL_TRUE};
#endif
}

void Renderer::moveOrigin(float x, float y) {
    originX = x;
    originY = y;
}

void Renderer::setScale(int s) {
    assert(s >= 1);
    scale = s;
}

void Renderer::submit(std::vector<Batch const*> const& batches,
                      std::vector<Colour> const& palette) {
    moveBy(originX, originY);
#if defined(__EMSCRIPTEN__)
    if (vertexArrays) {
        submitArrays(batches, palette);
        moveBy(-originX, -originY);
        return;
    }
#endif
    State state = NONE;
    bool const plainCrosses = plainCrossesPay(batches);
    for (Batch const* batch : batches) {
        assert(batch != nullptr && !batch->vertices.empty());
        State const wanted = stateOf(batch->kind, plainCrosses);
        if (wanted != state) {
            leave(state);
            enter(wanted);
            state = wanted;
        }
        draw(*batch, palette, state == TEXTURED);
    }
    leave(state);
    waitForPending();
    moveBy(-originX, -originY);
}

// The batch's vertices as they are, or its segments as the quads they cover.
void Renderer::draw(Batch const& batch, std::vector<Colour> const& palette, bool textured) {
    // Scaled, the browser's 1-pixel lines are quads too.
    bool const lineQuads =
        LINES_AS_QUADS && (batch.kind == Canvas::WIDE || batch.kind == Canvas::SMOOTH ||
                           (batch.kind == Canvas::LINE && scale > 1));
    bool const quads = batch.kind == Canvas::FILL || batch.kind == Canvas::GLYPH || lineQuads;
    std::vector<Vertex> const& v = batch.vertices;
    Attributes out(palette, textured);
    if (textured && batch.kind != Canvas::GLYPH && !ATTRIBUTES_PER_VERTEX) {
        // Every vertex has the opaque texel: given before glBegin, OpenGL
        // keeps it as a constant instead of carrying it with each vertex
        // into the rasteriser.
        out.texel(v.front());
    }
    GLenum const mode = quads ? GL_QUADS : GL_LINES;
    // The run is opened at its first primitive and again after each wait,
    // so that none is empty.
    bool open = false;
    auto begin = [&] {
        if (!open) {
            glBegin(mode);
            open = true;
            inFlight += RUN_VERTICES;
        }
    };
    // A primitive of n vertices is given: past the bound, the run is cut
    // there and OpenGL draws everything before the next one. The current
    // colour and texel stay for the rest of the run.
    auto given = [&](std::size_t n) {
        inFlight += n;
        if (BOUND_IN_FLIGHT && inFlight >= VERTICES_IN_FLIGHT) {
            glEnd();
            open = false;
            catchUp();
        }
    };
    if (lineQuads) {
        float const width = static_cast<float>(scale * (batch.kind == Canvas::WIDE     ? 3
                                                        : batch.kind == Canvas::SMOOTH ? 2
                                                                                       : 1));
        bool const smooth = batch.kind == Canvas::SMOOTH;
        float q[8];
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            if (lineQuad(v[k].x, v[k].y, v[k + 1].x, v[k + 1].y, width, smooth, scale > 1, q)) {
                begin();
                for (int c = 0; c < 8; c += 2) {
                    out.vertex(v[k], q[c], q[c + 1]);
                }
                given(4);
            }
        }
    } else {
        std::size_t const n = quads ? 4 : 2;
        for (std::size_t k = 0; k + n <= v.size(); k += n) {
            begin();
            for (std::size_t c = k; c < k + n; ++c) {
                out.vertex(v[c], v[c].x, v[c].y);
            }
            given(n);
        }
    }
    if (open) {
        glEnd();
    }
}

Renderer::State Renderer::stateOf(Canvas::Kind kind, bool plainCrosses) {
    if (kind == Canvas::SMOOTH && plainCrosses) {
        return PLAIN_SMOOTH;
    }
    return kind == Canvas::LINE ? THIN : kind == Canvas::WIDE ? THICK : TEXTURED;
}

// Drawn with the glyph texture, a smoothed segment costs the driver a texel
// carried to each of its corners and fragments: untextured, the frames of a
// 100 x 100 and a 300 x 300 board without the view took about 3% less. But
// where crosses and the view's numbers take turns, layer after layer, each
// cross batch costs two changes of state more, and a frame of the view would
// make tens of thousands of them. So the crosses go untextured where their
// vertices are at least PLAIN_VERTICES for each change of state that this
// adds. The browser draws its crosses as quads, in the textured state.
bool Renderer::plainCrossesPay(std::vector<Batch const*> const& batches) {
    if (LINES_AS_QUADS) {
        return false;
    }
    std::size_t const PLAIN_VERTICES = 512;
    State shared = NONE;
    State plain = NONE;
    std::size_t changesShared = 0;
    std::size_t changesPlain = 0;
    std::size_t crossVertices = 0;
    for (Batch const* batch : batches) {
        State const s = stateOf(batch->kind, false);
        State const p = stateOf(batch->kind, true);
        changesShared += s != shared ? 1 : 0;
        changesPlain += p != plain ? 1 : 0;
        shared = s;
        plain = p;
        crossVertices += batch->kind == Canvas::SMOOTH ? batch->vertices.size() : 0;
    }
    std::size_t const added = changesPlain > changesShared ? changesPlain - changesShared : 0;
    return crossVertices > 0 && crossVertices >= added * PLAIN_VERTICES;
}

void Renderer::enter(State state) const {
    if (state == THICK && !LINES_AS_QUADS) {
        glLineWidth(static_cast<float>(3 * scale));
    }
    if (state == THIN && !LINES_AS_QUADS && scale > 1) {
        glLineWidth(static_cast<float>(scale));
    }
    if (state == PLAIN_SMOOTH) {
        glEnable(GL_LINE_SMOOTH);
        glLineWidth(static_cast<float>(2 * scale));
    }
    if (state == TEXTURED) {
        bindGlyphs();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        if (!LINES_AS_QUADS) {
            glEnable(GL_LINE_SMOOTH);
            glLineWidth(static_cast<float>(2 * scale));
        }
    }
}

void Renderer::leave(State state) const {
    if ((state == THICK || (state == THIN && scale > 1)) && !LINES_AS_QUADS) {
        glLineWidth(1);
    }
    if (state == PLAIN_SMOOTH) {
        glLineWidth(1);
        glDisable(GL_LINE_SMOOTH);
    }
    if (state == TEXTURED) {
        if (!LINES_AS_QUADS) {
            glLineWidth(1);
            glDisable(GL_LINE_SMOOTH);
        }
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
    }
}

// The vertices given so far go to the driver as a piece of their own (a
// fence ends the driver's scene), and the piece before them must have been
// drawn before any more are given: the driver rasterises one piece while the
// next is given, and never holds more than two. Without fences OpenGL draws
// everything first (glFinish).
void Renderer::catchUp() {
    Fences const& f = currentFences();
    Sync const next = f.fence != nullptr ? f.fence(SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
    if (next == nullptr) {
        glFinish();
        pending = nullptr;
    } else {
        DeleteSync const remove = f.remove;
        waitForPending();
        // Where the wait failed, everything is drawn and the fences are done
        // with: the new one goes too.
        pending = f.fence != nullptr ? next : nullptr;
        if (pending == nullptr) {
            remove(next);
        }
    }
    inFlight = 0;
}

// The piece before the last one is drawn once this returns, and its fence is
// gone: none is left behind once the batches are drawn.
void Renderer::waitForPending() {
    if (pending == nullptr) {
        return;
    }
    Fences const& f = currentFences();
    GLenum const waited = f.wait(pending, SYNC_FLUSH_COMMANDS_BIT, FENCE_PATIENCE_NS);
    f.remove(pending);
    pending = nullptr;
    if (waited != ALREADY_SIGNALED && waited != CONDITION_SATISFIED) {
        // Something is wrong with the fences: wait for everything, and from
        // now on without them.
        glFinish();
        fences = Fences();
        fences.looked = true;
    }
}

void Renderer::frameShown() {
    assert(pending == nullptr);
    inFlight = 0;
}

void Renderer::contextLost() {
    glyphTexture = 0;
    inFlight = 0;
    // The fence went with the context.
    pending = nullptr;
    fences = Fences();
}

// The texture never changes once made: an alpha texture, 1 where a glyph's
// bit is set and 0 elsewhere.
void Renderer::bindGlyphs() {
    if (glyphTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, glyphTexture);
        return;
    }
    std::vector<unsigned char> const texels = Glyphs::texture(GLYPH_CHANNELS);
    glGenTextures(1, &glyphTexture);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLYPH_FORMAT, Glyphs::TEXTURE_WIDTH, Glyphs::TEXTURE_HEIGHT, 0,
                 GLYPH_FORMAT, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
