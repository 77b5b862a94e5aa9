/*
 * Runs a game between two players on boards of one size, owning its clones of the players and
 * ships. Ships are added first, newGame hands them out, and each call of play then carries
 * player0's shot and player1's reply.
 */
#include "battleships.h"

#include <iostream>

Battleships::Battleships(Coord const& size, Player const& first, Player const& second)
    : player0(first.clone()), player1(second.clone()), winner(nullptr), size(size),
      ships(new Ship*[MAX_SHIPS]), shipsCount(0) {}

Battleships::~Battleships() {
    delete player0;
    delete player1;
    // Only the first shipsCount pointers are ever set.
    for (int i = 0; i < shipsCount; ++i) {
        delete ships[i];
    }
    delete[] ships;
}

void Battleships::addShip(Ship const& ship) {
    // A ship beyond MAX_SHIPS is dropped without telling the caller.
    if (shipsCount >= MAX_SHIPS) {
        return;
    }
    ships[shipsCount++] = ship.clone();
}

void Battleships::newGame() {
    player1->null();
    player1->addFields(size);
    player1->addShips(ships, shipsCount);
    // player1 goes first because its placement settles the size: two failures turn 10 x 10 into 12
    // x 12. player0 then gets the same size, and later games keep it.
    while (!player1->loadShips()) {
        size.x += 1;
        size.y += 1;
        player1->addFields(size);
        std::cout << "Field was expanded +1." << std::endl;
    }
    player0->null();
    player0->addFields(size);
    player0->addShips(ships, shipsCount);
    winner = nullptr;
}

bool Battleships::play(Player*, Coord c) {
    if (player0->isLose() || player1->isLose()) {
        return true;
    }
    // The square c is used only if player0 makes no shot by itself. With no winner the loop
    // repeats, and ends with true once both calls refuse.
    while (winner == nullptr && (player0->play(player1) || player0->play(c, player1))) {
        if (player1->isLose()) {
            winner = player0;
            showShips(player0, player1);
            std::cout << "Player #0 won." << std::endl;
            return true;
        }
        if (!player1->play(player0)) {
            std::cout << "Second player can't play!" << std::endl;
            return false;
        }
        if (player0->isLose()) {
            winner = player1;
            showShips(player1, player0);
            std::cout << "Player #1 won." << std::endl;
            return true;
        }
    }
    return true;
}

void Battleships::showShips(Player* winning, Player* losing) {
    Ship** fleet = winning->getShips();
    for (int i = 0; i < shipsCount; ++i) {
        if (!fleet[i]->isDestroyed()) {
            losing->enemyField->setShip(fleet[i], fleet[i]->getCoord(), fleet[i]->getDirection());
        }
    }
}
