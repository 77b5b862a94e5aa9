#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battleships.h"
#include "computer.h"
#include "coord.h"
#include "counted_ship.h"
#include "field.h"
#include "human.h"
#include "player.h"
#include "ship.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// A second player that fires at the squares of its script in order and
// declines to move once the script is used up.
class ScriptedPlayer : public Player {
  public:
    std::vector<Coord> script;
    size_t next = 0;
    int shots = 0;
    int nullCalls = 0;

    using Player::play;

    Player* clone() const override { return new ScriptedPlayer(*this); }
    // A new game starts the script over.
    void null() override {
        ++nullCalls;
        next = 0;
    }
    int testSituation(Ship const*, Coord const&) override { return 0; }
    bool play(Player* opponent) override {
        if (next >= script.size()) {
            return false;
        }
        Coord const c = script[next++];
        bool const fired = Player::play(c, opponent);
        shots += fired ? 1 : 0;
        return fired;
    }
};

ScriptedPlayer* scripted(Battleships const& game) {
    return dynamic_cast<ScriptedPlayer*>(game.player1);
}

// Counts the squares of a board that have been fired at.
int fired(Field const& field) {
    int n = 0;
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            n += field.get(x, y) != 0 ? 1 : 0;
        }
    }
    return n;
}

// Puts the player's fleet on its own board at the given squares, in fleet order.
void placeFleet(Player& player, std::vector<std::pair<Coord, bool>> const& where) {
    player.ownField->null();
    ASSERT_EQ(static_cast<int>(where.size()), player.getShipsCount());
    for (int i = 0; i < player.getShipsCount(); ++i) {
        player.getShips()[i]->null();
    }
    for (int i = 0; i < player.getShipsCount(); ++i) {
        ASSERT_TRUE(player.setShip(player.getShips()[i], where[i].first, where[i].second))
            << "ship " << i;
    }
}

// Runs one turn with the person's shot at c and returns what it wrote.
std::string turn(Battleships& game, Coord const& c, bool& result) {
    CaptureStdout();
    result = game.play(nullptr, c);
    return GetCapturedStdout();
}

// Starts a new game and returns what it wrote.
std::string startGame(Battleships& game) {
    CaptureStdout();
    game.newGame();
    return GetCapturedStdout();
}

// Repeats one console line n times.
std::string lines(char const* line, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += line;
        text += "\n";
    }
    return text;
}

// A 6 x 6 game of one submarine and one destroyer per side with both fleets
// set by hand: the computer's at (0,0)-(2,0) and (4,4)-(4,5), the person's at
// (0,5)-(2,5) and (5,0)-(5,1).
class SmallGame : public testing::Test {
  protected:
    SmallGame() : game(Coord(6, 6), Human(), ScriptedPlayer()) {
        game.addShip(Submarine());
        game.addShip(Destroyer());
    }

    void SetUp() override {
        EXPECT_EQ(startGame(game), "");
        placeFleet(*game.player1, {{Coord(0, 0), false}, {Coord(4, 4), true}});
        placeFleet(*game.player0, {{Coord(0, 5), false}, {Coord(5, 0), true}});
        computer = scripted(game);
        ASSERT_NE(computer, nullptr);
    }

    Battleships game;
    ScriptedPlayer* computer = nullptr;
};

// ---------------------------------------------------------------- newGame

