// Situation answers, for a whole picture at once, what the board's own
// square-by-square tests answer. Compared here with the literal counts
// (literal_computer.h) on many seeded positions, and through
// Computer::testSituation, which must leave the picture as it found it.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "computer.h"
#include "fleet.h"
#include "game_checks.h"
#include "human.h"
#include "literal_computer.h"
#include "situation.h"

namespace {

using game_checks::CoutCapture;

// Small counts worked out by hand: what the count means, independently of
// any implementation.
TEST(Situation, CountsSquaresNotPlacements) {
    struct Case {
        char const* name;
        Coord size;
        int shipSize;
        std::vector<Coord> misses;
        int count;
        Coord c;
        int countIfMiss;
    };
    std::vector<Case> const cases{
        {"a miss in the middle of a row leaves two destroyer runs",
         Coord(5, 1),
         2,
         {},
         5,
         Coord(2, 0),
         4},
        {"a miss next to the edge strands the corner square",
         Coord(5, 1),
         2,
         {},
         5,
         Coord(1, 0),
         3},
        {"a miss in the middle leaves no room for a submarine",
         Coord(5, 1),
         3,
         {},
         5,
         Coord(2, 0),
         0},
        {"a board too short for the ship counts nothing", Coord(2, 1), 3, {}, 0, Coord(0, 0), 0},
        {"a corner miss strands its row and column neighbours",
         Coord(3, 3),
         3,
         {Coord(1, 1)},
         8,
         Coord(0, 0),
         5},
        {"a square already a miss changes nothing",
         Coord(4, 1),
         2,
         {Coord(0, 0)},
         3,
         Coord(0, 0),
         3},
        {"a square off the board changes nothing", Coord(4, 1), 2, {}, 4, Coord(4, 0), 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Field picture(c.size);
        for (Coord const& m : c.misses) {
            picture.set(m, CELL_MISS);
        }
        std::unique_ptr<Ship> const ship = makeShip(c.shipSize);
        Situation const situation(picture, ship.get());
        EXPECT_EQ(c.count, situation.getCount());
        EXPECT_EQ(c.countIfMiss, situation.countIfMiss(c.c));
    }
}

// How a random position is made.
enum class Kind {
    Game,     // a real fleet shot at at random: misses, pending hits, sunk copies
    Arbitrary // any cell states and single ship squares anywhere, touching or not
};

// Fills the picture with a random position of the given kind.
void fillPosition(Field& picture, Kind kind, std::vector<std::unique_ptr<Ship>>& owned) {
    Coord const size(picture.width, picture.height);
    if (kind == Kind::Game) {
        Human hidden;
        hidden.addFields(size);
        std::vector<std::unique_ptr<Ship>> templates;
        std::vector<Ship*> raw;
        for (int s = 5; s >= 2; --s) {
            for (int n = Player::random(0, 3); n > 0; --n) {
                templates.push_back(makeShip(s));
                raw.push_back(templates.back().get());
            }
        }
        hidden.addShips(raw.data(), static_cast<int>(raw.size()));
        hidden.loadShips(); // on a crowded board some ships stay out: fine
        int const density = Player::random(0, 100);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (Player::random(0, 99) < density) {
                    Ship* sunk = nullptr;
                    Coord const c(x, y);
                    int const result = hidden.hit(c, sunk);
                    picture.fire(c, result, sunk);
                }
            }
        }
        return;
    }
    owned.push_back(makeShip(1));
    int const misses = Player::random(0, 60);
    int const hits = Player::random(0, 30);
    int const ships = Player::random(0, 6);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            int const r = Player::random(0, 99);
            picture.set(Coord(x, y), r < misses ? CELL_MISS : r < misses + hits ? CELL_HIT : 0);
            if (Player::random(0, 99) < ships) {
                picture.ships[y][x] = owned.back().get();
            }
        }
    }
}

