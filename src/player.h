#ifndef BATTLESHIPS_PLAYER_H
#define BATTLESHIPS_PLAYER_H

#include <string>

#include "coord.h"
#include "field.h"
#include "ship.h"

// One side of the game: its own board, its picture of the enemy board and
// its fleet (in fleet order, biggest kind first). Owns all three.
class Player {
  public:
    Field* ownField;
    Field* enemyField;
    Ship** ships;
    int32_t shipsCount;

    Player();
    // Copies a player that has neither boards nor fleet (the only kind the
    // game ever copies); the copy starts equally empty.
    Player(Player const& other);
    Player& operator=(Player const&) = delete;
    virtual ~Player();

    // Polymorphic copy; the caller owns the result.
    virtual Player* clone() const = 0;
    // Brings the player's own state back for a new game; boards and fleet are untouched.
    virtual void null() = 0;
    // An automatic player's score of a square of its picture for an enemy ship; never changes
    // the picture as seen after the call.
    virtual int testSituation(Ship const* ship, Coord const& c) = 0;
    // Chooses and fires one shot at the opponent; true if it fired.
    virtual bool play(Player* opponent) = 0;

    // Boards
    void deleteFields();
    void addFields(Coord const& size);

    // Fleet
    void addShips(Ship* const* templates, int count);
    Ship** getShips() const;
    int getShipsCount() const;
    bool isReady() const;
    Ship* getShipToPlace() const;
    Ship* getNotDestroyedShipBiggest() const;
    Ship* getNotDestroyedShipSmallest() const;
    bool isLose() const;
    // What the fleet summary counts: the ships still to set, or those afloat.
    // Any other mode counts nothing.
    enum ListMode { LIST_TO_SET = 0, LIST_AFLOAT = 1 };
    std::string getShipsCount(int mode) const;

    // Board operations
    bool setShip(Ship* ship, Coord const& c, bool vertical);
    bool isShipSetable(Ship const* ship, Coord const& c, bool vertical) const;
    int hit(Coord const& c, Ship*& sunk);
    int isHit(Coord const& c) const;
    bool play(Coord const& c, Player* opponent);
    bool loadShips();

    // A random integer in [a, b], from one draw of the C library's rand().
    static int random(int a, int b);
};

#endif
