#include "page_controls.h"

#include <GL/glut.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battleships.h"
#include "display.h"
#include "field.h"
#include "layout.h"
#include "player.h"
#include "ship.h"

EMSCRIPTEN_KEEPALIVE void bs_key(int key) {
    if (Display::thisObj != nullptr) {
        // The cast keeps the low eight bits: 257 arrives as 1.
        Display::onKeyboard(static_cast<unsigned char>(key), 0, 0);
    }
}

EMSCRIPTEN_KEEPALIVE void bs_mouse(int button, int state, int x, int y) {
    if (Display::thisObj != nullptr) {
        Display::onMouse(button, state, x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void bs_motion(int x, int y) {
    if (Display::thisObj != nullptr) {
        Display::onMouseMotion(x, y);
    }
}

EMSCRIPTEN_KEEPALIVE int bs_phase() {
    Display const* d = Display::thisObj;
    if (d == nullptr) {
        return PAGE_STARTING;
    }
    // Order matters: an error outranks a winner, and a winner outranks readiness, so a decided
    // game never reports PAGE_SHOOTING.
    if (d->error != nullptr) {
        return PAGE_STOPPED;
    }
    if (d->game->winner != nullptr) {
        return PAGE_DECIDED;
    }
    return d->player->isReady() ? PAGE_SHOOTING : PAGE_PLACING;
}

namespace {

// The display, or null before the window exists.
Display const* display() {
    return Display::thisObj;
}

// Board 0 (the person's own) or 1 (the picture of the computer's).
Field const* boardOf(Display const& d, int board) {
    return board == 0 ? d.player->ownField : d.player->enemyField;
}

int packed(Coord const& c) {
    return c.x * 65536 + c.y;
}

// A text handed to the page: valid until the next call that returns one.
char const* handOver(std::string const& text) {
    static std::string held;
    held = text;
    return held.c_str();
}

// The shots fired at one board as the page last saw them: the board (by its
// birth stamp), its change stamp then, and each square's state then.
struct Watched {
    std::uint64_t birth = 0;
    std::uint64_t stamp = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;
    int fired = 0; // squares fired at
};

// What bs_events compares the game with.
struct Seen {
    bool started = false;
    std::uint64_t ownBirth = 0;
    int placed = 0;
    Player const* winner = nullptr;
    char const* error = nullptr;
    // The person's picture of the computer's board (the person's shots) and
    // the computer's picture of the person's (its shots).
    Watched shots[2];
};
Seen seen;

int placedShips(Player const& p) {
    int n = 0;
    for (int i = 0; i < p.getShipsCount(); ++i) {
        n += p.getShips()[i]->isPlaced() ? 1 : 0;
    }
    return n;
}

// Takes the board's state as it stands, without telling of it.
void watch(Watched& w, Field const& f) {
    w.birth = f.birthStamp();
    w.stamp = f.changeStamp();
    w.width = f.width;
    w.height = f.height;
    w.cells.assign(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height), 0);
    w.fired = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            int const s = f.get(x, y);
            w.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + x] =
                static_cast<std::uint8_t>(s);
            w.fired += s != CELL_EMPTY ? 1 : 0;
        }
    }
}

// Adds a line for each square of f fired at since w last saw it (target: the
// board the shots hit, whose ships tell whether one sank), and takes it up.
void newShots(Watched& w, Field const& f, Field const& target, int who, std::string& out) {
    if (f.birthStamp() != w.birth) {
        watch(w, f);
        return;
    }
    if (f.changeStamp() == w.stamp) {
        return;
    }
    std::vector<Field::Area> areas;
    if (!f.changesSince(w.stamp, areas)) {
        areas.assign(1, Field::Area{0, 0, f.width - 1, f.height - 1});
    }
    w.stamp = f.changeStamp();
    for (Field::Area const& a : areas) {
        for (int y = std::max(a.y0, 0); y <= std::min(a.y1, f.height - 1); ++y) {
            for (int x = std::max(a.x0, 0); x <= std::min(a.x1, f.width - 1); ++x) {
                std::uint8_t& was =
                    w.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(w.width) + x];
                int const s = f.get(x, y);
                if (was != CELL_EMPTY || s == CELL_EMPTY) {
                    continue;
                }
                was = static_cast<std::uint8_t>(s);
                ++w.fired;
                Ship const* ship = s == CELL_HIT ? target.getShip(x, y) : nullptr;
                bool const sunk = ship != nullptr && ship->isDestroyed();
                out += "shot\t" + std::to_string(who) + "\t" + std::to_string(x) + "\t" +
                       std::to_string(y) + "\t" + std::to_string(s) + "\t" + (sunk ? "1" : "0") +
                       "\t" + (sunk ? ship->getName() : "") + "\n";
            }
        }
    }
}

} // namespace

EMSCRIPTEN_KEEPALIVE int bs_columns() {
    Display const* d = display();
    return d != nullptr ? d->player->ownField->width : 0;
}

