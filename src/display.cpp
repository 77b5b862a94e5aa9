#include "display.h"

#include <GL/freeglut.h>

#if defined(BS_X11)
// Xlib calls its connection type Display, the name of this class: rename it here.
#define Display XDisplay
#include <GL/glx.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#undef Display
#endif

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "situation.h"

Display* Display::thisObj = nullptr;

namespace {

// Colours (red, green, blue, alpha).
struct Colour {
    float r, g, b, a;
};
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

// Layout values.
float const WINDOW_DIVISOR = 1.2f; // the window is the screen divided by this
int const WINDOW_RAISE = 20;       // pixels above the screen's vertical centre
float const MIN_TOP = 30.0f;
float const LABEL_BASELINE = 8.5f;
float const CROSS_INSET = 2.0f;
float const VIEW_INSET = 3.5f;
float const HEADING_RISE = 31.0f;
float const LIST_RISE = 13.0f;
float const HELP_DROP = 21.0f;
float const INSTRUCTIONS_AT = 1.1f;
float const INSTRUCTION_STEP = 20.0f;

char const* const PLAY_ERROR = "Error with: Battleships::play(Player *, Coord)";

void* const SMALL_FONT = GLUT_BITMAP_HELVETICA_12;
void* const STATUS_FONT = GLUT_BITMAP_TIMES_ROMAN_24;

void colour(Colour const& c) {
    glColor4f(c.r, c.g, c.b, c.a);
}

// One line of 12-pixel Helvetica in a named colour.
void writeText(Display& display, float x, float y, char const* text, Colour const& c) {
    display.renderText(x, y, text, c.r, c.g, c.b, c.a);
}

int trunc(float v) {
    return static_cast<int>(v);
}

// The toolkit cannot run without a display: say so and end with a failure status.
void onToolkitError(char const* format, va_list args) {
    std::fprintf(stderr, "battleships: cannot open the game window: ");
    std::vfprintf(stderr, format, args);
    std::fprintf(stderr, "\n");
    std::exit(EXIT_FAILURE);
}

// Names the window's class for the desktop, which finds the game's menu entry
// (its name and icon) through it. Only X has such a name.
void nameWindowClass() {
#if defined(BS_X11)
    XDisplay* const x = glXGetCurrentDisplay();
    GLXDrawable const window = glXGetCurrentDrawable();
    if (x == nullptr || window == 0) {
        return;
    }
    char name[] = "battleships";
    char className[] = "Battleships";
    XClassHint hint;
    hint.res_name = name;
    hint.res_class = className;
    XSetClassHint(x, window, &hint);
    XFlush(x);
#endif
}

// Keeps the pointer's crossings of window edges out of the XInput 2 events the
// toolkit asked for; motion and buttons stay. The game has no use for
// crossings, and while a button is held the X server reports to the window
// holding the pointer also the crossings of other windows (the root's), which
// the toolkit drops without releasing their event data: 188 bytes each time.
void leaveOutPointerCrossings() {
#if defined(BS_X11)
    XDisplay* const x = glXGetCurrentDisplay();
    GLXDrawable const window = glXGetCurrentDrawable();
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (x == nullptr || window == 0 ||
        !XQueryExtension(x, "XInputExtension", &opcode, &event, &error)) {
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_ButtonPress);
    XISetMask(bits, XI_ButtonRelease);
    XISetMask(bits, XI_Motion);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    XISelectEvents(x, window, &mask, 1);
    XFlush(x);
#endif
}

#if defined(BS_X11)
Window gameWindow = 0;
int glxErrorBase = -1;
// GLX's error numbers for a drawable and a window that do not exist, above its base.
int const GLX_BAD_DRAWABLE = 2;
int const GLX_BAD_WINDOW = 12;
XErrorHandler xlibErrorHandler = nullptr;
#endif
// Another client has destroyed the window.
bool windowLost = false;

#if defined(BS_X11)
// A request about the game's window failed because the window is gone. That
// is noted here and the game ends at the next frame (Xlib is in the middle of
// a request now, and the toolkit's own exit handler makes another); any other
// error is Xlib's to report, as before.
int onXError(XDisplay* x, XErrorEvent* e) {
    int const code = e->error_code;
    bool const windowGone = e->resourceid == gameWindow &&
                            (code == BadWindow || code == BadDrawable ||
                             (glxErrorBase >= 0 && (code == glxErrorBase + GLX_BAD_DRAWABLE ||
                                                    code == glxErrorBase + GLX_BAD_WINDOW)));
    if (windowGone) {
        windowLost = true;
        return 0;
    }
    return xlibErrorHandler != nullptr ? xlibErrorHandler(x, e) : 0;
}
#endif

// Notes the loss of the window when a request about it fails because another
// client has destroyed it.
void watchForLostWindow() {
#if defined(BS_X11)
    XDisplay* const x = glXGetCurrentDisplay();
    gameWindow = glXGetCurrentDrawable();
    int event = 0;
    if (x == nullptr || gameWindow == 0) {
        return;
    }
    if (!glXQueryExtension(x, &glxErrorBase, &event)) {
        glxErrorBase = -1;
    }
    xlibErrorHandler = XSetErrorHandler(onXError);
#endif
}

// Without its window the game is over: it ends as when the window is closed.
void endIfWindowLost() {
    if (windowLost) {
        std::exit(0);
    }
}

} // namespace

