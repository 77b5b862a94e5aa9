// The canvas without OpenGL: which batch each piece lands in, the order of the
// batches, the vertices of a piece, the flushes at the pending limit and the
// raster positions it asks its target for. Every expected layer below is
// worked out by hand from the overlap map's 4 x 4-pixel cells and the margins
// a piece may reach beyond its vertices (fills 1 pixel, lines 2, crosses 3).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "canvas.h"
#include "glyphs.h"

namespace {

using Batch = Canvas::Batch;
using Colour = Canvas::Colour;
using Kind = Canvas::Kind;
using Raster = Canvas::Raster;

Colour const RED = {1.0f, 0.0f, 0.0f, 1.0f};
Colour const GREY = {0.5f, 0.5f, 0.5f, 0.7f};

// A target that keeps a copy of everything it is given, and answers raster
// position questions with the estimate moved by a set amount, or as invalid.
class RecordingTarget : public Canvas::Target {
  public:
    struct Submission {
        std::vector<Batch> batches;
        std::vector<Colour> palette;
    };
    struct Question {
        float x, y;
        Raster estimate;
    };

    std::vector<Submission> submissions;
    std::vector<Question> questions;
    float shiftX = 0;  // added to the estimate's x in each answer
    bool valid = true; // the answers' validity

    // Records the question; the estimate, shifted, is the answer.
    Raster rasterPosition(float x, float y, Raster const& estimate) override {
        questions.push_back({x, y, estimate});
        return {estimate.x + shiftX, estimate.y, valid};
    }

