// The computer opponent: which squares a move may fire at, in which order
// they are drawn, how the state follows a damaged ship, and whole games
// checked move by move against the literal rules (literal_computer.h).

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleships.h"
#include "computer.h"
#include "fleet.h"
#include "game_checks.h"
#include "human.h"
#include "literal_computer.h"
#include "seeds.h"
#include "ship.h"

namespace {

using game_checks::CoutCapture;

struct Placement {
    int size;
    Coord at;
    bool vertical;
};

// A hand-made position: the person's fleet (biggest first) where it stands,
// the computer's earlier shots in order, and the computer's state.
struct Position {
    Coord size;
    std::vector<Placement> fleet;
    std::vector<Coord> shots;
    Coord lastHit;
    int axis;
};

// The person and the computer with boards of the same size.
class Duel {
  public:
    Duel(Coord const& size, bool hard) {
        CoutCapture quiet;
        computer.reset(new Computer(hard));
        person.addFields(size);
        computer->addFields(size);
    }

    // The person's fleet from templates of these lengths, not yet placed.
    void addFleet(std::vector<int> const& sizes) {
        std::vector<std::unique_ptr<Ship>> templates;
        std::vector<Ship*> raw;
        for (int const size : sizes) {
            templates.emplace_back(makeShip(size));
            raw.push_back(templates.back().get());
        }
        person.addShips(raw.data(), static_cast<int>(raw.size()));
    }

    // Sets the person's fleet at random, retrying when a crowded board refuses it.
    bool placeAtRandom() {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (person.loadShips()) {
                return true;
            }
        }
        return false;
    }

    // One computer move; the square it fired at, or null when it declined.
    Coord move() {
        game_checks::Snapshot const before = game_checks::snapshot(*person.ownField);
        if (!computer->play(&person)) {
            EXPECT_TRUE(game_checks::changed(before, *person.ownField).empty());
            return Coord();
        }
        std::vector<Coord> const shots = game_checks::changed(before, *person.ownField);
        EXPECT_EQ(1u, shots.size()) << "one move, one shot";
        return shots.empty() ? Coord() : shots[0];
    }

    Human person;
    std::unique_ptr<Computer> computer;
};

// A duel set up as the position describes.
std::unique_ptr<Duel> build(Position const& setup, bool hard) {
    std::unique_ptr<Duel> duel(new Duel(setup.size, hard));
    std::vector<int> sizes;
    for (Placement const& p : setup.fleet) {
        sizes.push_back(p.size);
    }
    duel->addFleet(sizes);
    for (size_t i = 0; i < setup.fleet.size(); ++i) {
        EXPECT_TRUE(duel->person.setShip(duel->person.ships[i], setup.fleet[i].at,
                                         setup.fleet[i].vertical));
    }
    for (Coord const& c : setup.shots) {
        EXPECT_TRUE(duel->computer->Player::play(c, &duel->person));
    }
    duel->computer->lastHit = setup.lastHit;
    duel->computer->axis = setup.axis;
    return duel;
}

// The index that the next draw over n entries gives after seeding with seed.
size_t drawAfter(unsigned seed, size_t n) {
    std::srand(seed);
    return static_cast<size_t>(Player::random(0, static_cast<int>(n) - 1));
}

// A seed whose first draw over n entries gives index k.
unsigned seedDrawing(size_t k, size_t n) {
    unsigned i = 1;
    while (drawAfter(spreadSeed(i), n) != k) {
        ++i;
    }
    return spreadSeed(i);
}

// Every square of a board, columns in the outer loop: the order of a hunting move.
std::vector<Coord> allSquares(int width, int height) {
    std::vector<Coord> squares;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            squares.emplace_back(x, y);
        }
    }
    return squares;
}

struct DrawCase {
    char const* name;
    Position setup;
    bool hard;
    std::vector<Coord> expected; // the list the move draws from, in order
};

Coord const hunting; // the null square: no ship followed

// A destroyer sunk in the top-left corner, two misses on the right edge.
Position const sunkCorner{Coord(5, 3),
                          {{3, Coord(1, 2), false}, {2, Coord(0, 0), false}},
                          {Coord(0, 0), Coord(1, 0), Coord(4, 0), Coord(4, 2)},
                          hunting,
                          0};
