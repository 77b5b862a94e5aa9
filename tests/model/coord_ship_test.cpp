/*
 * Checks the values the board game is built on: a square with its null state, equality and text
 * form, and the five ship kinds with their size, name, hits and copying. What the kinds share is
 * written once and run for each row of a table, whose factories make a new ship per test, so no
 * hits or positions carry over. The other tests use concrete ships, and the last puts a boat on a
 * real board.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "coord.h"
#include "field.h"
#include "ship.h"

namespace {

// Writes a square to a text the way the console and the tests see it.
std::string text(Coord const& c) {
    std::ostringstream out;
    out << c;
    return out.str();
}

TEST(Coord, NullOnlyWhenBothMembersAreMinusOne) {
    EXPECT_TRUE(Coord().isNull());
    EXPECT_EQ(Coord(), Coord(-1, -1));
    EXPECT_TRUE(Coord(-1, -1).isNull());
    // One -1 is not enough: (-1, 0) lies off the board and yet is not null, so isNull cannot stand
    // in for a range check.
    EXPECT_FALSE(Coord(-1, 0).isNull());
    EXPECT_FALSE(Coord(0, -1).isNull());
    EXPECT_FALSE(Coord(0, 0).isNull());

    Coord c(4, 9);
    c.null();
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(c.x, -1);
    EXPECT_EQ(c.y, -1);
}

TEST(Coord, EqualityComparesBothMembers) {
    EXPECT_TRUE(Coord(3, 7) == Coord(3, 7));
    EXPECT_FALSE(Coord(3, 7) != Coord(3, 7));
    EXPECT_TRUE(Coord(3, 7) != Coord(7, 3));
    EXPECT_TRUE(Coord(3, 7) != Coord(3, 8));
    EXPECT_TRUE(Coord(3, 7) != Coord(2, 7));
    EXPECT_FALSE(Coord(3, 7) == Coord(7, 3));

    Coord const original(5, 6);
    Coord copy(original);
    EXPECT_EQ(copy, original);
    copy = Coord(1, 2);
    EXPECT_EQ(copy.x, 1);
    EXPECT_EQ(copy.y, 2);
    EXPECT_EQ(original, Coord(5, 6));
}

TEST(Coord, StreamsColumnLetterXRow) {
    // The numbers are plain decimals without padding, column first, and the null square gets no
    // special text.
    EXPECT_EQ(text(Coord(3, 7)), "3x7");
    EXPECT_EQ(text(Coord(0, 0)), "0x0");
    EXPECT_EQ(text(Coord(12, 130)), "12x130");
    EXPECT_EQ(text(Coord()), "-1x-1");
}

// One row per ship kind. The factory is a plain function pointer, so the lambdas below must not
// capture, and the ship it returns belongs to the caller, which puts it in a unique_ptr.
struct KindCase {
    char const* label;
    Ship* (*make)();
    int size;
    char const* name;
};

class ShipKind : public testing::TestWithParam<KindCase> {};

TEST_P(ShipKind, SizeNameAndFreshState) {
    KindCase const& k = GetParam();
    std::unique_ptr<Ship> const ship(k.make());
    EXPECT_EQ(ship->getSize(), k.size);
    EXPECT_STREQ(ship->getName(), k.name);
    EXPECT_TRUE(ship->getCoord().isNull());
    EXPECT_EQ(ship->hits, 0);
    EXPECT_FALSE(ship->isPlaced());
    EXPECT_FALSE(ship->getDirection());
    EXPECT_FALSE(ship->isDestroyed());
}

TEST_P(ShipKind, CloneKeepsKindAndAllFourMembers) {
    KindCase const& k = GetParam();
    std::unique_ptr<Ship> const ship(k.make());
    // These values differ from the fresh state checked above, so a clone that built a new ship and
    // forgot one of the four members would fail.
    ship->coord(Coord(2, 5));
    ship->direction(true);
    ship->place(true);
    ship->hit();

    std::unique_ptr<Ship> const copy(ship->clone());
    ASSERT_NE(copy.get(), ship.get());
    // typeid of the dereferenced pointers gives the dynamic type, so this shows that clone made
    // the same kind and not merely some Ship.
    EXPECT_EQ(typeid(*copy), typeid(*ship));
    EXPECT_EQ(copy->getCoord(), Coord(2, 5));
    EXPECT_TRUE(copy->getDirection());
    EXPECT_TRUE(copy->isPlaced());
    EXPECT_EQ(copy->hits, 1);

    // The copy is independent of the original.
    copy->hit();
    copy->getCoord() = Coord(0, 0);
    EXPECT_EQ(ship->hits, 1);
    EXPECT_EQ(ship->getCoord(), Coord(2, 5));
}

TEST_P(ShipKind, SunkOnceHitsReachSizeAndStaysSunk) {
    KindCase const& k = GetParam();
    std::unique_ptr<Ship> const ship(k.make());
    // Runs size - 1 times: four hits for the carrier, none for the boat, which the single hit
    // after the loop sinks.
    for (int i = 1; i < k.size; ++i) {
        ship->hit();
        EXPECT_FALSE(ship->isDestroyed()) << i << " hits";
    }
    ship->hit();
    EXPECT_TRUE(ship->isDestroyed());
    ship->hit();
    ship->hit();
    EXPECT_EQ(ship->hits, k.size + 2);
    EXPECT_TRUE(ship->isDestroyed());
}

// The casts give each lambda the return type Ship*; without them it would not convert to the
// factory pointer. The label becomes part of the test name, where spaces are not allowed, so it is
// kept apart from the ship's own name.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, ShipKind,
    testing::Values(
        KindCase{"Aircraft", [] { return static_cast<Ship*>(new Aircraft); }, 5,
                 "aircraft carrier"},
        KindCase{"Battleship", [] { return static_cast<Ship*>(new Battleship); }, 4, "battleship"},
        KindCase{"Submarine", [] { return static_cast<Ship*>(new Submarine); }, 3, "submarine"},
        KindCase{"Destroyer", [] { return static_cast<Ship*>(new Destroyer); }, 2, "destroyer"},
        KindCase{"Boat", [] { return static_cast<Ship*>(new Boat); }, 1, "boat"}),
    [](testing::TestParamInfo<KindCase> const& info) { return std::string(info.param.label); });

TEST(Ship, NullBringsBackTheFreshState) {
    Submarine s;
    s.coord(Coord(1, 1));
    s.direction(true);
    s.place(true);
    s.hit();
    s.hit();
    s.hit();
    ASSERT_TRUE(s.isDestroyed());

    s.null();
    EXPECT_TRUE(s.getCoord().isNull());
    EXPECT_EQ(s.hits, 0);
    EXPECT_FALSE(s.isPlaced());
    EXPECT_FALSE(s.getDirection());
    EXPECT_FALSE(s.isDestroyed());
}

TEST(Ship, GetCoordIsTheShipsOwnPosition) {
    Battleship b;
    // Assigning through getCoord moves the ship, because the call returns a reference to position
    // and not a copy.
    b.getCoord() = Coord(4, 2);
    EXPECT_EQ(b.position, Coord(4, 2));
    EXPECT_EQ(&b.getCoord(), &b.position);
}

TEST(Ship, BoatCoversOneSquareInEitherOrientation) {
    for (bool const vertical : {false, true}) {
        Field field(Coord(3, 3));
        Boat boat;
        ASSERT_TRUE(field.setShip(&boat, Coord(1, 1), vertical));
        int covered = 0;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                covered += field.getShip(x, y) == &boat ? 1 : 0;
            }
        }
        EXPECT_EQ(covered, 1) << "vertical " << vertical;
        EXPECT_EQ(field.getShip(1, 1), &boat);
    }
}

} // namespace
