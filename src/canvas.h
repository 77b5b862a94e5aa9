#ifndef BATTLESHIPS_CANVAS_H
#define BATTLESHIPS_CANVAS_H

#include <cstddef>
#include <vector>

#include "glyphs.h"

// Records what a part of the frame draws (filled rectangles, lines, crosses
// and text) as vertices in a few batches, to be drawn one batch after the
// other with exactly the pixels that drawing each piece by itself, in the
// order given, would leave. Pieces that touch the same pixels keep their
// order; pieces that do not may go into other batches, which is what lets a
// board of a million squares go out in a few thousand draw calls. The canvas
// itself draws nothing: at each flush it hands its batches to its target.
//
// Coordinates are the current origin's pixels (y downwards) as the projection
// set up by the display maps them; the canvas is told where that origin lies
// in the window. Text is placed exactly where glBitmap would place it.
class Canvas {
  public:
    // A colour: red, green, blue and alpha in 0..1.
    struct Colour {
        float r, g, b, a;
    };

    // What a piece is; batches of one kind are drawn in the same way. The
    // order is the order of the batches within one layer.
    enum Kind { FILL = 0, LINE = 1, WIDE = 2, SMOOTH = 3, GLYPH = 4, KINDS = 5 };

    // One corner of a quad or one end of a segment.
    struct Vertex {
        float x, y; // in the origin's pixels
        float s, t; // the texel, normalised; the glyph texture's opaque one
                    // for every kind but GLYPH
        int colour; // index into the palette handed over with the batches
    };

    // Pieces of one kind that are drawn together, in one run of vertices.
    struct Batch {
        int layer;
        Kind kind;
        // FILL and GLYPH: four corners a quad, in order round it. LINE, WIDE
        // (3 pixels wide) and SMOOTH (smoothed, 2 pixels wide): two ends a
        // segment.
        std::vector<Vertex> vertices;
        // The numbers of the pieces whose vertices these are, in order. A
        // piece's number is the count of drawing calls made on the canvas
        // before it, those of pieces left out included.
        std::vector<int> pieces;
    };

    // A raster position in the window (bottom-up, as OpenGL keeps it), and
    // whether OpenGL would take it.
    struct Raster {
        float x, y;
        bool valid;
    };

    // Where the canvas's batches are drawn; it must outlive the canvas.
    class Target {
      public:
        virtual ~Target() = default;
        // The raster position that glRasterPos2f(x, y) would give at the
        // canvas's origin. Asked only when the canvas's own arithmetic, given
        // as estimate, is in doubt (a position this close to a whole pixel or
        // to the window's edge could round the other way); the answer replaces
        // the estimate.
        virtual Raster rasterPosition(float x, float y, Raster const& estimate) = 0;
        // Where the canvas's origin lies in the window, for the raster
        // positions asked and the batches submitted after it: (x, y) window
        // pixels from its top-left corner. Told before each of those; a
        // target that draws at the window's corner moves its drawing by it.
        virtual void moveOrigin(float x, float y) {
            (void)x;
            (void)y;
        }
        // Draws the batches, none of them empty, one after the other in the
        // order given (by layer, and within a layer by kind), each vertex in
        // its palette colour. Called at a flush that has something to draw;
        // the batches and the palette last only for the call.
        virtual void submit(std::vector<Batch const*> const& batches,
                            std::vector<Colour> const& palette) = 0;
    };

    // Vertices kept before the pending pieces are handed over, to bound the
    // memory a frame of a huge board needs: a piece that finds more than
    // these pending is filed after a flush.
    static std::size_t const PENDING_LIMIT;

    // A canvas for a window of w x h pixels whose current origin lies at
    // (originX, originY) window pixels from its top-left corner, drawing to
    // target. Its text is drawn `scale` times its size, each of the font's
    // pixels a square of scale x scale, and the target draws its lines
    // `scale` times as wide (Renderer::setScale).
    Canvas(int w, int h, float originX, float originY, Target& target, int scale = 1);
    // Draws whatever is still pending.
    ~Canvas();
    Canvas(Canvas const&) = delete;
    Canvas& operator=(Canvas const&) = delete;

