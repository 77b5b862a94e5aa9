#ifndef BATTLESHIPS_TESTS_GAME_CHECKS_H
#define BATTLESHIPS_TESTS_GAME_CHECKS_H

// Checks of a game in progress that hold whatever the players do: the rules
// of the boards, the consistency of each player's picture with the enemy
// board, and the turn protocol (one fresh computer shot for every valid shot
// of the person). Every check returns an empty text when all holds, else a
// description of the first fault found, so that any test driver (a unit
// test, a fuzzer) can report it its own way.

#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battleships.h"
#include "coord.h"
#include "cout_capture.h"
#include "field.h"
#include "lines.h"
#include "player.h"
#include "ship.h"

namespace game_checks {

using ::CoutCapture;

using ::countLines;

// The squares of a board for which test(column, row) holds.
template <typename Test> int countSquares(Field const& board, Test const& test) {
    int n = 0;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            n += test(x, y) ? 1 : 0;
        }
    }
    return n;
}

// The squares of a board that hold a ship.
inline int shipSquares(Field const& board) {
    return countSquares(board, [&](int x, int y) { return board.getShip(x, y) != nullptr; });
}

// The squares of a board that have been fired at.
inline int firedSquares(Field const& board) {
    return countSquares(board, [&](int x, int y) { return board.get(x, y) != CELL_EMPTY; });
}

// A square written as "(x, y)".
inline std::string where(Coord const& c) {
    std::ostringstream out;
    out << "(" << c.x << ", " << c.y << ")";
    return out.str();
}

// The squares a ship covers, first square first.
inline std::vector<Coord> squaresOf(Ship const& ship) {
    std::vector<Coord> squares;
    Coord const& p = ship.getCoord();
    for (int k = 0; k < ship.getSize(); ++k) {
        squares.emplace_back(ship.getDirection() ? p.x : p.x + k,
                             ship.getDirection() ? p.y + k : p.y);
    }
    return squares;
}

// The cell states of a board at one moment.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<int> cells;
};

// Takes the cell states of a board.
inline Snapshot snapshot(Field const& field) {
    Snapshot s;
    s.width = field.width;
    s.height = field.height;
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            s.cells.push_back(field.get(x, y));
        }
    }
    return s;
}

// The squares whose cell state differs between the snapshot and the board now.
inline std::vector<Coord> changed(Snapshot const& before, Field const& after) {
    std::vector<Coord> squares;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (before.cells[static_cast<size_t>(y) * before.width + x] != after.get(x, y)) {
                squares.emplace_back(x, y);
            }
        }
    }
    return squares;
}

// A player's own board: its fleet placed by the rules, cell states in range,
// and each ship's hit count and sinking in line with the hit squares under it.
inline std::string checkOwnBoard(Player const& player) {
    Field const& board = *player.ownField;
    std::set<Ship const*> fleet;
    for (int i = 0; i < player.shipsCount; ++i) {
        Ship const& ship = *player.ships[i];
        fleet.insert(&ship);
        if (!ship.isPlaced()) {
            continue;
        }
        int hitSquares = 0;
        for (Coord const& c : squaresOf(ship)) {
            if (board.getShip(c) != &ship) {
                return "ship " + std::to_string(i) + " is not on its square " + where(c);
            }
            hitSquares += board.get(c) == CELL_HIT ? 1 : 0;
        }
        if (ship.hits != hitSquares) {
            return "ship " + std::to_string(i) + " has " + std::to_string(ship.hits) +
                   " hits but " + std::to_string(hitSquares) + " hit squares";
        }
        if (ship.isDestroyed() != (hitSquares == ship.getSize())) {
            return "ship " + std::to_string(i) +
                   " is sunk exactly when not all its squares are hit";
        }
    }
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            Coord const c(x, y);
            int const state = board.get(c);
            Ship const* ship = board.getShip(c);
            if (state < CELL_EMPTY || state > CELL_HIT) {
                return "cell " + where(c) + " holds " + std::to_string(state);
            }
            if ((state == CELL_HIT) != (state != CELL_EMPTY && ship != nullptr)) {
                return "cell " + where(c) + " disagrees with the ship on it";
            }
            if (ship == nullptr) {
                continue;
            }
            if (fleet.count(ship) == 0 || !ship->isPlaced()) {
                return "square " + where(c) + " holds a ship that is not a placed fleet ship";
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    Ship const* other = board.getShip(x + dx, y + dy);
                    if (other != nullptr && other != ship) {
                        return "two ships touch at " + where(c) + " and " +
                               where(Coord(x + dx, y + dy));
                    }
                }
            }
        }
    }
    return "";
}

