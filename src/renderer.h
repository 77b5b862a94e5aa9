#ifndef BATTLESHIPS_RENDERER_H
#define BATTLESHIPS_RENDERER_H

#include <cstddef>
#include <vector>

#include "canvas.h"

// Draws canvases' batches with fixed-function OpenGL in the current context,
// at each canvas's origin, one glBegin/glEnd run a batch.
// Between batches it changes only the state that differs; it leaves OpenGL as
// it found it: no texture, no alpha test, no smoothing, lines 1 pixel wide.
// On the desktop the driver never holds more than two pieces of
// VERTICES_IN_FLIGHT vertices still to draw: one rasterised while the next is
// given (fences), or, without fences, one (glFinish).
class Renderer : public Canvas::Target {
  public:
    // Vertices handed to OpenGL as one piece (cut between two primitives of
    // a run if need be): a fence ends the piece, and the piece before it must
    // have been drawn before the next vertex goes. Mesa's software rasteriser
    // sorts what it is given into scenes of up to 36 MB; a scene started
    // while the earlier ones are still being rasterised is a new one, and
    // each keeps its memory until the rasteriser happens to take it up again,
    // which may be never: a frame that ran ahead of the rasteriser by a few
    // scenes left them behind for good. This many vertices (runs counted as
    // below) bin into a few megabytes, and the driver never needs more than
    // two scenes, one being rasterised while the other is filled. Waiting
    // for each piece with glFinish instead (before there were fences here)
    // kept the rasteriser idle while the next piece was given: the first
    // view after a shot took 1.3 to 1.45 times as long.
    static std::size_t const VERTICES_IN_FLIGHT;
    // What each run (glBegin to glEnd) counts for besides its vertices: the
    // driver stores a draw's state with it. Where the pieces overlap at every
    // turn (the view of a big board in a small window) a frame is thousands
    // of runs of a piece each, and counted by their vertices alone they still
    // ran the driver into more scenes.
    static std::size_t const RUN_VERTICES;

    // OpenGL's own raster position on the desktop; in the browser, where the
    // raster position cannot be read back, the estimate.
    Canvas::Raster rasterPosition(float x, float y, Canvas::Raster const& estimate) override;
    // The canvas's origin: OpenGL's modelview matrix is moved by it for the
    // submission and the raster positions that follow, and back after each.
    void moveOrigin(float x, float y) override;
    // Lines are drawn this many times their width from now on (1 at first):
    // the scale of the canvases whose batches come.
    void setScale(int scale);
    // Draws the batches in order.
    void submit(std::vector<Canvas::Batch const*> const& batches,
                std::vector<Canvas::Colour> const& palette) override;
    // The frame was shown: the driver drew all of it first (on the desktop,
    // showing reads the back buffer), so the next frame's first piece starts
    // afresh instead of being cut short by the last frame's count.
    void frameShown();
    // Forgets what it made in the OpenGL context, which is gone (the
    // browser's lost WebGL context): the glyph texture is made again on first use.
    void contextLost();
#if defined(__EMSCRIPTEN__)
    // In the browser each submission goes out as one vertex array, drawn in
    // runs of the same state (true, the default), or batch by batch between
    // glBegin and glEnd (false: the earlier way, kept to compare with; the
    // same pixels).
    static bool vertexArrays;
    // Where set, each vertex array drawn is also handed to it: its vertices
    // (x, y as floats, the colour in 4 bytes, s, t as floats: 20 bytes a
    // vertex) and its runs, 4 numbers a run (0 the glyph texture's state, 1
    // lines, 2 wide lines; 1 for quads, 0 for lines; the first vertex; how
    // many). For measurements only: the same pieces drawn elsewhere.
    static void (*arrayDrawn)(void const* vertices, int count, int const* runs, int runCount);
#endif

    // The corners of the quad that a line from (x0, y0) to (x1, y1) of the
    // given width covers: an aliased wide line spreads along its minor axis,
    // a smoothed one across its direction; neither reaches past its ends,
    // unless `capped`: then an aliased line runs on by half its width at each
    // end, so that the sides of an outline meet at its corners. False for a
    // line of no length, which covers nothing.
    static bool lineQuad(float x0, float y0, float x1, float y1, float width, bool smooth,
                         bool capped, float (&q)[8]);

  private:
    // The GL state a kind of piece is drawn in. Filled quads, smoothed lines
    // and glyphs share one: the glyph texture (pieces other than glyphs take
    // its opaque texel, which leaves their colour as it is), the alpha test
    // (which drops only fragments that would change nothing), and smoothed
    // 2-pixel lines (which apply to no quad). So a board's crosses, numbers
    // and ships' fills follow one another with no change of state. The
    // crosses may also go in a state of their own (PLAIN_SMOOTH: smoothed
    // 2-pixel lines, no texture, no alpha test; the same pixels), which the
    // driver draws faster, where that costs few changes of state: see
    // plainCrossesPay.
    enum State { NONE = -1, TEXTURED = 0, THIN = 1, THICK = 2, PLAIN_SMOOTH = 3 };
    static State stateOf(Canvas::Kind kind, bool plainCrosses = false);
    // Whether the batches' crosses are drawn in PLAIN_SMOOTH (on the desktop).
    static bool plainCrossesPay(std::vector<Canvas::Batch const*> const& batches);
    // Switches OpenGL from the state it is in to another.
    void enter(State state) const;
    void leave(State state) const;
    // Binds the glyph texture, creating it on first use in the current context.
    static void bindGlyphs();
    // One batch, between glBegin and glEnd (in more runs than one where
    // OpenGL must catch up).
    void draw(Canvas::Batch const& batch, std::vector<Canvas::Colour> const& palette,
              bool textured);
#if defined(__EMSCRIPTEN__)
    // The batches as one vertex array (renderer_web.cpp).
    void submitArrays(std::vector<Canvas::Batch const*> const& batches,
                      std::vector<Canvas::Colour> const& palette);
#endif

    // Bounds what the driver holds: see catchUp.
    void catchUp();
    // Waits for the piece before the last one, if it has a fence, and
    // deletes the fence.
    void waitForPending();

    // Vertices given since the last fence (or glFinish), and runs as RUN_VERTICES.
    std::size_t inFlight = 0;
    // The fence put in after the piece before the one being given; null when
    // that piece is known to be drawn. None is kept once submit returns.
    void* pending = nullptr;
    int scale = 1;
    float originX = 0; // see moveOrigin
    float originY = 0;
};

#endif
