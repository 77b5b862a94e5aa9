#include "display.h"

// The toolkit: freeglut on the desktop, emscripten's own GLUT in the browser.
#if defined(__EMSCRIPTEN__)
#define GL_GLEXT_PROTOTYPES // glBlendFuncSeparate
#include <GL/glut.h>

#include <GL/glext.h> // after GL/gl.h, which it builds on
#else
#include <GL/freeglut.h>
#endif

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "glyphs.h"
#include "platform.h"
#include "renderer.h"
#include "situation.h"

#if !defined(GL_MAX_RENDERBUFFER_SIZE)
// OpenGL 3.0's, missing from Windows' OpenGL 1.1 header.
#define GL_MAX_RENDERBUFFER_SIZE 0x84E8
#endif

Display* Display::thisObj = nullptr;

namespace {

using Colour = Canvas::Colour;

// Colours (red, green, blue, alpha).
Colour const CLEAR = {39 / 255.0f, 78 / 255.0f, 161 / 255.0f, 0.0f};
Colour const BOARD = {0.99f, 0.99f, 0.99f, 1.0f};
Colour const BAND = {0.3f, 0.3f, 0.3f, 0.8f};
Colour const GRID = {0.7f, 0.7f, 0.7f, 1.0f};
Colour const LABEL = {1.0f, 1.0f, 1.0f, 1.0f};
Colour const AFLOAT_FILL = {0.8f, 0.8f, 0.8f, 0.7f};
Colour const AFLOAT_LINE = {0.4f, 0.4f, 0.4f, 0.7f};
Colour const SUNK_FILL = {0.9f, 0.5f, 0.5f, 0.6f};
Colour const SUNK_LINE = {0.9f, 0.1f, 0.1f, 0.7f};
Colour const MISS = {0.4f, 0.4f, 0.4f, 0.7f};
Colour const HIT = {1.0f, 0.2f, 0.2f, 0.9f};
Colour const AIM = {1.0f, 0.3f, 0.3f, 0.7f};
Colour const SETTABLE_FILL = {0.5f, 0.9f, 0.5f, 0.6f};
Colour const SETTABLE_LINE = {0.1f, 0.9f, 0.1f, 0.7f};
Colour const BLOCKED_FILL = {0.9f, 0.5f, 0.5f, 0.6f};
Colour const BLOCKED_LINE = {0.9f, 0.1f, 0.1f, 0.7f};
Colour const VIEW_CROSS = {0.1f, 0.1f, 0.1f, 0.1f};
Colour const VIEW_NUMBER = {0.0f, 0.0f, 0.0f, 0.5f};
Colour const HEADING = {1.0f, 1.0f, 1.0f, 0.7f};
Colour const LIST = {1.0f, 1.0f, 1.0f, 1.0f};
Colour const HELP = {1.0f, 1.0f, 1.0f, 0.5f};
Colour const WARNING_FRAME = {232 / 255.0f, 93 / 255.0f, 75 / 255.0f, 0.7f};
Colour const GOOD_FRAME = {75 / 255.0f, 93 / 255.0f, 232 / 255.0f, 0.7f};
Colour const PANEL = {1.0f, 1.0f, 1.0f, 1.0f};
Colour const TEXT = {0.0f, 0.0f, 0.0f, 1.0f};

// Sizes, in pixels; those of texts and lines times the layout's scale.
float const WINDOW_DIVISOR = 1.2f; // a window is the screen divided by this
int const WINDOW_RAISE = 20;       // pixels above the screen's vertical centre
float const LABEL_BASELINE = 8.5f; // labels: baseline at (square + this) / 2
float const MARK_INSET = 2.0f;     // paddings between a shot's cross and its square
float const VIEW_INSET = 3.5f;     // the same for the computer's view
float const VIEW_NUMBER_X = 1.0f;  // the view's number, from the square's corner
float const VIEW_NUMBER_Y = 9.0f;
int const AIM_WIDTH = 3; // the outline of the square under the mouse
// How far the pieces of a square reach past its corners: lines' own reach,
// and right of it and below its top a view number (up to seven digits of the
// small font), below its bottom the number's descent.
float const PIECE_REACH = 4.0f;
float const NUMBER_REACH_RIGHT = 64.0f;
float const NUMBER_REACH_DOWN = 16.0f;
// How far a line of the small font reaches above and below its baseline.
float const LIST_REACH_UP = 16.0f;
float const LIST_REACH_DOWN = 6.0f;
// Past this many regions to draw again, a frame is drawn in full.
std::size_t const MOST_REGIONS = 32;

char const* const PLAY_ERROR = "Error with: Battleships::play(Player *, Coord)";
char const* const HELP_TEXT = "Press key to: (N) New game, (Q) Quit game, (F) Fulscreen toggle";

// The placing instructions, line by line, and their colours.
struct Instruction {
    char const* text;
    Colour const& colour;
};
Instruction const INSTRUCTIONS[] = {
    {"Set your ships!", LIST},
    {"- use left mouse to set your ships", HEADING},
    {"- use right mouse to change ship orientation", HEADING},
    {"- press (S) to automatically set your ships", HEADING},
};

// A coordinate truncated toward zero to a whole pixel. (Not named trunc: the
// browser build's C++ library declares the C library's trunc globally.)
int toPixel(float v) {
    return static_cast<int>(v);
}

// The biggest window the current OpenGL context says it can draw into: its
// viewport and its buffers (a renderbuffer, a texture) can be no bigger. A
// limit the context does not know is left out.
Platform::Size drawableLimit() {
    Platform::Size limit = {INT_MAX, INT_MAX};
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    GLint sides[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &sides[0]);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &sides[1]);
    while (glGetError() != GL_NO_ERROR) {
        // An unknown name (a renderbuffer before OpenGL 3.0) is only an error.
    }
    for (GLint const side : {viewport[0], sides[0], sides[1]}) {
        if (side > 0) {
            limit.width = std::min(limit.width, static_cast<int>(side));
        }
    }
    for (GLint const side : {viewport[1], sides[0], sides[1]}) {
        if (side > 0) {
            limit.height = std::min(limit.height, static_cast<int>(side));
        }
    }
    return limit;
}