// Misses leave the carrier one place: row 1, columns 1 to 5.
Position const lastPlace{Coord(7, 2),
                         {{5, Coord(1, 1), false}},
                         {Coord(2, 0), Coord(5, 0), Coord(0, 1), Coord(6, 1)},
                         hunting,
                         0};
// The carrier is sunk along the top; only the bottom row is left to the destroyer.
Position const carrierSunk{Coord(6, 3),
                           {{5, Coord(0, 0), false}, {2, Coord(2, 2), false}},
                           {Coord(0, 0), Coord(1, 0), Coord(2, 0), Coord(3, 0), Coord(4, 0)},
                           hunting,
                           0};
// One hit on a submarine on a board two columns wide: no room across.
Position const narrowHit{Coord(2, 6), {{3, Coord(1, 1), true}}, {Coord(1, 2)}, Coord(1, 2), 0};
// One hit in the middle of an empty 5 x 5 board.
Position const centreHit{Coord(5, 5), {{2, Coord(2, 1), true}}, {Coord(2, 2)}, Coord(2, 2), 0};
// One hit whose left neighbour touches a sunk destroyer.
Position const besideSunk{Coord(5, 4),
                          {{2, Coord(0, 0), false}, {2, Coord(3, 1), true}},
                          {Coord(0, 0), Coord(1, 0), Coord(3, 1)},
                          Coord(3, 1),
                          0};
// Two hits along a row on a battleship with both ends still open.
Position const rowOfTwo{
    Coord(7, 3), {{4, Coord(1, 1), false}}, {Coord(2, 1), Coord(3, 1)}, Coord(3, 1), 1};
// The same with a miss at the left end.
Position const rowMissLeft{Coord(7, 3),
                           {{4, Coord(2, 1), false}},
                           {Coord(2, 1), Coord(3, 1), Coord(1, 1)},
                           Coord(3, 1),
                           1};
// Two hits down a column.
Position const columnOfTwo{
    Coord(3, 7), {{4, Coord(1, 1), true}}, {Coord(1, 2), Coord(1, 3)}, Coord(1, 3), 2};

// The squares a move may choose, in the order the draw indexes them, for
// hunting and targeting positions at both difficulties. Each case is played
// from fresh with many seeds; the shot must be the entry the seed's draw
// selects, and every entry must come up.
TEST(ComputerMove, DrawsFromTheRightSquaresInOrder) {
    std::vector<Coord> everyUnfired14x10 = allSquares(14, 10);
    std::vector<DrawCase> const cases{
        {"Easy skips fired squares and the ring of a sunk ship",
         sunkCorner,
         false,
         {Coord(0, 2), Coord(1, 2), Coord(2, 2), Coord(3, 0), Coord(3, 1), Coord(3, 2),
          Coord(4, 1)}},
        {"Hard hunts the last place of the biggest ship",
         lastPlace,
         true,
         {Coord(1, 1), Coord(2, 1), Coord(3, 1), Coord(4, 1), Coord(5, 1)}},
        {"Easy hunts every square away from the sunk carrier",
         carrierSunk,
         false,
         {Coord(0, 2), Coord(1, 2), Coord(2, 2), Coord(3, 2), Coord(4, 2), Coord(5, 2)}},
        // A miss at (1, 2) or (4, 2) would also leave (0, 2) or (5, 2)
        // without room for the destroyer.
        {"Hard keeps the squares whose miss rules out most",
         carrierSunk,
         true,
         {Coord(1, 2), Coord(4, 2)}},
        {"Easy tries only along the column where a submarine fits",
         narrowHit,
         false,
         {Coord(1, 1), Coord(1, 3)}},
        // A miss below cuts (1, 4) and (1, 5) off as well; above only (1, 0).
        {"Hard prefers the neighbour that rules out more", narrowHit, true, {Coord(1, 3)}},
        {"Easy tries left, right, up, down",
         centreHit,
         false,
         {Coord(1, 2), Coord(3, 2), Coord(2, 1), Coord(2, 3)}},
        {"Hard keeps all four equal neighbours in order",
         centreHit,
         true,
         {Coord(1, 2), Coord(3, 2), Coord(2, 1), Coord(2, 3)}},
        {"a neighbour touching a sunk ship is not tried",
         besideSunk,
         false,
         {Coord(4, 1), Coord(3, 0), Coord(3, 2)}},
        {"Easy tries right of the run, then left", rowOfTwo, false, {Coord(4, 1), Coord(1, 1)}},
        // A miss at (4, 1) leaves (5, 1) and (6, 1) too short a run.
        {"Hard keeps the end that rules out more", rowOfTwo, true, {Coord(4, 1)}},
        {"a miss at one end leaves the other", rowMissLeft, false, {Coord(4, 1)}},
        {"Easy tries below the run, then above", columnOfTwo, false, {Coord(1, 4), Coord(1, 1)}},
        {"Easy hunts all 140 squares of a 14 x 10 board",
         Position{Coord(14, 10), {{5, Coord(3, 3), false}}, {}, hunting, 0}, false,
         everyUnfired14x10},
    };
    for (DrawCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<size_t> drawn;
        for (unsigned i = 1; i <= 4000 && drawn.size() < c.expected.size(); ++i) {
            unsigned const seed = spreadSeed(i);
            size_t const k = drawAfter(seed, c.expected.size());
            std::unique_ptr<Duel> duel = build(c.setup, c.hard);
            std::srand(seed);
            ASSERT_EQ(c.expected[k], duel->move()) << "seed " << seed;
            drawn.insert(k);
        }
        EXPECT_EQ(c.expected.size(), drawn.size());
    }
}

