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
#include <climits>
#include <iostream>
#include <string>

#include "painter.h"
#include "palette.h"
#include "platform.h"

#if !defined(GL_MAX_RENDERBUFFER_SIZE)
// OpenGL 3.0's, missing from Windows' OpenGL 1.1 header.
#define GL_MAX_RENDERBUFFER_SIZE 0x84E8
#endif

Display* Display::thisObj = nullptr;

namespace {

// Sizes, in pixels.
float const WINDOW_DIVISOR = 1.2f; // a window is the screen divided by this
int const WINDOW_RAISE = 20;       // pixels above the screen's vertical centre

char const* const PLAY_ERROR = "Error with: Battleships::play(Player *, Coord)";

// A size truncated toward zero to a whole pixel.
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

} // namespace

Display::Display(Battleships* g)
    : game(nullptr), player(nullptr), field(nullptr), cursor(), rightButtonDown(false),
      fullscreen(false), direction(false), error(nullptr), layout(),
      keepPictures(Platform::keepsPictures()), framesFromKept(0), renderer(),
      screenMode([this] { reshape(); }, [this] { refresh(); },
                 [this] {
                     return Platform::Size{drawableWidth, drawableHeight};
                 }),
      drawableWidth(INT_MAX), drawableHeight(INT_MAX), oversize(false), keptFrames(), pictures(),
      driverPrepared(false) {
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
    glClearColor(Palette::CLEAR.r, Palette::CLEAR.g, Palette::CLEAR.b, 1.0f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
#else
    glClearColor(Palette::CLEAR.r, Palette::CLEAR.g, Palette::CLEAR.b, Palette::CLEAR.a);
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
    for (KeptPicture& p : pictures) {
        p.forget();
    }
    keptFrames.forget();
    driverPrepared = false;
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
    keptFrames.windowResized();

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window of no width or height shows nothing; a projection without one
    // would be an error left for the next call that looks.
    glOrtho(0, std::max(w, 1), 0, std::max(h, 1), -1, 1);
    glScalef(1, -1, 1);
    glTranslatef(0, -static_cast<float>(h), 0);
    glMatrixMode(GL_MODELVIEW);
}

// The desktop's layout, or where the platform allows it and the window is
// narrow, portrait or small, the page's choice (the boards stacked, or the
// board played on beside the rest); then tells the platform whether the
// boards fit the window.
void Display::layOut(int w, int h) {
    float widest = 0;
    Layout const page = Frame::layOut(*game, w, h, std::max(Platform::pixelScale(), 1),
                                      Platform::mayStackBoards(), viewShown(), widest);
    // Zoomed in by the player (the page's pinch and buttons): the board played
    // on alone, bigger.
    Platform::Zoom const zoom = Platform::zoom();
    layout = Layout::zoomIn(page, zoom.factor, zoom.left, zoom.top, viewShown());
    // Beside, the layout has no room for the key help: the platform shows its
    // own help if it has one; where it shows it anyway (a touch screen), the
    // key help and the mouse's instructions are not drawn.
    Platform::ownHelpWanted(layout.isBeside);
    if (Platform::showsOwnHelp()) {
        layout.keyHelp = false;
    }
    renderer.setScale(layout.scale);
    Platform::boardsFit(layout.fits(widest));
}

// On the page the board played on is the person's own while placing and the
// picture of the computer's once ready: the layout follows the phase, set
// however it was (a click on the last ship to set, S). Where the boards move
// for the computer's view (stacked, beside, zoomed in), the own board it is
// drawn on is the one played on while it is shown: the layout follows the
// view too.
void Display::followPhase() {
    bool const moves = layout.isStacked || layout.isBeside || layout.zoom > 1;
    if ((Platform::mayStackBoards() && layout.ready != player->isReady()) ||
        (moves && layout.view != viewShown())) {
        layOut(toPixel(layout.width), toPixel(layout.height));
    }
}

bool Display::viewShown() const {
    return Frame::viewShows(*player, field, rightButtonDown);
}

void Display::onDisplay() {
    // A frame is the first thing the game does after a request about a lost
    // window has failed: the failure can be the frame's own.
    endIfWindowLost();
    thisObj->drawFrame();
    endIfWindowLost();
}

// The frame as a value, the plan of which pixels to draw, the drawing, the
// showing. Where only what follows the mouse, some squares or the lists have
// changed since a kept frame, the frame starts from that one and draws
// again only there.
void Display::drawFrame() {
    screenMode.follow(fullscreen);
    followPhase();
    if (oversize || !Platform::contextReady()) {
        return;
    }
    Frame const frame = frameNow();
    KeptFrames::Facts const facts = factsNow(frame);
    KeptFrames::Plan const plan = keptFrames.plan(frame, facts);
    KeptFrames::Outcome outcome = carryOut(plan, frame);
    framesFromKept += plan.full ? 0 : 1;
    // Where the platform finds the window resized meanwhile, it swaps: the
    // back buffer then holds nothing, though the plan counted on it.
    outcome.backHolds = Platform::showFrame(frame.width(), frame.height(), facts.settled);
    renderer.frameShown();
    keptFrames.shown(plan, frame, outcome);
    prepareDriver(facts);
    if (plan.followUp) {
        refresh();
    }
}

// Off the way of the frames that keep pictures, and of the first one, which
// is on the screen by now.
void Display::prepareDriver(KeptFrames::Facts const& facts) {
    if (!driverPrepared && facts.keep && !facts.small) {
        KeptPicture::prepareDriver();
        driverPrepared = true;
    }
}

Frame Display::frameNow() const {
    return Frame::of(*game, layout, field, cursor, direction, rightButtonDown, error);
}

KeptFrames::Facts Display::factsNow(Frame const& frame) const {
    KeptFrames::Facts facts;
    facts.keep = keepPictures;
    // The driver may take a new size of the window in only at the swap: until
    // a frame of this size has been shown, the one drawn may go into a buffer
    // of the old size.
    facts.settled = keptFrames.lastShownAt(frame.width(), frame.height()) &&
                    !Platform::resizePending(frame.width(), frame.height());
    facts.small = static_cast<long long>(frame.own->width) * frame.own->height <= SMALL_BOARD;
    facts.showKeepsBack = Platform::showKeepsBackBuffer();
    facts.backLost = Platform::backBufferLost();
    return facts;
}

KeptFrames::Outcome Display::carryOut(KeptFrames::Plan const& plan, Frame const& frame) {
    int const w = frame.width();
    int const h = frame.height();
    KeptFrames::Outcome o;
    if (plan.saveShown >= 0) {
        KeptPicture& shown = pictures[plan.saveShown];
        o.saved = shown.resize(w, h, plan.saveArea);
        if (o.saved) {
            shown.keep(plan.saveArea);
        }
    }
    // A frame kept nowhere is drawn in full, and starts from nothing.
    KeptPicture& picture = pictures[std::max(plan.slot, 0)];
    if (!plan.drawBack.empty()) {
        picture.drawBack(plan.drawBack);
    }
    for (Rect const& r : plan.regions) {
        o.drawnOn = o.drawnOn.united(drawRegion(r, frame));
        if (plan.keepRegions) {
            picture.keep(r);
        }
    }
    // Where the regions drew beyond what the picture keeps, or the whole
    // frame is to be kept, it is kept from the frame now complete.
    Rect const area = plan.keepFrame ? o.drawnOn : keptFrames.keepAgain(plan, o.drawnOn);
    if (plan.keepFrame || !area.empty()) {
        o.kept = picture.resize(w, h, area);
        if (o.kept) {
            picture.keep(area);
        }
    }
    return o;
}

// The frame's pixels in the region, under the scissor unless it is the whole
// window; what they may have touched.
Rect Display::drawRegion(Rect const& r, Frame const& frame) {
    int const h = frame.height();
    bool const whole = r.x0 <= 0 && r.y0 <= 0 && r.x1 >= frame.width() && r.y1 >= h;
    if (!whole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x0, h - r.y1, r.x1 - r.x0, r.y1 - r.y0);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    Rect const touched = Painter(frame, renderer).paint(r);
    if (!whole) {
        glDisable(GL_SCISSOR_TEST);
    }
    return touched;
}

long long Display::keptBytes() const {
    return pictures[0].bytes() + pictures[1].bytes();
}

void Display::renderField(int w, int h, Field* f) {
    Painter(frameNow(), renderer).renderField(w, h, f);
}

void Display::renderShip(int n, int row, int column, bool vertical, float r, float g, float b,
                         float a) {
    Painter(frameNow(), renderer).renderShip(n, row, column, vertical, r, g, b, a);
}

void Display::renderSquad(int column, int row, float r, float g, float b, float a) {
    Painter(frameNow(), renderer).renderSquad(column, row, r, g, b, a);
}

void Display::renderCross(int row, int column, float r, float g, float b, float a, float k) {
    Painter(frameNow(), renderer).renderCross(row, column, r, g, b, a, k);
}

void Display::renderCross(int row, int column, float r, float g, float b, float a) {
    Painter(frameNow(), renderer).renderCross(row, column, r, g, b, a);
}

void Display::renderText(float x, float y, char const* text, float r, float g, float b, float a) {
    Painter(frameNow(), renderer).renderText(x, y, text, r, g, b, a);
}

void Display::renderStatus(char const* text, bool warning) {
    Painter(frameNow(), renderer).renderStatus(text, warning);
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
        screenMode.press(fullscreen);
    }
    if (!player->isReady() && (key == 's' || key == 'S')) {
        player->loadShips();
    }
    resize(static_cast<int>(layout.width), static_cast<int>(layout.height));
    refresh();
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
