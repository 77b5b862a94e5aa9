#include "canvas.h"

#if defined(_WIN32)
#include <windows.h>
#endif
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// The overlap map keeps one entry per CELL x CELL pixels of the window.
int const CELL = 4;
// Pixels beyond a piece's vertices that drawing it may still touch: a wide or
// smoothed line reaches past its ends and sides.
float const FILL_MARGIN = 1.0f;
float const LINE_MARGIN = 2.0f;
float const SMOOTH_MARGIN = 3.0f;
// Numbers kept before the pending pieces are drawn, to bound the memory a
// frame of a huge board needs.
size_t const PENDING_LIMIT = 1 << 22;
// What OpenGL adds to a raster position before it rounds a bitmap's corner down.
float const BITMAP_EPSILON = 0.0001f;
// A raster position this close to a whole pixel, or to the window's edge, is
// taken from OpenGL itself: our own arithmetic could round it the other way.
double const RASTER_DOUBT = 1.0 / 64;

#if defined(__EMSCRIPTEN__)
// WebGL draws every line one pixel wide and without smoothing: in the browser
// the wide and the smoothed lines go out as the quads such lines cover.
bool const LINES_AS_QUADS = true;
// The browser's emulation of glBegin and glEnd keeps each vertex's attributes
// in one interleaved record whose layout it takes from the first vertex: there
// every vertex carries its own colour and, in a textured batch, its texel.
bool const ATTRIBUTES_PER_VERTEX = true;
#else
bool const LINES_AS_QUADS = false;
bool const ATTRIBUTES_PER_VERTEX = false;
#endif

// The corners of the quad that a line from (x0, y0) to (x1, y1) of the given
// width covers: an aliased wide line spreads along its minor axis, a smoothed
// one across its direction; neither reaches past its ends. False for a line
// of no length, which covers nothing.
bool lineQuad(float x0, float y0, float x1, float y1, float width, bool smooth, float (&q)[8]) {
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
    } else {
        nx = width / 2;
    }
    float const corners[8] = {x0 + nx, y0 + ny, x1 + nx, y1 + ny,
                              x1 - nx, y1 - ny, x0 - nx, y0 - ny};
    std::copy(corners, corners + 8, q);
    return true;
}

bool doubtful(double v) {
    return std::fabs(v - std::round(v)) < RASTER_DOUBT;
}

} // namespace

Canvas::Canvas(int w, int h, float ox, float oy)
    : width(std::max(w, 0)), height(std::max(h, 0)), originX(ox), originY(oy),
      columns((width + CELL - 1) / CELL), rows((height + CELL - 1) / CELL),
      overlap(static_cast<size_t>(columns) * rows, -1) {}

Canvas::~Canvas() {
    flush();
}

void Canvas::fill(int x0, int y0, int x1, int y1, Colour const& c) {
    int const v[] = {x0, y0, x1, y1};
    add(FILL, c, v, 4, FILL_MARGIN);
}

void Canvas::outline(int x0, int y0, int x1, int y1, Colour const& c, int lineWidth) {
    // The loop as its four sides, each drawn as OpenGL draws a loop's segments.
    int const v[] = {x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1, x0, y0};
    add(lineWidth == 1 ? LINE : WIDE, c, v, 16, LINE_MARGIN);
}

void Canvas::line(int x0, int y0, int x1, int y1, Colour const& c) {
    int const v[] = {x0, y0, x1, y1};
    add(LINE, c, v, 4, LINE_MARGIN);
}

void Canvas::cross(int const (&v)[8], Colour const& c) {
    add(SMOOTH, c, v, 8, SMOOTH_MARGIN);
}

void Canvas::add(Kind kind, Colour const& c, int const* v, int n, float margin) {
    if (data.size() > PENDING_LIMIT) {
        flush();
    }
    int const first = static_cast<int>(data.size());
    data.insert(data.end(), v, v + n);
    int x0 = v[0];
    int x1 = v[0];
    int y0 = v[1];
    int y1 = v[1];
    for (int k = 2; k < n; k += 2) {
        x0 = std::min(x0, v[k]);
        x1 = std::max(x1, v[k]);
        y0 = std::min(y0, v[k + 1]);
        y1 = std::max(y1, v[k + 1]);
    }
    if (!place(kind, c, first, x0 - margin, y0 - margin, x1 + margin, y1 + margin)) {
        data.resize(first);
    }
}

