// The painter without OpenGL: for a few frames of real games (placing with the
// ship being set, shooting with crosses and a sunk ship, the computer's view,
// the message boxes, the stacked layout), the pieces it hands its target are
// checked where it matters: what is drawn where, in which colour, before or
// after what. The real window's pixel oracle holds the whole picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battleships.h"
#include "computer.h"
#include "cout_capture.h"
#include "field.h"
#include "fleet.h"
#include "frame.h"
#include "glyphs.h"
#include "human.h"
#include "painter.h"
#include "palette.h"
#include "player.h"
#include "recording.h"
#include "ship.h"
#include "situation.h"

namespace {

using recording::Piece;
using recording::Recorder;

// A game of the board size, the default fleet, from a fixed seed.
std::unique_ptr<Battleships> newGame(int columns, int rows, unsigned seed = 5) {
    CoutCapture const quiet;
    Human const human;
    Computer const computer(true);
    auto game = std::make_unique<Battleships>(Coord(columns, rows), human, computer);
    addFleet(*game);
    std::srand(seed);
    game->newGame();
    return game;
}

// A game of the default board with the person's fleet set at random and one
// shot of the person's, at the square, answered.
std::unique_ptr<Battleships> shootingGame(Coord const& shot) {
    auto game = newGame(14, 14);
    CoutCapture const quiet;
    game->player0->loadShips();
    EXPECT_TRUE(game->play(game->player0, shot));
    return game;
}

// What the display would keep of the mouse and the keys.
struct Input {
    Field const* underMouse = nullptr;
    Coord cursor;
    bool direction = false;
    bool rightButtonDown = false;
    char const* error = nullptr;
};

// The mouse over a square of a board.
Input over(Field const* board, Coord const& square) {
    Input in;
    in.underMouse = board;
    in.cursor = square;
    return in;
}

// The frame of the game in a w x h window laid out for the desktop.
Frame frameOf(Battleships const& game, int w, int h, Input const& in) {
    Layout const l =
        Layout::of(w, h, game.player0->ownField->width, game.player0->ownField->height);
    return Frame::of(game, l, in.underMouse, in.cursor, in.direction, in.rightButtonDown, in.error);
}

// Everything the painter draws of the frame, in full.
Recorder paint(Frame const& f) {
    Recorder r;
    Painter(f, r).paint({0, 0, f.width(), f.height()});
    return r;
}

// The window box of square (x, y) of a board, its grid lines included.
Rect squareBox(Layout::Board const& b, int x, int y) {
    return {static_cast<int>(b.left + b.squareWidth * (x + 1)),
            static_cast<int>(b.top + b.squareHeight * (y + 1)),
            static_cast<int>(b.left + b.squareWidth * (x + 2)) + 1,
            static_cast<int>(b.top + b.squareHeight * (y + 2)) + 1};
}

bool inside(Rect const& outer, Piece const& p, int scale = 1) {
    Rect const b = p.box(scale);
    // The box is widened by the piece's reach; its corners must lie within.
    Rect const grown = {outer.x0 - 4 * scale, outer.y0 - 4 * scale, outer.x1 + 4 * scale,
                        outer.y1 + 4 * scale};
    return grown.holds(b);
}

// The last grid line of a board, in drawing order.
int lastGridLine(Recorder const& r) {
    std::vector<Piece> const grid = r.of(Canvas::LINE, Palette::GRID);
    return grid.empty() ? -1 : grid.back().order;
}

TEST(Painter, PlacingShowsTheShipBeingSetGreenWhereItFitsAndRedWhereNot) {
    auto game = newGame(14, 14);
    Input in;
    in.underMouse = game->player0->ownField;
    // 660 x 400: squares of 20 pixels, the left board's corner at (20, 50).
    struct Case {
        Coord cursor;
        bool vertical;
        Canvas::Colour fill, line;
        Rect ship; // the rectangle, inset by one padding (2.5 pixels)
    } const cases[] = {
        {{2, 3}, false, Palette::SETTABLE_FILL, Palette::SETTABLE_LINE, {82, 132, 177, 147}},
        {{2, 3}, true, Palette::SETTABLE_FILL, Palette::SETTABLE_LINE, {82, 132, 97, 227}},
        {{12, 0}, false, Palette::BLOCKED_FILL, Palette::BLOCKED_LINE, {282, 72, 377, 87}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.cursor.x) + "," + std::to_string(c.cursor.y));
        in.cursor = c.cursor;
        in.direction = c.vertical;
        Recorder const r = paint(frameOf(*game, 660, 400, in));
        std::vector<Piece> const fills = r.of(Canvas::FILL, c.fill);
        ASSERT_EQ(1u, fills.size());
        Piece const& fill = fills[0];
        EXPECT_EQ(std::vector<float>({float(c.ship.x0), float(c.ship.y0), float(c.ship.x1),
                                      float(c.ship.y0), float(c.ship.x1), float(c.ship.y1),
                                      float(c.ship.x0), float(c.ship.y1)}),
                  fill.xy);
        // Its outline after it, both over the grid.
        std::vector<Piece> const lines = r.of(Canvas::LINE, c.line);
        ASSERT_EQ(4u, lines.size());
        EXPECT_GT(lines[0].order, fill.order);
        EXPECT_GT(fill.order, lastGridLine(r));
        // No right board yet: its heading is not drawn, the instructions are.
        EXPECT_TRUE(r.of(Canvas::FILL, Palette::BOARD).size() == 1u);
        EXPECT_FALSE(r.of(Canvas::GLYPH, Palette::HEADING).empty());
    }
    // Nothing follows the mouse off the board or once the fleet is set.
    in.cursor = Coord();
    EXPECT_TRUE(
        paint(frameOf(*game, 660, 400, in)).of(Canvas::FILL, Palette::SETTABLE_FILL).empty());
}

