// Coverage-guided fuzzing of the game model. The input chooses a board, a
// fleet, the computer's difficulty, the seed of the generator and a sequence
// of the person's actions, each the model call the window makes for a mouse
// button or a key:
//   click   the left button released on a square (any square, also off the
//           board): sets the next ship while the fleet is incomplete, fires
//           once it is complete
//   turn    the right button released: turns the ship to be set
//   S       sets the whole fleet at random while it is incomplete
//   N       starts a new game
//   again   fires once more at the square of the last shot
//   finish  fires at every square in turn until the game is decided
// After every action the game is checked against the rules that hold
// whatever the person does; a fault aborts with a description.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "battleships.h"
#include "computer.h"
#include "game_checks.h"
#include "human.h"
#include "ship.h"

namespace {

using game_checks::CoutCapture;
using game_checks::firedSquares;
using game_checks::where;

enum Action { CLICK, TURN, RANDOM_FLEET, NEW_GAME, AGAIN, FINISH, ACTION_COUNT };

// Reports the fault with the step that found it and stops the run.
[[noreturn]] void fail(std::string const& step, std::string const& fault) {
    std::fprintf(stderr, "game fault after %s: %s\n", step.c_str(), fault.c_str());
    std::fflush(stderr);
    std::abort();
}

// Everything written to the output since the given offset.
std::string since(CoutCapture const& out, size_t offset) {
    return out.text().substr(offset);
}

// One fuzzed session: the game, the person's pending orientation, and what
// the checks need to remember between actions.
class Session {
  public:
    Session(Coord const& size, bool hard, int const counts[4]) {
        size_t const start = out.text().size();
        {
            Human const human;
            Computer const computer(hard);
            game = std::make_unique<Battleships>(size, human, computer);
        }
        std::string const line =
            std::string("Computer difficulty is set to: ") + (hard ? "Hard" : "Easy") + "\n";
        if (since(out, start) != line) {
            fail("construction", "the difficulty line reads \"" + since(out, start) + "\"");
        }
        Aircraft const aircraft;
        Battleship const battleship;
        Submarine const submarine;
        Destroyer const destroyer;
        Ship const* kinds[] = {&aircraft, &battleship, &submarine, &destroyer};
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < counts[k]; ++i) {
                game->addShip(*kinds[k]);
            }
        }
        newGame();
    }

    Battleships const& getGame() const { return *game; }

    // N: a fresh game on a board at least as big as before.
    void newGame() {
        Coord const before = game->size;
        size_t const start = out.text().size();
        game->newGame();
        std::string const text = since(out, start);
        int const grown = game->size.x - before.x;
        std::string expected;
        for (int i = 0; i < grown; ++i) {
            expected += "Field was expanded +1.\n";
        }
        if (grown < 0 || game->size.y - before.y != grown || text != expected) {
            fail("N", "the board grew by " + std::to_string(grown) + " with the output \"" + text +
                          "\"");
        }
        for (Player const* p : {game->player0, game->player1}) {
            if (p->ownField->width != game->size.x || p->ownField->height != game->size.y ||
                p->enemyField->width != game->size.x || p->enemyField->height != game->size.y) {
                fail("N", "a board does not have the game's size");
            }
        }
        if (game->winner != nullptr || !game->player1->isReady() ||
            (game->player0->shipsCount > 0 &&
             game->player0->getShipToPlace() != game->player0->ships[0])) {
            fail("N", "the new game does not start with the computer's fleet set alone");
        }
        for (int i = 0; i < game->player0->shipsCount; ++i) {
            if (game->player0->ships[i]->isPlaced() || game->player0->ships[i]->hits != 0) {
                fail("N", "the person's ship " + std::to_string(i) + " was carried over");
            }
        }
        gameStart = out.text().size();
        validShots = 0;
        lastShot = Coord();
        check("N");
    }

    // Right button released while the fleet is being set.
    void turn() {
        if (!game->player0->isReady()) {
            vertical = !vertical;
        }
    }

    // S while the fleet is incomplete.
    void randomFleet() {
        if (!game->player0->isReady()) {
            game->player0->loadShips();
        }
        check("S");
    }

    // The left button released on square c.
    void click(Coord const& c) {
        Player* person = game->player0;
        if (!person->isReady()) {
            Ship* ship = person->getShipToPlace();
            Coord const position = ship->getCoord();
            bool const placed = person->setShip(ship, c, vertical);
            if (!placed && (ship->isPlaced() || ship->getCoord() != position)) {
                fail("setting a ship at " + where(c), "a refused ship was changed");
            }
            check("setting a ship at " + where(c));
            return;
        }
        fire(c);
    }

    // A second click on the square of this game's last shot, if there was one.
    void again() {
        if (lastShot.isNull()) {
            return;
        }
        click(lastShot);
    }

    // Fires at every square from the given one on, row by row and wrapping,
    // until the game is decided: it must be within one pass over the board.
    void finish(int from) {
        if (!game->player0->isReady() || game->winner != nullptr || game->player1->isLose()) {
            return;
        }
        int const squares = game->size.x * game->size.y;
        for (int k = 0; k < squares && game->winner == nullptr; ++k) {
            int const i = (from + k) % squares;
            fire(Coord(i % game->size.x, i / game->size.x));
        }
        if (game->winner == nullptr) {
            fail("finish", "no one won after a shot at every square");
        }
    }

  private:
    // The person's shot at c and the computer's answer, checked turn by turn.
    void fire(Coord const& c) {
        std::string const step = "a shot at " + where(c);
        Player const* winnerBefore = game->winner;
        size_t const start = out.text().size();
        bool const fleetless = game->player0->isLose() || game->player1->isLose();
        game_checks::TurnWatch watch(*game);
        game_checks::Snapshot const before = game_checks::snapshot(*game->player1->ownField);
        bool const result = game->play(game->player0, c);
        std::string const text = since(out, start);
        if (fleetless) {
            // A game without ships: nobody shoots, nothing is written.
            if (!result || !text.empty() ||
                !game_checks::changed(before, *game->player1->ownField).empty() ||
                game->winner != winnerBefore) {
                fail(step, "a game without ships changed");
            }
            return;
        }
        std::string fault = watch.check(c, result);
        if (!fault.empty()) {
            fail(step, fault);
        }
        bool const valid = !game_checks::changed(before, *game->player1->ownField).empty();
        if (valid) {
            lastShot = c;
            ++validShots;
        }
        std::string expected;
        if (winnerBefore == nullptr && game->winner == game->player0) {
            expected = "Player #0 won.\n";
        } else if (winnerBefore == nullptr && game->winner == game->player1) {
            expected = "Player #1 won.\n";
        }
        if (text != expected) {
            fail(step, "the output \"" + text + "\" does not match the winner");
        }
        if (!expected.empty()) {
            fault = game_checks::checkDecided(*game, since(out, gameStart));
            if (!fault.empty()) {
                fail(step, fault);
            }
        }
        int const squares = game->size.x * game->size.y;
        if (validShots > squares || firedSquares(*game->player1->ownField) != validShots) {
            fail(step, std::to_string(validShots) + " valid shots do not match the board");
        }
        if (validShots == squares && game->winner == nullptr) {
            fail(step, "every square was fired at and no one won");
        }
    }

    void check(std::string const& step) const {
        std::string const fault = game_checks::checkGame(*game);
        if (!fault.empty()) {
            fail(step, fault);
        }
        for (Player const* p : {game->player0, game->player1}) {
            for (int mode = 0; mode < 2; ++mode) {
                std::string const listFault = checkFleetList(*p, mode);
                if (!listFault.empty()) {
                    fail(step, listFault);
                }
            }
        }
    }

    // The fleet list, read back: groups "<count>x <name>" joined by ", ",
    // naming the fleet's kinds in fleet order, one group per run of one kind,
    // whose counts add up to the unplaced (mode 0) or unsunk (mode 1) ships.
    static std::string checkFleetList(Player const& player, int mode) {
        std::string const list = player.getShipsCount(mode);
        int expected = 0;
        std::string names;
        for (int i = 0; i < player.shipsCount; ++i) {
            Ship const& ship = *player.ships[i];
            expected += (mode == 0 ? !ship.isPlaced() : !ship.isDestroyed()) ? 1 : 0;
            if (i == 0 || std::string(ship.getName()) != player.ships[i - 1]->getName()) {
                names += std::string(names.empty() ? "" : "|") + ship.getName();
            }
        }
        int total = 0;
        std::string readNames;
        size_t at = 0;
        while (at < list.size()) {
            size_t const end = std::min(list.find(", ", at), list.size());
            std::string const group = list.substr(at, end - at);
            size_t const x = group.find("x ");
            if (x == 0 || x == std::string::npos || group.find_first_not_of("0123456789") != x) {
                return "the fleet list \"" + list + "\" has a malformed group";
            }
            total += std::stoi(group.substr(0, x));
            readNames += (readNames.empty() ? "" : "|") + group.substr(x + 2);
            at = end + 2;
        }
        if (total != expected || readNames != names) {
            return "the fleet list \"" + list + "\" (mode " + std::to_string(mode) +
                   ") does not match the fleet";
        }
        return "";
    }

    CoutCapture out;
    std::unique_ptr<Battleships> game;
    bool vertical = false;
    Coord lastShot;
    size_t gameStart = 0;
    int validShots = 0;
};