// The squares whose counts are compared: every square of a small board, a
// sample of a big one together with its misses, hits and ship squares up to
// a limit, and squares just off each side.
std::vector<Coord> querySquares(Field const& picture) {
    int const w = picture.width;
    int const h = picture.height;
    std::vector<Coord> squares{Coord(-1, -1), Coord(-1, 0), Coord(0, -1),    Coord(w, 0),
                               Coord(0, h),   Coord(w, h),  Coord(w - 1, -1)};
    if (w * h <= 120) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                squares.emplace_back(x, y);
            }
        }
        return squares;
    }
    int special = 0;
    for (int y = 0; y < h && special < 12; ++y) {
        for (int x = 0; x < w && special < 12; ++x) {
            if (picture.get(x, y) != CELL_EMPTY || picture.getShip(x, y) != nullptr) {
                if (Player::random(0, 3) == 0) {
                    squares.emplace_back(x, y);
                    ++special;
                }
            }
        }
    }
    for (int i = 0; i < 12; ++i) {
        squares.emplace_back(Player::random(0, w - 1), Player::random(0, h - 1));
    }
    return squares;
}

// Board sizes: the corners of the range, the game's boards, and random
// shapes from 1 x 1 to 40 x 40.
std::vector<Coord> boardSizes() {
    std::vector<Coord> sizes{Coord(1, 1),   Coord(2, 2),   Coord(1, 5),   Coord(5, 1),
                             Coord(3, 1),   Coord(1, 3),   Coord(40, 1),  Coord(1, 40),
                             Coord(40, 40), Coord(14, 14), Coord(14, 10), Coord(10, 8),
                             Coord(0, 0),   Coord(0, 4)};
    std::srand(4242);
    for (int i = 0; i < 90; ++i) {
        int const w = Player::random(1, 40);
        sizes.emplace_back(w, i % 3 == 0 ? w : Player::random(1, 40));
    }
    return sizes;
}

// For every ship length and no ship: the count, each square's answer (and
// the squares around the board) and the count after a miss at each queried
// square, also through the computer's testSituation.
TEST(Situation, MatchesTheLiteralCountsOnRandomPositions) {
    std::vector<Coord> const sizes = boardSizes();
    std::vector<std::unique_ptr<Ship>> queried;
    queried.emplace_back(nullptr);
    for (int s = 1; s <= 5; ++s) {
        queried.push_back(makeShip(s));
    }
    int compared = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        for (Kind const kind : {Kind::Game, Kind::Arbitrary}) {
            unsigned const seed = static_cast<unsigned>(i) * 2 + (kind == Kind::Game ? 0 : 1);
            std::srand(seed);
            std::unique_ptr<Computer> computer;
            {
                CoutCapture quiet;
                computer.reset(new Computer(true));
            }
            computer->addFields(sizes[i]);
            Field& picture = *computer->enemyField;
            std::vector<std::unique_ptr<Ship>> owned;
            fillPosition(picture, kind, owned);
            std::vector<Coord> const squares = querySquares(picture);
            for (std::unique_ptr<Ship> const& ship : queried) {
                SCOPED_TRACE("board " + std::to_string(sizes[i].x) + "x" +
                             std::to_string(sizes[i].y) + " seed " + std::to_string(seed) +
                             " ship " + std::to_string(ship ? ship->getSize() : 0));
                Situation const situation(picture, ship.get());
                ASSERT_EQ(literal::count(picture, ship.get()), situation.getCount());
                for (int y = -1; y <= picture.height; ++y) {
                    for (int x = -1; x <= picture.width; ++x) {
                        ASSERT_EQ(picture.isShipTargetable(ship.get(), Coord(x, y)),
                                  situation.isTargetable(x, y))
                            << Coord(x, y);
                    }
                }
                for (Coord const& c : squares) {
                    int const expected = literal::testSituation(picture, ship.get(), c);
                    ASSERT_EQ(expected, situation.countIfMiss(c)) << c;
                    game_checks::Snapshot const before = game_checks::snapshot(picture);
                    ASSERT_EQ(expected, computer->testSituation(ship.get(), c)) << c;
                    ASSERT_TRUE(game_checks::changed(before, picture).empty())
                        << "testSituation left " << c << " changed";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 20000);
}

} // namespace
