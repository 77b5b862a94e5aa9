#include "painter.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <memory>

#include "field.h"
#include "glyphs.h"
#include "palette.h"
#include "ship.h"
#include "situation.h"

namespace {

using Colour = Canvas::Colour;

// Sizes, in pixels, times the layout's scale.
float const LABEL_BASELINE = 8.5f; // labels: baseline at (square + this) / 2
float const MARK_INSET = 2.0f;     // paddings between a shot's cross and its square
float const VIEW_INSET = 3.5f;     // the same for the computer's view
float const VIEW_NUMBER_X = 1.0f;  // the view's number, from the square's corner
float const VIEW_NUMBER_Y = 9.0f;
int const AIM_WIDTH = 3; // the outline of the square under the mouse

char const* const HELP_TEXT = "Press key to: (N) New game, (Q) Quit game, (F) Fulscreen toggle";

// The placing instructions, line by line, and their colours.
struct Instruction {
    char const* text;
    Colour const& colour;
};
Instruction const INSTRUCTIONS[] = {
    {"Set your ships!", Palette::LIST},
    {"- use left mouse to set your ships", Palette::HEADING},
    {"- use right mouse to change ship orientation", Palette::HEADING},
    {"- press (S) to automatically set your ships", Palette::HEADING},
};

// A coordinate truncated toward zero to a whole pixel. (Not named trunc: the
// browser build's C++ library declares the C library's trunc globally.)
int toPixel(float v) {
    return static_cast<int>(v);
}

Rect rectOf(Canvas::Area const& a) {
    return {a.x0, a.y0, a.x1, a.y1};
}

} // namespace

Painter::Painter(Frame const& f, Canvas::Target& t) : frame(f), target(t), drawn(f.layout.own) {}

Painter::~Painter() = default;

float Painter::scale() const {
    return static_cast<float>(frame.layout.scale);
}

Canvas& Painter::canvas() {
    if (current == nullptr) {
        loose.reset(new Canvas(frame.width(), frame.height(), 0, 0, target, frame.layout.scale));
        current = loose.get();
    }
    return *current;
}

Rect Painter::paint(Rect const& r) {
    Layout const& l = frame.layout;
    region = r;
    drawnOn = {0, 0, 0, 0};
    painting = true;
    // The texts are drawn at the window's corner, each board at its own.
    Canvas window(frame.width(), frame.height(), 0, 0, target, l.scale);
    window.clip(r.x0, r.y0, r.x1, r.y1);
    current = &window;
    drawBoard(false, frame.ready ? "Remaining ships:" : "Ships to set:", frame.ownList, frame.own);
    Colour const& help = Palette::HELP;
    if (l.keyHelp) {
        renderText(l.left + l.textIndent, l.helpY, HELP_TEXT, help.r, help.g, help.b, help.a);
    }
    if (frame.ready) {
        drawBoard(true, "Ships to destroy:", frame.enemyList, frame.enemy);
    } else if (l.keyHelp) {
        drawInstructions();
    }
    drawMessages();
    window.flush();
    drawnOn = drawnOn.united(rectOf(window.touched()));
    current = nullptr;
    painting = false;
    return drawnOn;
}

void Painter::drawBoard(bool right, char const* heading, std::string const& list, Field const* f) {
    Layout const& l = frame.layout;
    drawn = l.board(right);
    Colour const& h = Palette::HEADING;
    Colour const& c = Palette::LIST;
    renderText(drawn.textX, drawn.headingY, heading, h.r, h.g, h.b, h.a);
    float listY = drawn.listY;
    for (std::string const& line : l.listLines(list, right)) {
        renderText(drawn.textX, listY, line.c_str(), c.r, c.g, c.b, c.a);
        listY += Layout::LINE_STEP * scale();
    }
    current->flush();
    Canvas* const texts = current;
    {
        Canvas board(frame.width(), frame.height(), drawn.left, drawn.top, target, l.scale);
        board.clip(region.x0, region.y0, region.x1, region.y1);
        current = &board;
        renderField(toPixel(drawn.fieldWidth), toPixel(drawn.fieldHeight), f);
        board.flush();
        drawnOn = drawnOn.united(rectOf(board.touched()));
    }
    current = texts;
}

// A square's pieces lie within its cell, grown by PIECE_REACH, except for a
// ship, which starts there and runs on over its length, and the view's
// number, which runs on right and down by NUMBER_REACH_*.
Rect Painter::squaresTouching(int columns, int rows) const {
    float const sw = drawn.squareWidth;
    float const sh = drawn.squareHeight;
    if (!(sw > 0 && sh > 0)) {
        return {0, 0, columns, rows};
    }
    float const k = scale();
    float const piece = Frame::PIECE_REACH * k;
    float const longest = static_cast<float>(frame.longest);
    float const right = std::max(sw * longest, sw + Frame::NUMBER_REACH_RIGHT * k) + piece;
    float const down = std::max(sh * longest, sh + Frame::NUMBER_REACH_DOWN * k) + piece;
    // Square i's cell starts at (i + 1) squares from the board's corner.
    auto first = [](float from, float reach, float side) {
        return static_cast<int>(std::floor((from - reach) / side)) - 2;
    };
    auto last = [piece](float to, float side) {
        return static_cast<int>(std::ceil((to + piece) / side)) + 1;
    };
    float const x = drawn.left;
    float const y = drawn.top;
    return {std::max(first(region.x0 - x, right, sw), 0),
            std::max(first(region.y0 - y, down, sh), 0), std::min(last(region.x1 - x, sw), columns),
            std::min(last(region.y1 - y, sh), rows)};
}