EMSCRIPTEN_KEEPALIVE int bs_rows() {
    Display const* d = display();
    return d != nullptr ? d->player->ownField->height : 0;
}

EMSCRIPTEN_KEEPALIVE int bs_square(int board, int x, int y) {
    Display const* d = display();
    if (d == nullptr || boardOf(*d, board)->isOutOfRange(x, y)) {
        return -1;
    }
    Field const* f = boardOf(*d, board);
    Ship const* ship = f->getShip(x, y);
    int code = f->get(x, y);
    if (ship != nullptr) {
        code += 4 * ship->getSize() + (ship->isDestroyed() ? 32 : 0);
    }
    return code;
}

EMSCRIPTEN_KEEPALIVE char const* bs_shipName(int board, int x, int y) {
    Display const* d = display();
    Ship const* ship = d != nullptr ? boardOf(*d, board)->getShip(x, y) : nullptr;
    return ship != nullptr ? ship->getName() : "";
}

EMSCRIPTEN_KEEPALIVE char const* bs_squareName(int x, int y) {
    // The board's labels: column i from 1 is the character 64 + i, row j
    // Layout::rowLabel's.
    char row[3];
    Layout::rowLabel(y + 1, row);
    std::string name(1, static_cast<char>(64 + x + 1));
    name += row;
    bool printable = x >= 0 && y >= 0 && x + 1 + 64 <= '~';
    for (char const c : name) {
        printable = printable && c > ' ' && c <= '~';
    }
    if (!printable) {
        name = "column " + std::to_string(x + 1) + ", row " + std::to_string(y + 1);
    }
    return handOver(name);
}

EMSCRIPTEN_KEEPALIVE char const* bs_fleet(int who) {
    Display const* d = display();
    if (d == nullptr) {
        return "";
    }
    if (who == 0) {
        return handOver(d->player->getShipsCount(d->player->isReady() ? Player::LIST_AFLOAT
                                                                      : Player::LIST_TO_SET));
    }
    return handOver(d->game->player1->getShipsCount(Player::LIST_AFLOAT));
}

EMSCRIPTEN_KEEPALIVE char const* bs_toPlace() {
    Display const* d = display();
    Ship const* ship = d != nullptr ? d->player->getShipToPlace() : nullptr;
    return ship != nullptr ? ship->getName() : "";
}

EMSCRIPTEN_KEEPALIVE int bs_toPlaceSize() {
    Display const* d = display();
    Ship const* ship = d != nullptr ? d->player->getShipToPlace() : nullptr;
    return ship != nullptr ? ship->getSize() : 0;
}

