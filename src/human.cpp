/*
 * Stubs that clear, rate and fire nothing; clone() alone allocates, a new copy.
 */
#include "human.h"

Human::Human() {
    null();
}

Player* Human::clone() const {
    return new Human(*this);
}

void Human::null() {}

int Human::testSituation(Ship const*, Coord const&) {
    return 0;
}

bool Human::play(Player*) {
    return false;
}