    // Shapes
    // A filled quad through (x0, y0), (x1, y0), (x1, y1), (x0, y1).
    void fill(int x0, int y0, int x1, int y1, Colour const& c);
    // The closed outline through the same four corners, 1 or 3 pixels wide.
    void outline(int x0, int y0, int x1, int y1, Colour const& c, int lineWidth);
    // A 1-pixel line segment.
    void line(int x0, int y0, int x1, int y1, Colour const& c);
    // Two smoothed 2-pixel segments: a cross.
    void cross(int const (&v)[8], Colour const& c);
    // One line of text whose baseline starts at (x, y), in one of the bitmap
    // fonts, at the canvas's scale or at another (`textScale`, from 1).
    void text(float x, float y, char const* text, Glyphs::Font font, Colour const& c);
    void text(float x, float y, char const* text, Glyphs::Font font, Colour const& c,
              int textScale);

    // Hands everything pending to the target, in order.
    void flush();

    // From now on, leaves out every piece that touches no pixel of the window
    // rectangle [x0, x1) x [y0, y1) (window pixels, y downwards). The pixels
    // inside it come out as they would without the clip; those outside are
    // for the caller to keep from changing (the scissor test).
    void clip(int x0, int y0, int x1, int y1);
    // Window pixels [x0, x1) x [y0, y1), y downwards.
    struct Area {
        int x0, y0, x1, y1;
    };
    // The window pixels that the pieces drawn so far may touch, within the
    // clip; x0 >= x1 when there are none. Outside it the canvas leaves every
    // pixel as it was.
    Area touched() const { return drawn; }

  private:
    // Files a shape given by its vertices (x, y pairs, n numbers), which may
    // touch pixels up to margin beyond them.
    void add(Kind kind, Colour const& c, int const* v, int n, float margin);
    // The batch for a piece of the kind that may touch the pixels [x0, x1) x
    // [y0, y1) (the origin's frame): the first batch of its kind that is drawn
    // after every earlier piece it may overlap, now marked as drawn there, and
    // the piece's number added to it. Null if the piece touches no pixel of
    // the window, and then it is left out.
    Batch* place(Kind kind, float x0, float y0, float x1, float y1);
    // Window pixels [left, right) x [low, high), bottom-up.
    struct Box {
        int left, right, low, high;
    };
    // Lays the text's glyphs out from the raster position start as glBitmap
    // would, each of the font's pixels k x k: the quads of those that reach into the window go into
    // glyphQuads (their colour left unset), and box grows to take in their pixels. False when none
    // reaches into the window.
    bool layOut(char const* text, Glyphs::Font font, int k, Raster const& start, Box& box);
    // The palette index of a colour, added to the palette when new.
    int colourIndex(Colour const& c);
    // The window position of a raster position given in the origin's pixels:
    // the canvas's own arithmetic, or the target's answer where that is in doubt.
    Raster rasterPosition(float x, float y);

    int width;
    int height;
    int clipX0; // see clip; the whole window at first
    int clipY0;
    int clipX1;
    int clipY1;
    float originX;
    float originY;
    Target& target;
    int scale;
    int columns; // of the overlap map
    int rows;
    std::vector<int> overlap;       // per cell of the window, the last key drawn there
    int markedRow0;                 // the rows of cells marked since the map was last
    int markedRow1;                 // cleared: [markedRow0, markedRow1)
    std::vector<Batch> batches;     // by key: layer * KINDS + kind, the order they are drawn in
    std::size_t pending;            // vertices in the batches
    std::vector<Vertex> glyphQuads; // the text being laid out
    int pieces;                     // drawing calls so far
    std::vector<Colour> palette;
    Area drawn; // see touched
};

#endif