TEST(NewGame, GivesBothPlayersFreshBoardsAndTheFleet) {
    Battleships game(Coord(10, 8), Human(), ScriptedPlayer());
    EXPECT_EQ(game.player0->ownField, nullptr);
    EXPECT_EQ(game.winner, nullptr);
    game.addShip(Aircraft());
    game.addShip(Battleship());
    game.addShip(Submarine());
    game.addShip(Destroyer());
    EXPECT_EQ(game.shipsCount, 4);

    srand(5);
    EXPECT_EQ(startGame(game), "");
    EXPECT_EQ(game.size, Coord(10, 8));
    for (Player const* p : {game.player0, game.player1}) {
        ASSERT_NE(p->ownField, nullptr);
        EXPECT_EQ(p->ownField->width, 10);
        EXPECT_EQ(p->ownField->height, 8);
        EXPECT_EQ(p->enemyField->width, 10);
        EXPECT_EQ(p->enemyField->height, 8);
        ASSERT_EQ(p->getShipsCount(), 4);
        EXPECT_EQ(typeid(*p->getShips()[0]), typeid(Aircraft));
        EXPECT_EQ(typeid(*p->getShips()[3]), typeid(Destroyer));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(p->getShips()[i], game.ships[i]); // own copies
            EXPECT_FALSE(game.ships[i]->isPlaced());    // templates never placed
        }
    }
    EXPECT_TRUE(game.player1->isReady());
    EXPECT_FALSE(game.player0->isReady());
    EXPECT_EQ(game.player0->getShipToPlace(), game.player0->getShips()[0]);
    EXPECT_EQ(scripted(game)->nullCalls, 1);

    // Play a little, then start again: same fleets, reset, fresh boards.
    Ship* const firstOfPerson = game.player0->getShips()[0];
    srand(6);
    ASSERT_TRUE(game.player0->loadShips());
    scripted(game)->script = {Coord(0, 0), Coord(1, 0)};
    bool result = false;
    turn(game, Coord(0, 0), result);
    turn(game, Coord(1, 0), result);
    ASSERT_EQ(fired(*game.player0->ownField), 2);

    EXPECT_EQ(startGame(game), "");
    EXPECT_EQ(game.winner, nullptr);
    EXPECT_EQ(game.player0->getShips()[0], firstOfPerson);
    EXPECT_FALSE(firstOfPerson->isPlaced());
    EXPECT_EQ(firstOfPerson->hits, 0);
    EXPECT_EQ(fired(*game.player0->ownField), 0);
    EXPECT_EQ(fired(*game.player0->enemyField), 0);
    EXPECT_EQ(fired(*game.player1->ownField), 0);
    EXPECT_TRUE(game.player1->isReady());
    EXPECT_EQ(scripted(game)->nullCalls, 2);
}

struct ExpansionCase {
    char const* label;
    Coord start;
    Coord end;
};

class NewGameExpansion : public testing::TestWithParam<ExpansionCase> {};

// One aircraft carrier needs five squares in a row or a column: the board
// grows one column and one row per failed attempt until it has them.
TEST_P(NewGameExpansion, OneLinePerEnlargement) {
    ExpansionCase const& k = GetParam();
    Battleships game(k.start, Human(), ScriptedPlayer());
    game.addShip(Aircraft());
    int const grown = k.end.x - k.start.x;
    EXPECT_EQ(startGame(game), lines("Field was expanded +1.", grown));
    EXPECT_EQ(game.size, k.end);
    for (Player const* p : {game.player0, game.player1}) {
        for (Field const* f : {p->ownField, p->enemyField}) {
            EXPECT_EQ(f->width, k.end.x);
            EXPECT_EQ(f->height, k.end.y);
        }
    }
    EXPECT_TRUE(game.player1->isReady());
    EXPECT_FALSE(game.player0->isReady());

    // The next game starts on the enlarged board, which already fits.
    EXPECT_EQ(startGame(game), "");
    EXPECT_EQ(game.size, k.end);
    EXPECT_EQ(game.player0->ownField->width, k.end.x);
}

INSTANTIATE_TEST_SUITE_P(Starts, NewGameExpansion,
                         testing::Values(ExpansionCase{"OneByOne", Coord(1, 1), Coord(5, 5)},
                                         ExpansionCase{"Empty", Coord(0, 0), Coord(5, 5)},
                                         ExpansionCase{"OneByThree", Coord(1, 3), Coord(3, 5)},
                                         ExpansionCase{"FourByOne", Coord(4, 1), Coord(5, 2)},
                                         ExpansionCase{"AlreadyFits", Coord(1, 5), Coord(1, 5)}),
                         [](testing::TestParamInfo<ExpansionCase> const& info) {
                             return std::string(info.param.label);
                         });

