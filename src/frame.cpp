/*
 * Gathers the game and mouse state that one frame shows, and works out which pixels parts of that
 * frame may touch. layOut measures the texts and picks a Layout; of then fills a Frame around a
 * layout passed to it. The const methods work from that Frame: overlay decides what follows the
 * mouse, and overlayRect turns the decision into pixels through squaresRect. Boards, ships and the
 * winner stay pointers into the game, so a Frame must not be used after they are gone.
 */
#include "frame.h"

#include <algorithm>
#include <cmath>

#include "battleships.h"
#include "field.h"
#include "glyphs.h"
#include "player.h"
#include "ship.h"

Layout Frame::layOut(Battleships const& game, int w, int h, int scale, bool mayStack, bool view,
                     float& widest) {
    Player const& person = *game.player0;
    int const columns = person.ownField->width;
    int const rows = person.ownField->height;
    int most = 0;
    for (char const* heading : {"Ships to set:", "Remaining ships:", "Ships to destroy:"}) {
        most = std::max(most, Glyphs::width(Glyphs::SMALL, heading));
    }
    // Both players' lists are measured in both modes whatever the phase, so the switch from
    // setting to shooting does not change which lists count.
    for (Player const* p : {game.player0, game.player1}) {
        for (int const mode : {Player::LIST_TO_SET, Player::LIST_AFLOAT}) {
            for (std::string const& part : Layout::listParts(p->getShipsCount(mode))) {
                most = std::max(most, Glyphs::width(Glyphs::SMALL, part.c_str()));
            }
        }
    }
    // Glyph widths are unscaled font pixels: a widest part of 90 at scale 2 gives 180. It is set
    // even when the layout below does not use it.
    widest = static_cast<float>(most * scale);
    if (mayStack) {
        return Layout::forPage(w, h, columns, rows, scale, person.isReady(), widest, view);
    }
    return Layout::of(w, h, columns, rows, scale);
}

Frame Frame::of(Battleships const& game, Layout const& layout, Field const* underMouse,
                Coord cursor, bool direction, bool rightButtonDown, char const* error) {
    Player const& person = *game.player0;
    Player const& computer = *game.player1;
    Frame f;
    f.layout = layout;
    f.own = person.ownField;
    f.enemy = person.enemyField;
    f.computerPicture = computer.enemyField;
    f.underMouse = underMouse;
    f.cursor = cursor;
    f.direction = direction;
    f.rightButtonDown = rightButtonDown;
    f.ready = person.isReady();
    f.computerReady = computer.isReady();
    f.winner = game.winner;
    f.personWon = game.winner != nullptr && game.winner == &person;
    f.error = error;
    f.ownList = person.getShipsCount(f.ready ? Player::LIST_AFLOAT : Player::LIST_TO_SET);
    // Only one side is filled: before the person is ready enemyList stays empty, afterwards next
    // stays null and settable false.
    if (f.ready) {
        f.enemyList = computer.getShipsCount(Player::LIST_AFLOAT);
    } else {
        f.next = person.getShipToPlace();
        if (f.next != nullptr && cursor.x >= 0) {
            f.settable = person.isShipSetable(f.next, cursor, direction);
        }
    }
    // biggest doubles as the flag that the view shows, because viewShows() without arguments tests
    // nothing else.
    if (viewShows(person, underMouse, rightButtonDown)) {
        f.biggest = person.getNotDestroyedShipBiggest();
    }
    for (Player const* p : {&person, &computer}) {
        for (int i = 0; i < p->getShipsCount(); ++i) {
            f.longest = std::max(f.longest, p->getShips()[i]->getSize());
        }
    }
    return f;
}

int Frame::width() const {
    return static_cast<int>(layout.width);
}

int Frame::height() const {
    return static_cast<int>(layout.height);
}

bool Frame::viewShows(Player const& person, Field const* underMouse, bool rightButtonDown) {
    // With the mouse over neither board underMouse differs from ownField, so the view shows then
    // too.
    return rightButtonDown && person.isReady() && underMouse != person.ownField &&
           person.getNotDestroyedShipBiggest() != nullptr;
}

bool Frame::viewShows() const {
    return biggest != nullptr;
}

Frame::Overlay Frame::overlay() const {
    Overlay o;
    // Past this test underMouse is one of the two boards and the cursor has a column, which the
    // isHit call below relies on.
    if (winner != nullptr || cursor.x < 0 || (underMouse != own && underMouse != enemy)) {
        return o;
    }
    if (ready) {
        if (underMouse->isHit(cursor) != 0) {
            return o;
        }
        o.kind = Overlay::AIM;
    } else {
        if (next == nullptr) {
            return o;
        }
        // The ship extends from the cursor's square, down the rows when direction is set and along
        // the columns otherwise. A ship of size 3 at column 2, row 5 with direction set covers
        // rows 5 to 7. Whether it may stand there is not asked here.
        o.kind = Overlay::SHIP;
        (direction ? o.rows : o.columns) = next->getSize();
    }
    o.right = underMouse == enemy;
    o.column = cursor.x;
    o.row = cursor.y;
    return o;
}

// Square 0 begins one square side in from the board's left and top, hence the + 1. With left 10,
// squareWidth 20 and scale 1, columns [2, 4) span 70 to 110, and the result runs from 66 to 115.
Rect Frame::squaresRect(bool right, int x0, int y0, int x1, int y1) const {
    Layout::Board const& b = layout.board(right);
    float const reach = PIECE_REACH * static_cast<float>(layout.scale);
    // In a window too small for the boards the squares' sides can be
    // negative: the squares then run the other way.
    float const xa = b.left + b.squareWidth * (x0 + 1);
    float const xb = b.left + b.squareWidth * (x1 + 1);
    float const ya = b.top + b.squareHeight * (y0 + 1);
    float const yb = b.top + b.squareHeight * (y1 + 1);
    // Rounding goes outward on both sides, so a partly covered pixel is included.
    return {static_cast<int>(std::floor(std::min(xa, xb) - reach)),
            static_cast<int>(std::floor(std::min(ya, yb) - reach)),
            static_cast<int>(std::ceil(std::max(xa, xb) + reach)) + 1,
            static_cast<int>(std::ceil(std::max(ya, yb) + reach)) + 1};
}

Rect Frame::overlayRect() const {
    Overlay const o = overlay();
    // A default Overlay still describes one square at 0, 0, so without this test that square would
    // count as touched.
    if (o.kind == Overlay::NONE) {
        return {0, 0, 0, 0};
    }
    return squaresRect(o.right, o.column, o.row, o.column + o.columns, o.row + o.rows);
}

Rect Frame::viewArea() const {
    Rect r = squaresRect(false, 0, 0, own->width, own->height);
    float const k = static_cast<float>(layout.scale);
    r.x1 += static_cast<int>(std::ceil(NUMBER_REACH_RIGHT * k));
    r.y1 += static_cast<int>(std::ceil(NUMBER_REACH_DOWN * k));
    return r;
}

Rect Frame::listRect(bool right) const {
    float const k = static_cast<float>(layout.scale);
    // Side by side, right is forced to false, so both values give the same strip. The height
    // counts steps between baselines: three lines add two steps, one line adds none.
    Layout::Board const& b = layout.board(layout.isStacked && right);
    float const lines = static_cast<float>(b.listLines - 1) * Layout::LINE_STEP * k;
    return {0, static_cast<int>(std::floor(b.listY - LIST_REACH_UP * k)), width(),
            static_cast<int>(std::ceil(b.listY + lines + LIST_REACH_DOWN * k))};
}