// glBitmap puts a glyph's lower-left corner at the raster position less the
// font's origin, rounded down, then moves the raster position by the glyph's
// advance. Glyphs wholly outside the window are left out: they change no pixel.
void Canvas::text(float x, float y, char const* text, Glyphs::Font font, Colour const& c) {
    if (data.size() > PENDING_LIMIT) {
        flush();
    }
    float rx = 0;
    float ry = 0;
    if (!rasterPosition(x, y, rx, ry)) {
        return; // OpenGL ignores bitmaps at an invalid raster position
    }
    float const xo = Glyphs::xorig(font);
    float const yo = Glyphs::yorig(font);
    int const first = static_cast<int>(data.size());
    int left = width;
    int right = 0;
    int low = height;
    int high = 0;
    for (char const* p = text; *p != '\0'; ++p) {
        Glyphs::Glyph const g = Glyphs::glyph(font, static_cast<unsigned char>(*p));
        if (g.width > 0 && g.height > 0) {
            int const gx = static_cast<int>(std::floor(rx + BITMAP_EPSILON - xo));
            int const gy = static_cast<int>(std::floor(ry + BITMAP_EPSILON - yo));
            if (gx < width && gx + g.width > 0 && gy < height && gy + g.height > 0) {
                data.insert(data.end(), {gx, gy, g.s, g.t, g.width, g.height});
                left = std::min(left, gx);
                right = std::max(right, gx + g.width);
                low = std::min(low, gy);
                high = std::max(high, gy + g.height);
            }
        }
        rx += static_cast<float>(g.advance);
    }
    if (static_cast<int>(data.size()) == first) {
        return;
    }
    // The map runs top-down from the window's corner, the glyphs bottom-up.
    float const top = static_cast<float>(height - high);
    float const bottom = static_cast<float>(height - low);
    if (!place(GLYPH, c, first, left - originX, top - originY, right - originX, bottom - originY)) {
        data.resize(first);
    }
}

bool Canvas::rasterPosition(float x, float y, float& wx, float& wy) const {
    double const dx = static_cast<double>(x) + originX;
    double const dy = static_cast<double>(height) - (static_cast<double>(y) + originY);
    bool const doubt = doubtful(dx + BITMAP_EPSILON) || doubtful(dy + BITMAP_EPSILON) ||
                       std::fabs(dx) < RASTER_DOUBT || std::fabs(dx - width) < RASTER_DOUBT ||
                       std::fabs(dy) < RASTER_DOUBT || std::fabs(dy - height) < RASTER_DOUBT;
#if !defined(__EMSCRIPTEN__)
    if (doubt) {
        GLfloat position[4] = {0, 0, 0, 0};
        GLboolean valid = GL_FALSE;
        glRasterPos2f(x, y);
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        wx = position[0];
        wy = position[1];
        return valid == GL_TRUE;
    }
#else
    (void)doubt;
#endif
    wx = static_cast<float>(dx);
    wy = static_cast<float>(dy);
    return dx >= 0 && dx <= width && dy >= 0 && dy <= height;
}

bool Canvas::place(Kind kind, Colour const& c, int first, float x0, float y0, float x1, float y1) {
    float const wx0 = x0 + originX;
    float const wy0 = y0 + originY;
    float const wx1 = x1 + originX;
    float const wy1 = y1 + originY;
    if (!(wx1 >= 0 && wy1 >= 0 && wx0 < width && wy0 < height)) {
        return false;
    }
    int const cx0 = static_cast<int>(std::max(wx0, 0.0f)) / CELL;
    int const cy0 = static_cast<int>(std::max(wy0, 0.0f)) / CELL;
    int const cx1 = std::min(static_cast<int>(wx1) / CELL, columns - 1);
    int const cy1 = std::min(static_cast<int>(wy1) / CELL, rows - 1);
    int need = -1;
    for (int cy = cy0; cy <= cy1; ++cy) {
        int const* row = &overlap[static_cast<size_t>(cy) * columns];
        for (int cx = cx0; cx <= cx1; ++cx) {
            need = std::max(need, row[cx]);
        }
    }
    // After every piece it may overlap: in the same layer when those come
    // from batches drawn before its own kind's (or from its own batch), else
    // in the next layer.
    int layer = 0;
    if (need >= 0) {
        layer = need / KINDS + (need % KINDS > kind ? 1 : 0);
    }
    int const key = layer * KINDS + kind;
    for (int cy = cy0; cy <= cy1; ++cy) {
        int* row = &overlap[static_cast<size_t>(cy) * columns];
        std::fill(row + cx0, row + cx1 + 1, key);
    }
    items.push_back({key, colourIndex(c), first, static_cast<int>(data.size()) - first});
    return true;
}

int Canvas::colourIndex(Colour const& c) {
    for (size_t i = 0; i < palette.size(); ++i) {
        Colour const& p = palette[i];
        if (p.r == c.r && p.g == c.g && p.b == c.b && p.a == c.a) {
            return static_cast<int>(i);
        }
    }
    palette.push_back(c);
    return static_cast<int>(palette.size()) - 1;
}

void Canvas::flush() {
    if (!items.empty()) {
        drawBatches();
    }
    items.clear();
    data.clear();
    std::fill(overlap.begin(), overlap.end(), -1);
}

