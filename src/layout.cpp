#include "layout.h"

#include <algorithm>
#include <cmath>

#include "glyphs.h"

namespace {

float const MIN_TOP = 30.0f;        // the boards' least distance from the top and bottom
float const HEADING_RISE = 31.0f;   // headings' baseline above the boards
float const LIST_RISE = 13.0f;      // fleet lists' baseline above the boards
float const HELP_DROP = 21.0f;      // the key help's baseline below the left board
float const INSTRUCTIONS_AT = 1.1f; // board widths from the left board's edge
// The message box side by side: its frame and panel around the text.
float const BOX_FRAME_X = 100.0f;
float const BOX_FRAME_TOP = 80.0f;
float const BOX_FRAME_BOTTOM = 70.0f;
float const BOX_PANEL_X = 60.0f;
float const BOX_PANEL_TOP = 50.0f;
float const BOX_PANEL_BOTTOM = 40.0f;
float const BOX_BASELINE = 3.0f;

// Stacked, times the scale: the margin kept from the window's edges, and the
// gap between a board's texts and the board and between the two columns.
float const MARGIN = 4.0f;
float const GAP = 4.0f;
int const LIST_LINES = 2;
// A fleet list beside its board: a line for each kind of ship it may list.
int const LIST_PARTS = 4;
// Stacked, the message box's frame and panel beside its text, narrower than
// side by side so that it fits a phone.
float const NARROW_FRAME_X = 24.0f;
float const NARROW_PANEL_X = 12.0f;
// The other board's square is at least this share of the played one's: two
// fifths, so that a phone's page with the bar of buttons under the canvas
// (375 x 573 CSS pixels of canvas) still gives the board played on 24.
float const LEAST_SHARE = 0.4f;
// Side by side squares smaller than this (times the scale) are too small to
// keep the desktop's arrangement where stacking gives bigger ones.
float const USEFUL_SQUARE = 20.0f;
// Windows at most this high (times the scale) may have the board played on
// beside the rest.
float const LOW_WINDOW = 500.0f;

// The side-by-side names (fieldWidth, left, top and the rest) of the page's
// arrangements, which tell of the person's own board.
void tellOwnBoard(Layout& l);

// The board's squares and paddings from its outer size.
void setSquares(Layout::Board& b, int columns, int rows) {
    b.squareWidth = b.fieldWidth / static_cast<float>(columns + 1);
    b.squareHeight = b.fieldHeight / static_cast<float>(rows + 1);
    b.paddingX = b.squareWidth / 8;
    b.paddingY = b.squareHeight / 8;
}

// Puts the other board, which is not shown while placing, where the board
// played on is, its squares left as they are.
void atPlayed(Layout::Board& other, Layout::Board const& played) {
    other.left = played.left;
    other.top = played.top;
    other.textX = played.textX;
    other.textRight = played.textRight;
    other.headingY = played.headingY;
    other.listY = played.listY;
    other.listLines = played.listLines;
}

} // namespace