Display::Display(Battleships* g)
    : game(nullptr), player(nullptr), field(nullptr), cursor(), rightButtonDown(false),
      fullscreen(false), direction(false), error(nullptr), width(0), height(0), fieldWidth(0),
      fieldHeight(0), left(0), spacing(0), top(0), squareWidth(0), squareHeight(0), paddingX(0),
      paddingY(0), screenChangeFrames(0), screenToggleWaiting(false) {
    std::cout << "OpenGL initializing..." << std::endl;
    thisObj = this;
    game = g;
    player = game->player0;
    field = player->ownField;

    int argc = 0;
    char* argv[] = {nullptr};
    glutInitErrorFunc(onToolkitError);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutCreateWindow("Battleship game");
    nameWindowClass();
    leaveOutPointerCrossings();
    watchForLostWindow();
    reshape();
    glInit();
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onResize);
    glutPassiveMotionFunc(onMouseMotion);
    glutMouseFunc(onMouse);
    glutKeyboardFunc(onKeyboard);
}

void Display::glInit() {
    glClearColor(CLEAR.r, CLEAR.g, CLEAR.b, CLEAR.a);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Display::start() {
    std::cout << "Rendering game..." << std::endl;
    glutMainLoop();
}

void Display::refresh() {
    glutPostRedisplay();
}

// The windowed size and position: the screen divided by 1.2, centred, raised a little.
void Display::reshape() {
    int const sw = glutGet(GLUT_SCREEN_WIDTH);
    int const sh = glutGet(GLUT_SCREEN_HEIGHT);
    int const ww = static_cast<int>(sw / WINDOW_DIVISOR);
    int const wh = static_cast<int>(sh / WINDOW_DIVISOR);
    glutReshapeWindow(ww, wh);
    glutPositionWindow((sw - ww) / 2, (sh - wh) / 2 - WINDOW_RAISE);
}

Field* Display::activeField() const {
    return player->isReady() ? player->enemyField : player->ownField;
}

// The square under a pixel on the board of the current phase, or null. Also
// makes that board the one under the mouse.
Coord Display::getPosition(int x, int y) {
    bool const ready = player->isReady();
    field = activeField();
    float const ox = ready ? left + fieldWidth + spacing : left;
    float const cw = fieldWidth / (field->width + 1);
    float const ch = fieldHeight / (field->height + 1);
    // No layout yet, or a window too low to hold a square.
    if (!(cw > 0.0f) || !(ch > 0.0f)) {
        return Coord();
    }
    double const column = std::floor((x - ox) / cw) - 1.0;
    double const row = std::floor((y - top) / ch) - 1.0;
    if (column < 0.0 || row < 0.0 || column >= field->width || row >= field->height) {
        return Coord();
    }
    return Coord(static_cast<int>(column), static_cast<int>(row));
}

void Display::onResize(int w, int h) {
    thisObj->resize(w, h);
}

// Lays the two boards out: normally each 10/22 of the width with three equal
// gaps, vertically centred; a low window keeps 30 pixels above and below.
void Display::resize(int w, int h) {
    float const columns = static_cast<float>(player->ownField->width + 1);
    float const rows = static_cast<float>(player->ownField->height + 1);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    fieldWidth = width * 10 / 22;
    fieldHeight = fieldWidth / columns * rows;
    left = (width - 2 * fieldWidth) / 3;
    spacing = left;
    top = (height - fieldHeight) / 2;
    if (top < MIN_TOP) {
        top = MIN_TOP;
        fieldHeight = height - 2 * top;
        fieldWidth = fieldHeight / rows * columns;
        left = (width - (2 * fieldWidth + spacing)) / 2;
    }
    squareWidth = fieldWidth / columns;
    squareHeight = fieldHeight / rows;
    paddingX = squareWidth / 8;
    paddingY = squareHeight / 8;

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glScalef(1, -1, 1);
    glTranslatef(0, -static_cast<float>(h), 0);
}

void Display::onDisplay() {
    // A frame is the first thing the game does after a request about a lost
    // window has failed: the failure can be the frame's own.
    endIfWindowLost();
    thisObj->drawFrame();
    endIfWindowLost();
}

void Display::drawFrame() {
    // A change of screen mode is done by the second frame after it (see
    // toggleScreen); an F that came meanwhile is taken up then.
    if (screenChangeFrames > 0) {
        --screenChangeFrames;
        if (screenChangeFrames > 0) {
            refresh();
        } else if (screenToggleWaiting) {
            screenToggleWaiting = false;
            toggleScreen();
            refresh();
        }
    }

    float const L = left;
    float const R = left + fieldWidth + spacing;
    float const T = top;
    float const q = squareWidth / 4;
    bool const ready = player->isReady();
    Player* computer = game->player1;

    glClear(GL_COLOR_BUFFER_BIT);

    writeText(*this, L + q, T - HEADING_RISE,
              ready ? "Remaining ships:" : "Ships to set:", HEADING);
    std::string const ownList = player->getShipsCount(ready ? 1 : 0);
    writeText(*this, L + q, T - LIST_RISE, ownList.c_str(), LIST);

    glTranslatef(L, T, 0);
    renderField(trunc(fieldWidth), trunc(fieldHeight), player->ownField);
    glTranslatef(-L, -T, 0);

    writeText(*this, L + q, T + fieldHeight + HELP_DROP,
              "Press key to: (N) New game, (Q) Quit game, (F) Fulscreen toggle", HELP);

    if (ready) {
        writeText(*this, R + q, T - HEADING_RISE, "Ships to destroy:", HEADING);
        std::string const enemyList = computer->getShipsCount(1);
        writeText(*this, R + q, T - LIST_RISE, enemyList.c_str(), LIST);
        glTranslatef(R, T, 0);
        renderField(trunc(fieldWidth), trunc(fieldHeight), player->enemyField);
        glTranslatef(-R, -T, 0);
    } else {
        float const x = L + INSTRUCTIONS_AT * fieldWidth;
        float const y = T + fieldHeight / 4;
        writeText(*this, x, y, "Set your ships!", LIST);
        writeText(*this, x, y + INSTRUCTION_STEP, "- use left mouse to set your ships", HEADING);
        writeText(*this, x, y + 2 * INSTRUCTION_STEP,
                  "- use right mouse to change ship orientation", HEADING);
        writeText(*this, x, y + 3 * INSTRUCTION_STEP, "- press (S) to automatically set your ships",
                  HEADING);
    }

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

    glFlush();
    glutSwapBuffers();
}

// One board at the current origin: background, label bands, grid, labels,
// ships and shots, then the overlays that follow the mouse.
void Display::renderField(int w, int h, Field* f) {
    int const columns = f->isOutOfRange(0, 0) ? 0 : f->width;
    int const rows = f->isOutOfRange(0, 0) ? 0 : f->height;

    colour(BOARD);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(w, 0);
    glVertex2i(w, h);
    glVertex2i(0, h);
    glEnd();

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
        glRasterPos2f(squareWidth * i + (squareWidth - g) / 2, (squareHeight + LABEL_BASELINE) / 2);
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
    bool const view = rightButtonDown && player->isReady() && f == player->ownField && f != field;
    Ship const* biggest = view ? player->getNotDestroyedShipBiggest() : nullptr;
    std::unique_ptr<Situation const> situation;
    if (biggest != nullptr) {
        situation.reset(new Situation(*game->player1->enemyField, biggest));
    }

    // Crosses that follow one another go out as one run of segments, and the
    // crosses' line state stays set across the numbers between them (bitmaps
    // ignore it): the same segments and bitmaps in the same order as one
    // renderCross and renderText call each, without state changes per square.
    bool crossState = false; // line smoothing on, width 2
    bool crossing = false;   // inside glBegin(GL_LINES)
    auto beginCrosses = [&crossState, &crossing]() {
        if (!crossState) {
            glEnable(GL_LINE_SMOOTH);
            glLineWidth(2);
            crossState = true;
        }
        if (!crossing) {
            glBegin(GL_LINES);
            crossing = true;
        }
    };
    auto pauseCrosses = [&crossing]() {
        if (crossing) {
            glEnd();
            crossing = false;
        }
    };
    auto endCrosses = [&crossState, &pauseCrosses]() {
        pauseCrosses();
        if (crossState) {
            glLineWidth(1);
            glDisable(GL_LINE_SMOOTH);
            crossState = false;
        }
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
                writeText(*this, squareWidth * (x + 1) + 1, squareHeight * (y + 1) + 9,
                          number.c_str(), VIEW_NUMBER);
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

// A ship's rectangle, inset by one padding: filled in the current colour, then outlined.
void Display::renderShip(int n, int row, int column, bool vertical, float r, float g, float b,
                         float a) {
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

    glBegin(GL_QUADS);
    glVertex2i(ax, ay);
    glVertex2i(bx, ay);
    glVertex2i(bx, by);
    glVertex2i(ax, by);
    glEnd();
    glColor4f(r, g, b, a);
    glBegin(GL_LINE_LOOP);
    glVertex2i(ax, ay);
    glVertex2i(bx, ay);
    glVertex2i(bx, by);
    glVertex2i(ax, by);
    glEnd();
}

// A 3-pixel outline on the square's border.
void Display::renderSquad(int column, int row, float r, float g, float b, float a) {
    int const x0 = trunc(squareWidth * (column + 1));
    int const y0 = trunc(squareHeight * (row + 1));
    int const x1 = trunc(squareWidth * (column + 2));
    int const y1 = trunc(squareHeight * (row + 2));
    glColor4f(r, g, b, a);
    glLineWidth(3);
    glBegin(GL_LINE_LOOP);
    glVertex2i(x0, y0);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glVertex2i(x0, y1);
    glEnd();
    glLineWidth(1);
}

// The two diagonals of a square, inset by k paddings.
void Display::renderCross(int row, int column, float r, float g, float b, float a, float k) {
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2);
    glColor4f(r, g, b, a);
    glBegin(GL_LINES);
    crossVertices(row, column, k);
    glEnd();
    glLineWidth(1);
    glDisable(GL_LINE_SMOOTH);
}

// The four vertices of a cross's two segments, inside glBegin(GL_LINES).
void Display::crossVertices(int row, int column, float k) const {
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

void Display::renderCross(int row, int column, float r, float g, float b, float a) {
    renderCross(row, column, r, g, b, a, CROSS_INSET);
}

// One line of 12-pixel Helvetica; y is the baseline.
void Display::renderText(float x, float y, char const* text, float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
    glRasterPos2f(x, y);
    for (char const* c = text; *c != '\0'; ++c) {
        glutBitmapCharacter(SMALL_FONT, static_cast<unsigned char>(*c));
    }
}

// A message box centred in the window: a translucent frame, a white panel, black text.
void Display::renderStatus(char const* text, bool warning) {
    int tw = 0;
    for (char const* c = text; *c != '\0'; ++c) {
        tw += glutBitmapWidth(STATUS_FONT, static_cast<unsigned char>(*c));
    }
    float const cx = (width - tw) / 2;
    float const cy = height / 2;

    colour(warning ? WARNING_FRAME : GOOD_FRAME);
    glBegin(GL_QUADS);
    glVertex2i(trunc(cx - 100), trunc(cy - 80));
    glVertex2i(trunc(cx + tw + 100), trunc(cy - 80));
    glVertex2i(trunc(cx + tw + 100), trunc(cy + 70));
    glVertex2i(trunc(cx - 100), trunc(cy + 70));
    glEnd();

    colour(PANEL);
    glBegin(GL_QUADS);
    glVertex2i(trunc(cx - 60), trunc(cy - 50));
    glVertex2i(trunc(cx + tw + 60), trunc(cy - 50));
    glVertex2i(trunc(cx + tw + 60), trunc(cy + 40));
    glVertex2i(trunc(cx - 60), trunc(cy + 40));
    glEnd();

    colour(TEXT);
    glRasterPos2f(cx, cy + 3);
    for (char const* c = text; *c != '\0'; ++c) {
        glutBitmapCharacter(STATUS_FONT, static_cast<unsigned char>(*c));
    }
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
        std::exit(0);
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
    resize(static_cast<int>(width), static_cast<int>(height));
    refresh();
}

// Full screen on or off, and back to the windowed size and position.
void Display::toggleScreen() {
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
