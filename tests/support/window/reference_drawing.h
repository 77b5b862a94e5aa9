#ifndef BATTLESHIPS_TESTS_REFERENCE_DRAWING_H
#define BATTLESHIPS_TESTS_REFERENCE_DRAWING_H

// The window's frame drawn the straightforward way: immediate-mode vertices
// for every square, line and cross, and one raster position and one bitmap
// call a character of text. It reads the display's members exactly as the
// display's own drawing does, and is the oracle that the display's batched
// drawing must match pixel for pixel.

#include <GL/freeglut.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battleships.h"
#include "display.h"
#include "field.h"
#include "player.h"
#include "situation.h"

namespace reference {

struct Colour {
    float r, g, b, a;
};
inline Colour const CLEAR = {39 / 255.0f, 78 / 255.0f, 161 / 255.0f, 0.0f};
inline Colour const BOARD = {0.99f, 0.99f, 0.99f, 1.0f};
inline Colour const BAND = {0.3f, 0.3f, 0.3f, 0.8f};
inline Colour const GRID = {0.7f, 0.7f, 0.7f, 1.0f};
inline Colour const LABEL = {1.0f, 1.0f, 1.0f, 1.0f};
inline Colour const AFLOAT_FILL = {0.8f, 0.8f, 0.8f, 0.7f};
inline Colour const AFLOAT_LINE = {0.4f, 0.4f, 0.4f, 0.7f};
inline Colour const SUNK_FILL = {0.9f, 0.5f, 0.5f, 0.6f};
inline Colour const SUNK_LINE = {0.9f, 0.1f, 0.1f, 0.7f};
inline Colour const MISS = {0.4f, 0.4f, 0.4f, 0.7f};
inline Colour const HIT = {1.0f, 0.2f, 0.2f, 0.9f};
inline Colour const AIM = {1.0f, 0.3f, 0.3f, 0.7f};
inline Colour const SETTABLE_FILL = {0.5f, 0.9f, 0.5f, 0.6f};
inline Colour const SETTABLE_LINE = {0.1f, 0.9f, 0.1f, 0.7f};
inline Colour const BLOCKED_FILL = {0.9f, 0.5f, 0.5f, 0.6f};
inline Colour const BLOCKED_LINE = {0.9f, 0.1f, 0.1f, 0.7f};
inline Colour const VIEW_CROSS = {0.1f, 0.1f, 0.1f, 0.1f};
inline Colour const VIEW_NUMBER = {0.0f, 0.0f, 0.0f, 0.5f};
inline Colour const HEADING = {1.0f, 1.0f, 1.0f, 0.7f};
inline Colour const LIST = {1.0f, 1.0f, 1.0f, 1.0f};
inline Colour const HELP = {1.0f, 1.0f, 1.0f, 0.5f};
inline Colour const WARNING_FRAME = {232 / 255.0f, 93 / 255.0f, 75 / 255.0f, 0.7f};
inline Colour const GOOD_FRAME = {75 / 255.0f, 93 / 255.0f, 232 / 255.0f, 0.7f};
inline Colour const PANEL = {1.0f, 1.0f, 1.0f, 1.0f};
inline Colour const TEXT = {0.0f, 0.0f, 0.0f, 1.0f};

// Layout values.
inline float const WINDOW_DIVISOR = 1.2f; // the window is the screen divided by this
inline int const WINDOW_RAISE = 20;       // pixels above the screen's vertical centre
inline float const MIN_TOP = 30.0f;
inline float const LABEL_BASELINE = 8.5f;
inline float const CROSS_INSET = 2.0f;
inline float const VIEW_INSET = 3.5f;
inline float const HEADING_RISE = 31.0f;
inline float const LIST_RISE = 13.0f;
inline float const HELP_DROP = 21.0f;
inline float const INSTRUCTIONS_AT = 1.1f;
inline float const INSTRUCTION_STEP = 20.0f;

inline void* const SMALL_FONT = GLUT_BITMAP_HELVETICA_12;
inline void* const STATUS_FONT = GLUT_BITMAP_TIMES_ROMAN_24;

inline void colour(Colour const& c) {
    glColor4f(c.r, c.g, c.b, c.a);
}

inline int trunc(float v) {
    return static_cast<int>(v);
}

// A rectangle as one primitive of the given mode: its corners from (x0, y0)
// across, down and back.
inline void corners(GLenum mode, int x0, int y0, int x1, int y1) {
    glBegin(mode);
    glVertex2i(x0, y0);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glVertex2i(x0, y1);
    glEnd();
}

// The pixels one bitmap call sets for a character, as the rectangle of offsets
// from the whole pixel its raster position lies in that holds them, and how
// far it moves the raster position.
struct Glyph {
    int x = 0, y = 0;          // the rectangle's lower left offset
    int width = 0, height = 0; // 0 for a character that sets no pixel
    int column = 0;            // where its texels start in the font's texture
    float advance = 0;
};

// The characters of a bitmap font as a texture: a texel of full alpha for each
// pixel a bitmap call sets, none elsewhere.
struct TextureFont {
    std::vector<Glyph> glyphs = std::vector<Glyph>(256);
    GLuint texture = 0;
    int width = 0, height = 0;
};

// Moves the raster position to a whole window pixel: from the viewport's
// centre (always a valid raster position), by a bitmap of no pixels.
inline void rasterToWindow(int x, int y) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(0, 0);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    GLfloat at[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
    glBitmap(0, 0, 0, 0, static_cast<float>(x) - at[0], static_cast<float>(y) - at[1], nullptr);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
    assert(at[0] == static_cast<float>(x) && at[1] == static_cast<float>(y));
}

// Reads the characters' pixels from the bitmap calls themselves: each is drawn
// once in white on black in the back buffer's lower left corner and read back.
// The frame is to be cleared after.
inline TextureFont readFont(void* font, std::string const& characters) {
    int const AT = 16;  // the raster position, in window pixels
    int const BOX = 48; // the corner read back: the glyph and its reach around AT
    TextureFont f;
    std::vector<std::vector<bool>> bits;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> box(BOX * BOX * 3);
    for (char const c : characters) {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        rasterToWindow(AT, AT);
        glutBitmapCharacter(font, static_cast<unsigned char>(c));
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, BOX, BOX, GL_RGB, GL_UNSIGNED_BYTE, box.data());
        auto const set = [&box](int x, int y) {
            unsigned char const* p = &box[(y * BOX + x) * 3];
            return p[0] != 0 || p[1] != 0 || p[2] != 0;
        };
        int x0 = BOX, y0 = BOX, x1 = -1, y1 = -1;
        for (int y = 0; y < BOX; ++y) {
            for (int x = 0; x < BOX; ++x) {
                if (set(x, y)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
        }
        Glyph& g = f.glyphs[static_cast<unsigned char>(c)];
        g.advance = static_cast<float>(glutBitmapWidth(font, static_cast<unsigned char>(c)));
        if (x1 < 0) {
            continue;
        }
        assert(x0 > 0 && y0 > 0 && x1 < BOX - 1 && y1 < BOX - 1);
        g.x = x0 - AT, g.y = y0 - AT, g.width = x1 - x0 + 1, g.height = y1 - y0 + 1;
        g.column = f.width;
        f.width += g.width;
        f.height = std::max(f.height, g.height);
        bits.emplace_back();
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                bits.back().push_back(set(x, y));
            }
        }
    }
    // The glyphs side by side, each in its own columns, bottom row first.
    std::vector<unsigned char> texels(static_cast<size_t>(std::max(f.width, 1)) *
                                      std::max(f.height, 1));
    size_t k = 0;
    for (char const c : characters) {
        Glyph const& g = f.glyphs[static_cast<unsigned char>(c)];
        if (g.width == 0) {
            continue;
        }
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                texels[y * f.width + g.column + x] = bits[k][y * g.width + x] ? 255 : 0;
            }
        }
        ++k;
    }
    f.width = std::max(f.width, 1), f.height = std::max(f.height, 1);
    glGenTextures(1, &f.texture);
    glBindTexture(GL_TEXTURE_2D, f.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, f.width, f.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopClientAttrib();
    glPopAttrib();
    return f;
}

