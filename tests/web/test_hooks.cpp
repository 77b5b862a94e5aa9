// Test-only additions to the page's program, for the browser tests that set
// it beside the desktop build or look into the display (kept pictures, frame
// times, the computer's ships). Not part of the page that is shipped.
//
// The browser's C library draws other numbers from rand() than glibc does, so
// the same seed sets other fleets and other shots. Here rand() and srand()
// are glibc's generator (its additive feedback generator of degree 31, which
// rand() is on glibc), so that the same time gives the same game in both.
#include <GL/glut.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battleships.h"
#include "display.h"
#include "field.h"
#include "glyphs.h"
#include "layout.h"
#include "player.h"
#include "renderer.h"

namespace {

// glibc's state: the last 34 words of the sequence r, where r[0] is the seed,
// r[1..30] follow from it by 16807 * r[i-1] mod (2^31 - 1), r[31..33] repeat
// r[0..2], and r[i] = r[i-31] + r[i-3] afterwards; the k-th draw is
// r[k + 344] >> 1.
uint32_t ring[34];
int position = 0;
bool seeded = false;

uint32_t step() {
    uint32_t const v = ring[(position - 31) % 34] + ring[(position - 3) % 34];
    ring[position % 34] = v;
    ++position;
    return v;
}

void seed(unsigned value) {
    int32_t word = static_cast<int32_t>(value == 0 ? 1 : value);
    ring[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < 31; ++i) {
        long const hi = word / 127773;
        long const lo = word % 127773;
        word = static_cast<int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) {
            word += 2147483647;
        }
        ring[i] = static_cast<uint32_t>(word);
    }
    for (int i = 31; i < 34; ++i) {
        ring[i] = ring[i - 31];
    }
    position = 34;
    for (int i = 34; i < 344; ++i) {
        step();
    }
    seeded = true;
}

} // namespace

extern "C" void srand(unsigned value) {
    seed(value);
}

extern "C" int rand() {
    if (!seeded) {
        seed(1);
    }
    return static_cast<int>(step() >> 1);
}

// Draws the current frame the given number of times and returns the mean
// time of one in milliseconds, the GPU's work included (reading a pixel back
// waits for it).
extern "C" EMSCRIPTEN_KEEPALIVE double bs_frameMilliseconds(int frames) {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    double const start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        Display::onDisplay();
    }
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return (emscripten_get_now() - start) / frames;
}

// The middle of square (column, row) of the enemy's board (enemy != 0) or the
// person's own, in window pixels, packed as x * 65536 + y; -1 when no pixel of
// the window is over it. Found by asking the layout which square lies under
// each pixel, so that the tests tap squares wherever a layout puts them.
extern "C" EMSCRIPTEN_KEEPALIVE int bs_squareCentre(int enemy, int column, int row) {
    Display const* d = Display::thisObj;
    Layout const& l = d->layout;
    Field const* f = enemy != 0 ? d->player->enemyField : d->player->ownField;
    int const w = static_cast<int>(l.width);
    int const h = static_cast<int>(l.height);
    int x0 = w;
    int y0 = h;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Coord const c = l.squareAt(x, y, enemy != 0, f->width, f->height);
            if (c.x == column && c.y == row) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        return -1;
    }
    return (x0 + x1) / 2 * 65536 + (y0 + y1) / 2;
}

// Sets window.bsLayout to the window's layout as the game uses it now: the
// scale, whether the boards are stacked, the board's columns and rows, each board's place,
// square and labels ({left, top, width, height, square, labelScale, labelsLeft}: the labels'
// scale, 0 where none are drawn, and how far the label column reaches left of the board),
// and the boxes of everything the
// frame draws: each board shown, its heading and its list's lines, and the
// key help and instructions where drawn ([x0, y0, x1, y1], window pixels);
// whether the board played on is beside the rest, and whether the key help
// is drawn.
extern "C" EMSCRIPTEN_KEEPALIVE void bs_layout() {
    Display const& d = *Display::thisObj;
    Layout const& l = d.layout;
    Player const& me = *d.player;
    bool const ready = me.isReady();
    EM_ASM(
        {
            window.bsLayout =
                ({scale : $0, stacked : $1 != 0, columns : $2, rows : $3, boxes : []});
        },
        l.scale, l.isStacked ? 1 : 0, l.columns, l.rows);
    for (bool const right : {false, true}) {
        Layout::Board const& b = l.board(right);
        EM_ASM(
            {
                window.bsLayout[$0 ? "enemy" : "own"] = ({
                    left : $1,
                    top : $2,
                    width : $3,
                    height : $4,
                    square : $5,
                    labelScale : $6,
                    labelsLeft : $7
                });
            },
            right ? 1 : 0, b.left, b.top, b.fieldWidth, b.fieldHeight, b.squareWidth, b.labelScale,
            b.labelsLeft);
    }
    std::vector<Layout::Box> boxes =
        l.columnBoxes(false, ready ? "Remaining ships:" : "Ships to set:",
                      me.getShipsCount(ready ? Player::LIST_AFLOAT : Player::LIST_TO_SET));
    if (ready) {
        std::vector<Layout::Box> const enemy = l.columnBoxes(
            true, "Ships to destroy:", d.game->player1->getShipsCount(Player::LIST_AFLOAT));
        boxes.insert(boxes.end(), enemy.begin(), enemy.end());
    }
    // The key help and, while placing, the instructions, where drawn.
    if (l.keyHelp) {
        boxes.push_back(
            l.textBox(l.left + l.textIndent, l.helpY,
                      "Press key to: (N) New game, (Q) Quit game, (F) Fulscreen toggle"));
        char const* const instructions[] = {"Set your ships!", "- use left mouse to set your ships",
                                            "- use right mouse to change ship orientation",
                                            "- press (S) to automatically set your ships"};
        for (int i = 0; !ready && i < 4; ++i) {
            boxes.push_back(
                l.textBox(l.instructionsX,
                          l.instructionsY + static_cast<float>(i) * Layout::INSTRUCTION_STEP *
                                                static_cast<float>(l.scale),
                          instructions[i]));
        }
    }
    for (Layout::Box const& b : boxes) {
        EM_ASM({ window.bsLayout.boxes.push([ $0, $1, $2, $3 ]); }, b.x0, b.y0, b.x1, b.y1);
    }
    EM_ASM(
        {
            window.bsLayout.beside = $0 != 0;
            window.bsLayout.keyHelp = $1 != 0;
        },
        l.isBeside ? 1 : 0, l.keyHelp ? 1 : 0);
}