// Where the right board will be, while the fleet is being set.
void Painter::drawInstructions() {
    Layout const& l = frame.layout;
    int k = 0;
    for (Instruction const& line : INSTRUCTIONS) {
        Colour const& c = line.colour;
        float const y = l.instructionsY + k++ * Layout::INSTRUCTION_STEP * scale();
        renderText(l.instructionsX, y, line.text, c.r, c.g, c.b, c.a);
    }
}

// The error's box, then the box of the game's end or of a fleet that did not fit.
void Painter::drawMessages() {
    if (frame.error != nullptr) {
        renderStatus(frame.error, true);
    }
    if (!frame.computerReady) {
        renderStatus("Field is too small, please expand it!", true);
    } else if (frame.winner != nullptr && frame.personWon) {
        renderStatus("You win!", false);
    } else if (frame.winner != nullptr) {
        renderStatus("You lose!", true);
    }
}

void Painter::renderField(int w, int h, Field const* f) {
    int const columns = f->isOutOfRange(0, 0) ? 0 : f->width;
    int const rows = f->isOutOfRange(0, 0) ? 0 : f->height;
    drawBoardBackground(w, h, columns, rows);
    Rect squares = {0, 0, columns, rows};
    if (painting) {
        Rect const m = squaresTouching(columns, rows);
        squares = {std::min(m.x0, columns), std::min(m.y0, rows), std::min(m.x1, columns),
                   std::min(m.y1, rows)};
    }
    drawMarks(*f, squares);
    drawMouseOverlay(*f);
}

// The board's background, its label column and row, the grid and the labels.
void Painter::drawBoardBackground(int w, int h, int columns, int rows) {
    float const sw = drawn.squareWidth;
    float const sh = drawn.squareHeight;
    // The label column may reach left of the board (the page's layouts give
    // its numbers the room), and the labels may be drawn smaller than the
    // rest, or not at all, where a square is too small for them.
    int const x0 = toPixel(drawn.labelsLeft);
    int const s = drawn.labelScale;
    float const k = static_cast<float>(s);
    Canvas& c = canvas();
    c.fill(x0, 0, w, h, Palette::BOARD);
    c.fill(x0, 0, toPixel(sw), h, Palette::BAND);
    c.fill(x0, 0, w, toPixel(sh), Palette::BAND);
    for (int i = 0; i <= columns + 1; ++i) {
        int const x = i == 0 ? x0 : toPixel(i * sw);
        c.line(x, 0, x, h, Palette::GRID);
    }
    for (int j = 0; j <= rows + 1; ++j) {
        c.line(x0, toPixel(j * sh), w, toPixel(j * sh), Palette::GRID);
    }
    if (s < 1) {
        return;
    }
    float const baseline = (sh + LABEL_BASELINE * k) / 2;
    for (int i = 1; i <= columns; ++i) {
        // Column labels run on in character codes: "A" to "Z", then "[" and on.
        char const text[2] = {static_cast<char>(64 + i), 0};
        float const g = static_cast<float>(Glyphs::width(Glyphs::SMALL, 64 + i)) * k;
        if (64 + i < 256) { // past the font's codes nothing is drawn
            renderLabel(sw * i + (sw - g) / 2, baseline, text, s);
        }
    }
    for (int j = 1; j <= rows; ++j) {
        // Placed by the width of both characters, even where the tens' code is
        // past the font's and only the units are drawn.
        int const tens = '0' + j / 10;
        char text[3];
        Layout::rowLabel(j, text);
        float const g = static_cast<float>(Glyphs::width(Glyphs::SMALL, text)) * k;
        renderLabel((drawn.labelsLeft + sw - g) / 2, sh * j + baseline,
                    j >= 10 && tens >= 256 ? text + 1 : text, s);
    }
}