// How the current transformation takes a point to window pixels, read from
// raster positions (the projections here run along the axes): window = origin
// + scale * point on each axis.
struct ToWindow {
    float originX, originY, scaleX, scaleY;
};
inline ToWindow toWindow() {
    GLfloat o[4], u[4];
    glRasterPos2f(0, 0);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, o);
    glRasterPos2f(1, 1);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, u);
    return {o[0], o[1], u[0] - o[0], u[1] - o[1]};
}

// Text as a bitmap call per character would draw it, but as textured quads:
// from a raster position that must be valid, each character's pixels where
// the raster position has moved to, in the raster colour. The rasteriser
// textures a bitmap's pixels and blends them at the rounding textured pixels
// get; untextured ones round otherwise. The caller has the font's texture
// bound and enabled, modulating, with the alpha test passing only its set
// texels. (The software rasteriser flushes all of its work for each bitmap
// it caches, which makes the million numbers of the biggest board's view take
// minutes as bitmaps.)
inline void textureText(TextureFont const& font, ToWindow const& to, float x, float y,
                        char const* text) {
    glRasterPos2f(x, y);
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid) {
        return;
    }
    GLfloat at[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_RASTER_COLOR, colour);
    glColor4fv(colour);
    float const w = static_cast<float>(font.width);
    float const h = static_cast<float>(font.height);
    // A window pixel's corner in the current coordinates.
    auto const vertex = [&to](int wx, int wy) {
        glVertex2f((static_cast<float>(wx) - to.originX) / to.scaleX,
                   (static_cast<float>(wy) - to.originY) / to.scaleY);
    };
    glBegin(GL_QUADS);
    for (char const* c = text; *c != '\0'; ++c) {
        Glyph const& g = font.glyphs[static_cast<unsigned char>(*c)];
        if (g.width > 0) {
            // Where the bitmap's corner falls: the rasteriser's own rounding.
            int const x0 = static_cast<int>(std::floor(at[0] + 0.0001f)) + g.x;
            int const y0 = static_cast<int>(std::floor(at[1] + 0.0001f)) + g.y;
            float const u0 = static_cast<float>(g.column) / w;
            float const u1 = static_cast<float>(g.column + g.width) / w;
            float const v1 = static_cast<float>(g.height) / h;
            glTexCoord2f(u0, 0);
            vertex(x0, y0);
            glTexCoord2f(u1, 0);
            vertex(x0 + g.width, y0);
            glTexCoord2f(u1, v1);
            vertex(x0 + g.width, y0 + g.height);
            glTexCoord2f(u0, v1);
            vertex(x0, y0 + g.height);
        }
        at[0] += g.advance;
    }
    glEnd();
}

