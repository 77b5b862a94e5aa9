#ifndef BATTLESHIPS_GLYPHS_H
#define BATTLESHIPS_GLYPHS_H

#include <vector>

// The two bitmap fonts of the window, 12-pixel Helvetica for the boards and
// lists and 24-pixel Times Roman for the message box, as freeglut draws them:
// each glyph's advance and bitmap, and one texture that holds every glyph, so
// that text is drawn as textured quads instead of one bitmap call a character.
class Glyphs {
  public:
    enum Font { SMALL = 0, STATUS = 1 };

    // Where a glyph's bitmap lies in the texture, in texels; its size in pixels.
    struct Glyph {
        int s, t;          // the bitmap's lower-left texel
        int width, height; // 0 x 0 for a character the font does not draw
        int advance;       // how far the raster position moves after it
    };

    // The set bits of a glyph's bitmap, in its pixels: columns [left, right)
    // from its left edge, rows [bottom, top) from its bottom row; all 0 for a
    // glyph with none.
    struct Ink {
        int left, right, bottom, top;
    };

    // The advance of a character, as glutBitmapWidth gives it (0 outside 1..255).
    static int width(Font font, int c);
    // The advance of a whole text.
    static int width(Font font, char const* text);
    // A character's place in the texture and its size.
    static Glyph glyph(Font font, int c);
    // Where a character's bitmap has its bits set.
    static Ink ink(Font font, int c);
    // The font's origin: the bitmap's lower-left corner lies this far left of
    // and below the raster position.
    static float xorig(Font font);
    static float yorig(Font font);

    // A texel of the texture that is opaque, for drawing untextured shapes
    // with the texture on: its middle, in texels.
    static constexpr float OPAQUE_S = 2.0f;
    static constexpr float OPAQUE_T = 2.0f;

    // The texture's size in texels.
    static int const TEXTURE_WIDTH = 512;
    static int const TEXTURE_HEIGHT = 1024;

    // The texture's image, TEXTURE_WIDTH x TEXTURE_HEIGHT texels row by row
    // from the bottom, each of `channels` bytes (1 or 2): the last is the
    // alpha, 255 where a glyph's bit is set and 0 elsewhere, and any before it
    // is white. The cell of character 0, which no text draws, holds the
    // opaque texels.
    static std::vector<unsigned char> texture(int channels);

  private:
    static int const CELL = 32; // each glyph has a 32 x 32 cell, 16 to a row
};

#endif