// The shooter's picture of the target's board: the same cell states as the
// target's own board (only the shooter fires at it), a copy of each sunk ship
// on that ship's squares, and nothing else unless the game is decided with
// the target as winner, when its unsunk ships themselves are shown.
inline std::string checkPicture(Player const& shooter, Player const& target, bool revealed) {
    Field const& picture = *shooter.enemyField;
    Field const& board = *target.ownField;
    if (picture.width != board.width || picture.height != board.height) {
        return "picture and board differ in size";
    }
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            if (picture.get(x, y) != board.get(x, y)) {
                return "picture cell " + where(Coord(x, y)) + " differs from the board";
            }
        }
    }
    size_t shown = 0;
    for (int i = 0; i < target.shipsCount; ++i) {
        Ship const& ship = *target.ships[i];
        if (!ship.isPlaced() || (!ship.isDestroyed() && !revealed)) {
            continue;
        }
        Ship const* first = picture.getShip(ship.getCoord());
        for (Coord const& c : squaresOf(ship)) {
            Ship const* onPicture = picture.getShip(c);
            if (onPicture == nullptr || onPicture != first) {
                return "ship " + std::to_string(i) + " is not shown whole at " + where(c);
            }
        }
        if (first->getSize() != ship.getSize() || first->getCoord() != ship.getCoord() ||
            first->getDirection() != ship.getDirection()) {
            return "ship " + std::to_string(i) + " is shown with another shape";
        }
        if (ship.isDestroyed() && (first == &ship || !first->isDestroyed())) {
            return "sunk ship " + std::to_string(i) + " is not shown as a sunk copy";
        }
        if (!ship.isDestroyed() && first != &ship) {
            return "unsunk ship " + std::to_string(i) + " is not shown as itself";
        }
        shown += static_cast<size_t>(ship.getSize());
    }
    size_t onPicture = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            onPicture += picture.getShip(x, y) != nullptr ? 1 : 0;
        }
    }
    if (onPicture != shown) {
        return "the picture shows ships the target has not lost";
    }
    return "";
}

// Both boards of both players.
inline std::string checkGame(Battleships const& game) {
    bool const decided = game.winner != nullptr;
    std::string fault = checkOwnBoard(*game.player0);
    if (fault.empty()) {
        fault = checkOwnBoard(*game.player1);
    }
    if (fault.empty()) {
        fault = checkPicture(*game.player0, *game.player1, decided && game.winner == game.player1);
    }
    if (fault.empty()) {
        fault = checkPicture(*game.player1, *game.player0, decided && game.winner == game.player0);
    }
    return fault;
}

// The end of a game: one winner, announced once on the output (and the
// other side never), the loser's whole fleet sunk and the winner's not.
inline std::string checkDecided(Battleships const& game, std::string const& output) {
    int const first = countLines(output, "Player #0 won.");
    int const second = countLines(output, "Player #1 won.");
    if (first + second != 1) {
        return "the output announces " + std::to_string(first + second) + " winners";
    }
    Player const* winner = first == 1 ? game.player0 : game.player1;
    Player const* loser = first == 1 ? game.player1 : game.player0;
    if (game.winner != winner) {
        return "the recorded winner is not the announced one";
    }
    if (!loser->isLose() || winner->isLose()) {
        return "the announced winner has not sunk the other fleet";
    }
    return checkGame(game);
}

