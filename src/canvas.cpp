#include "canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// The overlap map keeps one entry per CELL x CELL pixels of the window.
int const CELL = 4;
// Pixels beyond a piece's vertices that drawing it may still touch: a wide or
// smoothed line reaches past its ends and sides.
float const FILL_MARGIN = 1.0f;
float const LINE_MARGIN = 2.0f;
float const SMOOTH_MARGIN = 3.0f;
// Room for the pieces, and for as many quads, that a batch is given at its
// second piece.
std::size_t const FIRST_PIECES = 8;
// What OpenGL adds to a raster position before it rounds a bitmap's corner down.
float const BITMAP_EPSILON = 0.0001f;
// A raster position this close to a whole pixel, or to the window's edge, is
// taken from the target: our own arithmetic could round it the other way.
double const RASTER_DOUBT = 1.0 / 64;

// The glyph texture's opaque texel, normalised.
float const OPAQUE_S = Glyphs::OPAQUE_S / Glyphs::TEXTURE_WIDTH;
float const OPAQUE_T = Glyphs::OPAQUE_T / Glyphs::TEXTURE_HEIGHT;

// Whether v is so close to a whole number that rounding it is in doubt.
bool doubtful(double v) {
    return std::fabs(v - std::round(v)) < RASTER_DOUBT;
}

// An untextured shape's vertex: at (x, y), with the opaque texel.
Canvas::Vertex plain(int x, int y, int colour) {
    return {static_cast<float>(x), static_cast<float>(y), OPAQUE_S, OPAQUE_T, colour};
}

} // namespace

// Sixteen MiB of vertices: about what the pending pieces of the densest frame
// took before they were kept as vertices.
std::size_t const Canvas::PENDING_LIMIT = (std::size_t{16} << 20) / sizeof(Canvas::Vertex);

Canvas::Canvas(int w, int h, float ox, float oy, Target& t, int s)
    : width(std::max(w, 0)), height(std::max(h, 0)), clipX0(0), clipY0(0), clipX1(width),
      clipY1(height), originX(ox), originY(oy), target(t), scale(s),
      columns((width + CELL - 1) / CELL), rows((height + CELL - 1) / CELL),
      overlap(static_cast<std::size_t>(columns) * rows, -1), markedRow0(rows), markedRow1(0),
      batches(), pending(0), glyphQuads(), pieces(0), palette(), drawn{0, 0, 0, 0} {
    assert(scale >= 1);
}

Canvas::~Canvas() {
    flush();
}

void Canvas::fill(int x0, int y0, int x1, int y1, Colour const& c) {
    int const v[] = {x0, y0, x1, y0, x1, y1, x0, y1};
    add(FILL, c, v, 8, FILL_MARGIN * scale);
}

void Canvas::outline(int x0, int y0, int x1, int y1, Colour const& c, int lineWidth) {
    assert(lineWidth == 1 || lineWidth == 3);
    // The loop as its four sides, each drawn as OpenGL draws a loop's segments.
    int const v[] = {x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1, x0, y0};
    add(lineWidth == 1 ? LINE : WIDE, c, v, 16, LINE_MARGIN * scale);
}

void Canvas::line(int x0, int y0, int x1, int y1, Colour const& c) {
    int const v[] = {x0, y0, x1, y1};
    add(LINE, c, v, 4, LINE_MARGIN * scale);
}

void Canvas::cross(int const (&v)[8], Colour const& c) {
    add(SMOOTH, c, v, 8, SMOOTH_MARGIN * scale);
}

// The bounding box of the vertices, widened by the margin, decides the batch;
// the vertices go straight into it. A segment of no length is left out: OpenGL
// draws no fragment for it, however wide or smoothed (its rectangle has no
// area, and it leaves no diamond), and the browser's quads leave it out too.
// On a board whose squares are under a pixel most of the crosses are such
// points, and left in, each would keep the pieces around it in order.
void Canvas::add(Kind kind, Colour const& c, int const* v, int n, float margin) {
    assert(n >= 2 && n % 2 == 0);
    int segments[16];
    if (kind != FILL) {
        assert(n % 4 == 0 && n <= 16);
        int kept = 0;
        for (int k = 0; k < n; k += 4) {
            if (v[k] != v[k + 2] || v[k + 1] != v[k + 3]) {
                std::copy(v + k, v + k + 4, segments + kept);
                kept += 4;
            }
        }
        if (kept == 0) {
            ++pieces;
            return;
        }
        v = segments;
        n = kept;
    }
    if (pending > PENDING_LIMIT) {
        flush();
    }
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
    Batch* batch = place(kind, x0 - margin, y0 - margin, x1 + margin, y1 + margin);
    if (batch == nullptr) {
        return;
    }
    int const colour = colourIndex(c);
    for (int k = 0; k < n; k += 2) {
        batch->vertices.push_back(plain(v[k], v[k + 1], colour));
    }
    pending += static_cast<std::size_t>(n / 2);
}