TEST(Painter, ShootingShowsCrossesSunkShipsAndTheSquareUnderTheMouse) {
    auto game = newGame(14, 14);
    Player& me = *game->player0;
    Player& computer = *game->player1;
    Coord miss;
    {
        CoutCapture const quiet;
        me.loadShips();
        // A miss, and every square of the computer's last ship: a sunk ship.
        Ship const* last = nullptr;
        for (int i = 0; i < computer.getShipsCount(); ++i) {
            last = computer.getShips()[i];
        }
        for (int y = 0; y < 14 && miss.x < 0; ++y) {
            for (int x = 0; x < 14 && miss.x < 0; ++x) {
                if (computer.ownField->getShip(x, y) == nullptr) {
                    miss = Coord(x, y);
                }
            }
        }
        ASSERT_TRUE(game->play(&me, miss));
        for (int k = 0; k < last->getSize(); ++k) {
            Coord const c = last->getCoord();
            ASSERT_TRUE(
                game->play(&me, last->getDirection() ? Coord(c.x, c.y + k) : Coord(c.x + k, c.y)));
        }
        ASSERT_TRUE(last->isDestroyed());
    }
    Input in = over(me.enemyField, Coord(13, 13));
    Frame const f = frameOf(*game, 660, 400, in);
    Recorder const r = paint(f);
    Layout::Board const& right = f.layout.enemy;
    // The crosses of the person's shots on the right board: one cross (two
    // segments) a square fired at, grey for a miss, red for a hit.
    int misses = 0;
    int hits = 0;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            int const s = me.enemyField->get(x, y);
            misses += s == CELL_MISS;
            hits += s == CELL_HIT;
        }
    }
    std::vector<Piece> const missCrosses = r.of(Canvas::SMOOTH, Palette::MISS);
    std::vector<Piece> hitCrosses = r.of(Canvas::SMOOTH, Palette::HIT);
    // The computer's shots at the person's board are crosses too, on the left.
    int rightMisses = 0;
    for (Piece const& p : missCrosses) {
        rightMisses += p.box(1).x0 >= static_cast<int>(right.left) - 4;
    }
    EXPECT_EQ(2 * misses, rightMisses);
    int rightHits = 0;
    for (Piece const& p : hitCrosses) {
        rightHits += p.box(1).x0 >= static_cast<int>(right.left) - 4;
    }
    EXPECT_EQ(2 * hits, rightHits);
    // The sunk ship, on the right board in the sunk colours, under its crosses.
    std::vector<Piece> const sunk = r.of(Canvas::FILL, Palette::SUNK_FILL);
    ASSERT_FALSE(sunk.empty());
    Piece const& ship = sunk.back();
    EXPECT_GE(ship.xy[0], right.left);
    int const after =
        static_cast<int>(std::count_if(hitCrosses.begin(), hitCrosses.end(), [&](Piece const& p) {
            return p.order > ship.order && p.box(1).x0 >= static_cast<int>(right.left) - 4;
        }));
    EXPECT_GE(after, 2);
    // The outline of the square under the mouse, 3 pixels wide, on its square.
    std::vector<Piece> const aim = r.of(Canvas::WIDE, Palette::AIM);
    ASSERT_EQ(4u, aim.size());
    for (Piece const& p : aim) {
        EXPECT_TRUE(inside(squareBox(right, 13, 13), p));
    }
    // Not over a square already fired at, nor once the game is decided.
    in.cursor = miss;
    EXPECT_TRUE(paint(frameOf(*game, 660, 400, in)).of(Canvas::WIDE, Palette::AIM).empty());
    in.cursor = Coord(13, 13);
    game->winner = &me;
    EXPECT_TRUE(paint(frameOf(*game, 660, 400, in)).of(Canvas::WIDE, Palette::AIM).empty());
}

