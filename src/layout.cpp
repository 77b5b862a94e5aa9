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

// A field added to Layout or to its Board goes into these too.
bool Layout::Board::operator==(Board const& o) const {
    return left == o.left && top == o.top && fieldWidth == o.fieldWidth &&
           fieldHeight == o.fieldHeight && squareWidth == o.squareWidth &&
           squareHeight == o.squareHeight && paddingX == o.paddingX && paddingY == o.paddingY &&
           textX == o.textX && textRight == o.textRight && headingY == o.headingY &&
           listY == o.listY && listLines == o.listLines && labelScale == o.labelScale &&
           labelsLeft == o.labelsLeft;
}

bool Layout::operator==(Layout const& o) const {
    return columns == o.columns && rows == o.rows && width == o.width && height == o.height &&
           fieldWidth == o.fieldWidth && fieldHeight == o.fieldHeight && left == o.left &&
           spacing == o.spacing && top == o.top && squareWidth == o.squareWidth &&
           squareHeight == o.squareHeight && paddingX == o.paddingX && paddingY == o.paddingY &&
           rightLeft == o.rightLeft && textIndent == o.textIndent && headingY == o.headingY &&
           listY == o.listY && helpY == o.helpY && instructionsX == o.instructionsX &&
           instructionsY == o.instructionsY && own == o.own && enemy == o.enemy &&
           enemyAim == o.enemyAim && zoom == o.zoom && scale == o.scale &&
           isStacked == o.isStacked && isBeside == o.isBeside && ready == o.ready &&
           view == o.view && keyHelp == o.keyHelp && boxFrameX == o.boxFrameX &&
           boxFrameTop == o.boxFrameTop && boxFrameBottom == o.boxFrameBottom &&
           boxPanelX == o.boxPanelX && boxPanelTop == o.boxPanelTop &&
           boxPanelBottom == o.boxPanelBottom && boxBaseline == o.boxBaseline;
}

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
        b->labelScale = scale;
        b->labelsLeft = 0;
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