EMSCRIPTEN_KEEPALIVE int bs_fits(int x, int y) {
    Display const* d = display();
    Ship const* ship = d != nullptr ? d->player->getShipToPlace() : nullptr;
    return ship != nullptr && d->player->isShipSetable(ship, Coord(x, y), d->direction) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int bs_vertical() {
    Display const* d = display();
    return d != nullptr && d->direction ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int bs_squarePixel(int board, int x, int y) {
    Display const* d = display();
    if (d == nullptr || boardOf(*d, board)->isOutOfRange(x, y)) {
        return -1;
    }
    Layout const& l = d->layout;
    bool const right = board != 0;
    Layout::Board const& b = l.board(right);
    int const columns = d->player->ownField->width;
    int const rows = d->player->ownField->height;
    // The pixels the square spans, middle first: a square narrower than a
    // pixel may own none.
    float const x0 = b.left + b.squareWidth * static_cast<float>(x + 1);
    float const y0 = b.top + b.squareHeight * static_cast<float>(y + 1);
    int const cx = static_cast<int>(std::floor(x0 + b.squareWidth / 2));
    int const cy = static_cast<int>(std::floor(y0 + b.squareHeight / 2));
    for (int dy : {0, -1, 1, -2, 2}) {
        for (int dx : {0, -1, 1, -2, 2}) {
            int const px = cx + dx;
            int const py = cy + dy;
            if (px < 0 || py < 0 || px >= static_cast<int>(l.width) ||
                py >= static_cast<int>(l.height)) {
                continue;
            }
            if (l.squareAt(px, py, right, columns, rows) == Coord(x, y)) {
                return px * 65536 + py;
            }
        }
    }
    return -1;
}

EMSCRIPTEN_KEEPALIVE int bs_pointer() {
    Display const* d = display();
    // The game's cursor counts where it is on the board played now (after S
    // it may still be on the person's own until the mouse moves).
    if (d == nullptr || d->cursor.x < 0 || d->cursor.y < 0 ||
        d->field != (d->player->isReady() ? d->player->enemyField : d->player->ownField)) {
        return -1;
    }
    return packed(d->cursor);
}

EMSCRIPTEN_KEEPALIVE char const* bs_events() {
    Display const* d = display();
    if (d == nullptr) {
        return "";
    }
    Player const& me = *d->player;
    Player const& computer = *d->game->player1;
    std::string out;
    if (!seen.started || me.ownField->birthStamp() != seen.ownBirth) {
        seen.started = true;
        seen.ownBirth = me.ownField->birthStamp();
        seen.placed = placedShips(me);
        seen.winner = d->game->winner;
        watch(seen.shots[0], *me.enemyField);
        watch(seen.shots[1], *computer.enemyField);
        out += "new\n";
    }
    int const placed = placedShips(me);
    if (placed != seen.placed) {
        seen.placed = placed;
        if (placed > 0) {
            Ship const& last = *me.getShips()[placed - 1];
            out += "placed\t" + std::to_string(placed) + "\t" + last.getName() + "\t" +
                   std::to_string(last.getCoord().x) + "\t" + std::to_string(last.getCoord().y) +
                   "\t" + (last.getDirection() ? "1" : "0") + "\n";
        }
    }
    newShots(seen.shots[0], *me.enemyField, *computer.ownField, 0, out);
    newShots(seen.shots[1], *computer.enemyField, *me.ownField, 1, out);
    if (d->game->winner != seen.winner) {
        seen.winner = d->game->winner;
        if (seen.winner != nullptr) {
            out += std::string("won\t") + (seen.winner == &me ? "0" : "1") + "\t" +
                   std::to_string(seen.shots[0].fired) + "\n";
        }
    }
    if (d->error != seen.error) {
        seen.error = d->error;
        if (seen.error != nullptr) {
            out += std::string("stopped\t") + seen.error + "\n";
        }
    }
    return handOver(out);
}

namespace {

// What the view was last worked out for: the person's boards and the
// computer's picture of the person's (their change stamps), and the window.
struct ViewFor {
    std::uint64_t own = 0;
    std::uint64_t enemy = 0;
    std::uint64_t computer = 0;
    int width = -1;
    int height = -1;
    bool operator==(ViewFor const& o) const {
        return own == o.own && enemy == o.enemy && computer == o.computer && width == o.width &&
               height == o.height;
    }
};
ViewFor viewShown;

} // namespace

EMSCRIPTEN_KEEPALIVE int bs_viewWork() {
    Display const* d = Display::thisObj;
    if (d == nullptr || !Frame::viewShows(*d->player, d->field, d->rightButtonDown)) {
        return 0;
    }
    ViewFor now;
    now.own = d->player->ownField->changeStamp();
    now.enemy = d->player->enemyField->changeStamp();
    now.computer = d->game->player1->enemyField->changeStamp();
    now.width = glutGet(GLUT_WINDOW_WIDTH);
    now.height = glutGet(GLUT_WINDOW_HEIGHT);
    if (now == viewShown) {
        return 0;
    }
    viewShown = now;
    return d->player->ownField->width * d->player->ownField->height;
}

namespace {

// Squares at most this big (times the scale), zoomed.
double const BIGGEST_SQUARE = 64;

// The platform takes the zoom, the window is laid out again with it, and the
// zoom takes up where the layout put the board.
void zoomTo(Display& d, Platform::Zoom zoom) {
    Platform::zoomTo(zoom);
    Display::onResize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    Layout::Board const& b = d.layout.played();
    zoom.left = b.left;
    zoom.top = b.top;
    Platform::zoomTo(zoom);
    d.refresh();
}

} // namespace

EMSCRIPTEN_KEEPALIVE void bs_zoom(double factor, int x, int y) {
    Display* d = Display::thisObj;
    if (d == nullptr || !(factor > 0)) {
        return;
    }
    Layout::Board const b = d->layout.played();
    Platform::Zoom const now = Platform::zoom();
    double const base = b.squareWidth / now.factor;
    double const most = base > 0 ? std::max(BIGGEST_SQUARE * d->layout.scale / base, 1.0) : 1.0;
    double const next = std::min(std::max(now.factor * factor, 1.0), most);
    double const grown = next / now.factor;
    zoomTo(*d, {static_cast<float>(next), static_cast<float>(x - (x - b.left) * grown),
                static_cast<float>(y - (y - b.top) * grown)});
}

EMSCRIPTEN_KEEPALIVE void bs_pan(int dx, int dy) {
    Display* d = Display::thisObj;
    Platform::Zoom const now = Platform::zoom();
    if (d == nullptr || !(now.factor > 1)) {
        return;
    }
    zoomTo(*d, {now.factor, now.left + static_cast<float>(dx), now.top + static_cast<float>(dy)});
}

EMSCRIPTEN_KEEPALIVE double bs_zoomFactor() {
    return Platform::zoom().factor;
}

EMSCRIPTEN_KEEPALIVE double bs_playedSquare() {
    Display const* d = Display::thisObj;
    return d == nullptr ? 0 : d->layout.played().squareWidth;
}