TEST(NewGame, RandomExpansionCountsMatchTheFinalSize) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        Battleships game(Coord(1, 1), Human(), ScriptedPlayer());
        for (int i = 0; i < 2; ++i) {
            game.addShip(Aircraft());
            game.addShip(Battleship());
        }
        for (int i = 0; i < 3; ++i) {
            game.addShip(Submarine());
            game.addShip(Destroyer());
        }
        int previous = 1;
        for (int round = 0; round < 3; ++round) {
            std::string const out = startGame(game);
            ASSERT_EQ(game.size.x, game.size.y);
            ASSERT_GE(game.size.x, previous);
            EXPECT_EQ(out, lines("Field was expanded +1.", game.size.x - previous));
            EXPECT_EQ(game.player0->ownField->width, game.size.x);
            EXPECT_EQ(game.player0->enemyField->height, game.size.y);
            EXPECT_EQ(game.player1->ownField->width, game.size.x);
            EXPECT_TRUE(game.player1->isReady());
            previous = game.size.x;
        }
    }
}

TEST(NewGame, TemplatesStopAtOneHundred) {
    Battleships game(Coord(30, 30), Human(), ScriptedPlayer());
    for (int i = 0; i < 100; ++i) {
        game.addShip(Destroyer());
    }
    game.addShip(Aircraft());
    game.addShip(Aircraft());
    EXPECT_EQ(game.shipsCount, 100);
    for (int i = 0; i < game.shipsCount; ++i) {
        ASSERT_EQ(typeid(*game.ships[i]), typeid(Destroyer)) << i;
    }

    srand(11);
    std::string const out = startGame(game);
    EXPECT_EQ(out, lines("Field was expanded +1.", game.size.x - 30));
    for (Player const* p : {game.player0, game.player1}) {
        ASSERT_EQ(p->getShipsCount(), 100);
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(typeid(*p->getShips()[i]), typeid(Destroyer)) << i;
        }
    }
    EXPECT_TRUE(game.player1->isReady());
    EXPECT_EQ(game.player0->getShipsCount(0), "100x destroyer");
    EXPECT_EQ(game.player1->getShipsCount(1), "100x destroyer");
}

// ------------------------------------------------------------------- play

TEST_F(SmallGame, PersonWinsAndTheComputerDoesNotAnswerTheLastShot) {
    computer->script = {Coord(3, 2), Coord(2, 2), Coord(1, 2), Coord(0, 2), Coord(3, 3)};
    Coord const shots[] = {Coord(0, 0), Coord(1, 0), Coord(2, 0), Coord(4, 4)};
    bool result = false;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(turn(game, shots[i], result), "") << shots[i];
        EXPECT_TRUE(result);
        EXPECT_EQ(computer->shots, i + 1) << "every shot answered once";
        EXPECT_EQ(fired(*game.player1->ownField), i + 1);
        EXPECT_EQ(game.winner, nullptr);
    }
    // The pointer argument plays no part: the shooter is always the person.
    CaptureStdout();
    result = game.play(game.player1, Coord(4, 5));
    EXPECT_EQ(GetCapturedStdout(), "Player #0 won.\n");
    EXPECT_TRUE(result);
    EXPECT_EQ(game.winner, game.player0);
    EXPECT_EQ(computer->shots, 4);
    EXPECT_EQ(fired(*game.player0->ownField), 4);
    EXPECT_TRUE(game.player1->isLose());

    // The person's fleet is shown on the computer's picture: its own objects.
    Ship* const* fleet = game.player0->getShips();
    EXPECT_EQ(game.player1->enemyField->getShip(0, 5), fleet[0]);
    EXPECT_EQ(game.player1->enemyField->getShip(2, 5), fleet[0]);
    EXPECT_EQ(game.player1->enemyField->getShip(5, 1), fleet[1]);
    // The person's picture holds copies of what it sank.
    Ship const* copy = game.player0->enemyField->getShip(4, 5);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, game.player1->getShips()[1]);
    EXPECT_TRUE(copy->isDestroyed());

    // Once decided nothing happens any more.
    EXPECT_EQ(turn(game, Coord(3, 3), result), "");
    EXPECT_TRUE(result);
    EXPECT_EQ(game.player1->ownField->get(3, 3), 0);
    EXPECT_EQ(computer->shots, 4);
    EXPECT_EQ(game.winner, game.player0);
}