namespace {

// What the page's layouts start from: the window's, with no key help (the
// page has its own), the narrow message boxes, and the boards to be placed.
Layout pageLayout(int w, int h, int columns, int rows, int scale, bool ready) {
    float const k = static_cast<float>(scale);
    Layout l = Layout::of(w, h, columns, rows, scale);
    l.isStacked = true;
    l.ready = ready;
    l.keyHelp = false;
    l.boxFrameX = NARROW_FRAME_X * k;
    l.boxPanelX = NARROW_PANEL_X * k;
    return l;
}

} // namespace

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
    Layout l = pageLayout(w, h, columns, rows, scale, ready);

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
    // Nothing stands left of a board but the margin.
    for (Board* b : {&l.own, &l.enemy}) {
        l.fitLabels(*b, b->left - margin);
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
    Layout l = pageLayout(w, h, columns, rows, scale, ready);
    l.isBeside = true;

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
    // Left of the played board the margin; of the other, the gap and the
    // spill, a line's width and a pixel clear of the played board's edge.
    l.fitLabels(played, played.left - margin);
    l.fitLabels(other, ready ? std::floor(gap + spill) - 2 * k - 1 : played.left - margin);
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
    // Left of the own board the window's edge, of the other the gap, a
    // line's width and a pixel clear of the own board's edge.
    Layout l = desktop;
    l.ready = ready;
    l.enemyAim = l.enemy;
    l.fitLabels(l.own, std::floor(l.own.left) - k);
    l.fitLabels(l.enemy, std::floor(l.spacing) - 2 * k - 1);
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

Layout Layout::zoomIn(Layout const& l, float factor, float left, float top, bool view) {
    if (!(factor > 1)) {
        return l;
    }
    Layout z = l;
    z.keyHelp = false;
    z.view = view && l.ready;
    bool const right = l.ready && !z.view;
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
    // The board's label column its own: left of it the window's edge, or
    // the rest of the board.
    z.fitLabels(b, 0);
    z.zoom = factor;
    if (z.view) {
        // Where the picture of the computer's board stands once the view is
        // let go: zoomed in as the board played on, where the player last saw
        // it. (Side by side the page's boards stand where they stood.)
        Layout shooting = l;
        shooting.view = false;
        shooting.enemy = l.view ? l.enemyAim : l.enemy;
        z.enemyAim = zoomIn(shooting, factor, left, top, false).enemy;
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
    return labelWidth(column, scale);
}

float Layout::labelWidth(bool column, int atScale) const {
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
    return static_cast<float>(widest * atScale);
}

namespace {

// What the canvas adds to a raster position before it rounds a bitmap's
// corner down, as OpenGL does.
float const RASTER_EPSILON = 0.0001f;

// The pixels [first, end) across it that a grid line of `width` pixels at
// `at` may light: those whose middle lies within half its width of it, and
// the neighbour too where it runs along pixels' edges.
void linePixels(double at, int width, int& first, int& end) {
    double const reach = width / 2.0 + 0.5;
    first = static_cast<int>(std::floor(at - reach - 0.5)) + 1;
    end = static_cast<int>(std::ceil(at + reach - 0.5));
}

// Whether pixels [a0, a1) lie between the grid lines at `low` and `high`,
// a pixel clear of both.
bool between(int a0, int a1, double low, double high, int width) {
    int first = 0;
    int end = 0;
    linePixels(low, width, first, end);
    int const after = end;
    linePixels(high, width, first, end);
    return a0 >= after + 1 && a1 + 1 <= first;
}

} // namespace

// The painter's arithmetic, label by label: a column's letter centred in its
// cell of the label row, a row's number centred in its cell of the label
// column, both with their baseline (square + 8.5 times the scale) / 2 down
// the cell. Glyph by glyph the canvas moves on by whole advances, so that a
// text's set bits lie at the same font pixels from its first glyph's corner
// wherever it is drawn.
void Layout::fitLabels(Board& b, float room) const {
    float const sw = b.squareWidth;
    float const sh = b.squareHeight;
    double const ox = b.left;
    double const oy = b.top;
    double const h = height;
    b.labelScale = 0;
    b.labelsLeft = 0;
    if (!(sw > 0 && sh > 0)) {
        return;
    }
    auto at = [](int i, float side) {
        return static_cast<double>(static_cast<int>(static_cast<float>(i) * side));
    };
    // The rows' numbers as the painter draws them, each placed by its width:
    // their set bits' rows, and for each width the columns of them all.
    struct Span {
        int width;  // as placed, in font pixels
        int x0, x1; // from the first glyph's corner, in font pixels
    };
    std::vector<Span> widths;
    std::vector<Glyphs::Ink> numberInk(static_cast<std::size_t>(std::max(rows, 0)));
    for (int j = 1; j <= rows; ++j) {
        char text[3];
        Layout::rowLabel(j, text);
        int const width = Glyphs::width(Glyphs::SMALL, text);
        char const* drawn = j >= 10 && '0' + j / 10 >= 256 ? text + 1 : text;
        Glyphs::Ink all = {0, 0, 0, 0};
        int advance = 0;
        for (char const* p = drawn; *p != '\0'; ++p) {
            int const c = static_cast<unsigned char>(*p);
            Glyphs::Ink const ink = Glyphs::ink(Glyphs::SMALL, c);
            if (ink.left < ink.right) {
                bool const first = !(all.left < all.right);
                all = {first ? advance + ink.left : std::min(all.left, advance + ink.left),
                       std::max(all.right, advance + ink.right),
                       first ? ink.bottom : std::min(all.bottom, ink.bottom),
                       std::max(all.top, ink.top)};
            }
            advance += Glyphs::width(Glyphs::SMALL, c);
        }
        numberInk[static_cast<std::size_t>(j - 1)] = all;
        if (all.left < all.right) {
            auto same = std::find_if(widths.begin(), widths.end(),
                                     [width](Span const& w) { return w.width == width; });
            if (same == widths.end()) {
                widths.push_back({width, all.left, all.right});
            } else {
                same->x0 = std::min(same->x0, all.left);
                same->x1 = std::max(same->x1, all.right);
            }
        }
    }
    float const xo = Glyphs::xorig(Glyphs::SMALL);
    float const yo = Glyphs::yorig(Glyphs::SMALL);
    // The first glyph's corner of a text from window x or baseline y.
    auto cornerX = [xo](double x, int s) {
        return static_cast<int>(
            std::floor(static_cast<float>(x) + RASTER_EPSILON - xo * static_cast<float>(s)));
    };
    auto rowUnder = [h, yo](double y, int s) {
        float const dy = static_cast<float>(h - y);
        int const gy =
            static_cast<int>(std::floor(dy + RASTER_EPSILON - yo * static_cast<float>(s)));
        return static_cast<int>(h) - gy;
    };
    for (int s = scale; s >= 1; --s) {
        float const k = static_cast<float>(s);
        float const baseline = (sh + 8.5f * k) / 2;
        bool fits = true;
        for (int i = 1; fits && i <= columns && 64 + i < 256; ++i) {
            Glyphs::Ink const ink = Glyphs::ink(Glyphs::SMALL, 64 + i);
            if (!(ink.left < ink.right)) {
                continue;
            }
            float const g = static_cast<float>(Glyphs::width(Glyphs::SMALL, 64 + i)) * k;
            int const x = cornerX(ox + (sw * static_cast<float>(i) + (sw - g) / 2), s);
            int const under = rowUnder(oy + baseline, s);
            fits = between(x + ink.left * s, x + ink.right * s, ox + at(i, sw), ox + at(i + 1, sw),
                           scale) &&
                   between(under - ink.top * s, under - ink.bottom * s, oy, oy + at(1, sh), scale);
        }
        for (int j = 1; fits && j <= rows; ++j) {
            Glyphs::Ink const& ink = numberInk[static_cast<std::size_t>(j - 1)];
            int const under = rowUnder(oy + (sh * static_cast<float>(j) + baseline), s);
            fits = !(ink.left < ink.right) || between(under - ink.top * s, under - ink.bottom * s,
                                                      oy + at(j, sh), oy + at(j + 1, sh), scale);
        }
        // Across, the label column as narrow as its numbers allow.
        for (int e = 0; fits && (e == 0 || static_cast<float>(e) <= room); ++e) {
            float const left = static_cast<float>(-e);
            bool across = true;
            for (Span const& w : widths) {
                float const g = static_cast<float>(w.width) * k;
                int const x = cornerX(ox + (left + sw - g) / 2, s);
                across =
                    across && between(x + w.x0 * s, x + w.x1 * s, ox + left, ox + at(1, sw), scale);
            }
            if (across) {
                b.labelScale = s;
                b.labelsLeft = left;
                return;
            }
        }
    }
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
    // width; the label column, where widened, past the left one; labels wider
    // than their cells, centred on them, past the label column on the left
    // and the last column on the right.
    float const line = static_cast<float>(scale);
    float const numbers = labelWidth(false, b.labelScale);
    float const spillLeft =
        std::max(-b.labelsLeft, std::max(numbers - b.labelsLeft - b.squareWidth, 0.0f) / 2);
    float const spillRight = std::max(labelWidth(true, b.labelScale) - b.squareWidth, 0.0f) / 2;
    boxes.push_back({std::floor(b.left - spillLeft) - line, std::floor(b.top) - line,
                     std::ceil(b.left + b.fieldWidth + spillRight) + line,
                     std::ceil(b.top + b.fieldHeight) + line});
    return boxes;
}