// With kept pictures (true) or every frame drawn in full.
extern "C" EMSCRIPTEN_KEEPALIVE void bs_keepPictures(int keep) {
    Display::thisObj->keepPictures = keep != 0;
}

// The batches drawn as vertex arrays (true, the page's way) or between
// glBegin and glEnd, the earlier way: the reference for the same pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void bs_vertexArrays(int on) {
    Renderer::vertexArrays = on != 0;
}

// How many frames so far started from a kept picture.
extern "C" EMSCRIPTEN_KEEPALIVE double bs_framesFromKept() {
    return static_cast<double>(Display::thisObj->framesFromKept);
}

// A new game from a fixed seed, as N starts one: the same fleets and shots
// each time, with nothing under the mouse and no button held.
extern "C" EMSCRIPTEN_KEEPALIVE void bs_newGame(unsigned value) {
    Display& d = *Display::thisObj;
    d.error = nullptr;
    d.rightButtonDown = false;
    d.direction = false;
    seed(value);
    Display::onKeyboard('n', 0, 0);
}

// With the computer's view held over the right board: lets it go and asks
// for it again, the given number of times, each time drawing both frames;
// the mean time in milliseconds of a frame of the view asked for again, the
// GPU's work included.
extern "C" EMSCRIPTEN_KEEPALIVE double bs_viewAgainMilliseconds(int times) {
    Display& d = *Display::thisObj;
    unsigned char pixel[4];
    double total = 0;
    for (int i = 0; i < times; ++i) {
        d.rightButtonDown = false;
        Display::onDisplay();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        d.rightButtonDown = true;
        double const start = emscripten_get_now();
        Display::onDisplay();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        total += emscripten_get_now() - start;
    }
    return total / times;
}

// How many squares of the person's picture of the computer's board have been
// fired at, and whether square (x, y) has.
extern "C" EMSCRIPTEN_KEEPALIVE int bs_firedCount() {
    Field const& f = *Display::thisObj->player->enemyField;
    int n = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            n += f.get(x, y) != 0 ? 1 : 0;
        }
    }
    return n;
}

extern "C" EMSCRIPTEN_KEEPALIVE int bs_fired(int x, int y) {
    return Display::thisObj->player->enemyField->get(x, y) != 0 ? 1 : 0;
}

// The size of the computer's ship on square (x, y) of its board, or 0.
extern "C" EMSCRIPTEN_KEEPALIVE int bs_computerShipSize(int x, int y) {
    Ship const* ship = Display::thisObj->game->player1->ownField->getShip(x, y);
    return ship != nullptr ? ship->getSize() : 0;
}

// Shows (1) or takes away (0) the box of an error, as an error the game
// cannot go on from shows it.
extern "C" EMSCRIPTEN_KEEPALIVE void bs_error(int on) {
    Display::thisObj->error = on != 0 ? "Error with: Battleships::play(Player *, Coord)" : nullptr;
    glutPostRedisplay();
}

// The person wins the game where it stands: on the big boards each of the
// computer's answers takes long enough that the result is set rather than
// played out.
extern "C" EMSCRIPTEN_KEEPALIVE void bs_decide() {
    Display::thisObj->game->winner = Display::thisObj->game->player0;
    glutPostRedisplay();
}

// --- the floor: the same pieces drawn by a plain WebGL page
// (tests/web/floor.mjs, which the measuring script puts into the page)

namespace {

// Each vertex array the game draws, drawn again there at the same origin.
void drawnOnFloor(void const* vertices, int count, int const* runs, int runCount) {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EM_ASM({ bsFloor.draw($0, $1, $2, $3, $4, $5); }, vertices, count, runs, runCount, m[12],
           m[13]);
}

} // namespace

// The current frame drawn once by the game as vertex arrays and its pieces
// drawn again by a plain WebGL page (one program, one buffer upload an array,
// a draw call a run): the milliseconds the plain page took for them, its
// clear and its finish included.
extern "C" EMSCRIPTEN_KEEPALIVE double bs_floorMilliseconds() {
    std::vector<unsigned char> const glyphs = Glyphs::texture(2);
    EM_ASM({ bsFloor.start($0, $1, $2, $3, $4); }, glutGet(GLUT_WINDOW_WIDTH),
           glutGet(GLUT_WINDOW_HEIGHT), glyphs.data(), Glyphs::TEXTURE_WIDTH,
           Glyphs::TEXTURE_HEIGHT);
    bool const arrays = Renderer::vertexArrays;
    Renderer::vertexArrays = true;
    Renderer::arrayDrawn = drawnOnFloor;
    Display::onDisplay();
    Renderer::arrayDrawn = nullptr;
    Renderer::vertexArrays = arrays;
    return EM_ASM_DOUBLE({ return bsFloor.end(); });
}