TEST_F(SmallGame, PersonLosesAndSeesTheComputersRemainingShips) {
    computer->script = {Coord(0, 5), Coord(1, 5), Coord(2, 5), Coord(5, 0), Coord(5, 1)};
    Coord const shots[] = {Coord(0, 0), Coord(1, 0), Coord(2, 0), Coord(3, 3), Coord(4, 4)};
    bool result = false;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(turn(game, shots[i], result), "") << shots[i];
        EXPECT_TRUE(result);
        EXPECT_EQ(game.winner, nullptr);
    }
    EXPECT_EQ(turn(game, shots[4], result), "Player #1 won.\n");
    EXPECT_TRUE(result);
    EXPECT_EQ(game.winner, game.player1);
    EXPECT_TRUE(game.player0->isLose());
    EXPECT_FALSE(game.player1->isLose());
    EXPECT_EQ(computer->shots, 5);

    Field const& picture = *game.player0->enemyField;
    Ship* const* fleet = game.player1->getShips();
    // The hit but unsunk destroyer is the computer's own ship, shown whole.
    EXPECT_EQ(picture.getShip(4, 4), fleet[1]);
    EXPECT_EQ(picture.getShip(4, 5), fleet[1]);
    EXPECT_EQ(picture.get(4, 4), CELL_HIT);
    EXPECT_EQ(picture.get(4, 5), 0);
    // The sunk submarine is the picture's own copy.
    Ship const* copy = picture.getShip(1, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, fleet[0]);
    EXPECT_EQ(typeid(*copy), typeid(Submarine));
    EXPECT_EQ(picture.getShip(0, 0), copy);

    // A later call changes nothing.
    EXPECT_EQ(turn(game, Coord(4, 5), result), "");
    EXPECT_TRUE(result);
    EXPECT_EQ(game.player1->ownField->get(4, 5), 0);

    // A new game clears the pictures; the ships shown there stay with their owner.
    EXPECT_EQ(startGame(game), "");
    EXPECT_EQ(game.winner, nullptr);
    EXPECT_EQ(game.player0->enemyField->getShip(4, 4), nullptr);
    EXPECT_EQ(game.player1->getShips()[1], fleet[1]);
}

TEST_F(SmallGame, RepeatedOrOffBoardSquareMakesNoShot) {
    computer->script = {Coord(3, 3), Coord(2, 2), Coord(1, 2)};
    bool result = false;
    EXPECT_EQ(turn(game, Coord(0, 0), result), "");
    ASSERT_EQ(computer->shots, 1);
    int const hits = game.player1->getShips()[0]->hits;

    for (Coord const c : {Coord(0, 0), Coord(-1, -1), Coord(6, 2), Coord(2, 6)}) {
        EXPECT_EQ(turn(game, c, result), "") << c;
        EXPECT_TRUE(result) << c;
        EXPECT_EQ(computer->shots, 1) << c;
    }
    EXPECT_EQ(game.player1->getShips()[0]->hits, hits);
    EXPECT_EQ(fired(*game.player1->ownField), 1);
    EXPECT_EQ(fired(*game.player0->enemyField), 1);
    EXPECT_EQ(fired(*game.player0->ownField), 1);

    // A fresh square after that is answered again.
    EXPECT_EQ(turn(game, Coord(5, 5), result), "");
    EXPECT_EQ(computer->shots, 2);
}

TEST_F(SmallGame, SecondPlayerThatCannotMove) {
    computer->script.clear();
    bool result = true;
    EXPECT_EQ(turn(game, Coord(1, 0), result), "Second player can't play!\n");
    EXPECT_FALSE(result);
    EXPECT_EQ(game.winner, nullptr);
    // The person's shot stands.
    EXPECT_EQ(game.player1->ownField->get(1, 0), CELL_HIT);
    EXPECT_EQ(game.player0->enemyField->get(1, 0), CELL_HIT);
    EXPECT_EQ(fired(*game.player0->ownField), 0);
}