TEST(Painter, TheViewShowsOverTheOwnBoardWhileTheRightButtonIsHeld) {
    auto game = shootingGame(Coord(0, 0));
    Player& me = *game->player0;
    Input in = over(me.enemyField, Coord(3, 3));
    in.rightButtonDown = true;
    Frame const f = frameOf(*game, 660, 400, in);
    ASSERT_TRUE(f.viewShows());
    Recorder const r = paint(f);
    // One faint cross and one number a square where the biggest ship may lie.
    Situation const situation(*game->player1->enemyField, me.getNotDestroyedShipBiggest());
    int targetable = 0;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            targetable += situation.isTargetable(x, y) ? 1 : 0;
        }
    }
    ASSERT_GT(targetable, 0);
    std::vector<Piece> const crosses = r.of(Canvas::SMOOTH, Palette::VIEW_CROSS);
    EXPECT_EQ(2 * targetable, static_cast<int>(crosses.size()));
    for (Piece const& p : crosses) {
        EXPECT_TRUE(inside({20, 50, 320, 350}, p)) << "on the left board";
    }
    std::vector<Piece> const digits = r.of(Canvas::GLYPH, Palette::VIEW_NUMBER);
    EXPECT_GE(digits.size(), static_cast<std::size_t>(targetable));
    // With the mouse on the own board, or the button up, no view.
    in.underMouse = me.ownField;
    EXPECT_TRUE(
        paint(frameOf(*game, 660, 400, in)).of(Canvas::SMOOTH, Palette::VIEW_CROSS).empty());
    in.underMouse = me.enemyField;
    in.rightButtonDown = false;
    EXPECT_TRUE(
        paint(frameOf(*game, 660, 400, in)).of(Canvas::SMOOTH, Palette::VIEW_CROSS).empty());
}

TEST(Painter, MessageBoxesCentredTheErrorFirstAndTheResultOverIt) {
    auto game = newGame(14, 14);
    {
        CoutCapture const quiet;
        game->player0->loadShips();
    }
    game->winner = game->player1;
    Input in;
    in.error = "Error with: Battleships::play(Player *, Coord)";
    Recorder const r = paint(frameOf(*game, 660, 400, in));
    std::vector<Piece> const frames = r.of(Canvas::FILL, Palette::WARNING_FRAME);
    std::vector<Piece> const panels = r.of(Canvas::FILL, Palette::PANEL);
    ASSERT_EQ(2u, frames.size());
    ASSERT_EQ(2u, panels.size());
    // Each box: frame, panel, text, in that order; the error's, then "You lose!".
    int const tw = Glyphs::width(Glyphs::STATUS, in.error);
    float const cx = (660.0f - tw) / 2;
    EXPECT_EQ(static_cast<int>(cx - 100), static_cast<int>(frames[0].xy[0]));
    EXPECT_EQ(200 - 80, static_cast<int>(frames[0].xy[1]));
    EXPECT_EQ(200 + 70, static_cast<int>(frames[0].xy[5]));
    EXPECT_LT(frames[0].order, panels[0].order);
    std::vector<Piece> const text = r.of(Canvas::GLYPH, Palette::TEXT);
    ASSERT_FALSE(text.empty());
    EXPECT_LT(panels[0].order, text.front().order);
    EXPECT_LT(text.front().order, frames[1].order);
    int const lose = Glyphs::width(Glyphs::STATUS, "You lose!");
    EXPECT_EQ(static_cast<int>((660.0f - lose) / 2 - 100), static_cast<int>(frames[1].xy[0]));
    EXPECT_GT(frames[1].order, lastGridLine(r));
    // The person's win is good news.
    game->winner = game->player0;
    in.error = nullptr;
    Recorder const won = paint(frameOf(*game, 660, 400, in));
    EXPECT_EQ(1u, won.of(Canvas::FILL, Palette::GOOD_FRAME).size());
    EXPECT_TRUE(won.of(Canvas::FILL, Palette::WARNING_FRAME).empty());
}