// glBitmap puts a glyph's lower-left corner at the raster position less the
// font's origin, rounded down, then moves the raster position by the glyph's
// advance. Glyphs wholly outside the window are left out: they change no pixel.
// Scaled, the origin, the advance and the bitmap are times the scale.
void Canvas::text(float x, float y, char const* text, Glyphs::Font font, Colour const& c) {
    Canvas::text(x, y, text, font, c, scale);
}

void Canvas::text(float x, float y, char const* text, Glyphs::Font font, Colour const& c,
                  int textScale) {
    assert(text != nullptr);
    assert(textScale >= 1);
    if (pending > PENDING_LIMIT) {
        flush();
    }
    Raster const start = rasterPosition(x, y);
    // OpenGL ignores bitmaps at an invalid raster position.
    Box box = {width, 0, height, 0};
    if (!start.valid || !layOut(text, font, textScale, start, box)) {
        ++pieces;
        return;
    }
    // The map runs top-down from the window's corner, the glyphs bottom-up.
    float const top = static_cast<float>(height - box.high);
    float const bottom = static_cast<float>(height - box.low);
    Batch* batch =
        place(GLYPH, box.left - originX, top - originY, box.right - originX, bottom - originY);
    if (batch == nullptr) {
        return;
    }
    int const colour = colourIndex(c);
    std::vector<Vertex>& out = batch->vertices;
    std::size_t const first = out.size();
    out.insert(out.end(), glyphQuads.begin(), glyphQuads.end());
    for (std::size_t k = first; k < out.size(); ++k) {
        out[k].colour = colour;
    }
    pending += glyphQuads.size();
}

// Whole window pixels, bottom-up, seen from the origin: the quads' edges lie
// on pixel borders, far from the pixel centres where coverage and texels are
// decided.
bool Canvas::layOut(char const* text, Glyphs::Font font, int k, Raster const& start, Box& box) {
    float const ts = 1.0f / Glyphs::TEXTURE_WIDTH;
    float const tt = 1.0f / Glyphs::TEXTURE_HEIGHT;
    float const xo = Glyphs::xorig(font) * static_cast<float>(k);
    float const yo = Glyphs::yorig(font) * static_cast<float>(k);
    int const gy = static_cast<int>(std::floor(start.y + BITMAP_EPSILON - yo));
    float const y0 = static_cast<float>(height - gy) - originY;
    glyphQuads.clear();
    float rx = start.x;
    for (char const* p = text; *p != '\0'; ++p) {
        Glyphs::Glyph const g = Glyphs::glyph(font, static_cast<unsigned char>(*p));
        int const gx = static_cast<int>(std::floor(rx + BITMAP_EPSILON - xo));
        rx += static_cast<float>(g.advance * k);
        int const gw = g.width * k;
        int const gh = g.height * k;
        if (gw <= 0 || gh <= 0 || gx >= width || gx + gw <= 0 || gy >= height || gy + gh <= 0) {
            continue;
        }
        box = {std::min(box.left, gx), std::max(box.right, gx + gw), std::min(box.low, gy),
               std::max(box.high, gy + gh)};
        float const x0 = static_cast<float>(gx) - originX;
        float const x1 = static_cast<float>(gx + gw) - originX;
        float const y1 = static_cast<float>(height - gy - gh) - originY;
        float const s0 = static_cast<float>(g.s) * ts;
        float const s1 = static_cast<float>(g.s + g.width) * ts;
        float const t0 = static_cast<float>(g.t) * tt;
        float const t1 = static_cast<float>(g.t + g.height) * tt;
        glyphQuads.push_back({x0, y0, s0, t0, -1});
        glyphQuads.push_back({x1, y0, s1, t0, -1});
        glyphQuads.push_back({x1, y1, s1, t1, -1});
        glyphQuads.push_back({x0, y1, s0, t1, -1});
    }
    return !glyphQuads.empty();
}

Canvas::Raster Canvas::rasterPosition(float x, float y) {
    double const dx = static_cast<double>(x) + originX;
    double const dy = static_cast<double>(height) - (static_cast<double>(y) + originY);
    Raster const estimate = {static_cast<float>(dx), static_cast<float>(dy),
                             dx >= 0 && dx <= width && dy >= 0 && dy <= height};
    bool const doubt = doubtful(dx + BITMAP_EPSILON) || doubtful(dy + BITMAP_EPSILON) ||
                       std::fabs(dx) < RASTER_DOUBT || std::fabs(dx - width) < RASTER_DOUBT ||
                       std::fabs(dy) < RASTER_DOUBT || std::fabs(dy - height) < RASTER_DOUBT;
    if (!doubt) {
        return estimate;
    }
    target.moveOrigin(originX, originY);
    return target.rasterPosition(x, y, estimate);
}

