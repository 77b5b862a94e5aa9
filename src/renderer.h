#ifndef BATTLESHIPS_RENDERER_H
#define BATTLESHIPS_RENDERER_H

#include <vector>

#include "canvas.h"

// Draws canvases' batches with fixed-function OpenGL in the current context,
// at the origin the modelview matrix gives, one glBegin/glEnd run a batch.
// Between batches it changes only the state that differs; it leaves OpenGL as
// it found it: no texture, no alpha test, no smoothing, lines 1 pixel wide.
class Renderer : public Canvas::Target {
  public:
    // OpenGL's own raster position on the desktop; in the browser, where the
    // raster position cannot be read back, the estimate.
    Canvas::Raster rasterPosition(float x, float y, Canvas::Raster const& estimate) override;
    // Draws the batches in order.
    void submit(std::vector<Canvas::Batch const*> const& batches,
                std::vector<Canvas::Colour> const& palette) override;

  private:
    // The GL state a kind of piece is drawn in. Filled quads, smoothed lines
    // and glyphs share one: the glyph texture (pieces other than glyphs take
    // its opaque texel, which leaves their colour as it is), the alpha test
    // (which drops only fragments that would change nothing), and smoothed
    // 2-pixel lines (which apply to no quad). So a board's crosses, numbers
    // and ships' fills follow one another with no change of state.
    enum State { NONE = -1, TEXTURED = 0, THIN = 1, THICK = 2 };
    static State stateOf(Canvas::Kind kind);
    // Switches OpenGL from the state it is in to another.
    static void enter(State state);
    static void leave(State state);
    // Binds the glyph texture, creating it on first use in the current context.
    static void bindGlyphs();
    // One batch, between glBegin and glEnd.
    static void draw(Canvas::Batch const& batch, std::vector<Canvas::Colour> const& palette,
                     bool textured);
};

#endif
