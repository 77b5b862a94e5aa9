/*
 * Lets the page's script feed input to the display and poll the game's phase; input is dropped
 * while Display::thisObj is null.
 */
#include "page_controls.h"

#include <emscripten.h>

#include "battleships.h"
#include "display.h"
#include "player.h"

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