// The one remaining place is where the ship is: the hunting shot hits it.
TEST(ComputerMove, HardHitsTheLastPlaceOfTheBiggestShip) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::unique_ptr<Duel> duel = build(lastPlace, true);
        std::srand(seed);
        Coord const shot = duel->move();
        EXPECT_EQ(CELL_HIT, duel->person.ownField->get(shot)) << shot;
        EXPECT_EQ(shot, duel->computer->lastHit);
        EXPECT_EQ(0, duel->computer->axis);
    }
}

// Battleship at (3, 1) to (6, 1), hit at (3, 1) and (4, 1): a miss at the
// left end sends the next shots to the right end until the ship sinks, and
// the following hunt keeps clear of it.
TEST(ComputerMove, MissAtOneEndSendsTheShotsToTheOtherUntilTheSinking) {
    for (bool const hard : {false, true}) {
        SCOPED_TRACE(hard ? "Hard" : "Easy");
        Position const setup{Coord(9, 4),
                             {{4, Coord(3, 1), false}, {2, Coord(0, 3), false}},
                             {Coord(3, 1), Coord(4, 1)},
                             Coord(4, 1),
                             1};
        std::unique_ptr<Duel> duel = build(setup, hard);
        Computer const& computer = *duel->computer;
        if (!hard) {
            // Easy draws between the two ends; pick the left one.
            std::srand(seedDrawing(1, 2));
            ASSERT_EQ(Coord(2, 1), duel->move());
            EXPECT_EQ(Coord(4, 1), computer.lastHit);
            EXPECT_EQ(1, computer.axis);
        } else {
            duel->computer->Player::play(Coord(2, 1), &duel->person);
        }
        EXPECT_EQ(Coord(5, 1), duel->move());
        EXPECT_EQ(Coord(5, 1), computer.lastHit);
        EXPECT_EQ(Coord(6, 1), duel->move());
        EXPECT_TRUE(computer.lastHit.isNull()) << "the sinking ends the chase";
        EXPECT_EQ(0, computer.axis);
        while (!duel->person.isLose()) {
            Coord const shot = duel->move();
            ASSERT_FALSE(shot.isNull());
            EXPECT_FALSE(shot.x >= 2 && shot.x <= 7 && shot.y >= 0 && shot.y <= 2)
                << shot << " touches the sunk battleship";
        }
    }
}