    // Records copies of the batches and the palette.
    void submit(std::vector<Batch const*> const& batches,
                std::vector<Colour> const& palette) override {
        Submission s;
        for (Batch const* b : batches) {
            s.batches.push_back(*b);
        }
        s.palette = palette;
        submissions.push_back(s);
    }
};

// One drawing call of a case.
struct Piece {
    enum Call { FILL, LINE, THIN_OUTLINE, WIDE_OUTLINE, CROSS, TEXT };
    Call call;
    int x0, y0, x1, y1; // shapes: the corners, or the ends (a cross: from (x0, y0)
                        // to (x1, y1) and from (x1, y0) to (x0, y1))
    float x, y;         // text: where its baseline starts
    char const* text;
};

// The drawing calls, by the shape they draw.
Piece fill(int x0, int y0, int x1, int y1) {
    return {Piece::FILL, x0, y0, x1, y1, 0, 0, nullptr};
}
Piece line(int x0, int y0, int x1, int y1) {
    return {Piece::LINE, x0, y0, x1, y1, 0, 0, nullptr};
}
Piece outline(int x0, int y0, int x1, int y1, int width) {
    return {width == 1 ? Piece::THIN_OUTLINE : Piece::WIDE_OUTLINE, x0, y0, x1, y1, 0, 0, nullptr};
}
Piece cross(int x0, int y0, int x1, int y1) {
    return {Piece::CROSS, x0, y0, x1, y1, 0, 0, nullptr};
}
Piece text(float x, float y, char const* s) {
    return {Piece::TEXT, 0, 0, 0, 0, x, y, s};
}

// Makes the drawing call on the canvas.
void draw(Canvas& canvas, Piece const& p) {
    switch (p.call) {
    case Piece::FILL:
        canvas.fill(p.x0, p.y0, p.x1, p.y1, RED);
        break;
    case Piece::LINE:
        canvas.line(p.x0, p.y0, p.x1, p.y1, GREY);
        break;
    case Piece::THIN_OUTLINE:
        canvas.outline(p.x0, p.y0, p.x1, p.y1, GREY, 1);
        break;
    case Piece::WIDE_OUTLINE:
        canvas.outline(p.x0, p.y0, p.x1, p.y1, GREY, 3);
        break;
    case Piece::CROSS: {
        int const v[8] = {p.x0, p.y0, p.x1, p.y1, p.x1, p.y0, p.x0, p.y1};
        canvas.cross(v, RED);
        break;
    }
    case Piece::TEXT:
        canvas.text(p.x, p.y, p.text, Glyphs::SMALL, GREY);
        break;
    }
}

// The vertices a piece that is drawn adds to its batch: two for each segment
// of some length, text every glyph, all of whose glyphs lie in the window in
// these cases.
std::size_t verticesOf(Piece const& p) {
    bool const wide = p.x0 != p.x1;
    bool const high = p.y0 != p.y1;
    switch (p.call) {
    case Piece::FILL:
        return 4;
    case Piece::CROSS:
        return wide || high ? 4 : 0;
    case Piece::LINE:
        return wide || high ? 2 : 0;
    case Piece::THIN_OUTLINE:
    case Piece::WIDE_OUTLINE:
        return 4 * (wide ? 1 : 0) + 4 * (high ? 1 : 0);
    case Piece::TEXT:
        return 4 * std::strlen(p.text);
    }
    return 0;
}

// Where a piece is drawn: its batch's layer and kind.
struct Where {
    int layer;
    Kind kind;
    bool operator==(Where const& o) const { return layer == o.layer && kind == o.kind; }
};
Where const LEFT_OUT = {-1, Canvas::KINDS};

// Prints a placement in a failure message.
std::ostream& operator<<(std::ostream& out, Where const& w) {
    if (w == LEFT_OUT) {
        return out << "left out";
    }
    char const* const names[] = {"FILL", "LINE", "WIDE", "SMOOTH", "GLYPH"};
    return out << "layer " << w.layer << " " << names[w.kind];
}

struct Case {
    char const* name;
    std::vector<Piece> pieces;
    std::vector<Where> expected; // one per piece
    int width = 100, height = 100;
    float originX = 0, originY = 0;
};

Where const FILL0 = {0, Canvas::FILL};
Where const FILL1 = {1, Canvas::FILL};
Where const LINE0 = {0, Canvas::LINE};
Where const LINE2 = {2, Canvas::LINE};
Where const WIDE0 = {0, Canvas::WIDE};
Where const WIDE1 = {1, Canvas::WIDE};
Where const SMOOTH0 = {0, Canvas::SMOOTH};
Where const GLYPH0 = {0, Canvas::GLYPH};

// Cells are 4 pixels: a piece reaching window pixels [a, b] covers cells a/4
// to b/4, its margin included.
std::vector<Case> const CASES = {
    // The fill covers [9, 31]: cells 2..7. The line over it ([18, 22] x [-2, 42])
    // comes after fills anyway; the second fill ([14, 26]) touches the line's
    // cells and must follow it: layer 1. The far line touches neither.
    {"fill, line over it, fill over the line, a line away",
     {fill(10, 10, 30, 30), line(20, 0, 20, 40), fill(15, 15, 25, 25), line(60, 60, 90, 60)},
     {FILL0, LINE0, FILL1, LINE0}},
    // "Hi" at (5.5, 20.5): its glyphs' lower-left corner at window row 75 from
    // the bottom (79.5 less the font's 4 below the baseline), 16 high: rows 9..24
    // from the top, over the fill; glyphs come after fills in a layer. The small
    // fill inside the text must follow it; the cross away stays in layer 0.
    {"text over a fill, a fill over the text",
     {fill(0, 0, 60, 30), text(5.5f, 20.5f, "Hi"), fill(10, 10, 12, 12), cross(70, 70, 80, 80)},
     {FILL0, GLYPH0, FILL1, SMOOTH0}},
    // Crosses over crosses share a batch; a wide outline over them must follow
    // the crosses (drawn after wide lines in a layer): layer 1; a thin outline
    // over that follows the wide one of layer 1: layer 2. The wide outline
    // away from them all stays in layer 0.
    {"crosses, a wide outline over them, a thin one over that",
     {cross(10, 10, 20, 20), cross(12, 12, 18, 18), outline(8, 8, 22, 22, 3),
      outline(9, 9, 21, 21, 1), outline(60, 60, 80, 80, 3)},
     {SMOOTH0, SMOOTH0, WIDE1, LINE2, WIDE0}},
    // The line at x = 14 reaches [12, 16]: cells 3 and 4. A fill to x = 10
    // reaches 11, cell 2: no overlap, layer 0; a fill to x = 11 reaches 12,
    // cell 3: after the line, layer 1.
    {"a fill whose margin reaches the line's cell follows it, one a pixel short does not",
     {line(14, 0, 14, 8), fill(0, 0, 8, 8), fill(0, 0, 10, 8), fill(0, 0, 11, 8)},
     {LINE0, FILL0, FILL0, FILL1}},
    // A fill ending at x = -2 reaches -1: outside; at -1 it reaches pixel 0.
    // A line starting at x = 102 reaches 100: outside a 100-pixel window; at
    // 101, pixel 99. Text with no glyph, or whose raster position lies below
    // the window, draws nothing. Had the line left of the window marked the
    // overlap map's first cell, the last fill would have had to follow it.
    {"pieces wholly outside the window are left out",
     {fill(-20, -20, -2, -2), fill(-20, -20, -1, -1), line(102, 0, 120, 0), line(101, 50, 120, 50),
      text(5.5f, 200.5f, "Hi"), text(5.5f, 20.5f, ""), line(-30, 0, -3, 0), fill(-5, -5, 1, 1)},
     {LEFT_OUT, FILL0, LEFT_OUT, LINE0, LEFT_OUT, LEFT_OUT, LEFT_OUT, FILL0}},
    // OpenGL draws nothing for a segment of no length: a point-like cross or
    // line is left out and keeps nothing after it (the second text joins the
    // first's batch), and an outline of no width keeps its two long sides,
    // which follow the text: layer 1.
    {"segments of no length are left out and keep no order",
     {text(5.5f, 20.5f, "Hi"), cross(10, 15, 10, 15), line(12, 12, 12, 12), text(5.5f, 20.5f, "Hi"),
      outline(8, 8, 8, 30, 3), outline(60, 60, 60, 60, 1)},
     {GLYPH0, LEFT_OUT, LEFT_OUT, GLYPH0, WIDE1, LEFT_OUT}},
    // The origin at (50, 20) of the window: a fill ending at x = -52 reaches
    // window column -1, one ending at -51 column 0; a fill from y = 81 reaches
    // window row 100 (81 - 1 + 20), outside, one from y = 80 row 99.
    {"the origin moves the window",
     {fill(-70, -10, -52, 10), fill(-70, -10, -51, 10), fill(0, 81, 10, 90), fill(0, 80, 10, 90)},
     {LEFT_OUT, FILL0, LEFT_OUT, FILL0},
     100,
     100,
     50,
     20},
};

// Runs a case and checks where each piece was drawn and that the batches came
// in key order, each with its pieces in order and their vertices.
void check(Case const& c) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.pieces.size(), c.expected.size());
    RecordingTarget target;
    {
        Canvas canvas(c.width, c.height, c.originX, c.originY, target);
        for (Piece const& p : c.pieces) {
            draw(canvas, p);
        }
        EXPECT_TRUE(target.submissions.empty()) << "nothing is drawn before the flush";
    }
    ASSERT_EQ(target.submissions.size(), 1u) << "the destructor draws what is pending, once";
    std::vector<Where> got(c.pieces.size(), LEFT_OUT);
    int lastKey = -1;
    for (Batch const& b : target.submissions[0].batches) {
        int const key = b.layer * Canvas::KINDS + b.kind;
        EXPECT_GT(key, lastKey) << "batches in the order of layer, then kind";
        lastKey = key;
        ASSERT_FALSE(b.pieces.empty());
        std::size_t vertices = 0;
        int lastPiece = -1;
        for (int p : b.pieces) {
            ASSERT_GE(p, 0);
            ASSERT_LT(static_cast<std::size_t>(p), c.pieces.size());
            EXPECT_GT(p, lastPiece) << "pieces in the order they came";
            lastPiece = p;
            EXPECT_EQ(got[p], LEFT_OUT) << "piece " << p << " drawn twice";
            got[p] = {b.layer, b.kind};
            vertices += verticesOf(c.pieces[p]);
        }
        EXPECT_EQ(b.vertices.size(), vertices);
    }
    for (std::size_t p = 0; p < c.pieces.size(); ++p) {
        EXPECT_EQ(got[p], c.expected[p]) << "piece " << p;
    }
}

