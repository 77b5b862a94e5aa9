/*
 * Reads character bitmaps from the included font tables and answers with advances, texture places,
 * boxes of set bits and the whole texture image. glyph alone decides where a character's cell
 * lies, and texture paints at those same coordinates, so quads cut by glyph match the image.
 * Characters outside 1 to 255 get zeros throughout.
 */
#include "glyphs.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

#include "fontdata.inc"

struct FontData {
    int height;
    float xorig, yorig;
    unsigned short const* offsets;
    unsigned char const* bytes;
};

// Indexed by Glyphs::Font, so the Helvetica entry must stay at SMALL and the Times Roman one at
// STATUS.
FontData const FONTS[2] = {
    {HELVETICA_12_HEIGHT, HELVETICA_12_XORIG, HELVETICA_12_YORIG, HELVETICA_12_OFFSETS,
     HELVETICA_12_BYTES},
    {TIMES_ROMAN_24_HEIGHT, TIMES_ROMAN_24_XORIG, TIMES_ROMAN_24_YORIG, TIMES_ROMAN_24_OFFSETS,
     TIMES_ROMAN_24_BYTES},
};

// The glyph's data: its advance, then its rows, bottom row first.
unsigned char const* face(Glyphs::Font font, int c) {
    // c is not checked here: callers pass only values that drawable accepts.
    FontData const& f = FONTS[font];
    return f.bytes + f.offsets[c];
}

bool drawable(int c) {
    return c >= 1 && c < 256;
}

} // namespace

int Glyphs::width(Font font, int c) {
    return drawable(c) ? face(font, c)[0] : 0;
}

int Glyphs::width(Font font, char const* text) {
    int w = 0;
    for (char const* c = text; *c != '\0'; ++c) {
        // Without the cast a signed char above 127 would turn negative, fail drawable and add no
        // width.
        w += width(font, static_cast<unsigned char>(*c));
    }
    return w;
}

Glyphs::Glyph Glyphs::glyph(Font font, int c) {
    if (!drawable(c)) {
        return {0, 0, 0, 0, 0};
    }
    int const w = face(font, c)[0];
    int const s = (c % 16) * CELL;
    // The second font's rows start below 16 rows of the first in t order. For STATUS and character
    // 65, s is 1 * 32 = 32 and t is (16 + 4) * 32 = 640.
    int const t = (font * 16 + c / 16) * CELL;
    return {s, t, w, w > 0 ? FONTS[font].height : 0, w};
}

float Glyphs::xorig(Font font) {
    return FONTS[font].xorig;
}

float Glyphs::yorig(Font font) {
    return FONTS[font].yorig;
}

Glyphs::Ink Glyphs::ink(Font font, int c) {
    // Worked out once for every glyph of both fonts.
    struct Table {
        Ink inks[2][256];
        Table() {
            for (int f = SMALL; f <= STATUS; ++f) {
                for (int i = 0; i < 256; ++i) {
                    Glyph const g = glyph(static_cast<Font>(f), i);
                    // The box starts inside out, so the first set bit fixes all four sides. If no
                    // bit is set, left is never less than right and the glyph gets zeros.
                    Ink box = {g.width, 0, g.height, 0};
                    // For character 0 rows is null but never read, since glyph gives it height 0.
                    unsigned char const* rows =
                        drawable(i) ? face(static_cast<Font>(f), i) + 1 : nullptr;
                    int const rowBytes = (g.width + 7) / 8;
                    for (int y = 0; y < g.height; ++y) {
                        for (int x = 0; x < g.width; ++x) {
                            // Rows are padded to whole bytes and the leftmost pixel is the highest
                            // bit: x = 10 is byte 1, shifted right by 5.
                            if ((rows[y * rowBytes + x / 8] >> (7 - x % 8)) & 1) {
                                box = {std::min(box.left, x), std::max(box.right, x + 1),
                                       std::min(box.bottom, y), std::max(box.top, y + 1)};
                            }
                        }
                    }
                    inks[f][i] = box.left < box.right ? box : Ink{0, 0, 0, 0};
                }
            }
        }
    };
    // Built on the first call and only read after that.
    static Table const table;
    return drawable(c) ? table.inks[font][c] : Ink{0, 0, 0, 0};
}

std::vector<unsigned char> Glyphs::texture(int channels) {
    assert(channels == 1 || channels == 2);
    std::size_t const n = static_cast<std::size_t>(channels);
    std::vector<unsigned char> texels(n * TEXTURE_WIDTH * TEXTURE_HEIGHT, 0);
    // The texel at (x, y): white where the format has a colour, and the alpha.
    auto put = [&texels, n](int x, int y, unsigned char alpha) {
        std::size_t const at = (static_cast<std::size_t>(y) * TEXTURE_WIDTH + x) * n;
        texels[at] = 255;
        // With one channel this is the same byte as the white just written, so the alpha must be
        // stored second.
        texels[at + n - 1] = alpha;
    };
    for (int font = SMALL; font <= STATUS; ++font) {
        for (int c = 1; c < 256; ++c) {
            Glyph const g = glyph(static_cast<Font>(font), c);
            unsigned char const* rows = face(static_cast<Font>(font), c) + 1;
            int const rowBytes = (g.width + 7) / 8;
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    bool const set = (rows[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                    // Clear bits are put too, which leaves them white with alpha 0, while texels
                    // outside the bitmaps keep the initial 0 in each channel.
                    put(g.s + x, g.t + y, set ? 255 : 0);
                }
            }
        }
    }
    // The cell of character 0, which no text draws, holds the opaque texels.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            put(x, y, 255);
        }
    }
    return texels;
}
