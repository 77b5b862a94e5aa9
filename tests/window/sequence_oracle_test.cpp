// Frames that start from the kept picture of the one before against frames
// drawn in full: the same series of inputs is played twice in the same real
// window on the same seeded game, once with kept pictures and once without,
// and every frame of the first must equal the second's byte for byte. The
// series goes through everything that can make a kept picture stale: mouse
// moves and turns while placing, S, shots that miss, hit and sink, the
// computer's view on, off and on again, resizes down to a tiny and a flat
// window and back, full screen on and off, N, the result and error boxes.
//
// Drawn in full, a frame depends only on what it shows, and the computer's
// view of a big board takes seconds to draw: the full series draws no view
// frame it already has.
// - The toolkit's own frames of the view are left undrawn there: only the
//   frame after the inputs is compared. (The toolkit's other frames are
//   drawn: after a resize, the driver sizes its buffers in them.)
// - "the view on again" is the frame of "the view, the outline moved": the
//   same scene, the mouse in the same place.
// - On the boards above 100 x 100, "the view on" is the kept series' frame,
//   which that series drew in full (asserted).

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cout_capture.h"
#include "window_fixture.h"

namespace window {
namespace {

struct Board {
    int columns, rows;
    Fleet fleet;
};

Board const BOARDS[] = {
    {1, 1, {0, 0, 0, 1}},        {14, 14, {2, 3, 4, 3}},       {30, 8, {1, 1, 2, 2}},
    {100, 100, {5, 10, 15, 20}}, {300, 300, {10, 20, 30, 40}}, {1000, 1000, {17, 25, 33, 25}},
};

// One frame of the series: what it shows, its pixels, and whether it started
// from a kept picture.
struct Shot {
    std::string what;
    Frame frame;
    bool fromKept;
};

// The frame of the series with that name, or the series' end.
std::vector<Shot>::const_iterator named(std::vector<Shot> const& series, std::string const& name) {
    return std::find_if(series.begin(), series.end(),
                        [&](Shot const& s) { return s.what == name; });
}

// Frames that change only what follows the mouse, or come back to a scene
// shown before with nothing changed since: with kept pictures, these start
// from one.
char const* const FROM_KEPT[] = {
    "the same again",          "placing, preview in the middle", "placing, a ship set",
    "shooting, outline moved", "the view, the outline moved",    "full screen, the mouse moved"};

class SequenceOracle : public ::testing::TestWithParam<int> {
  protected:
    SequenceOracle() : window(Window::get()), display(window.display()) {}

    ~SequenceOracle() override {
        Window::toolkitDraws() = true;
        window.show();
    }

