#include "page_controls.h"

#include <GL/glut.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "battleships.h"
#include "display.h"
#include "player.h"

EMSCRIPTEN_KEEPALIVE void bs_key(int key) {
    if (Display::thisObj != nullptr) {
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
    if (d->error != nullptr) {
        return PAGE_STOPPED;
    }
    if (d->game->winner != nullptr) {
        return PAGE_DECIDED;
    }
    return d->player->isReady() ? PAGE_SHOOTING : PAGE_PLACING;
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
    if (d == nullptr || !d->rightButtonDown || !d->player->isReady() ||
        d->player->getNotDestroyedShipBiggest() == nullptr) {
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

// The player's zoom: its factor and where the zoomed board's corner is asked
// to be; the layout keeps the board over the window.
Platform::Zoom zoomNow = {1, 0, 0};
// Squares at most this big (times the scale), zoomed.
double const BIGGEST_SQUARE = 64;

// Lays the window out again with the zoom, and takes up where the layout put
// the board.
void zoomed(Display& d) {
    Display::onResize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    Layout::Board const& b = d.layout.played();
    zoomNow.left = b.left;
    zoomNow.top = b.top;
    d.refresh();
}

} // namespace

Platform::Zoom pageZoom() {
    return zoomNow;
}

EMSCRIPTEN_KEEPALIVE void bs_zoom(double factor, int x, int y) {
    Display* d = Display::thisObj;
    if (d == nullptr || !(factor > 0)) {
        return;
    }
    Layout::Board const b = d->layout.played();
    double const base = b.squareWidth / zoomNow.factor;
    double const most = base > 0 ? std::max(BIGGEST_SQUARE * d->layout.scale / base, 1.0) : 1.0;
    double const next = std::min(std::max(zoomNow.factor * factor, 1.0), most);
    double const grown = next / zoomNow.factor;
    zoomNow.left = static_cast<float>(x - (x - b.left) * grown);
    zoomNow.top = static_cast<float>(y - (y - b.top) * grown);
    zoomNow.factor = static_cast<float>(next);
    zoomed(*d);
}

EMSCRIPTEN_KEEPALIVE void bs_pan(int dx, int dy) {
    Display* d = Display::thisObj;
    if (d == nullptr || !(zoomNow.factor > 1)) {
        return;
    }
    zoomNow.left += static_cast<float>(dx);
    zoomNow.top += static_cast<float>(dy);
    zoomed(*d);
}

EMSCRIPTEN_KEEPALIVE double bs_zoomFactor() {
    return zoomNow.factor;
}

EMSCRIPTEN_KEEPALIVE double bs_playedSquare() {
    Display const* d = Display::thisObj;
    return d == nullptr ? 0 : d->layout.played().squareWidth;
}