Canvas::Batch* Canvas::place(Kind kind, float x0, float y0, float x1, float y1) {
    int const number = pieces++;
    float const wx0 = x0 + originX;
    float const wy0 = y0 + originY;
    float const wx1 = x1 + originX;
    float const wy1 = y1 + originY;
    if (!(wx1 >= clipX0 && wy1 >= clipY0 && wx0 < clipX1 && wy0 < clipY1)) {
        return nullptr;
    }
    Area const box = {std::max(static_cast<int>(std::floor(wx0)), clipX0),
                      std::max(static_cast<int>(std::floor(wy0)), clipY0),
                      std::min(static_cast<int>(std::floor(wx1)) + 1, clipX1),
                      std::min(static_cast<int>(std::floor(wy1)) + 1, clipY1)};
    if (drawn.x0 >= drawn.x1 || drawn.y0 >= drawn.y1) {
        drawn = box;
    } else {
        drawn = {std::min(drawn.x0, box.x0), std::min(drawn.y0, box.y0), std::max(drawn.x1, box.x1),
                 std::max(drawn.y1, box.y1)};
    }
    int const cx0 = static_cast<int>(std::max(wx0, 0.0f)) / CELL;
    int const cy0 = static_cast<int>(std::max(wy0, 0.0f)) / CELL;
    int const cx1 = std::min(static_cast<int>(wx1) / CELL, columns - 1);
    int const cy1 = std::min(static_cast<int>(wy1) / CELL, rows - 1);
    int need = -1;
    for (int cy = cy0; cy <= cy1; ++cy) {
        int const* row = &overlap[static_cast<std::size_t>(cy) * columns];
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
        int* row = &overlap[static_cast<std::size_t>(cy) * columns];
        std::fill(row + cx0, row + cx1 + 1, key);
    }
    markedRow0 = std::min(markedRow0, cy0);
    markedRow1 = std::max(markedRow1, cy1 + 1);
    while (static_cast<int>(batches.size()) <= key) {
        int const k = static_cast<int>(batches.size());
        batches.push_back({k / KINDS, static_cast<Kind>(k % KINDS), {}, {}});
    }
    Batch& batch = batches[static_cast<std::size_t>(key)];
    if (batch.pieces.size() == 1 && batch.pieces.capacity() < FIRST_PIECES) {
        // A frame's thousands of batches hold tens of pieces each, most of
        // them: at the second piece, their next steps of growth are skipped.
        // (Not at the first: where the pieces overlap at every turn, in a
        // small window, each of hundreds of thousands of batches holds one.)
        batch.pieces.reserve(FIRST_PIECES);
        batch.vertices.reserve(FIRST_PIECES * 4);
    }
    batch.pieces.push_back(number);
    return &batch;
}

int Canvas::colourIndex(Colour const& c) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        Colour const& p = palette[i];
        if (p.r == c.r && p.g == c.g && p.b == c.b && p.a == c.a) {
            return static_cast<int>(i);
        }
    }
    palette.push_back(c);
    return static_cast<int>(palette.size()) - 1;
}

void Canvas::clip(int x0, int y0, int x1, int y1) {
    clipX0 = std::max(x0, 0);
    clipY0 = std::max(y0, 0);
    clipX1 = std::min(x1, width);
    clipY1 = std::min(y1, height);
}

// The batches that hold something go to the target in key order; they are
// emptied, not given up, so that a frame that flushes often reuses them.
void Canvas::flush() {
    if (pending > 0) {
        std::vector<Batch const*> drawn;
        for (Batch const& batch : batches) {
            if (!batch.vertices.empty()) {
                drawn.push_back(&batch);
            }
        }
        target.moveOrigin(originX, originY);
        target.submit(drawn, palette);
    }
    // The batches go with their memory: kept, each would hold the room that
    // the most it ever took asked for, and a frame of the view of a big board
    // fills a different set of hundreds of thousands of batches after each
    // flush (130 MB of room at once in a session at 1000 x 1000).
    batches.clear();
    pending = 0;
    // Only the rows marked since: a frame's canvases flush a few times each,
    // most of them with little or nothing drawn.
    if (markedRow0 < markedRow1) {
        std::fill(overlap.begin() + static_cast<std::ptrdiff_t>(markedRow0) * columns,
                  overlap.begin() + static_cast<std::ptrdiff_t>(markedRow1) * columns, -1);
    }
    markedRow0 = rows;
    markedRow1 = 0;
}