TEST(CanvasOrder, EachPieceLandsInTheFirstBatchAfterWhatItMayOverlap) {
    for (Case const& c : CASES) {
        check(c);
    }
}

TEST(CanvasOrder, NothingPendingSubmitsNothing) {
    RecordingTarget target;
    {
        Canvas canvas(100, 100, 0, 0, target);
        canvas.flush();
        canvas.fill(200, 200, 300, 300, RED); // outside: left out
        canvas.flush();
    }
    EXPECT_TRUE(target.submissions.empty());
}

// ---------------------------------------------------------------- vertices

TEST(CanvasVertices, ShapesGoOutAsTheirCornersInThePaletteColour) {
    RecordingTarget target;
    {
        Canvas canvas(100, 100, 0, 0, target);
        canvas.fill(10, 20, 30, 40, RED);
        canvas.outline(50, 60, 70, 80, GREY, 1);
        canvas.fill(52, 62, 54, 64, GREY); // over the outline: the next layer
    }
    ASSERT_EQ(target.submissions.size(), 1u);
    RecordingTarget::Submission const& s = target.submissions[0];
    ASSERT_EQ(s.palette.size(), 2u) << "one entry per colour";
    ASSERT_EQ(s.batches.size(), 3u);
    float const opaqueS = Glyphs::OPAQUE_S / Glyphs::TEXTURE_WIDTH;
    float const opaqueT = Glyphs::OPAQUE_T / Glyphs::TEXTURE_HEIGHT;
    struct Expected {
        std::size_t batch;
        std::vector<std::pair<float, float>> corners;
        Colour colour;
    };
    std::vector<Expected> const expected = {
        {0, {{10, 20}, {30, 20}, {30, 40}, {10, 40}}, RED},
        {1, {{50, 60}, {70, 60}, {70, 60}, {70, 80}, {70, 80}, {50, 80}, {50, 80}, {50, 60}}, GREY},
        {2, {{52, 62}, {54, 62}, {54, 64}, {52, 64}}, GREY},
    };
    for (Expected const& e : expected) {
        Batch const& b = s.batches[e.batch];
        ASSERT_EQ(b.vertices.size(), e.corners.size());
        for (std::size_t k = 0; k < e.corners.size(); ++k) {
            Canvas::Vertex const& v = b.vertices[k];
            EXPECT_EQ(v.x, e.corners[k].first) << "batch " << e.batch << " vertex " << k;
            EXPECT_EQ(v.y, e.corners[k].second) << "batch " << e.batch << " vertex " << k;
            EXPECT_EQ(v.s, opaqueS);
            EXPECT_EQ(v.t, opaqueT);
            ASSERT_GE(v.colour, 0);
            ASSERT_LT(static_cast<std::size_t>(v.colour), s.palette.size());
            Colour const& c = s.palette[static_cast<std::size_t>(v.colour)];
            EXPECT_EQ(c.r, e.colour.r);
            EXPECT_EQ(c.g, e.colour.g);
            EXPECT_EQ(c.b, e.colour.b);
            EXPECT_EQ(c.a, e.colour.a);
        }
    }
}