// Follows one game turn by turn: after each call of Battleships::play,
// check() says whether the turn kept the protocol and the boards the rules.
class TurnWatch {
  public:
    explicit TurnWatch(Battleships const& game) : game(game) { remember(); }

    // After Battleships::play(person, c) returned result. A valid shot of
    // the person (on the board, not fired at before, game undecided) is
    // answered by exactly one computer shot unless it ended the game; that
    // shot lies on the board, on a square not fired at before and not next
    // to a ship the computer has sunk. Anything else changes no board.
    std::string check(Coord const& c, bool result) {
        std::string fault = checkTurn(c, result);
        if (fault.empty()) {
            fault = checkGame(game);
        }
        remember();
        return fault;
    }

    // The computer's shots so far, in order.
    std::vector<Coord> const& computerShots() const { return shots; }

  private:
    // The turn just played: what changed on each own board, and why.
    std::string checkTurn(Coord const& c, bool result) {
        std::vector<Coord> const onComputer = changed(computerBoard, *game.player1->ownField);
        std::vector<Coord> const onPerson = changed(personBoard, *game.player0->ownField);
        if (!result) {
            return "the computer could not answer " + where(c);
        }
        if (!valid(c)) {
            if (!onComputer.empty() || !onPerson.empty() || game.winner != winnerBefore) {
                return "a shot at " + where(c) + " that cannot be made changed the game";
            }
            return "";
        }
        if (onComputer.size() != 1 || onComputer[0] != c) {
            return "the person's shot at " + where(c) + " was not recorded there alone";
        }
        if (game.player1->isLose()) {
            if (!onPerson.empty() || game.winner != game.player0) {
                return "the computer answered the shot that sank its last ship";
            }
            return "";
        }
        if (onPerson.size() != 1) {
            return "the person's shot at " + where(c) + " was answered by " +
                   std::to_string(onPerson.size()) + " computer shots";
        }
        Coord const s = onPerson[0];
        shots.push_back(s);
        if (!wasTargetable(s)) {
            return "the computer fired at " + where(s) + ", which was not worth a shot";
        }
        if (game.player0->isLose() != (game.winner == game.player1)) {
            return "the computer's winning shot was not recorded as a win";
        }
        return "";
    }

    // Whether a shot of the person at c could be made before the turn.
    bool valid(Coord const& c) const {
        return winnerBefore == nullptr && !game.player1->ownField->isOutOfRange(c.x, c.y) &&
               computerBoard.cells[index(c)] == CELL_EMPTY;
    }

    // Position of a square in a snapshot.
    size_t index(Coord const& c) const {
        return static_cast<size_t>(c.y) * personBoard.width + c.x;
    }

    // Whether the computer's picture allowed a shot at s before the turn:
    // not fired at, and no ship of the picture on it or next to it. The
    // only ship the turn can have added is the copy of a ship sunk at s.
    bool wasTargetable(Coord const& s) const {
        if (personBoard.cells[index(s)] != CELL_EMPTY) {
            return false;
        }
        Field const& picture = *game.player1->enemyField;
        Ship const* sunkNow = picture.getShip(s);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                Ship const* ship = picture.getShip(s.x + dx, s.y + dy);
                if (ship != nullptr && ship != sunkNow) {
                    return false;
                }
            }
        }
        return true;
    }

    // Takes the state the next turn starts from.
    void remember() {
        personBoard = snapshot(*game.player0->ownField);
        computerBoard = snapshot(*game.player1->ownField);
        winnerBefore = game.winner;
    }

    Battleships const& game;
    Snapshot personBoard;
    Snapshot computerBoard;
    Player const* winnerBefore = nullptr;
    std::vector<Coord> shots;
};

} // namespace game_checks

#endif
