#include "page_controls.h"

#include <GL/glut.h>
#include <emscripten.h>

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