// A glyph's quad in the origin's pixels, bottom-up, and its texels.
struct Quad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

// The quads of the glyphs in the one glyph batch a text leaves.
std::vector<Quad> quadsOf(RecordingTarget const& target) {
    std::vector<Quad> quads;
    for (RecordingTarget::Submission const& s : target.submissions) {
        for (Batch const& b : s.batches) {
            EXPECT_EQ(b.kind, Canvas::GLYPH);
            EXPECT_EQ(b.vertices.size() % 4, 0u);
            for (std::size_t k = 0; k + 3 < b.vertices.size(); k += 4) {
                Canvas::Vertex const& a = b.vertices[k];
                Canvas::Vertex const& c = b.vertices[k + 2];
                EXPECT_EQ(b.vertices[k + 1].x, c.x);
                EXPECT_EQ(b.vertices[k + 1].y, a.y);
                EXPECT_EQ(b.vertices[k + 3].x, a.x);
                EXPECT_EQ(b.vertices[k + 3].y, c.y);
                quads.push_back({a.x, a.y, c.x, c.y, a.s, a.t, c.s, c.t});
            }
        }
    }
    return quads;
}

TEST(CanvasVertices, GlyphsLieWhereABitmapWouldAndTakeTheirTexels) {
    // 'A' (65) has the cell at column 1, row 4 of the texture: texel (32, 128);
    // 'B' the next one. The small font is 16 pixels high, its origin 4 below
    // the baseline.
    int const a = Glyphs::width(Glyphs::SMALL, 'A');
    int const b = Glyphs::width(Glyphs::SMALL, 'B');
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    float const W = Glyphs::TEXTURE_WIDTH;
    float const H = Glyphs::TEXTURE_HEIGHT;
    struct TextCase {
        char const* name;
        float originX, originY;
        float x, y;
        int scale;
        // The first glyph's lower-left window pixel, bottom-up.
        int gx, gy;
    };
    // A 200 x 100 window. At (5.5, 20.5) from the corner the raster position
    // is (5.5, 79.5): the bitmap's corner at (5, 75). From the origin (10.25,
    // 30.5), (3, 20) is the window's (13.25, 49.5): the corner at (13, 45).
    // At a scale of 2 the font's origin is 8 below the baseline: the corner
    // at (5, 71), and each glyph twice as wide and high, from the same texels.
    std::vector<TextCase> const cases = {
        {"at the window's corner", 0, 0, 5.5f, 20.5f, 1, 5, 75},
        {"at a board's origin", 10.25f, 30.5f, 3.0f, 20.0f, 1, 13, 45},
        {"scaled by 2", 0, 0, 5.5f, 20.5f, 2, 5, 71},
    };
    for (TextCase const& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget target;
        {
            Canvas canvas(200, 100, c.originX, c.originY, target, c.scale);
            canvas.text(c.x, c.y, "AB", Glyphs::SMALL, RED);
        }
        EXPECT_TRUE(target.questions.empty()) << "no position here is in doubt";
        std::vector<Quad> const quads = quadsOf(target);
        ASSERT_EQ(quads.size(), 2u);
        // Window pixels seen from the origin, y downwards from the top.
        auto x = [&c](int wx) { return static_cast<float>(wx) - c.originX; };
        auto y = [&c](int wy) { return static_cast<float>(100 - wy) - c.originY; };
        int const k = c.scale;
        std::vector<Quad> const expected = {
            {x(c.gx), y(c.gy), x(c.gx + a * k), y(c.gy + 16 * k), 32 / W, 128 / H, (32 + a) / W,
             144 / H},
            {x(c.gx + a * k), y(c.gy), x(c.gx + (a + b) * k), y(c.gy + 16 * k), 64 / W, 128 / H,
             (64 + b) / W, 144 / H},
        };
        for (std::size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE("glyph " + std::to_string(k));
            EXPECT_EQ(quads[k].x0, expected[k].x0);
            EXPECT_EQ(quads[k].y0, expected[k].y0);
            EXPECT_EQ(quads[k].x1, expected[k].x1);
            EXPECT_EQ(quads[k].y1, expected[k].y1);
            EXPECT_EQ(quads[k].s0, expected[k].s0);
            EXPECT_EQ(quads[k].t0, expected[k].t0);
            EXPECT_EQ(quads[k].s1, expected[k].s1);
            EXPECT_EQ(quads[k].t1, expected[k].t1);
        }
    }
}