Layout Layout::of(int w, int h, int columns, int rows, int scale) {
    float const c1 = static_cast<float>(columns + 1);
    float const r1 = static_cast<float>(rows + 1);
    float const k = static_cast<float>(scale);
    Layout l;
    l.columns = columns;
    l.rows = rows;
    l.width = static_cast<float>(w);
    l.height = static_cast<float>(h);
    l.fieldWidth = l.width * 10 / 22;
    l.fieldHeight = l.fieldWidth / c1 * r1;
    l.left = (l.width - 2 * l.fieldWidth) / 3;
    l.spacing = l.left;
    l.top = (l.height - l.fieldHeight) / 2;
    if (l.top < MIN_TOP * k) {
        l.top = MIN_TOP * k;
        l.fieldHeight = l.height - 2 * l.top;
        l.fieldWidth = l.fieldHeight / r1 * c1;
        l.left = (l.width - (2 * l.fieldWidth + l.spacing)) / 2;
    }
    l.squareWidth = l.fieldWidth / c1;
    l.squareHeight = l.fieldHeight / r1;
    l.paddingX = l.squareWidth / 8;
    l.paddingY = l.squareHeight / 8;

    l.rightLeft = l.left + l.fieldWidth + l.spacing;
    l.textIndent = l.squareWidth / 4;
    l.headingY = l.top - HEADING_RISE * k;
    l.listY = l.top - LIST_RISE * k;
    l.helpY = l.top + l.fieldHeight + HELP_DROP * k;
    l.instructionsX = l.left + INSTRUCTIONS_AT * l.fieldWidth;
    l.instructionsY = l.top + l.fieldHeight / 4;

    for (Board* b : {&l.own, &l.enemy}) {
        b->left = b == &l.own ? l.left : l.rightLeft;
        b->top = l.top;
        b->fieldWidth = l.fieldWidth;
        b->fieldHeight = l.fieldHeight;
        b->squareWidth = l.squareWidth;
        b->squareHeight = l.squareHeight;
        b->paddingX = l.paddingX;
        b->paddingY = l.paddingY;
        b->textX = b->left + l.textIndent;
        b->textRight = l.width;
        b->headingY = l.headingY;
        b->listY = l.listY;
        b->listLines = 1;
    }
    l.scale = scale;
    l.boxFrameX = BOX_FRAME_X * k;
    l.boxFrameTop = BOX_FRAME_TOP * k;
    l.boxFrameBottom = BOX_FRAME_BOTTOM * k;
    l.boxPanelX = BOX_PANEL_X * k;
    l.boxPanelTop = BOX_PANEL_TOP * k;
    l.boxPanelBottom = BOX_PANEL_BOTTOM * k;
    l.boxBaseline = BOX_BASELINE * k;
    return l;
}