// Without its window the game is over: it ends as when the window is closed.
void endIfWindowLost() {
    if (Platform::windowLost()) {
        Platform::exit(0);
    }
}

// The smallest rectangle holding both; an empty one holds nothing.
KeptPicture::Rect unite(KeptPicture::Rect const& a, Canvas::Area const& b) {
    if (b.x0 >= b.x1 || b.y0 >= b.y1) {
        return a;
    }
    if (a.empty()) {
        return {b.x0, b.y0, b.x1, b.y1};
    }
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

KeptPicture::Rect unite(KeptPicture::Rect const& a, KeptPicture::Rect const& b) {
    return unite(a, Canvas::Area{b.x0, b.y0, b.x1, b.y1});
}

} // namespace

Display::Display(Battleships* g)
    : game(nullptr), player(nullptr), field(nullptr), cursor(), rightButtonDown(false),
      fullscreen(false), direction(false), error(nullptr), layout(),
      keepPictures(Platform::keepsPictures()), framesFromKept(0), renderer(), canvas(nullptr),
      fill(LIST), screenChangeFrames(0), screenToggleWaiting(false), windowedSizeDue(false),
      drawableWidth(INT_MAX), drawableHeight(INT_MAX), oversize(false), kept(), shown(nullptr),
      backHoldsShown(false), frames(0), lastWidth(-1), lastHeight(-1), region(), drawnOn(),
      marksRegion(), drawn() {
    std::cout << "OpenGL initializing..." << std::endl;
    thisObj = this;
    game = g;
    player = game->player0;
    field = player->ownField;

    int argc = 0;
    char* argv[] = {nullptr};
    Platform::beforeWindow();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutCreateWindow("Battleship game");
    Platform::afterWindow(onWindowedAgain);
    Platform::whenContextRestored(onContextRestored);
    Platform::Size const limit = drawableLimit();
    drawableWidth = limit.width;
    drawableHeight = limit.height;
    reshape();
    glInit();
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onResize);
    glutPassiveMotionFunc(onMouseMotion);
    glutMouseFunc(onMouse);
    glutKeyboardFunc(onKeyboard);
}