    // Plays the whole series on a fresh game of the board, drawing each frame
    // with or without kept pictures; the frames, and how many started from a
    // kept picture. Drawn in full, frames named in `reused` are taken from it.
    std::vector<Shot> play(Board const& b, bool keep, unsigned long& fromKept,
                           std::vector<Shot> const& reused = {}) {
        std::unique_ptr<Battleships> game;
        {
            CoutCapture const quiet;
            game = makeGame(Coord(b.columns, b.rows), b.fleet);
        }
        window.show(game.get(), keep);
        std::vector<Shot> shots;
        unsigned long const keptBefore = display.framesFromKept;
        // The frame after the inputs so far; then the toolkit's own frames
        // for what they asked for.
        auto frame = [&](std::string const& what) {
            auto const earlier = what == "the view on again"
                                     ? named(shots, "the view, the outline moved")
                                     : shots.end();
            auto const given = named(reused, what);
            if (!keep && earlier != shots.end()) {
                shots.push_back({what, earlier->frame, false});
            } else if (!keep && given != reused.end()) {
                shots.push_back(*given);
            } else {
                unsigned long const before = display.framesFromKept;
                Display::onDisplay();
                shots.push_back({what, window.read(), display.framesFromKept > before});
            }
            window.pump();
        };
        EXPECT_TRUE(window.resize(1599, 899));
        Player& me = *game->player0;
        Player& computer = *game->player1;
        // The middle of a square of the left (false) or right board.
        auto at = [&](bool right, int x, int y, auto const& handler) {
            Layout const& l = display.layout;
            handler(static_cast<int>(l.boardLeft(right) + l.squareWidth * (x + 1.5f)),
                    static_cast<int>(l.top + l.squareHeight * (y + 1.5f)));
        };
        auto move = [&](bool right, int x, int y) {
            at(right, x, y, [](int px, int py) { Display::onMouseMotion(px, py); });
        };
        auto click = [&](bool right, int x, int y, int button) {
            at(right, x, y, [button](int px, int py) {
                Display::onMouse(button, DOWN, px, py);
                Display::onMouse(button, UP, px, py);
            });
        };
        int const w = b.columns;
        int const h = b.rows;

        // A frame is kept once one of its size has been shown: the first
        // frame of the series may come right after the window took its size.
        frame("the first frame");
        frame("the first frame, shown");
        frame("the same again");
        // Placing: the preview follows the mouse, turns, and turns red over a ship.
        move(false, 0, 0);
        frame("placing, preview at the corner");
        move(false, w / 2, h / 2);
        frame("placing, preview in the middle");
        click(false, w / 2, h / 2, RIGHT);
        frame("placing, preview turned");
        click(false, 0, 0, LEFT);
        frame("placing, a ship set");
        move(false, 0, 0);
        frame("placing, red preview over the ship");
        move(false, w - 1, h - 1);
        frame("placing, preview past the corner");
        Display::onMouseMotion(1, 1);
        frame("placing, mouse off the boards");
        Display::onKeyboard('s', 0, 0);
        frame("S: the fleet set");

        // Shooting: a miss, a hit, a ship sunk; the outline follows the mouse.
        move(true, 0, 0);
        frame("shooting, outline at the corner");
        move(true, w - 1, 0);
        frame("shooting, outline moved");
        std::vector<Coord> targets;
        if (computer.getShipsCount() > 0) {
            Ship const* ship = computer.getShips()[computer.getShipsCount() - 1];
            for (int k = 0; k < ship->getSize(); ++k) {
                Coord c = ship->getCoord();
                (ship->getDirection() ? c.y : c.x) += k;
                targets.push_back(c);
            }
        }
        for (int y = h - 1, n = 0; y >= 0 && n < 1; --y) {
            for (int x = w - 1; x >= 0 && n < 1; --x) {
                if (computer.ownField->getShip(x, y) == nullptr) {
                    targets.insert(targets.begin(), Coord(x, y));
                    ++n;
                }
            }
        }
        for (Coord const& c : targets) {
            if (game->winner == nullptr && display.error == nullptr) {
                CoutCapture const quiet;
                click(true, c.x, c.y, LEFT);
            }
            frame("a shot at " + std::to_string(c.x) + ", " + std::to_string(c.y));
            move(true, c.x, c.y);
            frame("the outline over the square fired at");
        }

        // The computer's view: on, moved under, off, on again with nothing changed.
        Window::toolkitDraws() = keep;
        move(true, w / 2, h / 2);
        at(true, w / 2, h / 2, [](int px, int py) { Display::onMouse(RIGHT, DOWN, px, py); });
        frame("the view on");
        move(true, 0, h - 1);
        frame("the view, the outline moved");
        at(true, 0, h - 1, [](int px, int py) { Display::onMouse(RIGHT, UP, px, py); });
        frame("the view off");
        at(true, 0, h - 1, [](int px, int py) { Display::onMouse(RIGHT, DOWN, px, py); });
        frame("the view on again");
        at(true, 0, h - 1, [](int px, int py) { Display::onMouse(RIGHT, UP, px, py); });
        Window::toolkitDraws() = true;

        // Resizes, down to a tiny and a flat window and back; full screen.
        for (auto const& size : {std::pair<int, int>{61, 61}, {660, 150}, {1599, 899}}) {
            EXPECT_TRUE(window.resize(size.first, size.second));
            frame("resized to " + std::to_string(size.first) + " x " + std::to_string(size.second));
            move(true, 0, 0);
            frame("and the mouse moved");
        }
        Display::onKeyboard('f', 0, 0);
        EXPECT_TRUE(window.pumpUntil([&] { return display.layout.width == 1920; }));
        frame("full screen");
        move(true, 1, 0);
        frame("full screen, the mouse moved");
        Display::onKeyboard('f', 0, 0);
        EXPECT_TRUE(window.pumpUntil([&] { return display.layout.width == 1599; }));
        frame("full screen off");

        // The boxes: the game won, an error under it; then N.
        if (w * h > 100 * 100) {
            // Each answer of the computer takes tens of milliseconds there:
            // the result is set rather than played out.
            game->winner = &me;
        } else {
            CoutCapture const quiet;
            for (int y = 0; y < h && game->winner == nullptr; ++y) {
                for (int x = 0; x < w && game->winner == nullptr; ++x) {
                    if (computer.ownField->getShip(x, y) != nullptr &&
                        me.enemyField->isHit(x, y) == 0) {
                        game->play(&me, Coord(x, y));
                    }
                }
            }
        }
        frame("the game decided");
        move(true, 0, 0);
        frame("decided, the mouse moved");
        display.error = "Error with: Battleships::play(Player *, Coord)";
        frame("an error box");
        display.error = nullptr;
        frame("the error gone");
        {
            CoutCapture const quiet;
            Display::onKeyboard('n', 0, 0);
        }
        frame("N: a new game");
        move(false, 1, 1);
        frame("the new game, preview");
        fromKept = display.framesFromKept - keptBefore;
        return shots;
    }

