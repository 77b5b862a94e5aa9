/*
 * Exercises the board from single squares up to its change history. A board keeps a state per
 * square and pointers to the ships on it: setShip places a ship the caller owns, hit resolves a
 * shot and names a ship it sinks, and fire records that outcome on a second board, a picture of
 * the opponent's, with a copy of the sunk ship that the picture owns. The targeting queries read
 * such a picture. Placement rules are checked against closed formulas, hand counts and an
 * independent rectangle model, and the change stamps against a list of steps that build on one
 * another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "coord.h"
#include "counted_ship.h"
#include "field.h"
#include "fleet.h"
#include "game_checks.h"
#include "ship.h"

namespace {

using game_checks::firedSquares;
using game_checks::shipSquares;

// ---------------------------------------------------------------- squares

TEST(FieldSquares, FreshBoardIsEmptyAndBoundsAreExact) {
    Field const field(Coord(4, 3));
    EXPECT_EQ(field.width, 4);
    EXPECT_EQ(field.height, 3);
    EXPECT_EQ(shipSquares(field), 0);
    EXPECT_EQ(firedSquares(field), 0);

    // The size is exclusive: on 4 x 3 the last square is (3, 2), and column 4 and row 3 are
    // already outside.
    EXPECT_FALSE(field.isOutOfRange(0, 0));
    EXPECT_FALSE(field.isOutOfRange(3, 2));
    EXPECT_TRUE(field.isOutOfRange(4, 0));
    EXPECT_TRUE(field.isOutOfRange(0, 3));
    EXPECT_TRUE(field.isOutOfRange(-1, 0));
    EXPECT_TRUE(field.isOutOfRange(0, -1));
}

TEST(FieldSquares, SetGetAndIsHit) {
    Field field(Coord(4, 3));
    Coord const c(3, 2);
    EXPECT_EQ(field.isHit(c), 0);
    ASSERT_TRUE(field.set(c, CELL_MISS));
    EXPECT_EQ(field.get(c), 1);
    EXPECT_EQ(field.get(3, 2), 1);
    EXPECT_EQ(field.isHit(c), 1);
    ASSERT_TRUE(field.set(c, CELL_HIT));
    EXPECT_EQ(field.isHit(3, 2), 2);
    // The value is written unchecked; isHit reports only positive states.
    ASSERT_TRUE(field.set(c, -4));
    EXPECT_EQ(field.get(c), -4);
    EXPECT_EQ(field.isHit(c), 0);

    // Off the board: fixed answers, nothing written.
    Coord const off(4, 2);
    // Off the board isHit answers 1, the same as for a miss, so a caller looking for unfired
    // squares passes over it, while get answers 0. The fired count of 1 at the end is the on-board
    // square that still holds -4.
    EXPECT_FALSE(field.set(off, CELL_HIT));
    EXPECT_EQ(field.get(off), 0);
    EXPECT_EQ(field.isHit(off), 1);
    EXPECT_EQ(field.getShip(off), nullptr);
    EXPECT_EQ(field.isHit(Coord()), 1);
    EXPECT_EQ(firedSquares(field), 1);
}

TEST(FieldSquares, BoardWithoutSquares) {
    Destroyer destroyer;
    Boat boat;
    // Zero in one direction is enough to leave no squares, and a negative size must behave the
    // same way. The squares tried include (0, 3) on 0 x 4 and (3, 0) on 4 x 0, where one
    // coordinate is within the size and the other is not.
    for (Coord const size : {Coord(0, 0), Coord(0, 4), Coord(4, 0), Coord(-2, 3)}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        Field field(size);
        field.null();
        for (Coord const c : {Coord(0, 0), Coord(1, 1), Coord(0, 3), Coord(3, 0), Coord()}) {
            SCOPED_TRACE(testing::Message() << "square " << c);
            EXPECT_TRUE(field.isOutOfRange(c.x, c.y));
            EXPECT_EQ(field.get(c), 0);
            EXPECT_EQ(field.getShip(c), nullptr);
            EXPECT_EQ(field.isHit(c), 1);
            EXPECT_FALSE(field.set(c, CELL_MISS));
            EXPECT_FALSE(field.isShipSetable(&boat, c, false));
            EXPECT_FALSE(field.setShip(&boat, c, true));
            // Starts out non-null so that the check below proves hit resets the reference even
            // when the shot lands nowhere.
            Ship* sunk = &destroyer;
            EXPECT_EQ(field.hit(c, sunk), 1);
            EXPECT_EQ(sunk, nullptr);
            EXPECT_FALSE(field.fire(c, CELL_HIT, nullptr));
            EXPECT_FALSE(field.isTargetable(c));
            EXPECT_FALSE(field.isShipTargetable(&boat, c));
            EXPECT_FALSE(field.isShipTargetable(&boat, c, false));
        }
        EXPECT_FALSE(boat.isPlaced());
    }
}

// -------------------------------------------------------------- placement

// The number of (first square, orientation) pairs at which a ship of length n
// may stand on an empty W x H board is (W-n+1)*H horizontally and W*(H-n+1)
// vertically; a one-square ship is accepted at every square in either.
struct CountCase {
    int width;
    int height;
};

class PlacementCount : public testing::TestWithParam<CountCase> {};

TEST_P(PlacementCount, EmptyBoardMatchesClosedForm) {
    CountCase const& b = GetParam();
    Field const field(Coord(b.width, b.height));
    // For n = 2 on the 4 x 7 board the formula gives 3 * 7 = 21 lying and 4 * 6 = 24 standing
    // starts. The lengths go up to 5, so several boards are too small for the longer ships and
    // must give 0.
    for (int n = 1; n <= 5; ++n) {
        std::unique_ptr<Ship> const ship = makeShip(n);
        long horizontal = 0;
        long vertical = 0;
        // Starts off the board are scanned too: none may be accepted.
        for (int y = -2; y < b.height + 2; ++y) {
            for (int x = -2; x < b.width + 2; ++x) {
                horizontal += field.isShipSetable(ship.get(), Coord(x, y), false) ? 1 : 0;
                vertical += field.isShipSetable(ship.get(), Coord(x, y), true) ? 1 : 0;
            }
        }
        // Both the size and the number of starts are held at zero or above. Without this a 1 x 5
        // board and length 5 would give 1 - 5 + 1 = -3 starts per row, and a negative count that
        // no scan can match.
        long const w = std::max(0, b.width);
        long const h = std::max(0, b.height);
        EXPECT_EQ(horizontal, std::max(0L, w - n + 1) * h) << "length " << n;
        EXPECT_EQ(vertical, w * std::max(0L, h - n + 1)) << "length " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, PlacementCount,
                         testing::Values(CountCase{1, 1}, CountCase{5, 1}, CountCase{1, 5},
                                         CountCase{4, 7}, CountCase{10, 10}, CountCase{14, 14},
                                         CountCase{3, 30}, CountCase{30, 2}, CountCase{0, 6}),
                         [](testing::TestParamInfo<CountCase> const& info) {
                             // The size doubles as the test name, such as 4x7; names within a
                             // suite must be unique, so a size may appear once in the list.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(FieldPlacement, BattleshipAtTheEdgeOfTenByTen) {
    Field const field(Coord(10, 10));
    Battleship b;
    struct Case {
        Coord at;
        bool vertical;
        bool fits;
    };
    // Four squares from column 6 end at column 9, the last one; from column 7 they would need
    // column 10. Rows work the same way for a standing ship.
    Case const cases[] = {
        {Coord(6, 0), false, true},
        {Coord(7, 0), false, false},
        {Coord(0, 6), true, true},
        {Coord(0, 7), true, false},
        // The orientation matters: (6, 9) fits only lying down.
        {Coord(6, 9), false, true},
        {Coord(6, 9), true, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(field.isShipSetable(&b, c.at, c.vertical), c.fits)
            << c.at << (c.vertical ? " standing" : " lying");
    }
}

TEST(FieldPlacement, AroundADestroyerAtTwoTwo) {
    Field field(Coord(10, 10));
    Destroyer d;
    ASSERT_TRUE(field.setShip(&d, Coord(2, 2), false));
    EXPECT_EQ(field.getShip(2, 2), &d);
    EXPECT_EQ(field.getShip(3, 2), &d);
    EXPECT_EQ(shipSquares(field), 2);

    struct Case {
        int size;
        Coord c;
        bool vertical;
        bool accepted;
    };
    // The destroyer fills (2, 2) and (3, 2), so its ring spans columns 1 to 4 and rows 1 to 3. A
    // ship is refused as soon as one of its squares lies in that rectangle: length 2 from (4, 2)
    // starts in it, while from (5, 2) it stays clear. Corners count like sides, so ships may not
    // touch diagonally.
    Case const cases[] = {
        {2, Coord(5, 2), false, true},  {2, Coord(4, 2), false, false}, // end on the ring
        {1, Coord(1, 1), false, false}, {1, Coord(4, 3), false, false}, // ring corners
        {1, Coord(4, 1), true, false},  {1, Coord(1, 3), true, false},
        {1, Coord(2, 1), false, false}, {1, Coord(3, 3), false, false}, // ring sides
        {1, Coord(1, 2), false, false}, {1, Coord(4, 2), false, false},
        {1, Coord(0, 0), false, true},  {1, Coord(5, 4), false, true}, // just outside
        {1, Coord(2, 4), false, true},  {1, Coord(5, 1), false, true},
        {3, Coord(4, 3), true, false},  {3, Coord(4, 4), true, true}, // vertical past the corner
        {3, Coord(0, 0), true, true},   {3, Coord(0, 0), false, true},
        {3, Coord(0, 1), false, false}, {3, Coord(5, 3), true, true},
        {4, Coord(1, 4), false, true},  {4, Coord(0, 3), false, false},
        {5, Coord(5, 0), true, true},   {2, Coord(2, 2), false, false}, // on the ship itself
    };
    // The probing ships are never placed, so each case sees the board with the one destroyer and
    // the order of the cases does not matter.
    for (Case const& k : cases) {
        std::unique_ptr<Ship> const ship = makeShip(k.size);
        EXPECT_EQ(field.isShipSetable(ship.get(), k.c, k.vertical), k.accepted)
            << "length " << k.size << " at " << k.c << (k.vertical ? " vertical" : " horizontal");
    }

    // Hand count for a second destroyer: rows 1 to 3 keep starts 5 to 8 only, columns
    // 1 to 4 keep starts 4 to 8 only: 3*4 + 7*9 = 75 horizontal, 4*5 + 6*9 = 74 vertical.
    long horizontal = 0;
    long vertical = 0;
    Destroyer probe;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            horizontal += field.isShipSetable(&probe, Coord(x, y), false) ? 1 : 0;
            vertical += field.isShipSetable(&probe, Coord(x, y), true) ? 1 : 0;
        }
    }
    EXPECT_EQ(horizontal, 75);
    EXPECT_EQ(vertical, 74);
}

// One ship already standing on the board, for the exhaustive ring test.
struct Standing {
    char const* label;
    int size;
    Coord c;
    bool vertical;
};

class PlacementRing : public testing::TestWithParam<Standing> {};

// Every ship of every length and orientation at every start, compared with
// the rule as a rectangle: all squares on the board and none of them inside
// the standing ship's rectangle grown by one square on each side.
TEST_P(PlacementRing, RefusedExactlyInsideTheGrownRectangle) {
    Standing const& s = GetParam();
    int const w = 10;
    int const h = 8;
    Field field(Coord(w, h));
    std::unique_ptr<Ship> const standing = makeShip(s.size);
    ASSERT_TRUE(field.setShip(standing.get(), s.c, s.vertical));
    // The grown rectangle, with both ends included. A lying destroyer at (2, 2) gives left 1, top
    // 1, right 2 + 2 = 4 and bottom 2 + 1 = 3. For ships at an edge it reaches past the board,
    // which does no harm because squares off the board are refused anyway.
    int const left = s.c.x - 1;
    int const top = s.c.y - 1;
    int const right = s.c.x + (s.vertical ? 1 : s.size);
    int const bottom = s.c.y + (s.vertical ? s.size : 1);

    for (int n = 1; n <= 5; ++n) {
        std::unique_ptr<Ship> const ship = makeShip(n);
        for (bool const vertical : {false, true}) {
            // Starts run one square beyond the board on every side, so that a ship hanging over
            // the left or top edge is tried as well as one running off the right or bottom.
            for (int y = -1; y <= h; ++y) {
                for (int x = -1; x <= w; ++x) {
                    bool expected = true;
                    // The model looks at every square of the candidate, not just its ends: a long
                    // ship can cross the ring with both ends outside it.
                    for (int k = 0; k < n; ++k) {
                        int const sx = vertical ? x : x + k;
                        int const sy = vertical ? y + k : y;
                        bool const onBoard = sx >= 0 && sx < w && sy >= 0 && sy < h;
                        bool const inRing = sx >= left && sx <= right && sy >= top && sy <= bottom;
                        if (!onBoard || inRing) {
                            expected = false;
                        }
                    }
                    // An assertion rather than an expectation, so the first wrong start ends the
                    // test and is not buried under hundreds of further failures.
                    ASSERT_EQ(field.isShipSetable(ship.get(), Coord(x, y), vertical), expected)
                        << "length " << n << " at " << Coord(x, y)
                        << (vertical ? " vertical" : " horizontal");
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ships, PlacementRing,
    testing::Values(Standing{"DestroyerMiddle", 2, Coord(2, 2), false},
                    Standing{"SubmarineVertical", 3, Coord(5, 3), true},
                    Standing{"CarrierTopLeftCorner", 5, Coord(0, 0), false},
                    Standing{"BattleshipBottomRightEdge", 4, Coord(9, 4), true},
                    Standing{"BoatOnLeftEdge", 1, Coord(0, 4), false}),
    [](testing::TestParamInfo<Standing> const& info) { return std::string(info.param.label); });

TEST(FieldPlacement, ShipsAlongEdgesAndInAllFourCorners) {
    Field field(Coord(10, 10));
    // Three carriers on one board are accepted: the board checks squares, not how many ships of a
    // kind a fleet may have.
    Aircraft topLeft;
    Aircraft topRight;
    Battleship bottomRight;
    Aircraft bottomLeft;
    Destroyer leftEdge;
    EXPECT_TRUE(field.setShip(&topLeft, Coord(0, 0), false));
    EXPECT_TRUE(field.setShip(&topRight, Coord(9, 0), true));
    EXPECT_TRUE(field.setShip(&bottomRight, Coord(6, 9), false));
    EXPECT_TRUE(field.setShip(&bottomLeft, Coord(0, 5), true));
    // The tightest fit in this layout: the ship fills rows 2 and 3 of column 0, with row 1 free
    // below the carrier in the top corner and row 4 free above the one that starts at row 5.
    EXPECT_TRUE(field.setShip(&leftEdge, Coord(0, 2), true));
    EXPECT_EQ(shipSquares(field), 5 + 5 + 4 + 5 + 2);
    EXPECT_EQ(field.getShip(4, 0), &topLeft);
    EXPECT_EQ(field.getShip(9, 4), &topRight);
    EXPECT_EQ(field.getShip(9, 9), &bottomRight);
    EXPECT_EQ(field.getShip(0, 9), &bottomLeft);
    EXPECT_EQ(field.getShip(0, 3), &leftEdge);
    EXPECT_EQ(field.getShip(0, 4), nullptr);
}

TEST(FieldPlacement, SetShipRecordsPositionOrientationAndPlaced) {
    Field field(Coord(6, 6));
    Submarine s;
    // A hit taken before placement shows that setShip writes position, orientation and the placed
    // flag but does not reset the ship; a caller that wants a fresh one calls null on it.
    s.hit();
    ASSERT_TRUE(field.setShip(&s, Coord(4, 1), true));
    EXPECT_EQ(s.getCoord(), Coord(4, 1));
    EXPECT_TRUE(s.getDirection());
    EXPECT_TRUE(s.isPlaced());
    EXPECT_EQ(s.hits, 1); // hits are not touched
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(field.getShip(4, y), &s);
    }
    EXPECT_EQ(shipSquares(field), 3);
    EXPECT_EQ(firedSquares(field), 0);
}

TEST(FieldPlacement, RefusedPlacementChangesNeitherShipNorBoard) {
    Field field(Coord(8, 8));
    Destroyer standing;
    ASSERT_TRUE(field.setShip(&standing, Coord(3, 3), false));
    ASSERT_TRUE(field.set(Coord(0, 0), CELL_MISS));

    struct Case {
        char const* what;
        Coord c;
        bool vertical;
    };
    // The ship under test has three squares and the standing one fills (3, 3) and (4, 3). From (6,
    // 7) it would need column 8. From (0, 3) it ends at (2, 3), directly beside the destroyer, and
    // from (0, 4) at (2, 4), which meets (3, 3) diagonally.
    Case const refused[] = {
        {"first square off the board", Coord(-1, 0), false},
        {"runs off the right edge", Coord(6, 7), false},
        {"runs off the bottom edge", Coord(7, 6), true},
        {"overlaps", Coord(3, 1), true},
        {"touches at a side", Coord(0, 3), false},
        {"touches at a corner", Coord(0, 4), false},
        {"touches at the other corner", Coord(5, 4), false},
        {"null square", Coord(), false},
    };
    for (Case const& k : refused) {
        Submarine fresh;
        EXPECT_FALSE(field.setShip(&fresh, k.c, k.vertical)) << k.what;
        EXPECT_FALSE(fresh.isPlaced()) << k.what;
        EXPECT_TRUE(fresh.getCoord().isNull()) << k.what;
        EXPECT_FALSE(fresh.getDirection()) << k.what;

        // A ship that carries an old position and orientation keeps them.
        Submarine moved;
        moved.coord(Coord(6, 6));
        // The opposite of the orientation asked for, so that a refused call which had already
        // stored its argument would be noticed.
        moved.direction(!k.vertical);
        EXPECT_FALSE(field.setShip(&moved, k.c, k.vertical)) << k.what;
        EXPECT_FALSE(moved.isPlaced()) << k.what;
        EXPECT_EQ(moved.getCoord(), Coord(6, 6)) << k.what;
        EXPECT_EQ(moved.getDirection(), !k.vertical) << k.what;
    }
    EXPECT_EQ(shipSquares(field), 2);
    EXPECT_EQ(field.getShip(3, 3), &standing);
    EXPECT_EQ(field.getShip(4, 3), &standing);
    EXPECT_EQ(firedSquares(field), 1);
    // Row 6 is free and far from the destroyer, so the null pointer is the reason for the refusal
    // and not the square.
    EXPECT_FALSE(field.isShipSetable(nullptr, Coord(0, 6), false));
    EXPECT_FALSE(field.setShip(nullptr, Coord(0, 6), false));
}

TEST(FieldPlacement, CellStatesPlayNoPartInPlacement) {
    Field field(Coord(5, 5));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // A checkerboard of misses and hits: every square counts as fired, so a placement
            // check that looked at the cells would find nowhere to put a ship.
            field.set(Coord(x, y), (x + y) % 2 == 0 ? CELL_MISS : CELL_HIT);
        }
    }
    Aircraft a;
    // Needs the full width of the board, so it crosses both cell states. (2, 2) has an even sum
    // and therefore still reads as a miss afterwards.
    EXPECT_TRUE(field.setShip(&a, Coord(0, 2), false));
    EXPECT_EQ(field.get(2, 2), 1); // and placement leaves the cells alone
}

TEST(FieldPlacement, NullClearsSquaresButReleasesNoFleetShip) {
    Field field(Coord(5, 5));
    Submarine s;
    ASSERT_TRUE(field.setShip(&s, Coord(1, 1), true));
    ASSERT_TRUE(field.set(Coord(4, 4), CELL_HIT));
    field.null();
    EXPECT_EQ(shipSquares(field), 0);
    EXPECT_EQ(firedSquares(field), 0);
    EXPECT_EQ(s.getSize(), 3); // still alive; ASan would flag a release
    // The cleared board takes the same ship again, now lying where it stood before, so no trace of
    // the old squares or their ring is left behind.
    EXPECT_TRUE(field.setShip(&s, Coord(1, 1), false));
}

// ------------------------------------------------------------------ shots

TEST(FieldShots, HitReportsMissHitAndSinkThroughTheReference) {
    Field field(Coord(6, 4));
    Destroyer d;
    ASSERT_TRUE(field.setShip(&d, Coord(2, 1), true));
    Boat dummy;
    // The boat is not on the board and serves as a marker: if hit left the reference alone, it
    // would still point here instead of being null.
    Ship* sunk = &dummy;

    EXPECT_EQ(field.hit(Coord(0, 0), sunk), 1);
    EXPECT_EQ(sunk, nullptr);
    EXPECT_EQ(field.get(0, 0), CELL_MISS);

    sunk = &dummy;
    EXPECT_EQ(field.hit(Coord(2, 1), sunk), 2);
    EXPECT_EQ(sunk, nullptr);
    EXPECT_EQ(d.hits, 1);
    EXPECT_EQ(field.get(2, 1), CELL_HIT);

    // The second of two squares, so this shot sinks the ship. The return value is 2, as for any
    // other hit; a sinking shows up through the reference alone.
    EXPECT_EQ(field.hit(Coord(2, 2), sunk), 2);
    EXPECT_EQ(sunk, &d);
    EXPECT_EQ(d.hits, 2);
    EXPECT_TRUE(d.isDestroyed());
    EXPECT_EQ(field.get(2, 2), CELL_HIT);
    // The ship stays on the board after sinking.
    EXPECT_EQ(field.getShip(2, 2), &d);
    EXPECT_EQ(firedSquares(field), 3);
}

TEST(FieldShots, RepeatedAndOffBoardShotsChangeNothing) {
    Field field(Coord(6, 4));
    Destroyer d;
    ASSERT_TRUE(field.setShip(&d, Coord(2, 1), false));
    Ship* sunk = nullptr;
    field.hit(Coord(0, 0), sunk);
    field.hit(Coord(2, 1), sunk);
    field.hit(Coord(3, 1), sunk);
    ASSERT_EQ(sunk, &d);

    struct Case {
        Coord c;
        int expected;
    };
    // A repeated shot returns what the square already shows, 1 for the miss and 2 for the hits,
    // and a shot off the board counts as a miss. The state therefore stays at two hits on the ship
    // and three fired squares throughout.
    Case const cases[] = {{Coord(0, 0), 1},  {Coord(2, 1), 2},  {Coord(3, 1), 2},
                          {Coord(-1, 0), 1}, {Coord(6, 0), 1},  {Coord(0, 4), 1},
                          {Coord(), 1},      {Coord(0, -1), 1}, {Coord(0, 0), 1}};
    for (Case const& k : cases) {
        Boat dummy;
        // The marker lives for one pass, so it is set anew each time; hit must null the reference
        // on these early ways out as well.
        sunk = &dummy;
        EXPECT_EQ(field.hit(k.c, sunk), k.expected) << k.c;
        // A repeated shot at a sunk ship does not report the sinking again.
        EXPECT_EQ(sunk, nullptr) << k.c;
    }
    EXPECT_EQ(d.hits, 2);
    EXPECT_EQ(firedSquares(field), 3);
    EXPECT_EQ(field.get(0, 0), CELL_MISS);
    EXPECT_EQ(field.get(2, 1), CELL_HIT);
}

TEST(FieldShots, FireWithoutShipOnlyWritesTheCell) {
    Field picture(Coord(5, 5));
    // The result tells whether a ship was placed, not whether the cell was written: the first two
    // calls write their cell and still return false, as does the third, which is off the board.
    EXPECT_FALSE(picture.fire(Coord(1, 2), CELL_MISS, nullptr));
    EXPECT_FALSE(picture.fire(Coord(3, 3), CELL_HIT, nullptr));
    EXPECT_FALSE(picture.fire(Coord(5, 0), CELL_HIT, nullptr));
    EXPECT_EQ(picture.get(1, 2), CELL_MISS);
    EXPECT_EQ(picture.get(3, 3), CELL_HIT);
    EXPECT_EQ(firedSquares(picture), 2);
    EXPECT_EQ(shipSquares(picture), 0);
}

TEST(FieldShots, FirePlacesACopyOfTheSunkShipAtTheSameSquares) {
    Field own(Coord(7, 7));
    Field picture(Coord(7, 7));
    Submarine s;
    ASSERT_TRUE(own.setShip(&s, Coord(3, 2), true));
    Ship* sunk = nullptr;
    for (int y = 2; y <= 4; ++y) {
        Coord const c(3, y);
        // The flow of a real shot: the owner's board resolves it, then result and sunk go to the
        // picture. For rows 2 and 3 sunk is null and fire writes a cell; the shot at row 4 sinks
        // the ship, and fire also places the copy.
        int const result = own.hit(c, sunk);
        bool const placed = picture.fire(c, result, sunk);
        EXPECT_EQ(placed, y == 4) << c;
    }
    ASSERT_EQ(sunk, &s);

    Ship* const copy = picture.getShip(3, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &s);
    EXPECT_EQ(typeid(*copy), typeid(Submarine));
    // One copy stands on all three squares, laid out from the ship's own first square (3, 2)
    // although the last shot was at (3, 4).
    EXPECT_EQ(picture.getShip(3, 3), copy);
    EXPECT_EQ(picture.getShip(3, 4), copy);
    EXPECT_EQ(shipSquares(picture), 3);
    EXPECT_EQ(copy->getCoord(), Coord(3, 2));
    EXPECT_TRUE(copy->getDirection());
    EXPECT_TRUE(copy->isPlaced());
    EXPECT_EQ(copy->hits, 3);
    EXPECT_TRUE(copy->isDestroyed());
    for (int y = 2; y <= 4; ++y) {
        EXPECT_EQ(picture.get(3, y), CELL_HIT);
    }

    // The sunk ship itself is untouched and stays only on its own board.
    EXPECT_EQ(s.getCoord(), Coord(3, 2));
    EXPECT_TRUE(s.getDirection());
    EXPECT_TRUE(s.isPlaced());
    EXPECT_EQ(s.hits, 3);
    EXPECT_EQ(own.getShip(3, 3), &s);
}

TEST(FieldShots, FireAtAnotherSquareOnlyWritesThatCell) {
    // The outcome goes to the square named; the copy goes to the ship's own squares.
    Field picture(Coord(6, 6));
    // Position and orientation are set by hand, since this ship stands on no board; fire takes the
    // place for the copy from them. Lying at (0, 5), it covers (0, 5) and (1, 5).
    Destroyer d;
    d.coord(Coord(0, 5));
    d.direction(false);
    d.place(true);
    d.hit();
    d.hit();
    ASSERT_TRUE(picture.fire(Coord(1, 5), CELL_HIT, &d));
    EXPECT_EQ(picture.get(1, 5), CELL_HIT);
    // The shot was at (1, 5), so the copy's first square keeps its unfired state: placing the copy
    // does not mark its squares as hit. That is why the other tests fire at each square in turn.
    EXPECT_EQ(picture.get(0, 5), 0);
    EXPECT_NE(picture.getShip(0, 5), nullptr);
    EXPECT_EQ(picture.getShip(0, 5), picture.getShip(1, 5));
}

// -------------------------------------------------------------- ownership

TEST(FieldOwnership, CopiesOfSunkShipsBelongToTheBoard) {
    // The counter is shared by every test that uses this class, so an object left over from
    // elsewhere would distort each count below.
    ASSERT_EQ(CountedDestroyer::live, 0);
    {
        CountedDestroyer a;
        a.coord(Coord(0, 0));
        a.hits = 2;
        CountedDestroyer b;
        b.coord(Coord(4, 0));
        b.direction(true);
        b.hits = 2;
        ASSERT_EQ(CountedDestroyer::live, 2);
        {
            Field picture(Coord(6, 6));
            ASSERT_TRUE(picture.fire(Coord(1, 0), CELL_HIT, &a));
            ASSERT_TRUE(picture.fire(Coord(4, 1), CELL_HIT, &b));
            // The two ships declared above plus one copy of each on the picture.
            EXPECT_EQ(CountedDestroyer::live, 4);

            // A copy that does not fit (it would touch the first) is not kept.
            CountedDestroyer c;
            c.coord(Coord(2, 1));
            c.hits = 2;
            // The ship would cover (2, 1) and (3, 1), and (2, 1) touches (1, 0) diagonally. The
            // cell is written even though the copy is refused, so a false result does not mean
            // that nothing changed.
            EXPECT_FALSE(picture.fire(Coord(2, 1), CELL_HIT, &c));
            EXPECT_EQ(picture.get(2, 1), CELL_HIT);
            // The two originals, c and the two placed copies. A sixth would be the refused copy
            // left without an owner.
            EXPECT_EQ(CountedDestroyer::live, 5);
        }
        // Released with the board; the fleet ships were not.
        EXPECT_EQ(CountedDestroyer::live, 2);

        Field picture(Coord(6, 6));
        ASSERT_TRUE(picture.fire(Coord(0, 0), CELL_HIT, &a));
        EXPECT_EQ(CountedDestroyer::live, 3);
        // Clearing releases the copies at once and not just when the board goes away, so a board
        // can be reused for the next game without piling them up.
        picture.null();
        EXPECT_EQ(CountedDestroyer::live, 2);
        EXPECT_EQ(shipSquares(picture), 0);

        // A fleet ship placed by hand beside a copy is not released by null.
        ASSERT_TRUE(picture.fire(Coord(0, 0), CELL_HIT, &a));
        ASSERT_TRUE(picture.setShip(&b, b.getCoord(), b.getDirection()));
        picture.null();
        EXPECT_EQ(CountedDestroyer::live, 2);
        ASSERT_TRUE(picture.fire(Coord(0, 0), CELL_HIT, &a));
        // Leaves one owned copy and one fleet ship on the board when the scope ends, to check the
        // destructor with both. The picture was declared after a and b, so it goes first and
        // releases its copy; b then ends by itself, and the count must reach 0. Releasing b from
        // the board would destroy it twice.
        ASSERT_TRUE(picture.setShip(&b, b.getCoord(), b.getDirection()));
        EXPECT_EQ(CountedDestroyer::live, 3);
    }
    EXPECT_EQ(CountedDestroyer::live, 0);
}

// -------------------------------------------------------------- targeting

TEST(FieldTargeting, IsTargetableExcludesFiredSquaresAndSunkShipsWithNeighbours) {
    int const w = 8;
    int const h = 6;
    Field picture(Coord(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            EXPECT_TRUE(picture.isTargetable(Coord(x, y)));
        }
    }
    Battleship sunk;
    sunk.coord(Coord(2, 2));
    sunk.hits = 4;
    ASSERT_TRUE(picture.fire(Coord(5, 2), CELL_HIT, &sunk));
    ASSERT_TRUE(picture.set(Coord(7, 5), CELL_MISS));
    ASSERT_TRUE(picture.set(Coord(0, 5), CELL_HIT));

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The sunk ship covers columns 2 to 5 of row 2, which grown by one square gives
            // columns 1 to 6 and rows 1 to 3. Squares (2, 2) to (4, 2) were not fired at on this
            // picture and are still excluded, because the copy stands there.
            bool const nearSunk = x >= 1 && x <= 6 && y >= 1 && y <= 3;
            bool const fired = (x == 7 && y == 5) || (x == 0 && y == 5) || (x == 5 && y == 2);
            EXPECT_EQ(picture.isTargetable(Coord(x, y)), !nearSunk && !fired) << Coord(x, y);
        }
    }
    EXPECT_FALSE(picture.isTargetable(Coord(-1, 0)));
    EXPECT_FALSE(picture.isTargetable(Coord(w, 0)));
    EXPECT_FALSE(picture.isTargetable(Coord()));
}

TEST(FieldTargeting, SubmarineOnTwoByOneAndThreeByOne) {
    Submarine s;
    // The question is whether the ship could cover the square in some position, not whether it
    // could start there. Two columns have no room for three squares, whichever square is asked
    // about.
    Field narrow(Coord(2, 1));
    for (int x = 0; x < 2; ++x) {
        EXPECT_FALSE(narrow.isShipTargetable(&s, Coord(x, 0), false)) << x;
        EXPECT_FALSE(narrow.isShipTargetable(&s, Coord(x, 0), true)) << x;
        EXPECT_FALSE(narrow.isShipTargetable(&s, Coord(x, 0))) << x;
    }
    Field fits(Coord(3, 1));
    // The only candidate starts at column 0 and covers all three squares, so every x is accepted,
    // including 1 and 2, where a ship could not start. Without an orientation, one that works is
    // enough.
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(fits.isShipTargetable(&s, Coord(x, 0), false)) << x;
        EXPECT_FALSE(fits.isShipTargetable(&s, Coord(x, 0), true)) << x;
        EXPECT_TRUE(fits.isShipTargetable(&s, Coord(x, 0))) << x;
    }
    // The same turned on its side.
    Field column(Coord(1, 3));
    for (int y = 0; y < 3; ++y) {
        EXPECT_FALSE(column.isShipTargetable(&s, Coord(0, y), false)) << y;
        EXPECT_TRUE(column.isShipTargetable(&s, Coord(0, y), true)) << y;
        EXPECT_TRUE(column.isShipTargetable(&s, Coord(0, y))) << y;
    }
    EXPECT_FALSE(fits.isShipTargetable(&s, Coord(3, 0), false));
    EXPECT_FALSE(fits.isShipTargetable(&s, Coord(-1, 0)));
    EXPECT_FALSE(fits.isShipTargetable(nullptr, Coord(0, 0)));
    EXPECT_FALSE(fits.isShipTargetable(nullptr, Coord(0, 0), false));
}

TEST(FieldTargeting, HitsMayLieInsideACandidateMissesMayNot) {
    Submarine s;
    Field withHit(Coord(3, 1));
    // A hit may belong to a ship that is still afloat, so a candidate may run across it; a miss
    // shows there is no ship on that square.
    ASSERT_TRUE(withHit.set(Coord(1, 0), CELL_HIT));
    EXPECT_TRUE(withHit.isShipTargetable(&s, Coord(0, 0), false));
    EXPECT_TRUE(withHit.isShipTargetable(&s, Coord(2, 0)));
    // The square itself must be unfired for the two-argument form only.
    EXPECT_FALSE(withHit.isShipTargetable(&s, Coord(1, 0)));
    EXPECT_TRUE(withHit.isShipTargetable(&s, Coord(1, 0), false));

    Field withMiss(Coord(3, 1));
    ASSERT_TRUE(withMiss.set(Coord(1, 0), CELL_MISS));
    for (int x = 0; x < 3; ++x) {
        EXPECT_FALSE(withMiss.isShipTargetable(&s, Coord(x, 0), false)) << x;
        EXPECT_FALSE(withMiss.isShipTargetable(&s, Coord(x, 0))) << x;
    }

    // A longer row: a miss cuts the candidates only where it lies inside them.
    Field row(Coord(7, 1));
    ASSERT_TRUE(row.set(Coord(3, 0), CELL_MISS));
    // The miss at 3 leaves two runs of exactly three squares, 0 to 2 and 4 to 6, and each holds
    // one candidate.
    bool const expected[7] = {true, true, true, false, true, true, true};
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(row.isShipTargetable(&s, Coord(x, 0), false), expected[x]) << x;
    }
    ASSERT_TRUE(row.set(Coord(5, 0), CELL_MISS));
    // The second miss breaks up the right-hand run: 4 and 6 are single squares now, while 0 to 2
    // is still whole.
    EXPECT_FALSE(row.isShipTargetable(&s, Coord(4, 0), false));
    EXPECT_FALSE(row.isShipTargetable(&s, Coord(6, 0), false));
    EXPECT_TRUE(row.isShipTargetable(&s, Coord(2, 0), false));
}

TEST(FieldTargeting, CandidatesKeepOutOfSunkShipsRings) {
    Submarine s;
    Field picture(Coord(7, 1));
    Destroyer sunk;
    sunk.coord(Coord(0, 0));
    sunk.hits = 2;
    ASSERT_TRUE(picture.fire(Coord(0, 0), CELL_HIT, &sunk));
    // Both squares of the sunk ship read as hits, as they would after a real game. Hits alone do
    // not block a candidate, so it is the placed copy that has to rule these squares out.
    ASSERT_TRUE(picture.set(Coord(1, 0), CELL_HIT));
    // Square 2 is in the ring: every candidate across it touches the copy.
    bool const expected[7] = {false, false, false, true, true, true, true};
    // Columns 3 to 6 remain, and the candidates 3 to 5 and 4 to 6 cover them between them. Both
    // forms agree here, since the squares that would differ, the fired ones, are ruled out
    // already.
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(picture.isShipTargetable(&s, Coord(x, 0), false), expected[x]) << x;
        EXPECT_EQ(picture.isShipTargetable(&s, Coord(x, 0)), expected[x]) << x;
    }

    // In two dimensions: beside a sunk copy only the orientation pointing away remains.
    Field board(Coord(5, 5));
    Destroyer middle;
    middle.coord(Coord(1, 2));
    middle.hits = 2;
    // The copy covers (1, 2) and (2, 2), and its ring spans columns 0 to 3 and rows 1 to 3. That
    // leaves column 4 and rows 0 and 4 of the 5 x 5 board.
    ASSERT_TRUE(board.fire(Coord(1, 2), CELL_HIT, &middle));
    Destroyer probe;
    EXPECT_FALSE(board.isShipTargetable(&probe, Coord(4, 2), false)); // would need (3, 2)
    // Standing, the probe can cover (4, 2) from (4, 1) or from (4, 2), and both stay in the free
    // column.
    EXPECT_TRUE(board.isShipTargetable(&probe, Coord(4, 2), true));
    EXPECT_TRUE(board.isShipTargetable(&probe, Coord(4, 2)));
    EXPECT_FALSE(board.isShipTargetable(&probe, Coord(2, 4), true)); // would need (2, 3)
    EXPECT_TRUE(board.isShipTargetable(&probe, Coord(2, 4), false));
    EXPECT_FALSE(board.isShipTargetable(&probe, Coord(3, 1), false)); // in the ring
    EXPECT_FALSE(board.isShipTargetable(&probe, Coord(3, 1), true));
    EXPECT_FALSE(board.isShipTargetable(&probe, Coord(3, 1)));
}

TEST(FieldTargeting, TargetingLeavesTheBoardUnchanged) {
    Field picture(Coord(6, 6));
    ASSERT_TRUE(picture.set(Coord(2, 2), CELL_HIT));
    ASSERT_TRUE(picture.set(Coord(4, 4), CELL_MISS));
    Aircraft a;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The results are dropped on purpose; what counts is that asking about every square
            // leaves no shot, no ship on the board and no position in the ship asked about.
            picture.isShipTargetable(&a, Coord(x, y));
            picture.isTargetable(Coord(x, y));
        }
    }
    EXPECT_EQ(firedSquares(picture), 2);
    EXPECT_EQ(shipSquares(picture), 0);
    EXPECT_FALSE(a.isPlaced());
    EXPECT_TRUE(a.getCoord().isNull());
}

} // namespace

namespace {

// Every operation that can change what a board shows gives it a new change
// stamp; the queries and the refused operations keep it.
TEST(FieldChangeStamp, ChangesExactlyWhenTheBoardMayHaveChanged) {
    Field f(Coord(6, 6));
    Destroyer ship;
    Destroyer other;
    Ship* sunk = nullptr;
    // The steps share one board and run in order, each relying on those before it: the refused
    // ship needs the first one in its way, and the repeated shot needs the earlier hit. They
    // return nothing because the fatal assertions require a void function; a failing one leaves
    // its own step, and the loop goes on.
    struct Step {
        char const* what;
        std::function<void()> act;
        bool changes;
    } const steps[] = {
        {"queries",
         [&] { (void)f.get(1, 1), (void)f.isHit(Coord(1, 1)), (void)f.isTargetable(Coord(2, 2)); },
         false},
        {"a ship set", [&] { ASSERT_TRUE(f.setShip(&ship, Coord(1, 1), false)); }, true},
        {"a ship refused", [&] { ASSERT_FALSE(f.setShip(&other, Coord(2, 1), false)); }, false},
        {"a shot that hits", [&] { ASSERT_EQ(CELL_HIT, f.hit(Coord(1, 1), sunk)); }, true},
        {"the same shot again", [&] { ASSERT_EQ(CELL_HIT, f.hit(Coord(1, 1), sunk)); }, false},
        {"a shot that misses", [&] { ASSERT_EQ(CELL_MISS, f.hit(Coord(5, 5), sunk)); }, true},
        {"a shot off the board", [&] { (void)f.hit(Coord(6, 0), sunk); }, false},
        {"a cell set", [&] { ASSERT_TRUE(f.set(Coord(4, 4), CELL_MISS)); }, true},
        {"a cell off the board", [&] { ASSERT_FALSE(f.set(Coord(-1, 0), CELL_MISS)); }, false},
        {"a sunk ship recorded",
         [&] {
             Field theirs(Coord(6, 6));
             // Setting the ship on another board gives it the position that fire reads for the
             // copy. It has taken no hits, and fire places the copy all the same: telling whether
             // a ship is sunk is left to the caller.
             ASSERT_TRUE(theirs.setShip(&other, Coord(3, 4), false));
             ASSERT_TRUE(f.fire(Coord(3, 4), CELL_HIT, &other));
         },
         true},
        {"cleared", [&] { f.null(); }, true},
    };
    for (Step const& s : steps) {
        std::uint64_t const before = f.changeStamp();
        s.act();
        // Stamps are compared for being different, not for being larger, so nothing here depends
        // on how they are numbered.
        EXPECT_EQ(s.changes, f.changeStamp() != before) << s.what;
    }
}

// A board made where an earlier one stood, even of the same size and with
// nothing on it, is a different board to whoever kept the earlier's stamp.
TEST(FieldChangeStamp, NewBoardsNeverShareAStamp) {
    std::vector<std::uint64_t> seen;
    // Storage used again for each board, so that all three have the same address and a stamp
    // derived from the address would repeat. It must be aligned for Field, since a plain byte
    // array need not be.
    alignas(Field) unsigned char place[sizeof(Field)];
    for (int i = 0; i < 3; ++i) {
        Field* f = new (place) Field(Coord(4, 4));
        seen.push_back(f->changeStamp());
        // An object made by placement new is not destroyed by itself; this has to run before the
        // next board is built in the same bytes.
        f->~Field();
    }
    Field other(Coord(4, 4));
    seen.push_back(other.changeStamp());
    std::sort(seen.begin(), seen.end());
    // Sorting brings equal stamps next to each other, so finding no equal neighbours means that
    // all four differ.
    EXPECT_EQ(seen.end(), std::adjacent_find(seen.begin(), seen.end()));
}

} // namespace

namespace {

// The squares of the areas, as "x,y" words in order, for comparing.
std::string squaresOf(std::vector<Field::Area> const& areas) {
    // A set, because areas may overlap and the order in which they are reported should not matter.
    // Pairs sort by column and then by row, which fixes the order of the words in the expected
    // strings.
    std::set<std::pair<int, int>> squares;
    for (Field::Area const& a : areas) {
        // Both ends of an area belong to it, so a single square has x0 equal to x1 and y0 equal to
        // y1.
        for (int y = a.y0; y <= a.y1; ++y) {
            for (int x = a.x0; x <= a.x1; ++x) {
                squares.insert({x, y});
            }
        }
    }
    std::string out;
    for (auto const& s : squares) {
        // Each word ends with a space, the last one too, so the expected strings below end with
        // one as well.
        out += std::to_string(s.first) + "," + std::to_string(s.second) + " ";
    }
    return out;
}

// The changed squares a board reports since a stamp: each operation's own
// squares, a sunk ship's whole length, nothing for refused operations.
TEST(FieldChangeStamp, ChangedSquaresSinceAStamp) {
    Field f(Coord(8, 8));
    Destroyer ship; // two squares
    Ship* sunk = nullptr;
    std::vector<Field::Area> areas;
    std::uint64_t const start = f.changeStamp();
    // Asking from the current stamp succeeds with no squares. That differs from a false result,
    // which means the board cannot tell and the caller has to treat everything as changed.
    ASSERT_TRUE(f.changesSince(start, areas));
    EXPECT_EQ("", squaresOf(areas));

    ASSERT_TRUE(f.setShip(&ship, Coord(2, 3), true));
    std::uint64_t const placed = f.changeStamp();
    ASSERT_EQ(CELL_HIT, f.hit(Coord(2, 3), sunk));
    ASSERT_EQ(CELL_MISS, f.hit(Coord(7, 7), sunk));
    std::uint64_t const missed = f.changeStamp();
    ASSERT_EQ(CELL_HIT, f.hit(Coord(2, 4), sunk));
    ASSERT_EQ(&ship, sunk);

    struct Case {
        std::uint64_t since;
        char const* squares;
    } const cases[] = {
        {start, "2,3 2,4 7,7 "},
        {placed, "2,3 2,4 7,7 "}, // the hit, the miss, and the ship sunk
        {missed, "2,3 2,4 "},     // the sinking shot: the whole ship
        {f.changeStamp(), ""},
    };
    for (Case const& c : cases) {
        // Emptied for each case so that squares from the previous answer cannot be counted in this
        // one.
        areas.clear();
        ASSERT_TRUE(f.changesSince(c.since, areas)) << c.squares;
        EXPECT_EQ(c.squares, squaresOf(areas));
    }
}

// Past what it remembers, or for a stamp it never had, a board cannot tell.
TEST(FieldChangeStamp, UnknownPastTheRememberedChanges) {
    Field f(Coord(8, 8));
    std::uint64_t const start = f.changeStamp();
    std::vector<Field::Area> areas;
    for (std::size_t i = 0; i < Field::REMEMBERED; ++i) {
        // Walks the board row by row, so i = 9 is the square (1, 1) and every write goes to a
        // different square. The 8 x 8 board has to have at least REMEMBERED squares, or a write
        // would fall off the board and fail the assertion.
        ASSERT_TRUE(f.set(Coord(static_cast<int>(i % 8), static_cast<int>(i / 8)), CELL_MISS));
    }
    EXPECT_TRUE(f.changesSince(start, areas));
    // One area per change, neighbouring squares included: the memory is counted in changes, not in
    // squares.
    EXPECT_EQ(Field::REMEMBERED, areas.size());
    // One change more than the board remembers. The oldest is lost, so the answer since start
    // would be incomplete, and the board refuses instead of returning a part of it.
    ASSERT_TRUE(f.set(Coord(0, 0), CELL_HIT));
    areas.clear();
    EXPECT_FALSE(f.changesSince(start, areas));
    Field later(Coord(8, 8));
    // The stamp belongs to the other board, so this one cannot answer for it, although both have
    // the same size. The birth stamps differ as well, which lets a caller tell the two boards
    // apart.
    EXPECT_FALSE(later.changesSince(start, areas));
    EXPECT_NE(f.birthStamp(), later.birthStamp());
}

} // namespace
