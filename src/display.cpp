#include "display.h"

#if defined(__EMSCRIPTEN__)
// The browser: emscripten's own GLUT, and the page the canvas lives in.
#include <GL/glut.h>

#include "webpage.h"
#else
#include <GL/freeglut.h>
#endif

#if defined(BS_X11)
// Xlib calls its connection type Display, the name of this class: rename it here.
#define Display XDisplay
#include <GL/glx.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#undef Display
#endif

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "canvas.h"
#include "glyphs.h"
#include "renderer.h"
#include "situation.h"

Display* Display::thisObj = nullptr;

namespace {

using Colour = Canvas::Colour;

// Draws what the canvases collect.
Renderer renderer;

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

// Layout values, in pixels.
#if !defined(__EMSCRIPTEN__)
float const WINDOW_DIVISOR = 1.2f; // the window is the screen divided by this
int const WINDOW_RAISE = 20;       // pixels above the screen's vertical centre
#endif
float const MIN_TOP = 30.0f;
float const LABEL_BASELINE = 8.5f; // labels: baseline at (square + this) / 2
float const CROSS_INSET = 2.0f;    // paddings between a mark's cross and its square
float const VIEW_INSET = 3.5f;     // the same for the computer's view
float const VIEW_NUMBER_X = 1.0f;  // the view's number, from the square's corner
float const VIEW_NUMBER_Y = 9.0f;
float const HEADING_RISE = 31.0f;   // headings' baseline above the boards
float const LIST_RISE = 13.0f;      // fleet lists' baseline above the boards
float const HELP_DROP = 21.0f;      // the key help's baseline below the left board
float const INSTRUCTIONS_AT = 1.1f; // board widths from the left board's edge
float const INSTRUCTION_STEP = 20.0f;
int const AIM_WIDTH = 3;          // the outline of the square under the mouse
float const BOX_FRAME_X = 100.0f; // the message box's frame around the text
float const BOX_FRAME_TOP = 80.0f;
float const BOX_FRAME_BOTTOM = 70.0f;
float const BOX_PANEL_X = 60.0f; // its white panel
float const BOX_PANEL_TOP = 50.0f;
float const BOX_PANEL_BOTTOM = 40.0f;
float const BOX_BASELINE = 3.0f; // the text's baseline below the window's middle

char const* const PLAY_ERROR = "Error with: Battleships::play(Player *, Coord)";
char const* const HELP_TEXT = "Press key to: (N) New game, (Q) Quit game, (F) Fulscreen toggle";

// A coordinate truncated toward zero to a whole pixel. (Not named trunc: the
// browser build's C++ library declares the C library's trunc globally.)
int toPixel(float v) {
    return static_cast<int>(v);
}

#if !defined(__EMSCRIPTEN__)
// The toolkit cannot run without a display: say so and end with a failure status.
void onToolkitError(char const* format, va_list args) {
    std::fprintf(stderr, "battleships: cannot open the game window: ");
    std::vfprintf(stderr, format, args);
    std::fprintf(stderr, "\n");
    std::exit(EXIT_FAILURE);
}
#endif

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
      paddingY(0), canvas(nullptr), screenChangeFrames(0), screenToggleWaiting(false) {
    std::cout << "OpenGL initializing..." << std::endl;
    thisObj = this;
    game = g;
    player = game->player0;
    field = player->ownField;

    int argc = 0;
    char* argv[] = {nullptr};
#if !defined(__EMSCRIPTEN__)
    glutInitErrorFunc(onToolkitError);
#endif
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
#if defined(__EMSCRIPTEN__)
    WebPage::follow(this);
#endif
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
#if defined(__EMSCRIPTEN__)
    // In the browser the canvas is the window, and it fills the page.
    glutReshapeWindow(WebPage::width(), WebPage::height());
#else
    int const sw = glutGet(GLUT_SCREEN_WIDTH);
    int const sh = glutGet(GLUT_SCREEN_HEIGHT);
    int const ww = static_cast<int>(sw / WINDOW_DIVISOR);
    int const wh = static_cast<int>(sh / WINDOW_DIVISOR);
    glutReshapeWindow(ww, wh);
    glutPositionWindow((sw - ww) / 2, (sh - wh) / 2 - WINDOW_RAISE);
#endif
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
    Player const* computer = game->player1;
    int const w = toPixel(width);
    int const h = toPixel(height);

    glClear(GL_COLOR_BUFFER_BIT);

    // Each part of the frame is drawn at its own origin: the window's corner
    // for the lists, help and boxes, each board's corner for the board.
    Canvas window(w, h, 0, 0, renderer);
    canvas = &window;
    writeText(L + q, T - HEADING_RISE, ready ? "Remaining ships:" : "Ships to set:", HEADING);
    std::string const ownList =
        player->getShipsCount(ready ? Player::LIST_AFLOAT : Player::LIST_TO_SET);
    writeText(L + q, T - LIST_RISE, ownList.c_str(), LIST);
    window.flush();

    glTranslatef(L, T, 0);
    {
        Canvas board(w, h, L, T, renderer);
        canvas = &board;
        renderField(toPixel(fieldWidth), toPixel(fieldHeight), player->ownField);
    }
    glTranslatef(-L, -T, 0);

    canvas = &window;
    writeText(L + q, T + fieldHeight + HELP_DROP, HELP_TEXT, HELP);
    if (ready) {
        writeText(R + q, T - HEADING_RISE, "Ships to destroy:", HEADING);
        std::string const enemyList = computer->getShipsCount(Player::LIST_AFLOAT);
        writeText(R + q, T - LIST_RISE, enemyList.c_str(), LIST);
        window.flush();
        glTranslatef(R, T, 0);
        {
            Canvas board(w, h, R, T, renderer);
            canvas = &board;
            renderField(toPixel(fieldWidth), toPixel(fieldHeight), player->enemyField);
        }
        glTranslatef(-R, -T, 0);
        canvas = &window;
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
    window.flush();
    canvas = nullptr;

    glFlush();
    glutSwapBuffers();
}

// One board at the current origin: background, label bands, grid, labels,
// ships and shots, then the overlays that follow the mouse.
void Display::renderField(int w, int h, Field* f) {
    Drawing const drawing(*this);
    int const columns = f->isOutOfRange(0, 0) ? 0 : f->width;
    int const rows = f->isOutOfRange(0, 0) ? 0 : f->height;
    drawBoardBackground(w, h, columns, rows);
    drawMarks(*f, columns, rows);
    drawMouseOverlay(*f);
}

// The board's background, its label column and row, the grid and the labels.
void Display::drawBoardBackground(int w, int h, int columns, int rows) {
    canvas->fill(0, 0, w, h, BOARD);
    canvas->fill(0, 0, toPixel(squareWidth), h, BAND);
    canvas->fill(0, 0, w, toPixel(squareHeight), BAND);
    for (int i = 0; i <= columns + 1; ++i) {
        canvas->line(toPixel(i * squareWidth), 0, toPixel(i * squareWidth), h, GRID);
    }
    for (int j = 0; j <= rows + 1; ++j) {
        canvas->line(0, toPixel(j * squareHeight), w, toPixel(j * squareHeight), GRID);
    }
    float const baseline = (squareHeight + LABEL_BASELINE) / 2;
    for (int i = 1; i <= columns; ++i) {
        // Column labels run on in character codes: "A" to "Z", then "[" and on.
        char const label[2] = {static_cast<char>(64 + i), 0};
        float const g = static_cast<float>(Glyphs::width(Glyphs::SMALL, 64 + i));
        if (64 + i < 256) { // past the font's codes nothing is drawn
            writeText(squareWidth * i + (squareWidth - g) / 2, baseline, label, LABEL);
        }
    }
    for (int j = 1; j <= rows; ++j) {
        // Row labels: one digit, or two characters from "0" on for the tens; a
        // character code past the font's draws nothing.
        int const tens = '0' + j / 10;
        char label[3] = {static_cast<char>('0' + j), 0, 0};
        if (j >= 10) {
            label[0] = static_cast<char>(tens);
            label[1] = static_cast<char>('0' + j % 10);
        }
        float const g = static_cast<float>(Glyphs::width(Glyphs::SMALL, label));
        writeText((squareWidth - g) / 2, squareHeight * j + baseline,
                  j >= 10 && tens >= 256 ? label + 1 : label, LABEL);
    }
}

// The ships on the board and the marks of the shots fired at it, square by
// square; over the person's own board while the right button is held, the
// computer's view: where the person's biggest ship may still lie, and how many
// such squares a miss there would leave.
void Display::drawMarks(Field const& f, int columns, int rows) {
    bool const view = rightButtonDown && player->isReady() && &f == player->ownField && &f != field;
    Ship const* biggest = view ? player->getNotDestroyedShipBiggest() : nullptr;
    std::unique_ptr<Situation const> situation;
    if (biggest != nullptr) {
        situation.reset(new Situation(*game->player1->enemyField, biggest));
    }
    char number[16];
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            int const s = f.get(x, y);
            Ship const* ship = f.getShip(x, y);
            if (ship != nullptr && ship->getCoord() == Coord(x, y)) {
                bool const sunk = ship->isDestroyed();
                int const n = ship->getSize();
                bool const vertical = ship->getDirection();
                drawShip(x, y, vertical ? 1 : n, vertical ? n : 1, sunk ? SUNK_FILL : AFLOAT_FILL,
                         sunk ? SUNK_LINE : AFLOAT_LINE);
            }
            if (s == CELL_MISS || s == CELL_HIT) {
                drawCross(x, y, s == CELL_MISS ? MISS : HIT, CROSS_INSET);
            }
            if (situation && situation->isTargetable(x, y)) {
                drawCross(x, y, VIEW_CROSS, VIEW_INSET);
                int const count = situation->countIfMiss(Coord(x, y));
                *std::to_chars(number, number + sizeof number - 1, count).ptr = '\0';
                writeText(squareWidth * (x + 1) + VIEW_NUMBER_X,
                          squareHeight * (y + 1) + VIEW_NUMBER_Y, number, VIEW_NUMBER);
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
            drawSquareOutline(cursor.x, cursor.y, AIM);
        }
        return;
    }
    Ship const* next = player->getShipToPlace();
    if (next == nullptr) {
        return;
    }
    bool const settable = player->isShipSetable(next, cursor, direction);
    int const n = next->getSize();
    drawShip(cursor.x, cursor.y, direction ? 1 : n, direction ? n : 1,
             settable ? SETTABLE_FILL : BLOCKED_FILL, settable ? SETTABLE_LINE : BLOCKED_LINE);
}

// The rectangle of a ship covering columns x rows squares from (column, row),
// inset by one padding: filled, then outlined.
void Display::drawShip(int column, int row, int columns, int rows, Colour const& fill,
                       Colour const& line) {
    float const x0 = squareWidth * (column + 1);
    float const y0 = squareHeight * (row + 1);
    float const x1 = squareWidth * (column + 1 + columns);
    float const y1 = squareHeight * (row + 1 + rows);
    int const ax = toPixel(x0 + paddingX);
    int const ay = toPixel(y0 + paddingY);
    int const bx = toPixel(x1 - paddingX);
    int const by = toPixel(y1 - paddingY);
    canvas->fill(ax, ay, bx, by, fill);
    canvas->outline(ax, ay, bx, by, line, 1);
}

// A 3-pixel outline on the square's border.
void Display::drawSquareOutline(int column, int row, Colour const& c) {
    canvas->outline(toPixel(squareWidth * (column + 1)), toPixel(squareHeight * (row + 1)),
                    toPixel(squareWidth * (column + 2)), toPixel(squareHeight * (row + 2)), c,
                    AIM_WIDTH);
}

// The two diagonals of a square, inset by k paddings.
void Display::drawCross(int column, int row, Colour const& c, float k) {
    float const x0 = squareWidth * (column + 1);
    float const x1 = squareWidth * (column + 2);
    float const y0 = squareHeight * (row + 1);
    float const y1 = squareHeight * (row + 2);
    float const dx = k * paddingX;
    float const dy = k * paddingY;
    int const v[8] = {toPixel(x0 + dx), toPixel(y0 + dy), toPixel(x1 - dx), toPixel(y1 - dy),
                      toPixel(x1 - dx), toPixel(y0 + dy), toPixel(x0 + dx), toPixel(y1 - dy)};
    canvas->cross(v, c);
}

// One line of 12-pixel Helvetica in a named colour; y is the baseline.
void Display::writeText(float x, float y, char const* text, Colour const& c) {
    canvas->text(x, y, text, Glyphs::SMALL, c);
}

// A ship's rectangle, inset by one padding: filled in the current colour, then outlined.
void Display::renderShip(int n, int row, int column, bool vertical, float r, float g, float b,
                         float a) {
    Drawing const drawing(*this);
    GLfloat current[4] = {1, 1, 1, 1};
    glGetFloatv(GL_CURRENT_COLOR, current);
    drawShip(column, row, vertical ? 1 : n, vertical ? n : 1,
             {current[0], current[1], current[2], current[3]}, {r, g, b, a});
}

// A 3-pixel outline on the square's border.
void Display::renderSquad(int column, int row, float r, float g, float b, float a) {
    Drawing const drawing(*this);
    drawSquareOutline(column, row, {r, g, b, a});
}

// The two diagonals of a square, inset by k paddings.
void Display::renderCross(int row, int column, float r, float g, float b, float a, float k) {
    Drawing const drawing(*this);
    drawCross(column, row, {r, g, b, a}, k);
}

void Display::renderCross(int row, int column, float r, float g, float b, float a) {
    renderCross(row, column, r, g, b, a, CROSS_INSET);
}

// One line of 12-pixel Helvetica; y is the baseline.
void Display::renderText(float x, float y, char const* text, float r, float g, float b, float a) {
    Drawing const drawing(*this);
    writeText(x, y, text, {r, g, b, a});
}

// A message box centred in the window: a translucent frame, a white panel, black text.
void Display::renderStatus(char const* text, bool warning) {
    Drawing const drawing(*this);
    int const tw = Glyphs::width(Glyphs::STATUS, text);
    float const cx = (width - tw) / 2;
    float const cy = height / 2;
    canvas->fill(toPixel(cx - BOX_FRAME_X), toPixel(cy - BOX_FRAME_TOP),
                 toPixel(cx + tw + BOX_FRAME_X), toPixel(cy + BOX_FRAME_BOTTOM),
                 warning ? WARNING_FRAME : GOOD_FRAME);
    canvas->fill(toPixel(cx - BOX_PANEL_X), toPixel(cy - BOX_PANEL_TOP),
                 toPixel(cx + tw + BOX_PANEL_X), toPixel(cy + BOX_PANEL_BOTTOM), PANEL);
    canvas->text(cx, cy + BOX_BASELINE, text, Glyphs::STATUS, TEXT);
}

// Outside a frame, the named drawing operations draw at once at the window's
// origin; inside one, into the frame's canvas.
Display::Drawing::Drawing(Display& d) : display(d), own() {
    if (display.canvas == nullptr) {
        own.reset(
            new Canvas(static_cast<int>(d.width), static_cast<int>(d.height), 0, 0, renderer));
        display.canvas = own.get();
    }
}

Display::Drawing::~Drawing() {
    if (own) {
        own->flush();
        display.canvas = nullptr;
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
#if defined(__EMSCRIPTEN__)
        WebPage::exit(0);
#else
        std::exit(0);
#endif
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
