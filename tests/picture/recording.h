#ifndef BATTLESHIPS_TESTS_PICTURE_RECORDING_H
#define BATTLESHIPS_TESTS_PICTURE_RECORDING_H

// A canvas target that keeps every piece it is given, in the order they are
// drawn, at their window positions: what a frame draws, without OpenGL.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "rect.h"

namespace recording {

// One piece as drawn: a quad (fills and glyphs) or a segment (lines).
struct Piece {
    Canvas::Kind kind;
    Canvas::Colour colour;
    std::vector<float> xy; // window pixels, corner by corner
    std::vector<float> st; // texels, for glyphs
    int order;             // its place in the drawing, from 0
    float originX = 0;     // the corner of the canvas it was drawn on
    float originY = 0;

    // The window pixels it may touch, as the canvas counts them: its
    // corners' box widened by what the kind reaches past them (times the
    // scale); a glyph's quad covers just its pixels.
    Rect box(int scale) const {
        float x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            x0 = std::min(x0, xy[i]);
            x1 = std::max(x1, xy[i]);
            y0 = std::min(y0, xy[i + 1]);
            y1 = std::max(y1, xy[i + 1]);
        }
        if (kind == Canvas::GLYPH) {
            return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                    static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
        }
        float const m = (kind == Canvas::SMOOTH ? 3.0f
                         : kind == Canvas::FILL ? 1.0f
                                                : 2.0f) *
                        static_cast<float>(scale);
        return {static_cast<int>(std::floor(x0 - m)), static_cast<int>(std::floor(y0 - m)),
                static_cast<int>(std::floor(x1 + m)) + 1, static_cast<int>(std::floor(y1 + m)) + 1};
    }
    // The pixels its corners lie on.
    Rect corners() const {
        Rect r = {static_cast<int>(xy[0]), static_cast<int>(xy[1]), static_cast<int>(xy[0]) + 1,
                  static_cast<int>(xy[1]) + 1};
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            int const x = static_cast<int>(xy[i]);
            int const y = static_cast<int>(xy[i + 1]);
            r = r.united({x, y, x + 1, y + 1});
        }
        return r;
    }
    bool is(Canvas::Colour const& c) const {
        return colour.r == c.r && colour.g == c.g && colour.b == c.b && colour.a == c.a;
    }
    // The piece as one string of its bytes (its place in the drawing left
    // out): equal for the same piece drawn the same way.
    std::string key() const {
        std::string k(1, static_cast<char>(kind));
        k.append(reinterpret_cast<char const*>(&colour), sizeof colour);
        k.append(reinterpret_cast<char const*>(xy.data()), xy.size() * sizeof(float));
        k.append(reinterpret_cast<char const*>(st.data()), st.size() * sizeof(float));
        return k;
    }
};

class Recorder : public Canvas::Target {
  public:
    std::vector<Piece> pieces;

    Canvas::Raster rasterPosition(float, float, Canvas::Raster const& estimate) override {
        return estimate;
    }
    void moveOrigin(float x, float y) override {
        originX = x;
        originY = y;
    }
    void submit(std::vector<Canvas::Batch const*> const& batches,
                std::vector<Canvas::Colour> const& palette) override {
        for (Canvas::Batch const* b : batches) {
            std::size_t const n = b->kind == Canvas::FILL || b->kind == Canvas::GLYPH ? 4 : 2;
            for (std::size_t i = 0; i + n <= b->vertices.size(); i += n) {
                Piece p{b->kind,
                        palette[static_cast<std::size_t>(b->vertices[i].colour)],
                        {},
                        {},
                        static_cast<int>(pieces.size())};
                p.originX = originX;
                p.originY = originY;
                for (std::size_t c = i; c < i + n; ++c) {
                    p.xy.push_back(b->vertices[c].x + originX);
                    p.xy.push_back(b->vertices[c].y + originY);
                    if (b->kind == Canvas::GLYPH) {
                        p.st.push_back(b->vertices[c].s);
                        p.st.push_back(b->vertices[c].t);
                    }
                }
                pieces.push_back(std::move(p));
            }
        }
    }

    // The pieces of a kind in a colour, in drawing order.
    std::vector<Piece> of(Canvas::Kind kind, Canvas::Colour const& c) const {
        std::vector<Piece> out;
        for (Piece const& p : pieces) {
            if (p.kind == kind && p.is(c)) {
                out.push_back(p);
            }
        }
        return out;
    }

  private:
    float originX = 0;
    float originY = 0;
};

} // namespace recording

#endif