// Turns on and off the state textureText draws in.
inline void beginTextureText(TextureFont const& font) {
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}
inline void endTextureText() {
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// A piece of drawing state entered and left through calls of its own, each
// made only when the state changes.
class Switched {
  public:
    Switched(std::function<void()> enter, std::function<void()> leave)
        : enter(std::move(enter)), leave(std::move(leave)) {}

    // Enters or leaves the state unless it is already so.
    void set(bool const want) {
        if (want != on) {
            (want ? enter : leave)();
            on = want;
        }
    }

  private:
    std::function<void()> const enter;
    std::function<void()> const leave;
    bool on = false;
};

// The display's state, read through references so that the drawing below reads
// like the display's own member functions.
class Drawing {
  public:
    explicit Drawing(Display& d)
        : game(d.game), player(d.player), field(d.field), cursor(d.cursor),
          rightButtonDown(d.rightButtonDown), direction(d.direction), error(d.error),
          width(d.layout.width), height(d.layout.height), fieldWidth(d.layout.fieldWidth),
          fieldHeight(d.layout.fieldHeight), left(d.layout.left), spacing(d.layout.spacing),
          top(d.layout.top), squareWidth(d.layout.squareWidth), squareHeight(d.layout.squareHeight),
          paddingX(d.layout.paddingX), paddingY(d.layout.paddingY) {}

    // One whole frame, shown with a buffer swap, as the display callback draws it.
    void frame() {
        boards();
        messages();
        glFlush();
        glutSwapBuffers();
    }

    // The frame of a state that differs from an earlier one only in its message
    // boxes, which are drawn last and over everything: the earlier frame's
    // pixels (read back from this window) put back, then this state's boxes.
    // The big boards' reference frames take minutes; a result shown over the
    // same boards need not draw them again.
    void messagesOver(std::vector<unsigned char> const& earlier, int w, int h) {
        assert(earlier.size() == static_cast<size_t>(w) * h * 3);
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glPixelZoom(1, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        rasterToWindow(0, 0);
        glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, earlier.data());
        glPopClientAttrib();
        glPopAttrib();
        messages();
        glFlush();
        glutSwapBuffers();
    }

    // The texts and the two boards, on a cleared frame.
    void boards() {
        float const L = left;
        float const R = left + fieldWidth + spacing;
        float const T = top;
        float const q = squareWidth / 4;
        bool const ready = player->isReady();
        Player* computer = game->player1;

        // The view's numbers on the biggest boards go out as textured quads
        // (see textureText), their font read from the bitmaps once, before
        // the frame is cleared.
        if (rightButtonDown &&
            player->ownField->width * player->ownField->height > BITMAP_VIEW_MAX) {
            static TextureFont const digits = readFont(SMALL_FONT, "0123456789");
            viewFont = &digits;
        }
        glClear(GL_COLOR_BUFFER_BIT);

        writeText(L + q, T - HEADING_RISE, ready ? "Remaining ships:" : "Ships to set:", HEADING);
        std::string const ownList = player->getShipsCount(ready ? 1 : 0);
        writeText(L + q, T - LIST_RISE, ownList.c_str(), LIST);

        glTranslatef(L, T, 0);
        renderField(trunc(fieldWidth), trunc(fieldHeight), player->ownField);
        glTranslatef(-L, -T, 0);

        writeText(L + q, T + fieldHeight + HELP_DROP,
                  "Press key to: (N) New game, (Q) Quit game, (F) Fulscreen toggle", HELP);

        if (ready) {
            writeText(R + q, T - HEADING_RISE, "Ships to destroy:", HEADING);
            std::string const enemyList = computer->getShipsCount(1);
            writeText(R + q, T - LIST_RISE, enemyList.c_str(), LIST);
            glTranslatef(R, T, 0);
            renderField(trunc(fieldWidth), trunc(fieldHeight), player->enemyField);
            glTranslatef(-R, -T, 0);
        } else {
            float const x = L + INSTRUCTIONS_AT * fieldWidth;
            float const y = T + fieldHeight / 4;
            writeText(x, y, "Set your ships!", LIST);
            writeText(x, y + INSTRUCTION_STEP, "- use left mouse to set your ships", HEADING);
            writeText(x, y + 2 * INSTRUCTION_STEP, "- use right mouse to change ship orientation",
                      HEADING);
            writeText(x, y + 3 * INSTRUCTION_STEP, "- press (S) to automatically set your ships",
                      HEADING);
        }
    }

    // The message boxes, in their order: the error, then the game's state.
    void messages() {
        Player* computer = game->player1;
        if (error != nullptr) {
            renderStatus(error, true);
        }
        if (!computer->isReady()) {
            renderStatus("Field is too small, please expand it!", true);
        } else if (game->winner != nullptr && game->winner == player) {
            renderStatus("You win!", false);
        } else if (game->winner != nullptr) {
            renderStatus("You lose!", true);
        }
    }

    void writeText(float x, float y, char const* text, Colour const& c) {
        renderText(x, y, text, c.r, c.g, c.b, c.a);
    }

    void renderField(int w, int h, Field const* f) {
        int const columns = f->isOutOfRange(0, 0) ? 0 : f->width;
        int const rows = f->isOutOfRange(0, 0) ? 0 : f->height;

        colour(BOARD);
        corners(GL_QUADS, 0, 0, w, h);

        colour(BAND);
        glBegin(GL_QUADS);
        glVertex2i(0, 0);
        glVertex2i(trunc(squareWidth), 0);
        glVertex2i(trunc(squareWidth), h);
        glVertex2i(0, h);
        glVertex2i(0, 0);
        glVertex2i(w, 0);
        glVertex2i(w, trunc(squareHeight));
        glVertex2i(0, trunc(squareHeight));
        glEnd();

        colour(GRID);
        glBegin(GL_LINES);
        for (int i = 0; i <= columns + 1; ++i) {
            glVertex2i(trunc(i * squareWidth), 0);
            glVertex2i(trunc(i * squareWidth), h);
        }
        for (int j = 0; j <= rows + 1; ++j) {
            glVertex2i(0, trunc(j * squareHeight));
            glVertex2i(w, trunc(j * squareHeight));
        }
        glEnd();

        colour(LABEL);
        for (int i = 1; i <= columns; ++i) {
            int const c = 64 + i;
            float const g = static_cast<float>(glutBitmapWidth(SMALL_FONT, c));
            glRasterPos2f(squareWidth * i + (squareWidth - g) / 2,
                          (squareHeight + LABEL_BASELINE) / 2);
            glutBitmapCharacter(SMALL_FONT, c);
        }
        for (int j = 1; j <= rows; ++j) {
            int label[2] = {'0' + j, 0};
            int length = 1;
            if (j >= 10) {
                label[0] = '0' + j / 10;
                label[1] = '0' + j % 10;
                length = 2;
            }
            float g = 0;
            for (int k = 0; k < length; ++k) {
                g += static_cast<float>(glutBitmapWidth(SMALL_FONT, label[k]));
            }
            glRasterPos2f((squareWidth - g) / 2,
                          squareHeight * j + (squareHeight + LABEL_BASELINE) / 2);
            for (int k = 0; k < length; ++k) {
                glutBitmapCharacter(SMALL_FONT, label[k]);
            }
        }

        // The computer's view of the person's board while the right button is held:
        // where the person's biggest ship may still lie, and how many such squares a
        // miss there would leave.
        bool const view =
            rightButtonDown && player->isReady() && f == player->ownField && f != field;
        Ship const* biggest = view ? player->getNotDestroyedShipBiggest() : nullptr;
        std::unique_ptr<Situation const> situation;
        if (biggest != nullptr) {
            situation.reset(new Situation(*game->player1->enemyField, biggest));
        }
        ToWindow const to = viewFont != nullptr && situation ? toWindow() : ToWindow{0, 0, 1, 1};

        // Crosses that follow one another go out as one run of segments, and the
        // crosses' line state stays set across the numbers between them (bitmaps
        // ignore it): the same segments and bitmaps in the same order as one
        // renderCross and renderText call each, without state changes per square.
        // Line smoothing on and width 2; inside glBegin(GL_LINES); in textureText's state.
        Switched crossState(
            [] {
                glEnable(GL_LINE_SMOOTH);
                glLineWidth(2);
            },
            [] {
                glLineWidth(1);
                glDisable(GL_LINE_SMOOTH);
            });
        Switched crossing([] { glBegin(GL_LINES); }, [] { glEnd(); });
        Switched numbering([this] { beginTextureText(*viewFont); }, [] { endTextureText(); });
        auto beginCrosses = [&crossState, &crossing, &numbering]() {
            numbering.set(false);
            crossState.set(true);
            crossing.set(true);
        };
        auto pauseCrosses = [&crossing]() { crossing.set(false); };
        auto endCrosses = [&crossState, &crossing, &numbering]() {
            numbering.set(false);
            crossing.set(false);
            crossState.set(false);
        };

        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                int const s = f->get(x, y);
                Ship const* ship = f->getShip(x, y);
                if (ship != nullptr && ship->getCoord() == Coord(x, y)) {
                    endCrosses();
                    bool const sunk = ship->isDestroyed();
                    Colour const& fill = sunk ? SUNK_FILL : AFLOAT_FILL;
                    Colour const& line = sunk ? SUNK_LINE : AFLOAT_LINE;
                    colour(fill);
                    renderShip(ship->getSize(), y, x, ship->getDirection(), line.r, line.g, line.b,
                               line.a);
                }
                if (s == CELL_MISS || s == CELL_HIT) {
                    Colour const& mark = s == CELL_MISS ? MISS : HIT;
                    beginCrosses();
                    colour(mark);
                    crossVertices(y, x, CROSS_INSET);
                }
                if (situation && situation->isTargetable(x, y)) {
                    beginCrosses();
                    colour(VIEW_CROSS);
                    crossVertices(y, x, VIEW_INSET);
                    pauseCrosses();
                    std::string const number = std::to_string(situation->countIfMiss(Coord(x, y)));
                    float const nx = squareWidth * (x + 1) + 1;
                    float const ny = squareHeight * (y + 1) + 9;
                    if (viewFont == nullptr) {
                        writeText(nx, ny, number.c_str(), VIEW_NUMBER);
                    } else {
                        numbering.set(true);
                        colour(VIEW_NUMBER);
                        textureText(*viewFont, to, nx, ny, number.c_str());
                    }
                }
            }
        }
        endCrosses();

        if (game->winner != nullptr || f != field || cursor.x < 0) {
            return;
        }
        if (player->isReady()) {
            if (field->isHit(cursor) == 0) {
                renderSquad(cursor.x, cursor.y, AIM.r, AIM.g, AIM.b, AIM.a);
            }
            return;
        }
        Ship const* next = player->getShipToPlace();
        if (next == nullptr) {
            return;
        }
        bool const settable = player->isShipSetable(next, cursor, direction);
        Colour const& fill = settable ? SETTABLE_FILL : BLOCKED_FILL;
        Colour const& line = settable ? SETTABLE_LINE : BLOCKED_LINE;
        colour(fill);
        renderShip(next->getSize(), cursor.y, cursor.x, direction, line.r, line.g, line.b, line.a);
    }

    void renderShip(int n, int row, int column, bool vertical, float r, float g, float b, float a) {
        int const columns = vertical ? 1 : n;
        int const rows = vertical ? n : 1;
        float const x0 = squareWidth * (column + 1);
        float const y0 = squareHeight * (row + 1);
        float const x1 = squareWidth * (column + 1 + columns);
        float const y1 = squareHeight * (row + 1 + rows);
        int const ax = trunc(x0 + paddingX);
        int const ay = trunc(y0 + paddingY);
        int const bx = trunc(x1 - paddingX);
        int const by = trunc(y1 - paddingY);

        corners(GL_QUADS, ax, ay, bx, by);
        glColor4f(r, g, b, a);
        corners(GL_LINE_LOOP, ax, ay, bx, by);
    }

    void renderSquad(int column, int row, float r, float g, float b, float a) {
        int const x0 = trunc(squareWidth * (column + 1));
        int const y0 = trunc(squareHeight * (row + 1));
        int const x1 = trunc(squareWidth * (column + 2));
        int const y1 = trunc(squareHeight * (row + 2));
        glColor4f(r, g, b, a);
        glLineWidth(3);
        corners(GL_LINE_LOOP, x0, y0, x1, y1);
        glLineWidth(1);
    }

    void renderCross(int row, int column, float r, float g, float b, float a, float k) {
        glEnable(GL_LINE_SMOOTH);
        glLineWidth(2);
        glColor4f(r, g, b, a);
        glBegin(GL_LINES);
        crossVertices(row, column, k);
        glEnd();
        glLineWidth(1);
        glDisable(GL_LINE_SMOOTH);
    }

    void crossVertices(int row, int column, float k) const {
        float const x0 = squareWidth * (column + 1);
        float const x1 = squareWidth * (column + 2);
        float const y0 = squareHeight * (row + 1);
        float const y1 = squareHeight * (row + 2);
        float const dx = k * paddingX;
        float const dy = k * paddingY;
        glVertex2i(trunc(x0 + dx), trunc(y0 + dy));
        glVertex2i(trunc(x1 - dx), trunc(y1 - dy));
        glVertex2i(trunc(x1 - dx), trunc(y0 + dy));
        glVertex2i(trunc(x0 + dx), trunc(y1 - dy));
    }

    void renderCross(int row, int column, float r, float g, float b, float a) {
        renderCross(row, column, r, g, b, a, CROSS_INSET);
    }

    void renderText(float x, float y, char const* text, float r, float g, float b, float a) {
        glColor4f(r, g, b, a);
        glRasterPos2f(x, y);
        for (char const* c = text; *c != '\0'; ++c) {
            glutBitmapCharacter(SMALL_FONT, static_cast<unsigned char>(*c));
        }
    }

    void renderStatus(char const* text, bool warning) {
        int tw = 0;
        for (char const* c = text; *c != '\0'; ++c) {
            tw += glutBitmapWidth(STATUS_FONT, static_cast<unsigned char>(*c));
        }
        float const cx = (width - tw) / 2;
        float const cy = height / 2;

        colour(warning ? WARNING_FRAME : GOOD_FRAME);
        corners(GL_QUADS, trunc(cx - 100), trunc(cy - 80), trunc(cx + tw + 100), trunc(cy + 70));

        colour(PANEL);
        corners(GL_QUADS, trunc(cx - 60), trunc(cy - 50), trunc(cx + tw + 60), trunc(cy + 40));

        colour(TEXT);
        glRasterPos2f(cx, cy + 3);
        for (char const* c = text; *c != '\0'; ++c) {
            glutBitmapCharacter(STATUS_FONT, static_cast<unsigned char>(*c));
        }
    }

    // The most squares a board may have for its view's numbers to be drawn
    // with bitmap calls.
    static int const BITMAP_VIEW_MAX = 100 * 100;
    TextureFont const* viewFont = nullptr;

    Battleships*& game;
    Player*& player;
    Field*& field;
    Coord& cursor;
    bool& rightButtonDown;
    bool& direction;
    char const*& error;
    float& width;
    float& height;
    float& fieldWidth;
    float& fieldHeight;
    float& left;
    float& spacing;
    float& top;
    float& squareWidth;
    float& squareHeight;
    float& paddingX;
    float& paddingY;
};

} // namespace reference

#endif