// The ships on the board and the marks of the shots fired at it, square by
// square; over the person's own board while the view shows, the computer's
// view: where the person's biggest ship may still lie, and how many such
// squares a miss there would leave. The view is worked out only where a
// square is drawn: a part of the window off the board (the mouse's outline
// on the other board) needs none of it.
void Painter::drawMarks(Field const& f, Rect const& squares) {
    if (squares.empty()) {
        return;
    }
    std::unique_ptr<Situation const> situation;
    if (&f == frame.own && frame.viewShows()) {
        situation.reset(new Situation(*frame.computerPicture, frame.biggest));
    }
    char number[16];
    for (int y = squares.y0; y < squares.y1; ++y) {
        for (int x = squares.x0; x < squares.x1; ++x) {
            int const s = f.get(x, y);
            Ship const* ship = f.getShip(x, y);
            if (ship != nullptr && ship->getCoord() == Coord(x, y)) {
                bool const sunk = ship->isDestroyed();
                Colour const& line = sunk ? Palette::SUNK_LINE : Palette::AFLOAT_LINE;
                setColour(sunk ? Palette::SUNK_FILL : Palette::AFLOAT_FILL);
                renderShip(ship->getSize(), y, x, ship->getDirection(), line.r, line.g, line.b,
                           line.a);
            }
            if (s == CELL_MISS || s == CELL_HIT) {
                Colour const& mark = s == CELL_MISS ? Palette::MISS : Palette::HIT;
                renderCross(y, x, mark.r, mark.g, mark.b, mark.a);
            }
            if (situation && situation->isTargetable(x, y)) {
                Colour const& cross = Palette::VIEW_CROSS;
                Colour const& digits = Palette::VIEW_NUMBER;
                renderCross(y, x, cross.r, cross.g, cross.b, cross.a, VIEW_INSET);
                int const count = situation->countIfMiss(Coord(x, y));
                *std::to_chars(number, number + sizeof number - 1, count).ptr = '\0';
                renderText(drawn.squareWidth * (x + 1) + VIEW_NUMBER_X * scale(),
                           drawn.squareHeight * (y + 1) + VIEW_NUMBER_Y * scale(), number, digits.r,
                           digits.g, digits.b, digits.a);
            }
        }
    }
}

// What follows the mouse over the board under it.
void Painter::drawMouseOverlay(Field const& f) {
    Frame::Overlay const o = frame.overlay();
    if (o.kind == Frame::Overlay::NONE || &f != frame.underMouse) {
        return;
    }
    if (o.kind == Frame::Overlay::AIM) {
        Colour const& aim = Palette::AIM;
        renderSquad(o.column, o.row, aim.r, aim.g, aim.b, aim.a);
        return;
    }
    Colour const& line = frame.settable ? Palette::SETTABLE_LINE : Palette::BLOCKED_LINE;
    setColour(frame.settable ? Palette::SETTABLE_FILL : Palette::BLOCKED_FILL);
    renderShip(frame.next->getSize(), o.row, o.column, frame.direction, line.r, line.g, line.b,
               line.a);
}

void Painter::setColour(Colour const& c) {
    fill = c;
}

void Painter::renderShip(int n, int row, int column, bool vertical, float r, float g, float b,
                         float a) {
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
    Canvas& c = canvas();
    c.fill(ax, ay, bx, by, fill);
    c.outline(ax, ay, bx, by, {r, g, b, a}, 1);
}

void Painter::renderSquad(int column, int row, float r, float g, float b, float a) {
    float const sw = drawn.squareWidth;
    float const sh = drawn.squareHeight;
    canvas().outline(toPixel(sw * (column + 1)), toPixel(sh * (row + 1)),
                     toPixel(sw * (column + 2)), toPixel(sh * (row + 2)), {r, g, b, a}, AIM_WIDTH);
}

void Painter::renderCross(int row, int column, float r, float g, float b, float a, float k) {
    float const x0 = drawn.squareWidth * (column + 1);
    float const x1 = drawn.squareWidth * (column + 2);
    float const y0 = drawn.squareHeight * (row + 1);
    float const y1 = drawn.squareHeight * (row + 2);
    float const dx = k * drawn.paddingX;
    float const dy = k * drawn.paddingY;
    int const v[8] = {toPixel(x0 + dx), toPixel(y0 + dy), toPixel(x1 - dx), toPixel(y1 - dy),
                      toPixel(x1 - dx), toPixel(y0 + dy), toPixel(x0 + dx), toPixel(y1 - dy)};
    canvas().cross(v, {r, g, b, a});
}

void Painter::renderCross(int row, int column, float r, float g, float b, float a) {
    renderCross(row, column, r, g, b, a, MARK_INSET);
}

void Painter::renderText(float x, float y, char const* text, float r, float g, float b, float a) {
    canvas().text(x, y, text, Glyphs::SMALL, {r, g, b, a});
}

void Painter::renderLabel(float x, float y, char const* text, int s) {
    canvas().text(x, y, text, Glyphs::SMALL, Palette::LABEL, s);
}

void Painter::renderStatus(char const* text, bool warning) {
    Layout const& l = frame.layout;
    int const tw = Glyphs::width(Glyphs::STATUS, text) * l.scale;
    float const cx = (l.width - tw) / 2;
    float const cy = l.height / 2;
    Canvas& c = canvas();
    c.fill(toPixel(cx - l.boxFrameX), toPixel(cy - l.boxFrameTop), toPixel(cx + tw + l.boxFrameX),
           toPixel(cy + l.boxFrameBottom), warning ? Palette::WARNING_FRAME : Palette::GOOD_FRAME);
    c.fill(toPixel(cx - l.boxPanelX), toPixel(cy - l.boxPanelTop), toPixel(cx + tw + l.boxPanelX),
           toPixel(cy + l.boxPanelBottom), Palette::PANEL);
    c.text(cx, cy + l.boxBaseline, text, Glyphs::STATUS, Palette::TEXT);
}