// Top to bottom: a column for the board played on (its heading, its list,
// the board), then, once ready, the person's own board, with its heading and
// list above it or beside it; the whole centred vertically, each board with
// what is beside it centred across.
Layout Layout::stacked(int w, int h, int columns, int rows, int scale, bool ready, float widest,
                       bool view) {
    float const c1 = static_cast<float>(columns + 1);
    float const r1 = static_cast<float>(rows + 1);
    float const k = static_cast<float>(scale);
    float const margin = MARGIN * k;
    float const gap = GAP * k;
    float const line = LINE_STEP * k;
    float const texts = line * (1 + LIST_LINES);
    float const besideTexts = line * (1 + LIST_PARTS);
    Layout l = of(w, h, columns, rows, scale);
    l.isStacked = true;
    l.ready = ready;
    l.keyHelp = false;
    l.boxFrameX = NARROW_FRAME_X * k;
    l.boxPanelX = NARROW_PANEL_X * k;

    // Whole pixels a square, so that the grid's lines are evenly spaced.
    float const across = std::max(l.width - 2 * margin, 0.0f) / c1;
    auto room = [&](float taken) { return std::max(l.height - 2 * margin - taken, 0.0f) / r1; };
    auto whole = [](float v) { return std::max(std::floor(v), 0.0f); };
    float big = 0;
    float small = 0;
    bool beside = false;
    if (!ready) {
        big = whole(std::min(across, room(texts + gap)));
    } else {
        // The own board's texts above it,
        float const down = room(2 * (texts + gap) + gap);
        big = whole(std::min(across, down / (1 + LEAST_SHARE)));
        small = whole(std::min(down - big, big));
        // or beside it, where that is no worse for either board and better
        // for one.
        float const downBeside = room(texts + 2 * gap);
        float const acrossBeside = std::max(l.width - 2 * margin - gap - widest, 0.0f) / c1;
        float const bigBeside = whole(std::min(across, downBeside / (1 + LEAST_SHARE)));
        float const smallBeside =
            whole(std::min({downBeside - bigBeside, bigBeside, acrossBeside}));
        bool const better =
            bigBeside >= big && smallBeside >= small && (bigBeside > big || smallBeside > small);
        if (better && smallBeside * r1 >= besideTexts) {
            big = bigBeside;
            small = smallBeside;
            beside = true;
        }
    }

    // While the computer's view is shown, the own board it is drawn on is
    // the big one.
    l.view = ready && view;
    Board& played = ready && !view ? l.enemy : l.own;
    Board& other = ready && !view ? l.own : l.enemy;
    played.fieldWidth = big * c1;
    played.fieldHeight = big * r1;
    other.fieldWidth = (ready ? small : big) * c1;
    other.fieldHeight = (ready ? small : big) * r1;
    setSquares(played, columns, rows);
    setSquares(other, columns, rows);

    float const used = texts + gap + played.fieldHeight +
                       (ready ? gap + other.fieldHeight + (beside ? 0 : texts + gap) : 0);
    float y = std::floor(std::max((l.height - used) / 2, margin));
    float const textX = std::floor(std::max((l.width - played.fieldWidth) / 2, margin));
    // A board under its texts.
    auto under = [&](Board& b) {
        b.left = std::floor((l.width - b.fieldWidth) / 2);
        b.textX = textX;
        b.textRight = l.width - margin;
        b.headingY = y + TEXT_ASCENT * k;
        b.listY = b.headingY + line;
        b.listLines = LIST_LINES;
        b.top = y + texts + gap;
        y = b.top + b.fieldHeight + gap;
    };
    under(played);
    if (ready && beside) {
        // The board and its texts side by side, centred as a pair.
        other.left = std::floor(std::max((l.width - other.fieldWidth - gap - widest) / 2, margin));
        other.top = y;
        other.textX = other.left + other.fieldWidth + gap;
        other.textRight = l.width - margin;
        other.headingY = y + TEXT_ASCENT * k;
        other.listY = other.headingY + line;
        other.listLines = LIST_PARTS;
    } else if (ready) {
        under(other);
    } else {
        // Not shown while placing: where it will be is of no matter.
        atPlayed(other, played);
    }

    tellOwnBoard(l);
    if (l.view) {
        l.enemyAim = stacked(w, h, columns, rows, scale, ready, widest, false).enemy;
    }
    return l;
}

