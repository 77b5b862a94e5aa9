#ifndef BATTLESHIPS_BATTLESHIPS_H
#define BATTLESHIPS_BATTLESHIPS_H

#include "coord.h"
#include "player.h"
#include "ship.h"

// The one game: the person (player0), the computer (player1), the fleet
// templates every game hands to both, the board size and the winner.
class Battleships {
  public:
    static int const MAX_SHIPS = 100;

    Player* player0;
    Player* player1;
    Player* winner; // aliases player0 or player1; null while undecided
    Coord size;
    Ship** ships;
    int32_t shipsCount;

    Battleships(Coord const& size, Player const& first, Player const& second);
    virtual ~Battleships();
    Battleships(Battleships const&) = delete;
    Battleships& operator=(Battleships const&) = delete;

    // Keeps a copy of the template; silently ignored once 100 are held.
    void addShip(Ship const& ship);
    // Fresh boards for both, the computer's fleet set at random (the board
    // grows while it does not fit), the person's fleet unplaced.
    void newGame();
    // The person's shot at the square and the computer's answer; false only
    // when the computer could not move. For an automatic first player (one
    // whose Player::play(Player*) moves by itself) the loop goes on, each of
    // its shots answered, until one side has won: one call plays a whole game,
    // and the square is used only when that player cannot move by itself.
    bool play(Player* player, Coord c);
    // Shows the winner's unsunk ships on the loser's picture of the enemy board.
    void showShips(Player* winning, Player* losing);
};

#endif