// ---------------------------------------------------------------- raster positions

TEST(CanvasRaster, OnlyDoubtfulPositionsAreAskedAndTheAnswerIsTaken) {
    struct RasterCase {
        char const* name;
        float originX;
        float x, y;
        bool asked;
        float wx, wy; // the canvas's estimate, bottom-up
    };
    // A 100 x 100 window. In doubt: within 1/64 of a whole pixel once
    // OpenGL's 0.0001 is added, in x or in y.
    std::vector<RasterCase> const cases = {
        {"halfway between pixels", 0, 5.5f, 20.5f, false, 5.5f, 79.5f},
        {"x on a whole pixel", 0, 5.0f, 20.5f, true, 5.0f, 79.5f},
        {"x just short of a whole pixel", 0, 5.99f, 20.5f, true, 5.99f, 79.5f},
        {"x 3/100 short of a whole pixel", 0, 5.97f, 20.5f, false, 5.97f, 79.5f},
        {"y on a whole pixel", 0, 5.5f, 20.0f, true, 5.5f, 80.0f},
        {"x on the window's left edge", 0, 0.0f, 20.5f, true, 0.0f, 79.5f},
        {"x whole only with the origin's half pixel", 0.5f, 5.5f, 20.5f, true, 6.0f, 79.5f},
    };
    for (RasterCase const& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget target;
        target.shiftX = 1; // the answer moves the text a pixel right
        {
            Canvas canvas(100, 100, c.originX, 0, target);
            canvas.text(c.x, c.y, "A", Glyphs::SMALL, RED);
        }
        ASSERT_EQ(target.questions.size(), c.asked ? 1u : 0u);
        std::vector<Quad> const quads = quadsOf(target);
        ASSERT_EQ(quads.size(), 1u);
        float const shift = c.asked ? 1.0f : 0.0f;
        int const gx = static_cast<int>(std::floor(c.wx + shift + 0.0001f));
        EXPECT_EQ(quads[0].x0, static_cast<float>(gx) - c.originX);
        if (c.asked) {
            RecordingTarget::Question const& q = target.questions[0];
            EXPECT_EQ(q.x, c.x);
            EXPECT_EQ(q.y, c.y);
            EXPECT_FLOAT_EQ(q.estimate.x, c.wx);
            EXPECT_FLOAT_EQ(q.estimate.y, c.wy);
            EXPECT_TRUE(q.estimate.valid);
        }
    }
}