    Window& window;
    Display& display;
};

TEST_P(SequenceOracle, KeptFramesEqualFullFrames) {
    Board const& board = BOARDS[GetParam()];
    unsigned long fromKept = 0;
    unsigned long none = 0;
    std::vector<Shot> const kept = play(board, true, fromKept);
    std::vector<Shot> reused;
    if (board.columns * board.rows > 100 * 100) {
        auto const view = named(kept, "the view on");
        ASSERT_NE(kept.end(), view);
        EXPECT_FALSE(view->fromKept) << "the view's first frame is drawn in full";
        reused.push_back(*view);
    }
    std::vector<Shot> const full = play(board, false, none, reused);
    EXPECT_EQ(0u, none);
    // Small boards start from a kept picture only where the back buffer
    // still holds it (X): on every platform, the bigger ones do.
    if (board.columns * board.rows > Display::SMALL_BOARD) {
        EXPECT_GE(fromKept, 8u);
        for (Shot const& s : kept) {
            if (std::find(std::begin(FROM_KEPT), std::end(FROM_KEPT), s.what) !=
                std::end(FROM_KEPT)) {
                EXPECT_TRUE(s.fromKept) << s.what;
            }
            // The other scene's picture, drawn back from its texture.
            if (s.what == "the view on again") {
                EXPECT_TRUE(s.fromKept) << s.what;
            }
        }
    }
    ASSERT_EQ(kept.size(), full.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Frame const& a = kept[i].frame;
        Frame const& b = full[i].frame;
        ASSERT_EQ(kept[i].what, full[i].what);
        ASSERT_EQ(a.width, b.width) << kept[i].what;
        ASSERT_EQ(a.height, b.height) << kept[i].what;
        EXPECT_EQ(0, a.differences(b, 0, 0, a.width, a.height))
            << "frame " << i << ": " << kept[i].what;
    }
}

std::string boardName(::testing::TestParamInfo<int> const& info) {
    Board const& b = BOARDS[info.param];
    return "board_" + std::to_string(b.columns) + "x" + std::to_string(b.rows);
}

INSTANTIATE_TEST_SUITE_P(Boards, SequenceOracle, ::testing::Range(0, 6), boardName);

} // namespace
} // namespace window