void Display::glInit() {
#if defined(__EMSCRIPTEN__)
    // The page's drawing buffer has an alpha channel (web/gl-context.js),
    // which must hold 1 all over for the browser to show the colours as they
    // are: clears write 1 there and blending leaves it.
    glClearColor(CLEAR.r, CLEAR.g, CLEAR.b, 1.0f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
#else
    glClearColor(CLEAR.r, CLEAR.g, CLEAR.b, CLEAR.a);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
#endif
}

void Display::start() {
    std::cout << "Rendering game..." << std::endl;
    glutMainLoop();
}

void Display::refresh() {
    glutPostRedisplay();
}

// The windowed size and position: the screen divided by 1.2, centred, raised
// a little; where the window is the page, the page. Never bigger than OpenGL
// can draw.
void Display::reshape() {
    Platform::Size const screen = Platform::screen();
    if (Platform::windowFillsScreen()) {
        glutReshapeWindow(std::min(screen.width, drawableWidth),
                          std::min(screen.height, drawableHeight));
        return;
    }
    int const ww = std::min(static_cast<int>(screen.width / WINDOW_DIVISOR), drawableWidth);
    int const wh = std::min(static_cast<int>(screen.height / WINDOW_DIVISOR), drawableHeight);
    glutReshapeWindow(ww, wh);
    glutPositionWindow((screen.width - ww) / 2, (screen.height - wh) / 2 - WINDOW_RAISE);
}

void Display::onWindowedAgain() {
    thisObj->fullscreen = false;
    thisObj->reshape();
    thisObj->refresh();
}

void Display::onContextRestored() {
    thisObj->contextRestored();
}

void Display::contextRestored() {
    renderer.contextLost();
    for (Kept& k : kept) {
        k.picture.forget();
        k.valid = false;
        k.current = false;
    }
    shown = nullptr;
    backHoldsShown = false;
    // The drawing buffer is new: as after a change of size, a frame is kept
    // once one has been shown.
    lastWidth = -1;
    lastHeight = -1;
    Platform::Size const limit = drawableLimit();
    drawableWidth = limit.width;
    drawableHeight = limit.height;
    glInit();
    windowResized(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    refresh();
}

Field* Display::activeField() const {
    return player->isReady() ? player->enemyField : player->ownField;
}

// The square under a pixel on the board of the current phase, or null. Also
// makes that board the one under the mouse.
Coord Display::getPosition(int x, int y) {
    bool const ready = player->isReady();
    followPhase();
    field = activeField();
    return layout.squareAt(x, y, ready, field->width, field->height);
}

void Display::onResize(int w, int h) {
    thisObj->windowResized(w, h);
}

// A window bigger than OpenGL can draw into is laid out for the biggest it can
// and asked back to that size; until it is back, no frame is drawn: the driver
// would size its buffers after the window, past its own limits (Mesa's
// software driver crashes in a window of 32767 x 32767).
void Display::windowResized(int w, int h) {
    int const dw = std::min(w, drawableWidth);
    int const dh = std::min(h, drawableHeight);
    oversize = dw != w || dh != h;
    resize(dw, dh);
    if (oversize) {
        // The toolkit leaves full screen to resize: the game follows.
        fullscreen = false;
        // Last: a toolkit may report the new size from within the call.
        glutReshapeWindow(dw, dh);
    }
}

// Lays the boards out for the window's size, and maps the window's pixels to
// the drawing's: origin at the top-left corner, y downwards.
void Display::resize(int w, int h) {
    layOut(w, h);
    // The window's buffers may be made anew at its new size.
    backHoldsShown = false;

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glScalef(1, -1, 1);
    glTranslatef(0, -static_cast<float>(h), 0);
    glMatrixMode(GL_MODELVIEW);
}

// The desktop's layout, or where the platform allows it and the window is
// narrow, portrait or small, the page's choice (the boards stacked, or the
// board played on beside the rest); then tells the platform whether the
// boards fit the window.
void Display::layOut(int w, int h) {
    Layout const before = layout;
    int const columns = player->ownField->width;
    int const rows = player->ownField->height;
    int const k = std::max(Platform::pixelScale(), 1);
    // The widest text that cannot be broken: a heading, or one kind's part
    // of a fleet list.
    int most = 0;
    for (char const* heading : {"Ships to set:", "Remaining ships:", "Ships to destroy:"}) {
        most = std::max(most, Glyphs::width(Glyphs::SMALL, heading));
    }
    for (Player const* p : {game->player0, game->player1}) {
        for (int const mode : {Player::LIST_TO_SET, Player::LIST_AFLOAT}) {
            for (std::string const& part : Layout::listParts(p->getShipsCount(mode))) {
                most = std::max(most, Glyphs::width(Glyphs::SMALL, part.c_str()));
            }
        }
    }
    float const widest = static_cast<float>(most * k);
    if (Platform::mayStackBoards()) {
        // The computer's view shown over the own board: that board is the big one.
        bool const view =
            rightButtonDown && player->isReady() && player->getNotDestroyedShipBiggest() != nullptr;
        layout = Layout::forPage(w, h, columns, rows, k, player->isReady(), widest, view);
    } else {
        layout = Layout::of(w, h, columns, rows, k);
    }
    // Zoomed in by the player (the page's pinch and buttons): the board played
    // on alone, bigger. The pictures kept were of another layout.
    Platform::Zoom const zoom = Platform::zoom();
    Layout const zoomed = Layout::zoomIn(layout, zoom.factor, zoom.left, zoom.top);
    if (zoomed.zoom > 1 || before.zoom > 1) {
        Layout::Board const& was = before.played();
        Layout::Board const& now = zoomed.played();
        if (zoomed.zoom != before.zoom || was.left != now.left || was.top != now.top) {
            for (Kept& k : kept) {
                k.valid = false;
                k.current = false;
            }
            shown = nullptr;
            backHoldsShown = false;
        }
    }
    layout = zoomed;
    // Beside, the layout has no room for the key help: the platform shows its
    // own help if it has one; where it shows it anyway (a touch screen), the
    // key help and the mouse's instructions are not drawn.
    Platform::ownHelpWanted(layout.isBeside);
    if (Platform::showsOwnHelp()) {
        layout.keyHelp = false;
    }
    drawn = layout.own;
    renderer.setScale(layout.scale);
    Platform::boardsFit(layout.fits(widest));
}

// Stacked, the board played on is the person's own while placing and the
// picture of the computer's once ready, and the own board again while the
// computer's view is shown on it: the layout follows the phase and the view.
void Display::followPhase() {
    if (!layout.isStacked) {
        return;
    }
    bool const view = layout.view != (rightButtonDown && player->isReady() &&
                                      player->getNotDestroyedShipBiggest() != nullptr);
    if (layout.ready != player->isReady() || view) {
        if (view && backHoldsShown) {
            // The back buffer holds the frame of the other layout: where that
            // picture is wanted again, it comes from its texture, whole.
            Field const& own = *player->ownField;
            if (shown != nullptr && !shown->current &&
                static_cast<long long>(own.width) * own.height > SMALL_BOARD) {
                shown->current = shown->picture.resize(lastWidth, lastHeight, shown->drawnOn);
                if (shown->current) {
                    shown->picture.keep(shown->drawnOn);
                }
            }
            backHoldsShown = false;
        }
        layOut(toPixel(layout.width), toPixel(layout.height));
    }
}

float Display::scale() const {
    return static_cast<float>(layout.scale);
}

void Display::onDisplay() {
    // A frame is the first thing the game does after a request about a lost
    // window has failed: the failure can be the frame's own.
    endIfWindowLost();
    thisObj->drawFrame();
    endIfWindowLost();
}

bool Display::Scene::operator==(Scene const& o) const {
    return width == o.width && height == o.height && own == o.own && enemy == o.enemy &&
           computer == o.computer && ownBoard == o.ownBoard && enemyBoard == o.enemyBoard &&
           ready == o.ready && view == o.view && computerReady == o.computerReady &&
           winner == o.winner && error == o.error && ownList == o.ownList &&
           enemyList == o.enemyList;
}

Display::Scene Display::sceneNow() const {
    Scene s;
    s.width = toPixel(layout.width);
    s.height = toPixel(layout.height);
    s.own = player->ownField->changeStamp();
    s.enemy = player->enemyField->changeStamp();
    s.computer = game->player1->enemyField->changeStamp();
    s.ownBoard = player->ownField->birthStamp();
    s.enemyBoard = player->enemyField->birthStamp();
    s.ready = player->isReady();
    s.view = rightButtonDown && s.ready && field != player->ownField;
    s.computerReady = game->player1->isReady();
    s.winner = game->winner;
    s.error = error;
    s.ownList = player->getShipsCount(s.ready ? Player::LIST_AFLOAT : Player::LIST_TO_SET);
    if (s.ready) {
        s.enemyList = game->player1->getShipsCount(Player::LIST_AFLOAT);
    }
    return s;
}

bool Display::changedRegions(Scene const& was, Scene const& now, std::vector<Rect>& out) const {
    // The computer's view changes all over with every shot at the person.
    if (was.width != now.width || was.height != now.height || was.ownBoard != now.ownBoard ||
        was.enemyBoard != now.enemyBoard || was.ready != now.ready || was.view || now.view ||
        was.computerReady != now.computerReady || was.winner != now.winner ||
        was.error != now.error) {
        return false;
    }
    std::size_t const first = out.size();
    // Each changed area of a board, grown by what its squares' pieces reach.
    auto squares = [&](Field const& f, std::uint64_t since, bool right) {
        std::vector<Field::Area> areas;
        if (!f.changesSince(since, areas)) {
            return false;
        }
        for (Field::Area const& a : areas) {
            out.push_back(squaresRect(right, a.x0, a.y0, a.x1 + 1, a.y1 + 1));
        }
        return true;
    };
    if (!squares(*player->ownField, was.own, false) ||
        !squares(*player->enemyField, was.enemy, true)) {
        out.resize(first);
        return false;
    }
    if (was.ownList != now.ownList || was.enemyList != now.enemyList) {
        // The lists' lines, across the window.
        float const k = scale();
        for (bool const right : {false, true}) {
            Layout::Board const& b = layout.board(right);
            float const y = b.listY;
            float const lines = static_cast<float>(b.listLines - 1) * Layout::LINE_STEP * k;
            out.push_back({0, static_cast<int>(std::floor(y - LIST_REACH_UP * k)), now.width,
                           static_cast<int>(std::ceil(y + lines + LIST_REACH_DOWN * k))});
            if (!layout.isStacked) {
                break; // side by side, both lists are on the one line
            }
        }
    }
    return true;
}

// Where drawMouseOverlay draws, grown by what its lines reach past their ends.
KeptPicture::Rect Display::overlayNow() const {
    Rect const none = {0, 0, 0, 0};
    if (game->winner != nullptr || cursor.x < 0 ||
        (field != player->ownField && field != player->enemyField)) {
        return none;
    }
    // The board the overlay goes on, and the squares it covers.
    int columns = 1;
    int rows = 1;
    if (player->isReady()) {
        if (field->isHit(cursor) != 0) {
            return none;
        }
    } else {
        Ship const* next = player->getShipToPlace();
        if (next == nullptr) {
            return none;
        }
        (direction ? rows : columns) = next->getSize();
    }
    return squaresRect(field == player->enemyField, cursor.x, cursor.y, cursor.x + columns,
                       cursor.y + rows);
}

// The person's board's squares, grown by what the view's crosses and numbers
// reach past them.
KeptPicture::Rect Display::viewArea() const {
    Field const& f = *player->ownField;
    Rect r = squaresRect(false, 0, 0, f.width, f.height);
    r.x1 += static_cast<int>(std::ceil(NUMBER_REACH_RIGHT));
    r.y1 += static_cast<int>(std::ceil(NUMBER_REACH_DOWN));
    return r;
}

// The window pixels of squares [x0, x1) x [y0, y1) of a board, grown by what
// the lines drawn there reach past them.
KeptPicture::Rect Display::squaresRect(bool right, int x0, int y0, int x1, int y1) const {
    Layout::Board const& b = layout.board(right);
    float const x = b.left;
    float const y = b.top;
    float const sw = b.squareWidth;
    float const sh = b.squareHeight;
    float const reach = PIECE_REACH * scale();
    return {static_cast<int>(std::floor(x + sw * (x0 + 1) - reach)),
            static_cast<int>(std::floor(y + sh * (y0 + 1) - reach)),
            static_cast<int>(std::ceil(x + sw * (x1 + 1) + reach)) + 1,
            static_cast<int>(std::ceil(y + sh * (y1 + 1) + reach)) + 1};
}

// The whole frame: each board's column, the key help, the instructions while
// placing, then the message boxes. Where only what follows the mouse has
// changed since the kept picture, the frame starts from that picture and
// draws again only where the mouse's outline or ship was and is.
void Display::drawFrame() {
    followScreenChange();
    followPhase();
    if (oversize || !Platform::contextReady()) {
        return;
    }
    if (Platform::backBufferLost()) {
        backHoldsShown = false;
    }
    Scene scene = sceneNow();
    Rect const overlay = overlayNow();
    Rect const window = {0, 0, scene.width, scene.height};
    // The driver may take a new size of the window in only at the swap:
    // until a frame of this size has been shown, the one drawn may go into a
    // buffer of the old size.
    bool const settled = lastWidth == scene.width && lastHeight == scene.height &&
                         glutGet(GLUT_WINDOW_WIDTH) == scene.width &&
                         glutGet(GLUT_WINDOW_HEIGHT) == scene.height;
    ++frames;
    // The picture of the same scene, else the last one shown where only
    // squares and lists have changed since.
    Kept* same = nullptr;
    std::vector<Rect> regions;
    for (Kept& k : kept) {
        if (keepPictures && k.valid && k.scene == scene) {
            same = &k;
        }
    }
    Kept* const last = kept[0].used >= kept[1].used ? &kept[0] : &kept[1];
    if (same == nullptr && keepPictures && last->valid &&
        changedRegions(last->scene, scene, regions) && regions.size() <= MOST_REGIONS) {
        same = last;
    }
    bool const fromBack = backHoldsShown && shown == same;
    Field const& own = *player->ownField;
    bool const small = static_cast<long long>(own.width) * own.height <= SMALL_BOARD;
    if (same != nullptr && !fromBack && (small || !same->current)) {
        same = nullptr;
        regions.clear();
    }
    // The frame shown last is about to be drawn over: its picture goes into
    // the texture first, where it will be wanted.
    if (!fromBack && shown != nullptr && backHoldsShown && !shown->current && !small) {
        shown->current = shown->picture.resize(window.x1, window.y1, shown->drawnOn);
        if (shown->current) {
            shown->picture.keep(shown->drawnOn);
        }
    }
    // Whether this frame will stay in the back buffer once shown.
    bool const keepsBack = settled && Platform::showKeepsBackBuffer();
    if (same != nullptr) {
        ++framesFromKept;
        if (!fromBack) {
            // Where the back buffer holds the same scene but for the computer's
            // view, the two frames differ only where the view is drawn and
            // where either one's overlay is: only the view's area is drawn back.
            Rect part = window;
            if (backHoldsShown && shown != nullptr && shown->scene.view != same->scene.view) {
                Scene other = shown->scene;
                other.view = same->scene.view;
                if (other == same->scene) {
                    part = viewArea();
                    regions.push_back(shown->overlay);
                }
            }
            same->picture.drawBack(part);
        }
        regions.push_back(same->overlay);
        regions.push_back(overlay);
        drawnOn = {0, 0, 0, 0};
        for (Rect const& r : regions) {
            if (!r.empty()) {
                drawRegion(r, scene);
                if (same->current) {
                    same->picture.keep(r);
                }
            }
        }
        // Where the regions drew beyond what the picture keeps, it is kept
        // again from the frame now complete in the back buffer.
        same->drawnOn = unite(same->drawnOn, drawnOn);
        Rect const area = same->picture.area();
        if (same->current && !same->drawnOn.empty() &&
            (same->drawnOn.x0 < area.x0 || same->drawnOn.y0 < area.y0 ||
             same->drawnOn.x1 > area.x1 || same->drawnOn.y1 > area.y1)) {
            same->current = same->picture.resize(window.x1, window.y1, same->drawnOn);
            if (same->current) {
                same->picture.keep(same->drawnOn);
            }
        }
        same->scene = std::move(scene);
    } else {
        drawnOn = {0, 0, 0, 0};
        drawRegion(window, scene);
        // The picture kept longest unused gives way. A frame drawn into a
        // buffer of the old size is not kept.
        same = kept[0].used <= kept[1].used ? &kept[0] : &kept[1];
        same->valid = keepPictures && settled;
        same->current = false;
        same->drawnOn = drawnOn;
        if (same->valid && !small && !keepsBack) {
            same->current = same->picture.resize(window.x1, window.y1, same->drawnOn);
            if (same->current) {
                same->picture.keep(same->drawnOn);
            }
        }
        same->scene = std::move(scene);
    }
    same->overlay = overlay;
    same->used = frames;
    lastWidth = window.x1;
    lastHeight = window.y1;
    shown = same->valid ? same : nullptr;
    backHoldsShown = Platform::showFrame(window.x1, window.y1, settled);
    assert(backHoldsShown == keepsBack);
}

long long Display::keptBytes() const {
    return kept[0].picture.bytes() + kept[1].picture.bytes();
}

void Display::drawRegion(Rect const& r, Scene const& scene) {
    region = r;
    bool const whole = r.x0 <= 0 && r.y0 <= 0 && r.x1 >= scene.width && r.y1 >= scene.height;
    if (!whole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x0, scene.height - r.y1, r.x1 - r.x0, r.y1 - r.y0);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    // The texts of the frame are drawn at the window's corner, each board at
    // its own (drawBoard).
    Canvas window(scene.width, scene.height, 0, 0, renderer, layout.scale);
    window.clip(r.x0, r.y0, r.x1, r.y1);
    canvas = &window;
    drawBoard(false, scene.ready ? "Remaining ships:" : "Ships to set:", scene.ownList,
              player->ownField);
    if (layout.keyHelp) {
        renderText(layout.left + layout.textIndent, layout.helpY, HELP_TEXT, HELP.r, HELP.g, HELP.b,
                   HELP.a);
    }
    if (scene.ready) {
        drawBoard(true, "Ships to destroy:", scene.enemyList, player->enemyField);
    } else if (layout.keyHelp) {
        drawInstructions();
    }
    drawMessages();
    window.flush();
    drawnOn = unite(drawnOn, window.touched());
    canvas = nullptr;
    if (!whole) {
        glDisable(GL_SCISSOR_TEST);
    }
}

// A change of screen mode is done by the second frame after it (see
// toggleScreen), or later where the platform says it is still under way; an F
// that came meanwhile is taken up then.
void Display::followScreenChange() {
    if (screenChangeFrames == 0) {
        return;
    }
    --screenChangeFrames;
    if (screenChangeFrames > 0) {
        refresh();
    } else if (Platform::screenChanging()) {
        // The system is not done yet (the browser takes its own time): look
        // again at the next frame.
        screenChangeFrames = 1;
        refresh();
    } else if (screenToggleWaiting) {
        screenToggleWaiting = false;
        toggleScreen();
        refresh();
    } else if (windowedSizeDue) {
        // Out of full screen the toolkit has given the window back the size it
        // had before, which may be one the person chose: the windowed size is
        // the game's own. That is one more change to wait for.
        windowedSizeDue = false;
        reshape();
        screenChangeFrames = 2;
        refresh();
    }
}

void Display::drawBoard(bool right, char const* heading, std::string const& list, Field* f) {
    drawn = layout.board(right);
    float const x = drawn.left;
    float const y = drawn.top;
    renderText(drawn.textX, drawn.headingY, heading, HEADING.r, HEADING.g, HEADING.b, HEADING.a);
    float listY = drawn.listY;
    for (std::string const& line : layout.listLines(list, right)) {
        renderText(drawn.textX, listY, line.c_str(), LIST.r, LIST.g, LIST.b, LIST.a);
        listY += Layout::LINE_STEP * scale();
    }
    canvas->flush();

    Canvas* const texts = canvas;
    glTranslatef(x, y, 0);
    {
        Canvas board(toPixel(layout.width), toPixel(layout.height), x, y, renderer, layout.scale);
        board.clip(region.x0, region.y0, region.x1, region.y1);
        canvas = &board;
        marksRegion = squaresTouching(x, y, f->width, f->height);
        renderField(toPixel(drawn.fieldWidth), toPixel(drawn.fieldHeight), f);
        drawnOn = unite(drawnOn, board.touched());
    }
    glTranslatef(-x, -y, 0);
    canvas = texts;
}

// A square's pieces lie within its cell, grown by PIECE_REACH, except for a
// ship, which starts there and runs on over its length, and the view's number,
// which runs on right and down by NUMBER_REACH_*.
KeptPicture::Rect Display::squaresTouching(float x, float y, int columns, int rows) const {
    float const sw = drawn.squareWidth;
    float const sh = drawn.squareHeight;
    if (!(sw > 0 && sh > 0)) {
        return {0, 0, columns, rows};
    }
    int longest = 1;
    for (Player const* p : {game->player0, game->player1}) {
        for (int i = 0; i < p->getShipsCount(); ++i) {
            longest = std::max(longest, p->getShips()[i]->getSize());
        }
    }
    float const k = scale();
    float const piece = PIECE_REACH * k;
    float const right = std::max(sw * longest, sw + NUMBER_REACH_RIGHT * k) + piece;
    float const down = std::max(sh * longest, sh + NUMBER_REACH_DOWN * k) + piece;
    // Square i's cell starts at (i + 1) squares from the board's corner.
    auto first = [](float from, float reach, float side) {
        return static_cast<int>(std::floor((from - reach) / side)) - 2;
    };
    auto last = [piece](float to, float side) {
        return static_cast<int>(std::ceil((to + piece) / side)) + 1;
    };
    return {std::max(first(region.x0 - x, right, sw), 0),
            std::max(first(region.y0 - y, down, sh), 0), std::min(last(region.x1 - x, sw), columns),
            std::min(last(region.y1 - y, sh), rows)};
}

// Where the right board will be, while the fleet is being set.
void Display::drawInstructions() {
    int k = 0;
    for (Instruction const& line : INSTRUCTIONS) {
        Colour const& c = line.colour;
        float const y = layout.instructionsY + k++ * Layout::INSTRUCTION_STEP * scale();
        renderText(layout.instructionsX, y, line.text, c.r, c.g, c.b, c.a);
    }
}

// The error's box, then the box of the game's end or of a fleet that did not fit.
void Display::drawMessages() {
    if (error != nullptr) {
        renderStatus(error, true);
    }
    if (!game->player1->isReady()) {
        renderStatus("Field is too small, please expand it!", true);
    } else if (game->winner != nullptr && game->winner == player) {
        renderStatus("You win!", false);
    } else if (game->winner != nullptr) {
        renderStatus("You lose!", true);
    }
}

// One board at the current origin: background, label bands, grid, labels,
// ships and shots, then the overlays that follow the mouse.
void Display::renderField(int w, int h, Field* f) {
    assert(canvas != nullptr);
    int const columns = f->isOutOfRange(0, 0) ? 0 : f->width;
    int const rows = f->isOutOfRange(0, 0) ? 0 : f->height;
    drawBoardBackground(w, h, columns, rows);
    Rect const& m = marksRegion;
    drawMarks(*f, {std::min(m.x0, columns), std::min(m.y0, rows), std::min(m.x1, columns),
                   std::min(m.y1, rows)});
    drawMouseOverlay(*f);
}

// The board's background, its label column and row, the grid and the labels.
void Display::drawBoardBackground(int w, int h, int columns, int rows) {
    float const sw = drawn.squareWidth;
    float const sh = drawn.squareHeight;
    float const k = scale();
    canvas->fill(0, 0, w, h, BOARD);
    canvas->fill(0, 0, toPixel(sw), h, BAND);
    canvas->fill(0, 0, w, toPixel(sh), BAND);
    for (int i = 0; i <= columns + 1; ++i) {
        canvas->line(toPixel(i * sw), 0, toPixel(i * sw), h, GRID);
    }
    for (int j = 0; j <= rows + 1; ++j) {
        canvas->line(0, toPixel(j * sh), w, toPixel(j * sh), GRID);
    }
    float const baseline = (sh + LABEL_BASELINE * k) / 2;
    for (int i = 1; i <= columns; ++i) {
        // Column labels run on in character codes: "A" to "Z", then "[" and on.
        char const label[2] = {static_cast<char>(64 + i), 0};
        float const g = static_cast<float>(Glyphs::width(Glyphs::SMALL, 64 + i)) * k;
        if (64 + i < 256) { // past the font's codes nothing is drawn
            renderText(sw * i + (sw - g) / 2, baseline, label, LABEL.r, LABEL.g, LABEL.b, LABEL.a);
        }
    }
    for (int j = 1; j <= rows; ++j) {
        // Placed by the width of both characters, even where the tens' code is
        // past the font's and only the units are drawn.
        int const tens = '0' + j / 10;
        char label[3];
        Layout::rowLabel(j, label);
        float const g = static_cast<float>(Glyphs::width(Glyphs::SMALL, label)) * k;
        renderText((sw - g) / 2, sh * j + baseline, j >= 10 && tens >= 256 ? label + 1 : label,
                   LABEL.r, LABEL.g, LABEL.b, LABEL.a);
    }
}

// The ships on the board and the marks of the shots fired at it, square by
// square; over the person's own board while the right button is held, the
// computer's view: where the person's biggest ship may still lie, and how many
// such squares a miss there would leave.
void Display::drawMarks(Field const& f, Rect const& squares) {
    bool const view = rightButtonDown && player->isReady() && &f == player->ownField && &f != field;
    Ship const* biggest = view ? player->getNotDestroyedShipBiggest() : nullptr;
    std::unique_ptr<Situation const> situation;
    if (biggest != nullptr) {
        situation.reset(new Situation(*game->player1->enemyField, biggest));
    }
    char number[16];
    for (int y = squares.y0; y < squares.y1; ++y) {
        for (int x = squares.x0; x < squares.x1; ++x) {
            int const s = f.get(x, y);
            Ship const* ship = f.getShip(x, y);
            if (ship != nullptr && ship->getCoord() == Coord(x, y)) {
                bool const sunk = ship->isDestroyed();
                Colour const& line = sunk ? SUNK_LINE : AFLOAT_LINE;
                setColour(sunk ? SUNK_FILL : AFLOAT_FILL);
                renderShip(ship->getSize(), y, x, ship->getDirection(), line.r, line.g, line.b,
                           line.a);
            }
            if (s == CELL_MISS || s == CELL_HIT) {
                Colour const& mark = s == CELL_MISS ? MISS : HIT;
                renderCross(y, x, mark.r, mark.g, mark.b, mark.a);
            }
            if (situation && situation->isTargetable(x, y)) {
                renderCross(y, x, VIEW_CROSS.r, VIEW_CROSS.g, VIEW_CROSS.b, VIEW_CROSS.a,
                            VIEW_INSET);
                int const count = situation->countIfMiss(Coord(x, y));
                *std::to_chars(number, number + sizeof number - 1, count).ptr = '\0';
                renderText(drawn.squareWidth * (x + 1) + VIEW_NUMBER_X * scale(),
                           drawn.squareHeight * (y + 1) + VIEW_NUMBER_Y * scale(), number,
                           VIEW_NUMBER.r, VIEW_NUMBER.g, VIEW_NUMBER.b, VIEW_NUMBER.a);
            }
        }
    }
}

// What follows the mouse over the board under it: the outline of the square
// to fire at, or the ship being set, green where it may be set and red where not.
void Display::drawMouseOverlay(Field const& f) {
    if (game->winner != nullptr || &f != field || cursor.x < 0) {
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
    Colour const& line = settable ? SETTABLE_LINE : BLOCKED_LINE;
    setColour(settable ? SETTABLE_FILL : BLOCKED_FILL);
    renderShip(next->getSize(), cursor.y, cursor.x, direction, line.r, line.g, line.b, line.a);
}

void Display::setColour(Colour const& c) {
    fill = c;
}

// A ship's rectangle of n squares from (column, row), inset by one padding:
// filled in the colour set last, then outlined.
void Display::renderShip(int n, int row, int column, bool vertical, float r, float g, float b,
                         float a) {
    assert(canvas != nullptr);
    int const columns = vertical ? 1 : n;
    int const rows = vertical ? n : 1;
    float const x0 = drawn.squareWidth * (column + 1);
    float const y0 = drawn.squareHeight * (row + 1);
    float const x1 = drawn.squareWidth * (column + 1 + columns);
    float const y1 = drawn.squareHeight * (row + 1 + rows);
    int const ax = toPixel(x0 + drawn.paddingX);
    int const ay = toPixel(y0 + drawn.paddingY);
    int const bx = toPixel(x1 - drawn.paddingX);
    int const by = toPixel(y1 - drawn.paddingY);
    canvas->fill(ax, ay, bx, by, fill);
    canvas->outline(ax, ay, bx, by, {r, g, b, a}, 1);
}

// A 3-pixel outline on the square's border.
void Display::renderSquad(int column, int row, float r, float g, float b, float a) {
    assert(canvas != nullptr);
    float const sw = drawn.squareWidth;
    float const sh = drawn.squareHeight;
    canvas->outline(toPixel(sw * (column + 1)), toPixel(sh * (row + 1)), toPixel(sw * (column + 2)),
                    toPixel(sh * (row + 2)), {r, g, b, a}, AIM_WIDTH);
}

// The two diagonals of a square, inset by k paddings.
void Display::renderCross(int row, int column, float r, float g, float b, float a, float k) {
    assert(canvas != nullptr);
    float const x0 = drawn.squareWidth * (column + 1);
    float const x1 = drawn.squareWidth * (column + 2);
    float const y0 = drawn.squareHeight * (row + 1);
    float const y1 = drawn.squareHeight * (row + 2);
    float const dx = k * drawn.paddingX;
    float const dy = k * drawn.paddingY;
    int const v[8] = {toPixel(x0 + dx), toPixel(y0 + dy), toPixel(x1 - dx), toPixel(y1 - dy),
                      toPixel(x1 - dx), toPixel(y0 + dy), toPixel(x0 + dx), toPixel(y1 - dy)};
    canvas->cross(v, {r, g, b, a});
}

// The cross of a shot: inset by two paddings.
void Display::renderCross(int row, int column, float r, float g, float b, float a) {
    renderCross(row, column, r, g, b, a, MARK_INSET);
}

// One line of 12-pixel Helvetica; y is the baseline.
void Display::renderText(float x, float y, char const* text, float r, float g, float b, float a) {
    assert(canvas != nullptr);
    canvas->text(x, y, text, Glyphs::SMALL, {r, g, b, a});
}

// A message box centred in the window: a translucent frame, a white panel, black text.
void Display::renderStatus(char const* text, bool warning) {
    assert(canvas != nullptr);
    Layout const& l = layout;
    int const tw = Glyphs::width(Glyphs::STATUS, text) * l.scale;
    float const cx = (l.width - tw) / 2;
    float const cy = l.height / 2;
    canvas->fill(toPixel(cx - l.boxFrameX), toPixel(cy - l.boxFrameTop),
                 toPixel(cx + tw + l.boxFrameX), toPixel(cy + l.boxFrameBottom),
                 warning ? WARNING_FRAME : GOOD_FRAME);
    canvas->fill(toPixel(cx - l.boxPanelX), toPixel(cy - l.boxPanelTop),
                 toPixel(cx + tw + l.boxPanelX), toPixel(cy + l.boxPanelBottom), PANEL);
    canvas->text(cx, cy + l.boxBaseline, text, Glyphs::STATUS, TEXT);
}

void Display::onKeyboard(unsigned char key, int, int) {
    thisObj->keyboard(key);
}

void Display::keyboard(unsigned char key) {
    if (error != nullptr) {
        return;
    }
    if (key == 'n' || key == 'N') {
        game->newGame();
        // The old boards are gone: never let a released board's address decide
        // what is drawn.
        field = activeField();
        // The square under the mouse was one of the old game's active board;
        // on the new board nothing is shown under the mouse until it moves.
        cursor = Coord();
    }
    if (key == 'q' || key == 'Q') {
        Platform::exit(0);
    }
    if (key == 'f' || key == 'F') {
        // The toolkit applies a change of screen mode only after the events at
        // hand, and two changes that overlap would leave it out of step with
        // `fullscreen`: an F before the last change is done waits for it.
        if (screenChangeFrames > 0) {
            screenToggleWaiting = !screenToggleWaiting;
        } else {
            toggleScreen();
        }
    }
    if (!player->isReady() && (key == 's' || key == 'S')) {
        player->loadShips();
    }
    resize(static_cast<int>(layout.width), static_cast<int>(layout.height));
    refresh();
}

// Full screen on or off, and back to the windowed size and position.
void Display::toggleScreen() {
    windowedSizeDue = fullscreen;
    if (fullscreen) {
        reshape();
        fullscreen = false;
    } else {
        // Without a window manager the toolkit fakes full screen by moving the
        // window by its own position: start from the corner so that the whole
        // screen is covered.
        glutPositionWindow(0, 0);
        glutFullScreen();
        fullscreen = true;
    }
    // The next frame comes after the toolkit has applied the change; when it
    // leaves full screen it sets the size once more on the following turn of
    // its loop, whose frame is the second.
    screenChangeFrames = 2;
}

void Display::onMouse(int button, int state, int x, int y) {
    thisObj->mouse(button, state, x, y);
}

void Display::mouse(int button, int state, int x, int y) {
    if (error != nullptr || game->winner != nullptr) {
        return;
    }
    cursor = getPosition(x, y);
    if (button == GLUT_RIGHT_BUTTON) {
        if (state != GLUT_DOWN) {
            rightButtonDown = false;
            if (!player->isReady()) {
                direction = !direction;
            }
        } else {
            rightButtonDown = true;
        }
    }
    if ((button == GLUT_LEFT_BUTTON || button == GLUT_MIDDLE_BUTTON) && state != GLUT_DOWN) {
        if (player->isReady()) {
            if (!game->play(player, cursor)) {
                error = PLAY_ERROR;
            }
        } else {
            Ship* ship = player->getShipToPlace();
            if (ship != nullptr && player->setShip(ship, cursor, direction)) {
                cursor = Coord();
            }
        }
    }
    refresh();
}

void Display::onMouseMotion(int x, int y) {
    thisObj->motion(x, y);
}

void Display::motion(int x, int y) {
    Coord const p = getPosition(x, y);
    if (p.x != cursor.x || p.y != cursor.y) {
        cursor = p;
        refresh();
    }
}