TEST(Painter, StackedLayoutDrawsEachBoardWhereItsLayoutSaysAndNoKeyHelp) {
    auto game = newGame(14, 14);
    Player& me = *game->player0;
    {
        CoutCapture const quiet;
        me.loadShips();
    }
    float widest = 0;
    Layout const l = Frame::layOut(*game, 750, 1334, 2, true, false, widest);
    ASSERT_TRUE(l.isStacked);
    Frame const f = Frame::of(*game, l, me.enemyField, Coord(1, 1), false, false, nullptr);
    Recorder const r = paint(f);
    std::vector<Piece> const boards = r.of(Canvas::FILL, Palette::BOARD);
    ASSERT_EQ(2u, boards.size());
    for (int i = 0; i < 2; ++i) {
        Layout::Board const& b = i == 0 ? l.own : l.enemy;
        EXPECT_EQ(static_cast<float>(static_cast<int>(b.left)), boards[i].xy[0]) << i;
        EXPECT_EQ(static_cast<float>(static_cast<int>(b.top)), boards[i].xy[1]) << i;
    }
    // The board played on is above the other.
    EXPECT_LT(l.enemy.top, l.own.top);
    EXPECT_TRUE(r.of(Canvas::GLYPH, Palette::HELP).empty());
    // Lines and the outline twice as wide: the scale goes to the target, the
    // outline's corners on the square's at that scale.
    std::vector<Piece> const aim = r.of(Canvas::WIDE, Palette::AIM);
    ASSERT_EQ(4u, aim.size());
    for (Piece const& p : aim) {
        EXPECT_TRUE(inside(squareBox(l.enemy, 1, 1), p, 2));
    }
}

TEST(Painter, APartDrawsExactlyThePiecesOfTheWholeThatTouchIt) {
    auto game = shootingGame(Coord(4, 4));
    Player& me = *game->player0;
    Input const in = over(me.enemyField, Coord(6, 6));
    Frame const f = frameOf(*game, 660, 400, in);
    Recorder const whole = paint(f);
    Rect const parts[] = {{0, 0, 660, 400},
                          {380, 120, 460, 190},
                          {0, 0, 30, 30},
                          {300, 0, 360, 400},
                          {100, 300, 103, 303}};
    for (Rect const& part : parts) {
        Recorder r;
        Rect const touched = Painter(f, r).paint(part);
        // Every piece of the whole with a corner inside the part is drawn, the
        // same way; what the part draws lies within it.
        EXPECT_TRUE(part.holds(touched));
        std::vector<std::string> drawn;
        for (Piece const& p : r.pieces) {
            drawn.push_back(p.key());
        }
        Rect const within = {part.x0 + 1, part.y0 + 1, part.x1 - 1, part.y1 - 1};
        int checked = 0;
        for (Piece const& p : whole.pieces) {
            Rect const c = p.corners();
            Rect const overlap = {std::max(c.x0, within.x0), std::max(c.y0, within.y0),
                                  std::min(c.x1, within.x1), std::min(c.y1, within.y1)};
            if (!overlap.empty()) {
                ++checked;
                EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), p.key()))
                    << "a piece at " << c.x0 << "," << c.y0 << " left out of the part";
            }
        }
        EXPECT_GT(checked, 0);
    }
}

} // namespace