TEST(Play, NoShipsAtAllEndsEveryTurnAtOnce) {
    Battleships game(Coord(4, 4), Human(), ScriptedPlayer());
    EXPECT_EQ(startGame(game), "");
    scripted(game)->script = {Coord(0, 0), Coord(1, 1)};
    EXPECT_TRUE(game.player0->isLose());
    EXPECT_TRUE(game.player1->isLose());
    for (Coord const c : {Coord(0, 0), Coord(2, 3), Coord()}) {
        bool result = false;
        EXPECT_EQ(turn(game, c, result), "") << c;
        EXPECT_TRUE(result) << c;
    }
    EXPECT_EQ(fired(*game.player1->ownField), 0);
    EXPECT_EQ(fired(*game.player0->ownField), 0);
    EXPECT_EQ(scripted(game)->shots, 0);
    EXPECT_EQ(game.winner, nullptr);
    EXPECT_EQ(game.player0->getShipsCount(1), "");
}

// Whole games against the real computer: every valid shot of the person that
// does not end the game is answered by exactly one shot, and the pictures
// mirror the boards they were fired at.
TEST(Play, FullGamesAgainstTheComputer) {
    for (bool const hard : {false, true}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << (hard ? "Hard" : "Easy") << " seed " << seed);
            CaptureStdout();
            Computer const opponent(hard);
            Battleships game(Coord(7, 7), Human(), opponent);
            EXPECT_EQ(GetCapturedStdout(), std::string("Computer difficulty is set to: ") +
                                               (hard ? "Hard" : "Easy") + "\n");
            game.addShip(Battleship());
            game.addShip(Submarine());
            game.addShip(Destroyer());
            game.addShip(Destroyer());
            srand(seed);
            EXPECT_EQ(startGame(game), "");
            ASSERT_TRUE(game.player0->loadShips());

            int calls = 0;
            for (int y = 0; y < 7 && game.winner == nullptr; ++y) {
                for (int x = 0; x < 7 && game.winner == nullptr; ++x) {
                    int const personShots = fired(*game.player1->ownField);
                    int const computerShots = fired(*game.player0->ownField);
                    bool result = false;
                    std::string const out = turn(game, Coord(x, y), result);
                    ++calls;
                    ASSERT_TRUE(result);
                    ASSERT_EQ(fired(*game.player1->ownField), personShots + 1);
                    if (game.winner == game.player0) {
                        EXPECT_EQ(out, "Player #0 won.\n");
                        EXPECT_EQ(fired(*game.player0->ownField), computerShots);
                    } else {
                        ASSERT_EQ(fired(*game.player0->ownField), computerShots + 1);
                        EXPECT_EQ(out, game.winner == game.player1 ? "Player #1 won.\n" : "");
                    }
                }
            }
            ASSERT_NE(game.winner, nullptr);
            Player* const loser = game.winner == game.player0 ? game.player1 : game.player0;
            EXPECT_TRUE(loser->isLose());
            EXPECT_FALSE(game.winner->isLose());

            // Each picture shows exactly the outcomes on the board it was fired at.
            for (Player const* p : {game.player0, game.player1}) {
                Player const* other = p == game.player0 ? game.player1 : game.player0;
                for (int y = 0; y < 7; ++y) {
                    for (int x = 0; x < 7; ++x) {
                        ASSERT_EQ(p->enemyField->get(x, y), other->ownField->get(x, y))
                            << Coord(x, y);
                    }
                }
            }
            // The loser's picture: copies of the ships it sank, the winner's own
            // objects for the rest.
            Ship* const* fleet = game.winner->getShips();
            for (int i = 0; i < game.shipsCount; ++i) {
                Ship const* shown = loser->enemyField->getShip(fleet[i]->getCoord());
                ASSERT_NE(shown, nullptr) << "ship " << i;
                EXPECT_EQ(shown == fleet[i], !fleet[i]->isDestroyed()) << "ship " << i;
            }
            EXPECT_EQ(calls, fired(*game.player1->ownField));
        }
    }
}

