// The textbook strategies of the strength program, on boards small enough to
// work each choice out by hand, and whole fleets sunk with each of them.

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "computer.h"
#include "fleet.h"
#include "match.h"
#include "ship.h"
#include "strategies.h"

namespace {

// A picture drawn as text, one string per row: '.' not fired at, 'o' a miss,
// 'x' a hit on a ship not sunk yet, 'S' a square of a sunk ship (a run of S
// to the right, else downwards, is one ship), as Field::fire records them.
std::unique_ptr<Field> picture(std::vector<std::string> const& rows) {
    int const width = static_cast<int>(rows.front().size());
    int const height = static_cast<int>(rows.size());
    std::unique_ptr<Field> field(new Field(Coord(width, height)));
    auto at = [&](int x, int y) { return x < width && y < height ? rows[y][x] : ' '; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == 'o') {
                field->set(Coord(x, y), CELL_MISS);
            } else if (at(x, y) == 'x') {
                field->set(Coord(x, y), CELL_HIT);
            } else if (at(x, y) == 'S' && field->getShip(x, y) == nullptr) {
                bool const vertical = at(x + 1, y) != 'S';
                int size = 0;
                while (at(x + (vertical ? 0 : size), y + (vertical ? size : 0)) == 'S') {
                    field->set(Coord(x + (vertical ? 0 : size), y + (vertical ? size : 0)),
                               CELL_HIT);
                    ++size;
                }
                std::unique_ptr<Ship> const ship = makeShip(size);
                ship->coord(Coord(x, y));
                ship->direction(vertical);
                field->fire(Coord(x, y), CELL_HIT, ship.get());
            }
        }
    }
    return field;
}

// How often each square was chosen over many choices from the same picture.
std::vector<int> tally(Strategy const& strategy, Field const& board, int choices) {
    std::vector<int> counts(static_cast<size_t>(board.width) * board.height, 0);
    for (int i = 0; i < choices; ++i) {
        Coord const c = strategy.choose(board, {2});
        ++counts.at(static_cast<size_t>(c.y) * board.width + c.x);
    }
    return counts;
}

// --- Random ------------------------------------------------------------------

TEST(RandomShots, ChoosesEverySquareNotFiredAtAndNoOther) {
    std::unique_ptr<Field> const board = picture({"o.x", ".o.", "S.."});
    std::srand(3);
    std::vector<int> const counts = tally(RandomShots(), *board, 600);
    std::vector<int> const fresh = {0, 1, 0, 1, 0, 1, 0, 1, 1};
    for (size_t i = 0; i < counts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fresh[i] != 0, counts[i] > 0);
    }
}

TEST(RandomShots, TheLastSquareLeft) {
    std::unique_ptr<Field> const board = picture({"oox", "ooo", "o.o"});
    EXPECT_EQ(Coord(1, 2), RandomShots().choose(*board, {2}));
}

// --- Hunt and target ---------------------------------------------------------

// Targeting, the same with and without parity: the neighbours of one hit
// above, right, below, left; then the ends of the line of hits, right or
// bottom end first.
TEST(HuntTarget, TargetsAroundTheOpenHits) {
    struct Case {
        char const* what;
        std::vector<std::string> rows;
        Coord expected;
    } const cases[] = {
        {"one hit: above", {".....", ".....", "..x..", ".....", "....."}, Coord(2, 1)},
        {"above missed: right", {".....", "..o..", "..x..", ".....", "....."}, Coord(3, 2)},
        {"right missed: below", {".....", "..o..", "..xo.", ".....", "....."}, Coord(2, 3)},
        {"below missed: left", {".....", "..o..", "..xo.", "..o..", "....."}, Coord(1, 2)},
        {"top edge: right", {"..x..", ".....", ".....", ".....", "....."}, Coord(3, 0)},
        {"corner: below", {"....x", ".....", ".....", ".....", "....."}, Coord(4, 1)},
        {"column: past the bottom", {".....", "..x..", "..x..", ".....", "....."}, Coord(2, 3)},
        {"bottom missed: past the top", {".....", "..x..", "..x..", "..o..", "....."}, Coord(2, 0)},
        {"row: past the right", {".....", ".....", ".xx..", ".....", "....."}, Coord(3, 2)},
        {"right edge: past the left", {".....", ".....", "..xxx", ".....", "....."}, Coord(1, 2)},
        {"sunk ship's hits start nothing", {"SS.oo", "ooooo", "ooooo"}, Coord(2, 0)},
    };
    for (bool const parity : {false, true}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (parity ? ", parity" : ""));
            std::unique_ptr<Field> const board = picture(c.rows);
            std::srand(1);
            EXPECT_EQ(c.expected, HuntTarget(parity).choose(*board, {2, 3}));
        }
    }
}

