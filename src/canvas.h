#ifndef BATTLESHIPS_CANVAS_H
#define BATTLESHIPS_CANVAS_H

#include <vector>

#include "glyphs.h"

// Collects what a part of the frame draws (filled rectangles, lines, crosses
// and text) and hands it to OpenGL in a few batches, one glBegin/glEnd run
// each, with exactly the pixels that drawing each piece by itself, in the order given,
// would leave. Pieces that touch the same pixels keep their order; pieces
// that do not may be drawn in other batches, which is what lets a board of a
// million squares go out in a few thousand draw calls.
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

    // A canvas for a window of w x h pixels whose current origin lies at
    // (originX, originY) window pixels from its top-left corner.
    Canvas(int w, int h, float originX, float originY);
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
    // One line of text whose baseline starts at (x, y), in one of the bitmap fonts.
    void text(float x, float y, char const* text, Glyphs::Font font, Colour const& c);

    // Draws everything pending, in order.
    void flush();

  private:
    // What a piece is; batches of one kind share their GL state. The order is
    // the order within one layer of batches.
    enum Kind { FILL = 0, LINE = 1, WIDE = 2, SMOOTH = 3, GLYPH = 4, KINDS = 5 };
    struct Item {
        int key;    // layer * KINDS + kind: the order in which batches are drawn
        int colour; // index into palette
        int first;  // the piece's numbers in data
        int count;
    };

    // Files a shape given by its vertices (x, y pairs, n numbers), which may
    // touch pixels up to margin beyond them.
    void add(Kind kind, Colour const& c, int const* v, int n, float margin);
    // Files the piece whose numbers start at data[first] and that may touch
    // the pixels [x0, x1) x [y0, y1) (the origin's frame): it goes into the first batch of its kind
    // that is drawn after every earlier piece it may overlap. False if it touches no pixel of the
    // window, and then it is left out.
    bool place(Kind kind, Colour const& c, int first, float x0, float y0, float x1, float y1);
    int colourIndex(Colour const& c);
    // The window position (bottom-up, as OpenGL keeps it) of a raster position
    // given in the origin's pixels, and whether OpenGL would take it.
    bool rasterPosition(float x, float y, float& wx, float& wy) const;
    void drawBatches();

    // The GL state a kind of piece is drawn in. Filled quads, smoothed lines
    // and glyphs share one: the glyph texture (pieces other than glyphs take
    // its opaque texel, which leaves their colour as it is), the alpha test
    // (which drops only fragments that would change nothing), and smoothed
    // 2-pixel lines (which apply to no quad). So a board's crosses, numbers
    // and ships' fills follow one another with no change of state.
    enum State { TEXTURED = 0, THIN = 1, THICK = 2 };
    static int stateOf(int kind);
    static void enter(int state);
    static void leave(int state);

    int width;
    int height;
    float originX;
    float originY;
    int columns; // of the overlap map
    int rows;
    std::vector<int> overlap; // per cell of the window, the last key drawn there
    std::vector<Item> items;
    std::vector<int> data;
    std::vector<Colour> palette;
};

#endif