TEST(CanvasRaster, TextAtAPositionTheTargetCallsInvalidIsLeftOut) {
    RecordingTarget target;
    target.valid = false;
    {
        Canvas canvas(100, 100, 0, 0, target);
        canvas.text(5.0f, 20.0f, "AB", Glyphs::SMALL, RED); // in doubt: asked
        canvas.fill(0, 0, 10, 10, RED);
    }
    EXPECT_EQ(target.questions.size(), 1u);
    ASSERT_EQ(target.submissions.size(), 1u);
    ASSERT_EQ(target.submissions[0].batches.size(), 1u);
    Batch const& b = target.submissions[0].batches[0];
    EXPECT_EQ(b.kind, Canvas::FILL);
    EXPECT_EQ(b.pieces, std::vector<int>{1}) << "the text is piece 0, left out";
}

// ---------------------------------------------------------------- pending limit

TEST(CanvasPending, PastTheLimitTheCanvasFlushesAndKeepsTheOrder) {
    // Crosses at two places in turn until the canvas hands over its first
    // batches, then a wide outline over the place the last cross was not:
    // the earlier crosses there are drawn already, so it needs no later layer.
    RecordingTarget target;
    int const spots[2][4] = {{10, 10, 20, 20}, {60, 60, 70, 70}};
    int drawn = 0;
    int lastSpot = 0;
    {
        Canvas canvas(100, 100, 0, 0, target);
        while (target.submissions.empty()) {
            lastSpot = drawn % 2;
            int const* s = spots[lastSpot];
            int const v[8] = {s[0], s[1], s[2], s[3], s[2], s[1], s[0], s[3]};
            canvas.cross(v, RED);
            ++drawn;
            ASSERT_LE(static_cast<std::size_t>(drawn) * 4, Canvas::PENDING_LIMIT + 8);
        }
        int const* other = spots[1 - lastSpot];
        canvas.outline(other[0] - 2, other[1] - 2, other[2] + 2, other[3] + 2, GREY, 3);
    }
    ASSERT_EQ(target.submissions.size(), 2u);
    // The first flush came before the cross that found more than the limit
    // pending: that cross went into the second.
    std::vector<Batch> const& first = target.submissions[0].batches;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, Canvas::SMOOTH);
    EXPECT_EQ(first[0].layer, 0);
    std::size_t const held = first[0].vertices.size();
    EXPECT_GT(held, Canvas::PENDING_LIMIT);
    EXPECT_LE(held - 4, Canvas::PENDING_LIMIT) << "one cross fewer was not past the limit";
    ASSERT_EQ(first[0].pieces.size(), static_cast<std::size_t>(drawn - 1));
    for (int p = 0; p < drawn - 1; ++p) {
        ASSERT_EQ(first[0].pieces[static_cast<std::size_t>(p)], p);
    }
    std::vector<Batch> const& second = target.submissions[1].batches;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].kind, Canvas::WIDE);
    EXPECT_EQ(second[0].layer, 0) << "the overlap map starts afresh after a flush";
    EXPECT_EQ(second[0].pieces, std::vector<int>{drawn});
    EXPECT_EQ(second[1].kind, Canvas::SMOOTH);
    EXPECT_EQ(second[1].layer, 0);
    EXPECT_EQ(second[1].pieces, std::vector<int>{drawn - 1});
}

} // namespace