// After null() a computer that was following a ship draws from every unfired square.
TEST(ComputerMove, NullReturnsToHunting) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::unique_ptr<Duel> duel = build(rowOfTwo, false);
        duel->computer->null();
        EXPECT_TRUE(duel->computer->lastHit.isNull());
        EXPECT_EQ(0, duel->computer->axis);
        std::vector<Coord> unfired;
        for (Coord const& c : allSquares(7, 3)) {
            if (c != Coord(2, 1) && c != Coord(3, 1)) {
                unfired.push_back(c);
            }
        }
        size_t const k = drawAfter(seed, unfired.size());
        std::srand(seed);
        EXPECT_EQ(unfired[k], duel->move());
    }
}

// No square qualifies: no shot, no draw, no change of state or boards.
TEST(ComputerMove, DeclinesWhenNoSquareQualifies) {
    struct Case {
        char const* name;
        Position setup;
        bool hard;
    };
    // A sunk destroyer on a 3 x 1 board: its ring covers the last square,
    // and no enemy ship is left for Hard to look for.
    Position const allSunk{
        Coord(3, 1), {{2, Coord(0, 0), false}}, {Coord(0, 0), Coord(1, 0)}, hunting, 0};
    // A hit whose two ends along the row are misses.
    Position const boxedIn{Coord(5, 3),
                           {{3, Coord(1, 1), false}},
                           {Coord(2, 1), Coord(0, 1), Coord(4, 1)},
                           Coord(2, 1),
                           1};
    std::vector<Case> const cases{{"Easy, all sunk", allSunk, false},
                                  {"Hard, all sunk", allSunk, true},
                                  {"Easy, both ends missed", boxedIn, false},
                                  {"Hard, both ends missed", boxedIn, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Duel> duel = build(c.setup, c.hard);
        if (c.setup.axis == 1) {
            // Squares (1, 1) and (3, 1) are hits in this made-up picture.
            duel->computer->enemyField->set(Coord(1, 1), CELL_HIT);
            duel->computer->enemyField->set(Coord(3, 1), CELL_HIT);
        }
        game_checks::Snapshot const picture = game_checks::snapshot(*duel->computer->enemyField);
        game_checks::Snapshot const board = game_checks::snapshot(*duel->person.ownField);
        std::srand(7);
        int const expectedDraw = std::rand();
        std::srand(7);
        EXPECT_FALSE(duel->computer->play(&duel->person));
        EXPECT_EQ(expectedDraw, std::rand()) << "no draw without candidates";
        EXPECT_TRUE(game_checks::changed(picture, *duel->computer->enemyField).empty());
        EXPECT_TRUE(game_checks::changed(board, *duel->person.ownField).empty());
        EXPECT_EQ(c.setup.lastHit, duel->computer->lastHit);
        EXPECT_EQ(c.setup.axis, duel->computer->axis);
    }
}

// The console line of the constructor; a clone keeps the difficulty and writes nothing.
TEST(Computer, ConstructionAnnouncesTheDifficultyAndCloneIsSilent) {
    for (bool const hard : {true, false}) {
        std::unique_ptr<Computer> computer;
        std::string announced;
        {
            CoutCapture capture;
            computer.reset(new Computer(hard));
            announced = capture.text();
        }
        EXPECT_EQ(std::string("Computer difficulty is set to: ") + (hard ? "Hard" : "Easy") + "\n",
                  announced);
        EXPECT_TRUE(computer->lastHit.isNull());
        EXPECT_EQ(0, computer->axis);
        std::unique_ptr<Player> copy;
        {
            CoutCapture capture;
            copy.reset(computer->clone());
            EXPECT_EQ("", capture.text());
        }
        Computer const* copied = dynamic_cast<Computer const*>(copy.get());
        ASSERT_NE(nullptr, copied);
        EXPECT_EQ(hard, copied->hard);
    }
}

// Computer moves on its own against a random fleet until it is sunk,
// checking after each move where the shot may lie for the state it was in:
// next to a single hit, just past an end of a run of hits, and back to
// hunting after a sinking.
TEST(ComputerMove, FollowsTheDamagedShipUntilItSinks) {
    for (bool const hard : {false, true}) {
        for (unsigned seed = 1; seed <= 15; ++seed) {
            SCOPED_TRACE(std::string(hard ? "Hard" : "Easy") + " seed " + std::to_string(seed));
            std::srand(seed);
            Duel duel(Coord(12, 12), hard);
            duel.addFleet({5, 4, 4, 3, 3, 2, 2});
            ASSERT_TRUE(duel.placeAtRandom());
            Computer const& computer = *duel.computer;
            Field const& picture = *computer.enemyField;
            Coord missedEnd; // the end of the run that the previous shot missed
            while (!duel.person.isLose()) {
                Coord const last = computer.lastHit;
                int const axis = computer.axis;
                Coord const shot = duel.move();
                ASSERT_FALSE(shot.isNull());
                int const dx = shot.x - last.x;
                int const dy = shot.y - last.y;
                if (!last.isNull() && axis == 0) {
                    EXPECT_EQ(1, std::abs(dx) + std::abs(dy)) << shot << " is not next to " << last;
                } else if (!last.isNull()) {
                    // All squares from the last hit up to the shot are hits.
                    EXPECT_EQ(0, axis == 1 ? dy : dx) << shot << " leaves the line";
                    int const step = (axis == 1 ? dx : dy) > 0 ? 1 : -1;
                    for (Coord c(last.x + (axis == 1 ? step : 0), last.y + (axis == 2 ? step : 0));
                         c != shot; c.x += axis == 1 ? step : 0, c.y += axis == 2 ? step : 0) {
                        ASSERT_EQ(CELL_HIT, picture.get(c)) << shot << " is not past the run";
                    }
                    if (!missedEnd.isNull()) {
                        EXPECT_NE(missedEnd.x + missedEnd.y > last.x + last.y,
                                  shot.x + shot.y > last.x + last.y)
                            << "a miss at one end must send the shot to the other";
                    }
                }
                bool const sank = picture.getShip(shot) != nullptr;
                missedEnd = (!last.isNull() && axis != 0 && picture.get(shot) == CELL_MISS)
                                ? shot
                                : Coord();
                if (sank) {
                    EXPECT_TRUE(computer.lastHit.isNull());
                    EXPECT_EQ(0, computer.axis);
                } else if (picture.get(shot) == CELL_HIT) {
                    EXPECT_EQ(shot, computer.lastHit);
                }
            }
        }
    }
}

struct OracleGame {
    Coord size;
    std::vector<int> fleet;
    bool hard;
    unsigned seed;
};

// Plays the computer's side of a game alone and compares every move with the
// literal rules. Each move gets its own seed: the literal list is computed
// from the product's picture and state before the move, the seed's first
// draw picks the expected entry, and the product moves after the same
// seeding, so its one draw is that same value. A difference is thus found at
// the move where it arises, and the state after the move is compared too.
void playAgainstTheOracle(OracleGame const& g) {
    SCOPED_TRACE(std::to_string(g.size.x) + "x" + std::to_string(g.size.y) +
                 (g.hard ? " Hard" : " Easy") + " seed " + std::to_string(g.seed));
    std::srand(g.seed);
    Duel duel(g.size, g.hard);
    duel.addFleet(g.fleet);
    if (!duel.placeAtRandom()) {
        return; // the fleet does not fit this board: nothing to play
    }
    Computer& computer = *duel.computer;
    for (unsigned move = 0; !duel.person.isLose(); ++move) {
        std::vector<Coord> const expected = literal::choices(
            *computer.enemyField, computer.lastHit, computer.axis, computer.hard,
            duel.person.getNotDestroyedShipBiggest(), duel.person.getNotDestroyedShipSmallest());
        ASSERT_FALSE(expected.empty()) << "move " << move;
        unsigned const seed = g.seed * 7919u + move;
        Coord const wanted = expected[drawAfter(seed, expected.size())];
        Coord lastHit = computer.lastHit;
        int axis = computer.axis;
        std::srand(seed);
        Coord const shot = duel.move();
        ASSERT_EQ(wanted, shot) << "move " << move;
        literal::afterShot(*computer.enemyField, shot, computer.enemyField->get(shot), lastHit,
                           axis);
        ASSERT_EQ(lastHit, computer.lastHit) << "move " << move;
        ASSERT_EQ(axis, computer.axis) << "move " << move;
    }
}

std::vector<int> const defaultFleet{5, 5, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2};

// The game's boards, long thin ones and a 40 x 40 one, then random small ones.
TEST(ComputerOracle, EveryMoveFollowsTheLiteralRules) {
    std::vector<OracleGame> games{
        {Coord(14, 14), defaultFleet, true, 1},   {Coord(14, 10), defaultFleet, true, 2},
        {Coord(10, 8), {5, 4, 3, 3, 2}, true, 3}, {Coord(10, 8), {4, 4, 2, 2, 2}, true, 4},
        {Coord(14, 14), defaultFleet, false, 5},  {Coord(14, 10), defaultFleet, false, 6},
        {Coord(10, 8), defaultFleet, false, 7},   {Coord(40, 40), defaultFleet, false, 8},
        {Coord(40, 3), {5, 4, 2}, true, 9},       {Coord(3, 40), {5, 4, 2}, true, 10}};
    // Small boards of every shape with random fleets, where edges, crowding
    // and ships that barely fit matter most.
    for (unsigned seed = 100; seed < 160; ++seed) {
        std::srand(seed);
        Coord const size(Player::random(1, 12), Player::random(1, 12));
        std::vector<int> fleet;
        for (int size = 5; size >= 2; --size) {
            for (int n = Player::random(0, 2); n > 0; --n) {
                fleet.push_back(size);
            }
        }
        games.push_back({size, fleet, seed % 2 == 0, seed});
    }
    for (OracleGame const& g : games) {
        playAgainstTheOracle(g);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The shot sequence of a whole game through the game controller, the person
// firing at random, is the same with the product's computer and with the
// literal player, seeded alike.
TEST(ComputerOracle, WholeGamesMatchTheLiteralPlayer) {
    struct Config {
        Coord size;
        std::vector<int> fleet;
        bool hard;
        unsigned seed;
    };
    std::vector<Config> const configs{{Coord(14, 14), defaultFleet, false, 1},
                                      {Coord(14, 14), defaultFleet, false, 2},
                                      {Coord(14, 10), defaultFleet, false, 3},
                                      {Coord(10, 8), {5, 4, 3, 3, 2}, true, 4},
                                      {Coord(9, 9), {5, 4, 3, 3, 2}, true, 5}};
    for (Config const& config : configs) {
        SCOPED_TRACE("seed " + std::to_string(config.seed));
        std::vector<Coord> sequences[2];
        for (int literalSide = 0; literalSide < 2; ++literalSide) {
            CoutCapture quiet;
            std::srand(config.seed);
            Human const person;
            std::unique_ptr<Player> computer;
            if (literalSide == 1) {
                computer.reset(new literal::LiteralComputer(config.hard));
            } else {
                computer.reset(new Computer(config.hard));
            }
            Battleships game(config.size, person, *computer);
            for (int const size : config.fleet) {
                std::unique_ptr<Ship> ship(makeShip(size));
                game.addShip(*ship);
            }
            game.newGame();
            while (!game.player0->loadShips()) {
            }
            game_checks::TurnWatch watch(game);
            while (game.winner == nullptr) {
                std::vector<Coord> fresh;
                Field const& picture = *game.player0->enemyField;
                for (Coord const& c : allSquares(picture.width, picture.height)) {
                    if (picture.get(c) == CELL_EMPTY) {
                        fresh.push_back(c);
                    }
                }
                Coord const c = fresh[static_cast<size_t>(
                    Player::random(0, static_cast<int>(fresh.size()) - 1))];
                ASSERT_EQ("", watch.check(c, game.play(game.player0, c)));
            }
            sequences[literalSide] = watch.computerShots();
        }
        EXPECT_FALSE(sequences[0].empty());
        EXPECT_EQ(sequences[1], sequences[0]);
    }
}

} // namespace