// With GAME_FUZZ_TRACE set, every action is written to stderr: the way to read
// an input that found a fault.
bool const trace = std::getenv("GAME_FUZZ_TRACE") != nullptr;

// Writes one line of the trace.
void note(char const* format, ...) {
    if (!trace) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    FuzzedDataProvider input(data, size);
    int const width = input.ConsumeIntegralInRange(1, 20);
    int const height = input.ConsumeIntegralInRange(1, 20);
    int counts[4];
    for (int& count : counts) {
        count = input.ConsumeIntegralInRange(0, 3);
    }
    bool const hard = input.ConsumeBool();
    uint32_t const seed = input.ConsumeIntegral<uint32_t>();
    note("board %dx%d, fleet %d %d %d %d, %s, seed %u", width, height, counts[0], counts[1],
         counts[2], counts[3], hard ? "Hard" : "Easy", seed);
    srand(seed);

    Session session(Coord(width, height), hard, counts);
    while (input.remaining_bytes() > 0) {
        Coord const size = session.getGame().size;
        switch (input.ConsumeIntegralInRange(0, ACTION_COUNT - 1)) {
        case CLICK: {
            // Two squares beyond every edge: off-board clicks are part of the game.
            int const x = input.ConsumeIntegralInRange(-2, size.x + 1);
            int const y = input.ConsumeIntegralInRange(-2, size.y + 1);
            note("click %d %d", x, y);
            session.click(Coord(x, y));
            break;
        }
        case TURN:
            note("turn");
            session.turn();
            break;
        case RANDOM_FLEET:
            note("S");
            session.randomFleet();
            break;
        case NEW_GAME:
            note("N");
            session.newGame();
            break;
        case AGAIN:
            note("again");
            session.again();
            break;
        case FINISH: {
            int const from = input.ConsumeIntegralInRange(0, size.x * size.y - 1);
            note("finish from %d", from);
            session.finish(from);
            break;
        }
        default:
            break;
        }
    }
    Battleships const& game = session.getGame();
    note("end: board %dx%d, winner %s", game.size.x, game.size.y,
         game.winner == nullptr        ? "none"
         : game.winner == game.player0 ? "#0"
                                       : "#1");
    return 0;
}