Layout Layout::beside(int w, int h, int columns, int rows, int scale, bool ready, float widest,
                      bool view) {
    float const c1 = static_cast<float>(columns + 1);
    float const r1 = static_cast<float>(rows + 1);
    float const k = static_cast<float>(scale);
    float const margin = MARGIN * k;
    float const gap = GAP * k;
    float const line = LINE_STEP * k;
    float const texts = line * (1 + LIST_PARTS);
    Layout l = of(w, h, columns, rows, scale);
    l.isStacked = true;
    l.isBeside = true;
    l.ready = ready;
    l.keyHelp = false;
    l.boxFrameX = NARROW_FRAME_X * k;
    l.boxPanelX = NARROW_PANEL_X * k;

    auto whole = [](float v) { return std::max(std::floor(v), 0.0f); };
    float const down = std::max(l.height - 2 * margin, 0.0f);
    float const across = std::max(l.width - 2 * margin - gap, 0.0f);
    // Whole pixels a square; the column at least as wide as the widest text.
    float big = whole(std::min(down / r1, (across - widest) / c1));
    float small = 0;
    if (ready) {
        // The other board below the two boards' texts in the column, its
        // square at least two fifths of the played one's: the played board
        // gives way square by square until it is.
        for (; big >= 1; --big) {
            small =
                whole(std::min({(across - big * c1) / c1, (down - 2 * (texts + gap)) / r1, big}));
            if (small >= 1 && small >= std::floor(big * LEAST_SHARE)) {
                break;
            }
        }
        if (big < 1) {
            big = 0;
            small = 0;
        }
    }

    // While the computer's view is shown, the own board it is drawn on is
    // the big one.
    l.view = ready && view;
    Board& played = ready && !view ? l.enemy : l.own;
    Board& other = ready && !view ? l.own : l.enemy;
    played.fieldWidth = big * c1;
    played.fieldHeight = big * r1;
    other.fieldWidth = (ready ? small : big) * c1;
    other.fieldHeight = (ready ? small : big) * r1;
    setSquares(played, columns, rows);
    setSquares(other, columns, rows);

    // The other board's row labels, wider than its squares, reach to the
    // left of it by half the difference: it stands that far into the column.
    float const spill =
        ready ? std::ceil(std::max(l.labelWidth(false) - other.squareWidth, 0.0f) / 2) : 0;
    float const columnWidth = std::max(widest, ready ? spill + other.fieldWidth : 0.0f);
    float const columnHeight = texts + (ready ? 2 * gap + texts + other.fieldHeight : 0);
    played.left =
        std::floor(std::max((l.width - played.fieldWidth - gap - columnWidth) / 2, margin));
    played.top = std::floor(std::max((l.height - played.fieldHeight) / 2, margin));
    float const columnX = played.left + played.fieldWidth + gap;
    float const columnTop = std::floor(std::max((l.height - columnHeight) / 2, margin));
    played.textX = columnX;
    played.textRight = l.width - margin;
    played.headingY = columnTop + TEXT_ASCENT * k;
    played.listY = played.headingY + line;
    played.listLines = LIST_PARTS;
    if (ready) {
        other.textX = columnX;
        other.textRight = l.width - margin;
        other.headingY = columnTop + texts + gap + TEXT_ASCENT * k;
        other.listY = other.headingY + line;
        other.listLines = LIST_PARTS;
        other.left = columnX + spill;
        other.top = columnTop + 2 * (texts + gap);
    } else {
        // Not shown while placing: where it will be is of no matter.
        atPlayed(other, played);
    }
    tellOwnBoard(l);
    if (l.view) {
        l.enemyAim = beside(w, h, columns, rows, scale, ready, widest, false).enemy;
    }
    return l;
}

Layout Layout::forPage(int w, int h, int columns, int rows, int scale, bool ready, float widest,
                       bool view) {
    float const k = static_cast<float>(scale);
    Layout const desktop = of(w, h, columns, rows, scale);
    float const side = desktop.squareWidth;
    bool const stack = stackedSuits(w, h, columns, rows, scale, widest);
    float const stackSquare =
        stack ? stacked(w, h, columns, rows, scale, true, widest).enemy.squareWidth : 0;
    Layout const b = beside(w, h, columns, rows, scale, true, widest);
    float const besideSquare = b.enemy.squareWidth;
    // Side by side the headings stand above the boards: in a low window,
    // most of their glyphs above the window's top.
    bool const headingsOut = desktop.headingY < TEXT_ASCENT * k / 2;
    // Only in a low window (a landscape phone, a small window): a page of a
    // desktop's size is the desktop game, whatever its board.
    bool const low = static_cast<float>(h) <= LOW_WINDOW * k;
    bool const small = low && (side < USEFUL_SQUARE * k || w < h || headingsOut);
    if (small && besideSquare >= 1 && besideSquare > side && besideSquare > stackSquare &&
        b.fits(widest)) {
        return beside(w, h, columns, rows, scale, ready, widest, view);
    }
    if (stack) {
        return stacked(w, h, columns, rows, scale, ready, widest, view);
    }
    // Side by side both boards are shown; `ready` tells which one is played.
    Layout l = of(w, h, columns, rows, scale);
    l.ready = ready;
    return l;
}

