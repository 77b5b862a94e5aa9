/*
 * Tests how a player draws random numbers, places its fleet, reports on its ships and exchanges
 * shots. Most tests build template ships, hand them to a fresh Human through makePlayer, and then
 * work on the player's own copies from getShips. Random behaviour is made repeatable with srand
 * just before the call under test; seeding again with the same number lets a test read the same
 * draws itself and work out what the call must have done with them. Placements are checked by one
 * shared walk over the own board, which also accepts a fleet that is only partly placed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "coord.h"
#include "field.h"
#include "human.h"
#include "literal_placement.h"
#include "player.h"
#include "seeds.h"
#include "ship.h"

namespace {

// Fleet templates in fleet order; the tests hand them to players like the game does.
class Fleet {
  public:
    // A fleet of the given ship lengths (5 aircraft carrier down to 2 destroyer).
    explicit Fleet(std::vector<int> const& sizes) {
        for (int const size : sizes) {
            add(size);
        }
    }

    // A fleet of so many ships of each kind, biggest kind first.
    static Fleet ofCounts(int carriers, int battleships, int submarines, int destroyers) {
        Fleet fleet({});
        // The order of the counts matters: the index k also gives the length as 5 - k, so k = 0
        // adds carriers of 5 and k = 3 adds destroyers of 2.
        int const counts[] = {carriers, battleships, submarines, destroyers};
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < counts[k]; ++i) {
                fleet.add(5 - k);
            }
        }
        // The unique_ptr members rule out a copy, so the fleet is moved or built in place. The raw
        // pointers stay right either way, because the ships themselves stay put on the heap.
        return fleet;
    }

    // The fleet keeps ownership; the array and the ships in it are valid only while this object
    // lives.
    Ship* const* data() const { return raw.data(); }
    int count() const { return static_cast<int>(raw.size()); }

  private:
    // Adds one ship to both lists, so that index i means the same ship in each. Any length other
    // than 5, 4 or 3 gives a destroyer.
    void add(int size) {
        switch (size) {
        case 5:
            owned.push_back(std::make_unique<Aircraft>());
            break;
        case 4:
            owned.push_back(std::make_unique<Battleship>());
            break;
        case 3:
            owned.push_back(std::make_unique<Submarine>());
            break;
        default:
            owned.push_back(std::make_unique<Destroyer>());
            break;
        }
        // Read from owned.back() after the push, since the pointer was moved into the vector. A
        // later regrowth of the vector moves the unique_ptr but not the ship, so this address
        // stays good.
        raw.push_back(owned.back().get());
    }

    std::vector<std::unique_ptr<Ship>> owned;
    // The same ships as plain pointers in the same order, because addShips takes an array of
    // Ship*, which a vector of unique_ptr cannot supply.
    std::vector<Ship*> raw;
};

// A person with fresh boards of the given size and a copy of the fleet.
std::unique_ptr<Player> makePlayer(Coord const& size, Fleet const& fleet) {
    std::unique_ptr<Player> player = std::make_unique<Human>();
    player->addFields(size);
    // The player makes its own ships from these templates, so tests must compare against
    // getShips() and not against the fleet passed in.
    player->addShips(fleet.data(), fleet.count());
    return player;
}

// Checks that the own board holds exactly the placed ships of the fleet, each
// at its own squares, and that no two of them touch, corners included.
void expectFleetConsistent(Player const& player) {
    Field const& field = *player.ownField;
    int expectedSquares = 0;
    for (int i = 0; i < player.getShipsCount(); ++i) {
        Ship const* ship = player.getShips()[i];
        // Ships not placed are left out of the expected total, so the check also holds for a
        // placement that stopped halfway.
        if (!ship->isPlaced()) {
            continue;
        }
        expectedSquares += ship->getSize();
        for (int k = 0; k < ship->getSize(); ++k) {
            // A true direction runs down from the ship's coordinate, false runs to the right. A
            // submarine at (4, 0) with direction true covers (4, 0), (4, 1) and (4, 2).
            int const x = ship->getCoord().x + (ship->getDirection() ? 0 : k);
            int const y = ship->getCoord().y + (ship->getDirection() ? k : 0);
            EXPECT_EQ(field.getShip(x, y), ship) << "ship " << i << " square " << Coord(x, y);
        }
    }
    // Counted from the board's side this time, to find squares that refer to a ship where none
    // should be.
    int squares = 0;
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            Ship const* here = field.getShip(x, y);
            if (here == nullptr) {
                continue;
            }
            ++squares;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // The middle square and the ship's own neighbours give the same pointer and
                    // pass. At an edge this asks for squares off the board, such as (-1, -1) from
                    // (0, 0), and counts on null there.
                    Ship const* next = field.getShip(x + dx, y + dy);
                    EXPECT_TRUE(next == nullptr || next == here)
                        << "ships touch at " << Coord(x, y);
                }
            }
        }
    }
    // The first loop showed that each placed ship holds its own squares, so equal totals mean that
    // no other square holds a ship.
    EXPECT_EQ(squares, expectedSquares);
}

// ------------------------------------------------------------------ random

struct Range {
    // Both ends belong to the range: a is the smallest value allowed and b the largest.
    int a;
    int b;
};

class RandomRange : public testing::TestWithParam<Range> {};

// Seeds, reads the raw draw, seeds again and calls random, so that the value can be compared with
// the draw it was made from.
TEST_P(RandomRange, StaysWithinBoundsAndMatchesTheDraw) {
    Range const r = GetParam();
    // Worked out in 64 bits, as b - a + 1 can leave the range of int for wide ranges. For -5 to 5
    // the span is 11.
    int64_t const span = static_cast<int64_t>(r.b) - r.a + 1;
    std::set<int> seen;
    for (unsigned i = 1; i <= 4000; ++i) {
        unsigned const seed = spreadSeed(i);
        srand(seed);
        int64_t const draw = rand();
        srand(seed);
        int const value = Player::random(r.a, r.b);
        ASSERT_GE(value, r.a) << "seed " << seed;
        ASSERT_LE(value, r.b) << "seed " << seed;
        // Wider ranges, here 0 to INT_MAX - 1 and -1000000 to 1000000, are checked for their
        // bounds only.
        if (span <= (1 << 20)) {
            // Exact: a + floor(span * draw / (RAND_MAX + 1)), in whole numbers.
            int64_t const expected = r.a + span * draw / (static_cast<int64_t>(RAND_MAX) + 1);
            ASSERT_EQ(value, expected) << "seed " << seed << " draw " << draw;
        }
        seen.insert(value);
    }
    // The bounds were checked above, so as many different values as the span means that each value
    // of the range came up. Only small ranges can be expected to fill up in 4000 draws.
    if (span <= 10) {
        EXPECT_EQ(static_cast<int64_t>(seen.size()), span);
    }
}

// Negative bounds included: rounding toward zero there would step past b.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomRange,
                         testing::Values(Range{0, 0}, Range{0, 1}, Range{0, 9}, Range{3, 3},
                                         Range{7, 13}, Range{0, 195}, Range{0, 999999},
                                         Range{-1, -1}, Range{-3, 0}, Range{-5, 5}, Range{-10, -7},
                                         Range{0, INT_MAX - 1}, Range{-1000000, 1000000}),
                         [](testing::TestParamInfo<Range> const& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign is spelled out: -3 to 0 becomes "minus3to0".
                             auto name = [](int v) {
                                 return v < 0 ? "minus" + std::to_string(-static_cast<long>(v))
                                              : std::to_string(v);
                             };
                             return name(info.param.a) + "to" + name(info.param.b);
                         });

TEST(Random, ZeroOneSplitsTheGeneratorsRangeInHalves) {
    // glibc's rand gives 0 to 2^31 - 1, Windows' 0 to 2^15 - 1: the middle and
    // the nearness asked of the draws scale with the range.
    int64_t const range = static_cast<int64_t>(RAND_MAX) + 1;
    // Draws below half must give 0 and the rest 1. With RAND_MAX at 2^31 - 1, half is 2^30, and
    // that draw itself already gives 1.
    int64_t const half = range / 2;
    // A 2048th of the range: 2^20 for a range of 2^31, and 16 for a range of 2^15.
    int64_t const near = range >> 11;
    int lower = 0;
    int upper = 0;
    // Both start at the far ends of the range, so that real draws can only bring them closer to
    // the middle.
    int64_t closestBelow = 0;
    int64_t closestAbove = RAND_MAX;
    for (unsigned i = 1; i <= 20000; ++i) {
        unsigned const seed = spreadSeed(i);
        srand(seed);
        int64_t const draw = rand();
        srand(seed);
        int const value = Player::random(0, 1);
        ASSERT_EQ(value, draw >= half ? 1 : 0) << "seed " << seed << " draw " << draw;
        if (draw < half) {
            ++lower;
            closestBelow = std::max(closestBelow, draw);
        } else {
            ++upper;
            closestAbove = std::min(closestAbove, draw);
        }
    }
    // An even split of 20000 draws would be 10000 each; the limit leaves room for chance but
    // catches seeds that lean to one side.
    EXPECT_GT(lower, 9000);
    EXPECT_GT(upper, 9000);
    // Draws close to the middle were seen on both sides of it.
    EXPECT_GT(closestBelow, half - near);
    // Without draws this near the middle, a dividing point slightly off half could pass the exact
    // comparison in the loop unnoticed.
    EXPECT_LT(closestAbove, half + near);
}

// Code that replays a seed depends on this count. A range with a single value, such as 0 to 0,
// must still use up its draw although the result is known beforehand.
TEST(Random, EachCallConsumesExactlyOneDraw) {
    Range const ranges[] = {{0, 0}, {0, 1}, {5, 5}, {0, 100}, {-3, 3}};
    for (Range const r : ranges) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            srand(seed);
            Player::random(r.a, r.b);
            int const afterRandom = rand();
            srand(seed);
            // Throws away the draw that random should have used, so the next rand() is the second
            // value of the sequence, the one afterRandom must equal.
            rand();
            EXPECT_EQ(afterRandom, rand()) << r.a << ".." << r.b << " seed " << seed;
        }
    }
}

// ------------------------------------------------------------ loadShips

TEST(LoadShips, CarrierOnFiveByFiveFillsARowOrAColumn) {
    Fleet const fleet({5});
    // One player serves all the seeds, so each loadShips also has to clear the carrier left by the
    // round before.
    auto player = makePlayer(Coord(5, 5), fleet);
    // Each entry is the direction together with the column of an upright carrier or the row of a
    // flat one. Without the direction, row 2 and column 2 would count as one.
    std::set<std::pair<bool, int>> lines;
    for (unsigned i = 1; i <= 200; ++i) {
        unsigned const seed = spreadSeed(i);
        srand(seed);
        ASSERT_TRUE(player->loadShips()) << "seed " << seed;
        Ship const* carrier = player->getShips()[0];
        ASSERT_TRUE(carrier->isPlaced());
        EXPECT_TRUE(player->isReady());
        // A carrier of 5 fills the whole side of this board, so its start along its own direction
        // can only be 0.
        if (carrier->getDirection()) {
            EXPECT_EQ(carrier->getCoord().y, 0);
            lines.insert({true, carrier->getCoord().x});
        } else {
            EXPECT_EQ(carrier->getCoord().x, 0);
            lines.insert({false, carrier->getCoord().y});
        }
        expectFleetConsistent(*player);
    }
    // Both orientations and all five rows and columns occur.
    EXPECT_EQ(lines.size(), 10u);
}

TEST(LoadShips, FleetThatDoesNotFitLeavesItsPartialState) {
    Fleet const fleet({5, 5});
    // The board is only 2 high, so the first carrier must lie flat and fill a row. The other row
    // then touches it, and the second carrier has no place at all.
    auto player = makePlayer(Coord(5, 2), fleet);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        srand(seed);
        EXPECT_FALSE(player->loadShips());
        Ship* const* ships = player->getShips();
        // A failed loadShips does not undo its work: the first ship stays on the board and only
        // the second is left unplaced with a null coordinate. A caller that wants a clean board
        // must clear it itself.
        EXPECT_TRUE(ships[0]->isPlaced());
        EXPECT_FALSE(ships[0]->getDirection());
        EXPECT_EQ(ships[0]->getCoord().x, 0);
        EXPECT_FALSE(ships[1]->isPlaced());
        EXPECT_TRUE(ships[1]->getCoord().isNull());
        EXPECT_FALSE(player->isReady());
        EXPECT_EQ(player->getShipToPlace(), ships[1]);
        expectFleetConsistent(*player);
    }
}

TEST(LoadShips, NoBacktrackingAfterAnUnluckyFirstShip) {
    // Two carriers fit a 5 x 3 board only if the first takes the top or bottom row;
    // a first carrier in the middle row is kept and the second finds no room.
    Fleet const fleet({5, 5});
    // With a height of 3 both carriers must lie flat. They fit on rows 0 and 2 with row 1 free
    // between them, while a carrier on row 1 touches both other rows.
    auto player = makePlayer(Coord(5, 3), fleet);
    int fitted = 0;
    int stuck = 0;
    for (unsigned i = 1; i <= 60; ++i) {
        unsigned const seed = spreadSeed(i);
        srand(seed);
        bool const ok = player->loadShips();
        Ship* const* ships = player->getShips();
        ASSERT_TRUE(ships[0]->isPlaced());
        bool const middle = ships[0]->getCoord().y == 1;
        EXPECT_EQ(ok, !middle) << "seed " << seed;
        EXPECT_EQ(ships[1]->isPlaced(), !middle) << "seed " << seed;
        EXPECT_EQ(player->isReady(), !middle) << "seed " << seed;
        (middle ? stuck : fitted) += 1;
        expectFleetConsistent(*player);
    }
    // Both outcomes must turn up among the 60 seeds, or one half of the comparisons above would
    // never have been tried.
    EXPECT_GT(fitted, 0);
    EXPECT_GT(stuck, 0);
}

TEST(LoadShips, ClearsHandPlacedShipsAndPlacesTheWholeFleetAnew) {
    Fleet const fleet({5, 4, 3, 2});
    auto player = makePlayer(Coord(10, 10), fleet);
    Ship* const* ships = player->getShips();
    // Leaves traces of an earlier game for loadShips to deal with: two placed ships, a hit count,
    // a miss on the own board and a hit on the picture of the enemy.
    ASSERT_TRUE(player->setShip(ships[0], Coord(0, 0), false));
    ASSERT_TRUE(player->setShip(ships[2], Coord(9, 5), true));
    ships[2]->hit();
    ASSERT_TRUE(player->ownField->set(Coord(4, 4), CELL_MISS));
    ASSERT_TRUE(player->enemyField->set(Coord(4, 4), CELL_HIT));

    for (unsigned seed = 1; seed <= 30; ++seed) {
        srand(seed);
        ASSERT_TRUE(player->loadShips());
        EXPECT_TRUE(player->isReady());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ships[i]->hits, 0);
        }
        expectFleetConsistent(*player);
        int fired = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // A square not fired at reads 0, so the sum stays 0 only if the miss at (4, 4) was
                // wiped from the own board.
                fired += player->ownField->get(x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(player->enemyField->get(4, 4), CELL_HIT); // the picture is left alone
    }
}

TEST(LoadShips, EmptyFleetSucceedsWithoutDrawing) {
    Fleet const fleet({});
    auto player = makePlayer(Coord(4, 4), fleet);
    srand(77);
    int const first = rand();
    srand(77);
    EXPECT_TRUE(player->loadShips());
    // The first value after the seed is still to come, so loadShips has taken nothing from the
    // generator.
    EXPECT_EQ(rand(), first);
}

// The game's placement against the step-by-step one: same ships at the same
// squares, same result, same number of draws, for many boards and fleets.
TEST(LoadShips, AgreesWithTheLiteralPlacementDrawForDraw) {
    struct FleetCase {
        char const* label;
        int carriers;
        int battleships;
        int submarines;
        int destroyers;
    };
    FleetCase const fleets[] = {
        {"default", 2, 3, 4, 3},
        {"hundred mixed", 10, 20, 30, 40},
        {"hundred destroyers", 0, 0, 0, 100},
        {"one submarine", 0, 0, 1, 0},
        {"five carriers", 5, 0, 0, 0},
        {"two battleships", 0, 2, 0, 0},
        {"empty", 0, 0, 0, 0},
    };
    // The small sides lie close to the ship lengths, where placement is tight or impossible; the
    // large ones give the fleets of a hundred ships a chance to fit.
    int const sides[] = {1, 2, 3, 4, 5, 7, 9, 12, 14, 17, 22, 30, 100};
    int const sideCount = static_cast<int>(sizeof(sides) / sizeof(sides[0]));
    int const fleetCount = static_cast<int>(sizeof(fleets) / sizeof(fleets[0]));

    int fitted = 0;
    int failed = 0;
    unsigned seed = 1000;
    for (int f = 0; f < fleetCount; ++f) {
        Fleet const fleet = Fleet::ofCounts(fleets[f].carriers, fleets[f].battleships,
                                            fleets[f].submarines, fleets[f].destroyers);
        for (int i = 0; i < sideCount; ++i) {
            for (int j = 0; j < sideCount; ++j) {
                // Every width with every height for the first fleets; a sample for the rest.
                if (f >= 2 && (i + j + f) % 3 != 0) {
                    continue;
                }
                Coord const size(sides[i], sides[j]);
                // Raised only for boards that are played, so adding a fleet or a side changes the
                // seeds of the cases after it.
                ++seed;
                auto fast = makePlayer(size, fleet);
                // Built from the same templates, but each player has ships of its own, so the two
                // cannot be compared by pointer.
                auto literal = makePlayer(size, fleet);

                srand(seed);
                bool const fastResult = fast->loadShips();
                // The next value from the generator shows how far loadShips moved it. If both ways
                // took the same number of draws from the same seed, these next values agree.
                int const fastNext = rand();
                srand(seed);
                bool const literalResult = literalLoadShips(*literal);
                int const literalNext = rand();

                SCOPED_TRACE(testing::Message()
                             << fleets[f].label << " on " << size << " seed " << seed);
                ASSERT_EQ(fastResult, literalResult);
                ASSERT_EQ(fastNext, literalNext) << "a different number of draws";
                // Turn each player's ship pointers into positions in the fleet, which can be
                // compared between the two boards.
                std::map<Ship const*, int> fastIndex;
                std::map<Ship const*, int> literalIndex;
                for (int k = 0; k < fleet.count(); ++k) {
                    Ship const* a = fast->getShips()[k];
                    Ship const* b = literal->getShips()[k];
                    ASSERT_EQ(a->isPlaced(), b->isPlaced()) << "ship " << k;
                    ASSERT_EQ(a->getCoord(), b->getCoord()) << "ship " << k;
                    ASSERT_EQ(a->getDirection(), b->getDirection()) << "ship " << k;
                    fastIndex[a] = k;
                    literalIndex[b] = k;
                }
                // Gives empty squares a number too, so that a ship on one board against an empty
                // square on the other shows up as a difference. A pointer to a ship outside the
                // fleet would make at() throw.
                fastIndex[nullptr] = -1;
                literalIndex[nullptr] = -1;
                for (int y = 0; y < size.y; ++y) {
                    for (int x = 0; x < size.x; ++x) {
                        ASSERT_EQ(fastIndex.at(fast->ownField->getShip(x, y)),
                                  literalIndex.at(literal->ownField->getShip(x, y)))
                            << Coord(x, y);
                    }
                }
                // Checking one board is enough, as the loops above found the same ships on the
                // same squares of the other.
                expectFleetConsistent(*fast);
                (fastResult ? fitted : failed) += 1;
            }
        }
    }
    // The comparison covered fleets that fit and fleets that ran out of room.
    EXPECT_GT(fitted, 100);
    // Without enough cases on both sides, agreement could rest on easy boards alone.
    EXPECT_GT(failed, 100);
}

// ------------------------------------------------------------------ fleet

TEST(Fleet, ShipToPlaceFollowsFleetOrder) {
    Fleet const fleet({5, 4, 3, 2});
    auto player = makePlayer(Coord(10, 10), fleet);
    Ship* const* ships = player->getShips();
    EXPECT_FALSE(player->isReady());
    // The next ship is the first one in fleet order that is not placed, whatever order the ships
    // were set in.
    EXPECT_EQ(player->getShipToPlace(), ships[0]);

    // Setting a later ship first does not change which one comes next.
    ASSERT_TRUE(player->setShip(ships[1], Coord(0, 9), false));
    EXPECT_EQ(player->getShipToPlace(), ships[0]);
    ASSERT_TRUE(player->setShip(ships[0], Coord(0, 0), false));
    EXPECT_EQ(player->getShipToPlace(), ships[2]);
    // A refused placement leaves the same ship to place.
    EXPECT_FALSE(player->setShip(ships[2], Coord(0, 1), false));
    EXPECT_EQ(player->getShipToPlace(), ships[2]);
    ASSERT_TRUE(player->setShip(ships[2], Coord(9, 2), true));
    EXPECT_FALSE(player->isReady());
    EXPECT_EQ(player->getShipToPlace(), ships[3]);
    ASSERT_TRUE(player->setShip(ships[3], Coord(4, 4), true));
    EXPECT_EQ(player->getShipToPlace(), nullptr);
    EXPECT_TRUE(player->isReady());
    expectFleetConsistent(*player);
}

TEST(Fleet, CopiesTheTemplatesOnceAndResetsThemLater) {
    Fleet const fleet({5, 3});
    auto player = makePlayer(Coord(8, 8), fleet);
    ASSERT_EQ(player->getShipsCount(), 2);
    Ship* const* ships = player->getShips();
    // Kept to show later that the second addShips did not replace the ship objects.
    Ship* const first = ships[0];
    EXPECT_NE(first, fleet.data()[0]);
    EXPECT_EQ(typeid(*ships[0]), typeid(Aircraft));
    EXPECT_EQ(typeid(*ships[1]), typeid(Submarine));
    ASSERT_TRUE(player->setShip(ships[1], Coord(2, 2), true));
    ships[1]->hit();

    // Different in number and kind on purpose: a player that already has ships keeps them, ignores
    // the new templates and only resets its own ships to unplaced and unhit.
    Fleet const other({2, 2, 2});
    player->addShips(other.data(), other.count());
    EXPECT_EQ(player->getShipsCount(), 2);
    EXPECT_EQ(player->getShips()[0], first);
    EXPECT_FALSE(ships[1]->isPlaced());
    EXPECT_EQ(ships[1]->hits, 0);
    EXPECT_TRUE(ships[1]->getCoord().isNull());
    EXPECT_FALSE(ships[1]->getDirection());
}

TEST(Fleet, BiggestAndSmallestUnsunkFollowFleetOrder) {
    Fleet const fleet({5, 4, 4, 3, 2, 2});
    auto player = makePlayer(Coord(10, 10), fleet);
    Ship* const* s = player->getShips();
    // The answer goes by position in the fleet: the biggest is the first ship not sunk and the
    // smallest the last one. Of the two destroyers s[5] is therefore given before s[4], and of the
    // battleships s[1] before s[2].
    EXPECT_EQ(player->getNotDestroyedShipBiggest(), s[0]);
    EXPECT_EQ(player->getNotDestroyedShipSmallest(), s[5]);
    // Setting hits to the ship's length sinks it without any board or shot, which is all these
    // queries look at.
    s[0]->hits = 5;
    s[5]->hits = 2;
    EXPECT_EQ(player->getNotDestroyedShipBiggest(), s[1]);
    EXPECT_EQ(player->getNotDestroyedShipSmallest(), s[4]);
    s[1]->hits = 4;
    s[4]->hits = 2;
    s[3]->hits = 3;
    // With only s[2] afloat, the same ship is both the biggest and the smallest.
    EXPECT_EQ(player->getNotDestroyedShipBiggest(), s[2]);
    EXPECT_EQ(player->getNotDestroyedShipSmallest(), s[2]);
    EXPECT_FALSE(player->isLose());
    s[2]->hits = 4;
    EXPECT_EQ(player->getNotDestroyedShipBiggest(), nullptr);
    EXPECT_EQ(player->getNotDestroyedShipSmallest(), nullptr);
    EXPECT_TRUE(player->isLose());
}

TEST(Fleet, EmptyFleetIsReadyAndLost) {
    Fleet const fleet({});
    auto player = makePlayer(Coord(3, 3), fleet);
    EXPECT_EQ(player->getShipsCount(), 0);
    // Ready asks that no ship is unplaced and lost that no ship is afloat. With no ships both hold
    // at once, so a player with an empty fleet counts as beaten from the start.
    EXPECT_TRUE(player->isReady());
    EXPECT_TRUE(player->isLose());
    EXPECT_EQ(player->getShipToPlace(), nullptr);
    EXPECT_EQ(player->getNotDestroyedShipBiggest(), nullptr);
    EXPECT_EQ(player->getNotDestroyedShipSmallest(), nullptr);
    for (int mode : {0, 1, 2}) {
        EXPECT_EQ(player->getShipsCount(mode), "");
    }
}

// One fleet summary: the fleet, which ships are placed and sunk ('1' per ship), the mode.
struct SummaryCase {
    char const* label;
    std::vector<int> sizes;
    // One character per ship in fleet order, so this and the next string must be as long as sizes.
    char const* placed;
    char const* sunk;
    // 0 counts the ships not placed yet and 1 the ships not sunk. Any other mode counts none, but
    // the kinds are still listed with 0x.
    int mode;
    char const* expected;
};

class FleetSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(FleetSummary, Text) {
    SummaryCase const& k = GetParam();
    Fleet const fleet(k.sizes);
    auto player = makePlayer(Coord(20, 20), fleet);
    for (int i = 0; i < fleet.count(); ++i) {
        Ship* ship = player->getShips()[i];
        // Only sets the ship's flag and puts nothing on the board, so a case can mark any mix of
        // ships without finding squares for them.
        ship->place(k.placed[i] == '1');
        if (k.sunk[i] == '1') {
            ship->hits = ship->getSize();
        }
    }
    EXPECT_EQ(player->getShipsCount(k.mode), k.expected);
}

// Ships are grouped only while neighbours in the fleet are of one kind, so lengths 5, 4, 5 list
// the carrier twice. In SomePlacedModeZero the placed string 100101 leaves one ship of each kind
// unplaced, hence 1x three times.
INSTANTIATE_TEST_SUITE_P(
    Fleets, FleetSummary,
    testing::Values(SummaryCase{"MixedFleetUnplaced",
                                {5, 4, 4, 3, 2},
                                "00000",
                                "00000",
                                0,
                                "1x aircraft carrier, 2x battleship, 1x submarine, 1x destroyer"},
                    SummaryCase{"MixedFleetBattleshipsSunk",
                                {5, 4, 4, 3, 2},
                                "11111",
                                "01100",
                                1,
                                "1x aircraft carrier, 0x battleship, 1x submarine, 1x destroyer"},
                    SummaryCase{"AllPlacedModeZero",
                                {5, 4, 4, 3, 2},
                                "11111",
                                "01100",
                                0,
                                "0x aircraft carrier, 0x battleship, 0x submarine, 0x destroyer"},
                    SummaryCase{"SomePlacedModeZero",
                                {5, 5, 4, 3, 3, 3},
                                "100101",
                                "000000",
                                0,
                                "1x aircraft carrier, 1x battleship, 1x submarine"},
                    SummaryCase{"NoneSunkModeOne",
                                {5, 5, 4, 3, 3, 3},
                                "111111",
                                "000000",
                                1,
                                "2x aircraft carrier, 1x battleship, 3x submarine"},
                    SummaryCase{"OtherModeCountsNothing",
                                {5, 4, 3, 2},
                                "0000",
                                "0000",
                                2,
                                "0x aircraft carrier, 0x battleship, 0x submarine, 0x destroyer"},
                    SummaryCase{"NegativeModeCountsNothing",
                                {5, 2},
                                "10",
                                "01",
                                -1,
                                "0x aircraft carrier, 0x destroyer"},
                    SummaryCase{"DefaultFleet",
                                {5, 5, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2},
                                "000000000000",
                                "000000000000",
                                0,
                                "2x aircraft carrier, 3x battleship, 4x submarine, 3x destroyer"},
                    SummaryCase{"OnlyNeighboursGroup",
                                {5, 4, 5},
                                "000",
                                "000",
                                0,
                                "1x aircraft carrier, 1x battleship, 1x aircraft carrier"},
                    SummaryCase{"OneShip", {2}, "1", "0", 1, "1x destroyer"},
                    SummaryCase{"EmptyFleet", {}, "", "", 0, ""}),
    [](testing::TestParamInfo<SummaryCase> const& info) { return std::string(info.param.label); });

// ------------------------------------------------------------------ shots

TEST(PlayerShots, PlayRecordsOnBothBoardsAndRefusesRepeats) {
    Fleet const fleet({2});
    auto shooter = makePlayer(Coord(6, 6), fleet);
    auto target = makePlayer(Coord(6, 6), fleet);
    Ship* const destroyer = target->getShips()[0];
    // Covers (1, 1) and (2, 1), so the second hit sinks it.
    ASSERT_TRUE(target->setShip(destroyer, Coord(1, 1), false));

    EXPECT_TRUE(shooter->play(Coord(0, 0), target.get()));
    EXPECT_EQ(target->ownField->get(0, 0), CELL_MISS);
    EXPECT_EQ(shooter->enemyField->get(0, 0), CELL_MISS);
    EXPECT_EQ(shooter->ownField->get(0, 0), 0);

    EXPECT_TRUE(shooter->play(Coord(1, 1), target.get()));
    EXPECT_EQ(target->ownField->get(1, 1), CELL_HIT);
    EXPECT_EQ(shooter->enemyField->get(1, 1), CELL_HIT);
    EXPECT_EQ(destroyer->hits, 1);
    // A hit alone does not tell the shooter which ship was struck; the picture shows a ship only
    // once it is sunk.
    EXPECT_EQ(shooter->enemyField->getShip(1, 1), nullptr);

    // Repeated squares and squares off the board: no effect at all.
    for (Coord const c : {Coord(0, 0), Coord(1, 1), Coord(6, 0), Coord(-1, -1)}) {
        EXPECT_FALSE(shooter->play(c, target.get())) << c;
    }
    EXPECT_EQ(destroyer->hits, 1);
    EXPECT_EQ(target->ownField->get(0, 0), CELL_MISS);
    EXPECT_EQ(shooter->enemyField->get(1, 1), CELL_HIT);
    EXPECT_FALSE(target->isLose());

    EXPECT_TRUE(shooter->play(Coord(2, 1), target.get()));
    EXPECT_TRUE(destroyer->isDestroyed());
    EXPECT_TRUE(target->isLose());
    // Sinking puts a copy of the ship on the shooter's picture, on all its squares, including the
    // one hit earlier. It is a separate object, so the picture never leads to the target's own
    // ship.
    Ship const* copy = shooter->enemyField->getShip(1, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, destroyer);
    EXPECT_EQ(shooter->enemyField->getShip(2, 1), copy);
    EXPECT_TRUE(copy->isDestroyed());
    EXPECT_FALSE(shooter->play(Coord(2, 1), target.get()));

    // New boards drop the copy with the old picture.
    shooter->addFields(Coord(3, 3));
    EXPECT_EQ(shooter->enemyField->width, 3);
    // (1, 1) still lies on the 3 x 3 board, so null here shows a fresh picture and not just a
    // square off the board.
    EXPECT_EQ(shooter->enemyField->getShip(1, 1), nullptr);
    EXPECT_EQ(shooter->ownField->height, 3);
}

TEST(PlayerShots, HitAndIsHitGoToTheOwnBoard) {
    Fleet const fleet({3});
    auto player = makePlayer(Coord(5, 5), fleet);
    Ship* const sub = player->getShips()[0];
    ASSERT_TRUE(player->setShip(sub, Coord(4, 0), true));
    EXPECT_TRUE(player->isShipSetable(sub, Coord(0, 0), false));
    // Column 3 lies right beside the submarine's own place in column 4, yet the answer is no even
    // though the ship asked about is the one standing there.
    EXPECT_FALSE(player->isShipSetable(sub, Coord(3, 0), true));
    Ship* sunk = nullptr;
    // The results are 0 for a square not fired at, 1 for a miss and 2 for a hit. A square off the
    // board, such as (5, 0) below, reads as 1, so it never looks open to a shot.
    EXPECT_EQ(player->isHit(Coord(4, 0)), 0);
    EXPECT_EQ(player->hit(Coord(4, 0), sunk), 2);
    EXPECT_EQ(player->isHit(Coord(4, 0)), 2);
    EXPECT_EQ(player->hit(Coord(0, 0), sunk), 1);
    EXPECT_EQ(player->isHit(Coord(0, 0)), 1);
    EXPECT_EQ(player->isHit(Coord(5, 0)), 1);
    player->hit(Coord(4, 1), sunk);
    EXPECT_EQ(player->hit(Coord(4, 2), sunk), 2);
    // The second argument receives the ship when its last square is hit, here the player's own
    // object and not a copy.
    EXPECT_EQ(sunk, sub);
    EXPECT_EQ(player->enemyField->get(4, 0), 0);
}

TEST(HumanPlayer, NeverShootsOnItsOwnAndScoresNothing) {
    Fleet const fleet({2});
    auto person = makePlayer(Coord(4, 4), fleet);
    auto other = makePlayer(Coord(4, 4), fleet);
    ASSERT_TRUE(other->setShip(other->getShips()[0], Coord(0, 0), false));
    // This overload is where a player would choose its own shot. A person's shots come from
    // outside with a coordinate, so it returns false and leaves the other board untouched.
    EXPECT_FALSE(person->play(other.get()));
    EXPECT_EQ(other->ownField->get(0, 0), 0);
    Coord c(0, 0);
    EXPECT_EQ(person->testSituation(other->getShips()[0], c), 0);
    // The score is 0 whatever is passed, even without a ship and with a square off the 4 x 4
    // board.
    EXPECT_EQ(person->testSituation(nullptr, Coord(9, 9)), 0);

    // Cloned before addFields and addShips, so the copy must have the same type but no boards and
    // no ships.
    Human const fresh;
    std::unique_ptr<Player> const copy(fresh.clone());
    EXPECT_EQ(typeid(*copy), typeid(Human));
    EXPECT_EQ(copy->ownField, nullptr);
    EXPECT_EQ(copy->enemyField, nullptr);
    EXPECT_EQ(copy->getShipsCount(), 0);
}

} // namespace