void Canvas::drawBatches() {
    // The pieces by batch, each batch in the order its pieces came.
    int keys = 0;
    for (Item const& item : items) {
        keys = std::max(keys, item.key + 1);
    }
    std::vector<int> start(static_cast<size_t>(keys) + 1, 0);
    for (Item const& item : items) {
        ++start[item.key + 1];
    }
    for (int k = 0; k < keys; ++k) {
        start[k + 1] += start[k];
    }
    std::vector<int> order(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        order[start[items[i].key]++] = static_cast<int>(i);
    }

    float const ts = 1.0f / Glyphs::TEXTURE_WIDTH;
    float const tt = 1.0f / Glyphs::TEXTURE_HEIGHT;
    int state = -1;
    size_t i = 0;
    while (i < order.size()) {
        Item const& head = items[order[i]];
        int const kind = head.key % KINDS;
        int const wanted = stateOf(kind);
        if (wanted != state) {
            leave(state);
            enter(wanted);
            state = wanted;
        }
        // The batch between one glBegin and glEnd: the driver gathers the
        // vertices into buffers of its own.
        float const opaqueS = Glyphs::OPAQUE_S * ts;
        float const opaqueT = Glyphs::OPAQUE_T * tt;
        if (state == TEXTURED && kind != GLYPH && !ATTRIBUTES_PER_VERTEX) {
            glTexCoord2f(opaqueS, opaqueT);
        }
        int colour = -1;
        Colour current = {0, 0, 0, 0};
        bool const textured = state == TEXTURED;
        // Before a vertex, where the browser needs them: its colour, its texel.
        auto attributes = [&current, textured](float s, float t) {
            if (ATTRIBUTES_PER_VERTEX) {
                glColor4f(current.r, current.g, current.b, current.a);
                if (textured) {
                    glTexCoord2f(s, t);
                }
            }
        };
        bool const lineQuads = LINES_AS_QUADS && (kind == WIDE || kind == SMOOTH);
        glBegin(kind == FILL || kind == GLYPH || lineQuads ? GL_QUADS : GL_LINES);
        size_t j = i;
        for (; j < order.size() && items[order[j]].key == head.key; ++j) {
            Item const& item = items[order[j]];
            if (item.colour != colour) {
                colour = item.colour;
                current = palette[colour];
                if (!ATTRIBUTES_PER_VERTEX) {
                    glColor4f(current.r, current.g, current.b, current.a);
                }
            }
            int const* d = &data[item.first];
            if (kind == FILL) {
                int const corners[8] = {d[0], d[1], d[2], d[1], d[2], d[3], d[0], d[3]};
                for (int k = 0; k < 8; k += 2) {
                    attributes(opaqueS, opaqueT);
                    glVertex2i(corners[k], corners[k + 1]);
                }
            } else if (kind == GLYPH) {
                // Whole window pixels, bottom-up, seen from the origin: the
                // quad's edges lie on pixel borders, far from the pixel
                // centres where coverage and texels are decided.
                for (int k = 0; k < item.count; k += 6) {
                    float const x0 = static_cast<float>(d[k]) - originX;
                    float const x1 = static_cast<float>(d[k] + d[k + 4]) - originX;
                    float const y0 = static_cast<float>(height - d[k + 1]) - originY;
                    float const y1 = static_cast<float>(height - d[k + 1] - d[k + 5]) - originY;
                    float const s0 = static_cast<float>(d[k + 2]) * ts;
                    float const s1 = static_cast<float>(d[k + 2] + d[k + 4]) * ts;
                    float const t0 = static_cast<float>(d[k + 3]) * tt;
                    float const t1 = static_cast<float>(d[k + 3] + d[k + 5]) * tt;
                    float const corners[16] = {s0, t0, x0, y0, s1, t0, x1, y0,
                                               s1, t1, x1, y1, s0, t1, x0, y1};
                    for (int v = 0; v < 16; v += 4) {
                        if (ATTRIBUTES_PER_VERTEX) {
                            glColor4f(current.r, current.g, current.b, current.a);
                        }
                        glTexCoord2f(corners[v], corners[v + 1]);
                        glVertex2f(corners[v + 2], corners[v + 3]);
                    }
                }
            } else if (lineQuads) {
                float const lineWidth = kind == WIDE ? 3.0f : 2.0f;
                float q[8];
                for (int k = 0; k + 3 < item.count; k += 4) {
                    if (lineQuad(static_cast<float>(d[k]), static_cast<float>(d[k + 1]),
                                 static_cast<float>(d[k + 2]), static_cast<float>(d[k + 3]),
                                 lineWidth, kind == SMOOTH, q)) {
                        for (int v = 0; v < 8; v += 2) {
                            attributes(opaqueS, opaqueT);
                            glVertex2f(q[v], q[v + 1]);
                        }
                    }
                }
            } else {
                for (int k = 0; k < item.count; k += 2) {
                    attributes(opaqueS, opaqueT);
                    glVertex2i(d[k], d[k + 1]);
                }
            }
        }
        glEnd();
        i = j;
    }
    leave(state);
}

int Canvas::stateOf(int kind) {
    return kind == LINE ? THIN : kind == WIDE ? THICK : TEXTURED;
}

void Canvas::enter(int state) {
    if (state == THICK && !LINES_AS_QUADS) {
        glLineWidth(3);
    }
    if (state == TEXTURED) {
        Glyphs::bind();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        if (!LINES_AS_QUADS) {
            glEnable(GL_LINE_SMOOTH);
            glLineWidth(2);
        }
    }
}

void Canvas::leave(int state) {
    if (state == THICK && !LINES_AS_QUADS) {
        glLineWidth(1);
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