namespace {

void tellOwnBoard(Layout& l) {
    // The side-by-side names tell of the person's own board.
    l.fieldWidth = l.own.fieldWidth;
    l.fieldHeight = l.own.fieldHeight;
    l.left = l.own.left;
    l.top = l.own.top;
    l.spacing = 0;
    l.squareWidth = l.own.squareWidth;
    l.squareHeight = l.own.squareHeight;
    l.paddingX = l.own.paddingX;
    l.paddingY = l.own.paddingY;
    l.rightLeft = l.enemy.left;
    l.textIndent = l.own.textX - l.own.left;
    l.headingY = l.own.headingY;
    l.listY = l.own.listY;
    l.helpY = l.own.top + l.own.fieldHeight;
    l.instructionsX = l.own.textX;
    l.instructionsY = l.own.top;
}

} // namespace

bool Layout::stackedSuits(int w, int h, int columns, int rows, int scale, float widest) {
    float const side = of(w, h, columns, rows, scale).squareWidth;
    float const above = stacked(w, h, columns, rows, scale, true, widest).enemy.squareWidth;
    return (w < h || side < USEFUL_SQUARE * static_cast<float>(scale)) && above > side &&
           above >= 1;
}

Layout Layout::zoomIn(Layout const& l, float factor, float left, float top) {
    if (!(factor > 1)) {
        return l;
    }
    Layout z = l;
    z.keyHelp = false;
    bool const right = l.ready && !l.view;
    Board& b = right ? z.enemy : z.own;
    Board& other = right ? z.own : z.enemy;
    float const c1 = static_cast<float>(l.columns + 1);
    float const r1 = static_cast<float>(l.rows + 1);
    float const square = std::max(std::floor(b.squareWidth * factor), b.squareWidth);
    b.fieldWidth = square * c1;
    b.fieldHeight = square * r1;
    setSquares(b, l.columns, l.rows);
    // Whole pixels, within the window where the board is bigger than it.
    auto place = [](float at, float size, float window) {
        if (size <= window) {
            return std::floor((window - size) / 2);
        }
        return std::floor(std::min(std::max(at, window - size), 0.0f));
    };
    b.left = place(left, b.fieldWidth, l.width);
    b.top = place(top, b.fieldHeight, l.height);
    // Everything else far to the left of the window: nothing of it is drawn.
    float const away = -4 * (l.width + other.fieldWidth + l.height);
    for (Board* t : {&b, &other}) {
        float const room = t->textRight - t->textX;
        t->textX = away;
        t->textRight = away + room;
        t->headingY = l.height / 2;
        t->listY = l.height / 2;
    }
    other.left = away;
    z.zoom = factor;
    if (z.view) {
        z.enemyAim = z.enemy;
    }
    tellOwnBoard(z);
    return z;
}

Layout::Board const& Layout::played() const {
    return board(ready && !view);
}

Layout::Board const& Layout::board(bool right) const {
    return right ? enemy : own;
}

float Layout::boardLeft(bool right) const {
    return board(right).left;
}

float Layout::boardTop(bool right) const {
    return board(right).top;
}

Coord Layout::squareAt(int x, int y, bool right, int columns, int rows) const {
    Board const& b = right && view ? enemyAim : board(right);
    float const cw = b.fieldWidth / (columns + 1);
    float const ch = b.fieldHeight / (rows + 1);
    if (!(cw > 0.0f) || !(ch > 0.0f)) {
        return Coord();
    }
    double const column = std::floor((x - b.left) / cw) - 1.0;
    double const row = std::floor((y - b.top) / ch) - 1.0;
    if (column < 0.0 || row < 0.0 || column >= columns || row >= rows) {
        return Coord();
    }
    return Coord(static_cast<int>(column), static_cast<int>(row));
}

// Whole pixel rows: a baseline between two rows puts the glyphs' rows up to
// one further down.
Layout::Box Layout::textBox(float x, float y, float width) const {
    float const k = static_cast<float>(scale);
    return {std::floor(x), std::floor(y) - TEXT_ASCENT * k, std::ceil(x + width),
            std::ceil(y) + TEXT_DESCENT * k};
}