// ------------------------------------------------------------- ownership

TEST(Ownership, SunkShipCopiesLiveAsLongAsTheirBoards) {
    ASSERT_EQ(CountedDestroyer::live, 0);
    {
        CountedDestroyer const kind;
        Battleships game(Coord(6, 6), Human(), ScriptedPlayer());
        game.addShip(kind);
        game.addShip(kind);
        EXPECT_EQ(CountedDestroyer::live, 3);
        EXPECT_EQ(startGame(game), "");
        EXPECT_EQ(CountedDestroyer::live, 7); // two templates and two fleets of two

        std::vector<std::pair<Coord, bool>> const computerFleet = {{Coord(0, 0), false},
                                                                   {Coord(5, 4), true}};
        std::vector<std::pair<Coord, bool>> const personFleet = {{Coord(0, 5), false},
                                                                 {Coord(3, 0), false}};

        // The computer's shots that sink the person's fleet.
        std::vector<Coord> const sinkPerson = {Coord(0, 5), Coord(1, 5), Coord(3, 0), Coord(4, 0)};

        // Places both fleets, plays the person's shots against the computer's and
        // gives the winner.
        auto const play = [&](std::vector<Coord> const& computerShots,
                              std::vector<Coord> const& personShots) {
            placeFleet(*game.player1, computerFleet);
            placeFleet(*game.player0, personFleet);
            scripted(game)->script = computerShots;
            bool result = false;
            for (Coord const c : personShots) {
                turn(game, c, result);
            }
            return game.winner;
        };

        // The person sinks both: two copies on its picture, then its fleet is shown.
        ASSERT_EQ(play({Coord(2, 2), Coord(2, 3), Coord(3, 3), Coord(4, 2)},
                       {Coord(0, 0), Coord(1, 0), Coord(5, 4), Coord(5, 5)}),
                  game.player0);
        EXPECT_EQ(CountedDestroyer::live, 9);

        // A new game releases the copies and nothing else.
        EXPECT_EQ(startGame(game), "");
        EXPECT_EQ(CountedDestroyer::live, 7);

        // The computer wins after the person sank one: three copies in all, the
        // computer's unsunk ship shown on the person's picture as itself.
        ASSERT_EQ(play(sinkPerson, {Coord(0, 0), Coord(1, 0), Coord(2, 2), Coord(3, 3)}),
                  game.player1);
        EXPECT_EQ(CountedDestroyer::live, 10);
        EXPECT_EQ(game.player0->enemyField->getShip(5, 4), game.player1->getShips()[1]);

        // Random placement and a third game release the copies of the second.
        srand(3);
        EXPECT_EQ(startGame(game), "");
        ASSERT_TRUE(game.player0->loadShips());
        EXPECT_EQ(CountedDestroyer::live, 7);

        // A game decided while its winner's ships stand on the loser's picture is
        // released at exit without touching those ships twice.
        ASSERT_EQ(play(sinkPerson, {Coord(2, 2), Coord(3, 3), Coord(2, 3), Coord(3, 4)}),
                  game.player1);
        EXPECT_EQ(CountedDestroyer::live, 9);
        EXPECT_EQ(game.player0->enemyField->getShip(1, 0), game.player1->getShips()[0]);
        EXPECT_EQ(game.player0->enemyField->getShip(5, 5), game.player1->getShips()[1]);
    }
    EXPECT_EQ(CountedDestroyer::live, 0);

    // An empty fleet allocates and releases no ship at all.
    {
        Battleships game(Coord(3, 3), Human(), ScriptedPlayer());
        EXPECT_EQ(startGame(game), "");
        EXPECT_EQ(startGame(game), "");
        bool result = false;
        turn(game, Coord(0, 0), result);
        EXPECT_TRUE(result);
    }
    EXPECT_EQ(CountedDestroyer::live, 0);
}

} // namespace
