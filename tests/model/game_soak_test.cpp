// Whole games played to the end through the game controller, the person
// firing at random, every turn checked against the rules of the game.
//
// BS_SOAK_GAMES sets the number of games on random boards (sides 1 to 40,
// random fleets, both difficulties); scripts/soak runs a long series.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleships.h"
#include "computer.h"
#include "fleet.h"
#include "game_checks.h"
#include "human.h"
#include "ship.h"

namespace {

using game_checks::CoutCapture;
using game_checks::TurnWatch;

struct SoakGame {
    Coord size;
    Fleet fleet;
    bool hard;
    unsigned seed;
};

struct Outcome {
    std::string fault;
    int winner = -1; // 0 the person, 1 the computer
    int expansions = 0;
};

// Sets the person's fleet at random; random placement may fail on a crowded
// board, so it is retried, and as a last resort the computer's own layout
// (which fits a board of this size) is copied.
void placePersonFleet(Battleships& game) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (game.player0->loadShips()) {
            return;
        }
    }
    game.player0->ownField->null();
    for (int i = 0; i < game.shipsCount; ++i) {
        Ship const* model = game.player1->ships[i];
        game.player0->ships[i]->null();
        game.player0->setShip(game.player0->ships[i], model->getCoord(), model->getDirection());
    }
}

// The person's next click: mostly a random square not fired at yet, now and
// then a square already fired at or one off the board, which must change nothing.
Coord personClick(Battleships const& game) {
    Field const& picture = *game.player0->enemyField;
    std::vector<Coord> fresh;
    std::vector<Coord> fired;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            (picture.get(x, y) == CELL_EMPTY ? fresh : fired).emplace_back(x, y);
        }
    }
    int const kind = Player::random(0, 15);
    if (kind == 0 && !fired.empty()) {
        return fired[static_cast<size_t>(Player::random(0, static_cast<int>(fired.size()) - 1))];
    }
    if (kind == 1) {
        return Player::random(0, 1) == 0 ? Coord(-1, -1) : Coord(picture.width, 0);
    }
    return fresh[static_cast<size_t>(Player::random(0, static_cast<int>(fresh.size()) - 1))];
}

// Plays one game to its end and checks every turn, the announcement of the
// result and the console lines of the set-up.
Outcome play(SoakGame const& g) {
    Outcome outcome;
    CoutCapture capture;
    std::srand(g.seed);
    Human const person;
    Computer const computer(g.hard);
    Battleships game(g.size, person, computer);
    addFleet(game, g.fleet);
    game.newGame();
    placePersonFleet(game);
    outcome.expansions = game.size.x - g.size.x;
    if (game.size.y - g.size.y != outcome.expansions ||
        game_checks::countLines(capture.text(), "Field was expanded +1.") != outcome.expansions) {
        outcome.fault = "the board grew without one line per step";
        return outcome;
    }
    TurnWatch watch(game);
    int const squares = game.size.x * game.size.y;
    for (int turn = 0; game.winner == nullptr; ++turn) {
        if (turn > 4 * squares + 100) {
            outcome.fault = "the game did not end";
            return outcome;
        }
        Coord const c = personClick(game);
        bool const result = game.play(game.player0, c);
        outcome.fault = watch.check(c, result);
        if (!outcome.fault.empty()) {
            outcome.fault += " (turn " + std::to_string(turn) + ")";
            return outcome;
        }
    }
    outcome.fault = game_checks::checkDecided(game, capture.text());
    outcome.winner = game.winner == game.player0 ? 0 : 1;
    if (outcome.fault.empty()) {
        Coord const late = personClick(game);
        if (!game.play(game.player0, late)) {
            outcome.fault = "a click after the end was refused";
        } else {
            outcome.fault = watch.check(late, true);
        }
    }
    if (outcome.fault.empty() &&
        game_checks::countLines(capture.text(), "Computer difficulty is set to: " +
                                                    std::string(g.hard ? "Hard" : "Easy")) != 1) {
        outcome.fault = "the difficulty line was not written once";
    }
    return outcome;
}

// The game's board, fleet, difficulty and seed, for a failure message.
std::string describe(SoakGame const& g) {
    return std::to_string(g.size.x) + "x" + std::to_string(g.size.y) + " fleet " +
           std::to_string(g.fleet.carriers) + "/" + std::to_string(g.fleet.battleships) + "/" +
           std::to_string(g.fleet.submarines) + "/" + std::to_string(g.fleet.destroyers) +
           (g.hard ? " Hard" : " Easy") + " seed " + std::to_string(g.seed);
}

// Number of random-board games: BS_SOAK_GAMES, else a count quick enough
// for the sanitizer build.
int randomGames() {
    char const* text = std::getenv("BS_SOAK_GAMES");
    if (text == nullptr || *text == '\0') {
        return 12;
    }
    return std::atoi(text);
}

Fleet const defaultFleet{2, 3, 4, 3};

// The game's own boards and a few that must grow, at both difficulties.
TEST(Soak, FixedBoards) {
    struct Board {
        Coord size;
        Fleet fleet;
        unsigned games; // per difficulty
    };
    // The last three cannot hold their fleet and must grow; on the last the
    // person, who shoots first, often wins, so both endings are played.
    std::vector<Board> const boards{
        {Coord(14, 14), defaultFleet, 2},    {Coord(14, 10), defaultFleet, 2},
        {Coord(10, 8), defaultFleet, 2},     {Coord(5, 5), defaultFleet, 2},
        {Coord(1, 1), Fleet{1, 1, 1, 1}, 2}, {Coord(1, 1), Fleet{0, 0, 0, 1}, 6}};
    int expanded = 0;
    int wins[2] = {0, 0};
    for (Board const& board : boards) {
        for (bool const hard : {false, true}) {
            for (unsigned seed = 1; seed <= board.games; ++seed) {
                SoakGame const g{board.size, board.fleet, hard, seed};
                Outcome const outcome = play(g);
                ASSERT_EQ("", outcome.fault) << describe(g);
                expanded += outcome.expansions > 0 ? 1 : 0;
                ++wins[outcome.winner];
            }
        }
    }
    EXPECT_GE(expanded, 20) << "the small boards should have grown in every game";
    EXPECT_GT(wins[0], 0) << "no game ended with the person's win";
    EXPECT_GT(wins[1], 0) << "no game ended with the computer's win";
}

// Random boards and fleets, alternating the difficulty.
TEST(Soak, RandomBoards) {
    int const games = randomGames();
    int wins[2] = {0, 0};
    for (int i = 0; i < games; ++i) {
        // The game's parameters come from their own seed, so that any game
        // of a long run can be replayed alone.
        unsigned const seed = 1000u + static_cast<unsigned>(i);
        std::srand(seed);
        int const width = Player::random(1, 40);
        int const height = Player::random(1, 40);
        Fleet fleet{Player::random(0, 3), Player::random(0, 4), Player::random(0, 4),
                    Player::random(0, 4)};
        if (fleet.carriers + fleet.battleships + fleet.submarines + fleet.destroyers == 0) {
            fleet.destroyers = 1;
        }
        SoakGame const g{Coord(width, height), fleet, i % 2 == 1, seed};
        Outcome const outcome = play(g);
        ASSERT_EQ("", outcome.fault) << describe(g);
        ++wins[outcome.winner];
    }
    std::cout << "games played: " << games << " (the person won " << wins[0] << ", the computer "
              << wins[1] << ")" << std::endl;
}

} // namespace