bool Layout::fits(float widest) const {
    Board const& played = board((ready && !view) || !isStacked);
    float const least = LEAST_SQUARE * static_cast<float>(scale);
    float const field = LEAST_FIELD * static_cast<float>(scale);
    bool const squares = (played.squareWidth >= least && played.squareHeight >= least) ||
                         (played.fieldWidth >= field && played.fieldHeight >= field);
    auto texts = [widest](Board const& b) { return b.textX + widest <= b.textRight; };
    return squares && (!isStacked || (texts(own) && (!ready || texts(enemy))));
}

std::vector<std::string> Layout::listParts(std::string const& list) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from < list.size()) {
        std::size_t const comma = list.find(", ", from);
        std::size_t const end = comma == std::string::npos ? list.size() : comma + 2;
        parts.push_back(list.substr(from, end - from));
        from = end;
    }
    return parts;
}

std::vector<std::string> Layout::listLines(std::string const& list, bool right) const {
    if (!isStacked) {
        return {list};
    }
    Board const& b = board(right);
    float const room = b.textRight - b.textX;
    std::vector<std::string> lines(1);
    for (std::string const& part : listParts(list)) {
        std::string const longer = lines.back() + part;
        float const w = static_cast<float>(Glyphs::width(Glyphs::SMALL, longer.c_str()) * scale);
        if (w > room && !lines.back().empty() && static_cast<int>(lines.size()) < b.listLines) {
            lines.push_back(part);
        } else {
            lines.back() = longer;
        }
    }
    return lines;
}

Layout::Box Layout::textBox(float x, float y, char const* text) const {
    return textBox(x, y, static_cast<float>(Glyphs::width(Glyphs::SMALL, text) * scale));
}

void Layout::rowLabel(int j, char (&label)[3]) {
    label[0] = static_cast<char>('0' + j);
    label[1] = 0;
    label[2] = 0;
    if (j >= 10) {
        label[0] = static_cast<char>('0' + j / 10);
        label[1] = static_cast<char>('0' + j % 10);
    }
}

float Layout::labelWidth(bool column) const {
    int widest = 0;
    if (column) {
        // "A" on in character codes; the last column's reaches past the board.
        if (columns >= 1 && 64 + columns < 256) {
            widest = Glyphs::width(Glyphs::SMALL, 64 + columns);
        }
    } else {
        // One digit, or the tens from "0" on and the units, placed by the
        // width of both.
        for (int j = 1; j <= rows; ++j) {
            char label[3];
            rowLabel(j, label);
            widest = std::max(widest, Glyphs::width(Glyphs::SMALL, label));
        }
    }
    return static_cast<float>(widest * scale);
}

std::vector<Layout::Box> Layout::columnBoxes(bool right, char const* heading,
                                             std::string const& list) const {
    Board const& b = board(right);
    std::vector<Box> boxes = {textBox(b.textX, b.headingY, heading)};
    float y = b.listY;
    for (std::string const& line : listLines(list, right)) {
        boxes.push_back(textBox(b.textX, y, line.c_str()));
        y += LINE_STEP * static_cast<float>(scale);
    }
    // The grid's outer lines reach past the board's edges by up to a line's
    // width; labels wider than a square, centred on it, past the label column
    // on the left and the last column on the right.
    float const line = static_cast<float>(scale);
    float const spillLeft = std::max(labelWidth(false) - b.squareWidth, 0.0f) / 2;
    float const spillRight = std::max(labelWidth(true) - b.squareWidth, 0.0f) / 2;
    boxes.push_back({std::floor(b.left - spillLeft) - line, std::floor(b.top) - line,
                     std::ceil(b.left + b.fieldWidth + spillRight) + line,
                     std::ceil(b.top + b.fieldHeight) + line});
    return boxes;
}