// Hunting with parity fires only at squares whose column + row is even, all
// of them, until none is left; without parity at any square.
TEST(HuntTarget, HuntsOnOneColourWithParity) {
    std::unique_ptr<Field> const fresh = picture({"....", "....", "...."});
    std::srand(5);
    std::vector<int> const even = tally(HuntTarget(true), *fresh, 600);
    std::vector<int> const any = tally(HuntTarget(false), *fresh, 600);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ((x + y) % 2 == 0, even[static_cast<size_t>(y) * 4 + x] > 0);
            EXPECT_GT(any[static_cast<size_t>(y) * 4 + x], 0);
        }
    }
    std::unique_ptr<Field> const odd = picture({"o.o.", "oooo", "oooo"});
    std::vector<int> const rest = tally(HuntTarget(true), *odd, 100);
    EXPECT_GT(rest[1], 0);
    EXPECT_GT(rest[3], 0);
    EXPECT_EQ(100, rest[1] + rest[3]);
}

// --- Probability density -----------------------------------------------------

TEST(ProbabilityDensity, CountsThePlacementsOverEachSquare) {
    struct Case {
        char const* what;
        std::vector<std::string> rows;
        std::vector<int> afloat;
        std::vector<long> density; // row by row
        Coord expected;
    } const cases[] = {
        {"a row of three, one destroyer", {"..."}, {2}, {1, 2, 1}, Coord(1, 0)},
        {"3 x 3, one destroyer: two per row and column",
         {"...", "...", "..."},
         {2},
         {2, 3, 2, 3, 4, 3, 2, 3, 2},
         Coord(1, 1)},
        {"two destroyers count twice",
         {"...", "...", "..."},
         {2, 2},
         {4, 6, 4, 6, 8, 6, 4, 6, 4},
         Coord(1, 1)},
        {"a miss in the middle: ties go to the first square",
         {"...", ".o.", "..."},
         {2},
         {2, 2, 2, 2, 0, 2, 2, 2, 2},
         Coord(0, 0)},
        {"an open hit: only placements over it, and none beside it",
         {".....", ".....", "..x..", ".....", "....."},
         {2, 3},
         {0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 1, 3, 0, 3, 1, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0},
         Coord(2, 1)},
        {"two hits in a row: only along the row",
         {".....", ".....", ".xx..", ".....", "....."},
         {3},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         Coord(0, 2)},
        {"nothing touches a sunk ship",
         {"SS..", "....", "....", "...."},
         {2},
         {0, 0, 0, 1, 0, 0, 0, 2, 2, 3, 3, 3, 2, 3, 3, 2},
         Coord(1, 2)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Field> const board = picture(c.rows);
        EXPECT_EQ(c.density, ProbabilityDensity().density(*board, c.afloat));
        EXPECT_EQ(c.expected, ProbabilityDensity().choose(*board, c.afloat));
    }
}

// --- Whole fleets ------------------------------------------------------------

// On a board that the fleet fills, every strategy needs exactly its squares.
TEST(SinkFleet, AFullBoardTakesOneShotPerSquare) {
    RandomShots const random;
    HuntTarget const hunt(false);
    HuntTarget const parity(true);
    ProbabilityDensity const density;
    for (Strategy const* strategy :
         std::vector<Strategy const*>{&random, &hunt, &parity, &density}) {
        SCOPED_TRACE(strategy->getName());
        Human target;
        target.addFields(Coord(5, 1));
        Ship* const carrier = new Aircraft();
        target.addShips(&carrier, 1);
        delete carrier;
        std::srand(2);
        ASSERT_TRUE(target.loadShips());
        EXPECT_EQ(5, sinkFleet(*strategy, &target));
    }
}

// The seeded games of the strength program: the person's fleet does not
// depend on the difficulty, and each strategy sinks it, never firing twice
// at a square; the better strategies need fewer shots over twenty games.
TEST(SinkFleet, SeededDefaultGames) {
    std::unique_ptr<Computer> const easy = match::makeComputer(false);
    std::unique_ptr<Computer> const hard = match::makeComputer(true);
    RandomShots const random;
    HuntTarget const hunt(false);
    ProbabilityDensity const density;
    long total[3] = {0, 0, 0};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::unique_ptr<Battleships> const a = match::prepare(*easy, seed);
        std::unique_ptr<Battleships> const b = match::prepare(*hard, seed);
        Field const& fleetA = *a->player0->ownField;
        Field const& fleetB = *b->player0->ownField;
        ASSERT_EQ(Coord(14, 14), Coord(fleetA.width, fleetA.height));
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 14; ++x) {
                ASSERT_EQ(fleetA.getShip(x, y) != nullptr, fleetB.getShip(x, y) != nullptr);
            }
        }
        int i = 0;
        for (Strategy const* strategy : std::vector<Strategy const*>{&random, &hunt, &density}) {
            std::unique_ptr<Battleships> const game = match::prepare(*easy, seed);
            int const shots = sinkFleet(*strategy, game->player0);
            EXPECT_TRUE(game->player0->isLose());
            EXPECT_GE(shots, 40); // the fleet's squares
            EXPECT_LE(shots, 196);
            total[i++] += shots;
        }
    }
    EXPECT_GT(total[0], total[1]);
    EXPECT_GT(total[1], total[2]);
}

} // namespace
