// The kept frames' plan against frames drawn in full, without a window:
// thousands of random series of events on real games (resizes, a height-only
// shrink and tiny windows among them, hovers, ships set and turned, the view
// on and off, shots at either board, S, N, the error box, the result, a back
// buffer lost) are played through KeptFrames. A window is simulated as the
// plan is carried out: the back buffer and each texture hold rectangles of
// frames (which frame's pixels lie where), a frame drawn into the buffers of
// the old size leaves them undefined, a texture can fail to be made, and a
// frame can be swapped where it would have stayed in the back buffer. At
// every frame shown at its size, the back buffer must hold the frame drawn in
// full: wherever it holds another frame's pixels, nothing of what the
// painter's recording of that frame and of this one differ in may show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battleships.h"
#include "computer.h"
#include "cout_capture.h"
#include "field.h"
#include "fleet.h"
#include "frame.h"
#include "human.h"
#include "kept_frames.h"
#include "painter.h"
#include "player.h"
#include "recording.h"
#include "ship.h"

namespace {

using recording::Piece;
using recording::Recorder;

int const UNDEFINED = -1; // pixels nothing is known of
int const CLEAR = -2;     // the clear colour all over

// Pixels of one frame (or of the clear colour, or undefined).
struct Layer {
    Rect r;
    int frame;
};
// A buffer as rectangles of frames, the later over the earlier.
using Picture = std::vector<Layer>;

Rect meet(Rect const& a, Rect const& b) {
    Rect const r = {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                    std::min(a.y1, b.y1)};
    return r.empty() ? Rect{0, 0, 0, 0} : r;
}

// Whether every pixel of r lies in one of the rectangles from `from` on.
bool covered(Rect const& r, std::vector<Rect> const& by, std::size_t from = 0) {
    if (r.empty()) {
        return true;
    }
    for (std::size_t i = from; i < by.size(); ++i) {
        Rect const m = meet(r, by[i]);
        if (m.empty()) {
            continue;
        }
        // What of r lies outside by[i]: up to four bands.
        Rect const bands[] = {{r.x0, r.y0, r.x1, m.y0},
                              {r.x0, m.y1, r.x1, r.y1},
                              {r.x0, m.y0, m.x0, m.y1},
                              {m.x1, m.y0, r.x1, m.y1}};
        for (Rect const& b : bands) {
            if (!covered(b, by, i + 1)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

// The layers of a picture within a rectangle.
Picture clipped(Picture const& p, Rect const& to) {
    Picture out;
    for (Layer const& l : p) {
        Rect const m = meet(l.r, to);
        if (!m.empty()) {
            out.push_back({m, l.frame});
        }
    }
    return out;
}

// Adds a layer, dropping those it hides.
void over(Picture& p, Layer const& l) {
    if (l.r.empty()) {
        return;
    }
    p.erase(std::remove_if(p.begin(), p.end(), [&](Layer const& e) { return l.r.holds(e.r); }),
            p.end());
    p.push_back(l);
}

struct Texture {
    Picture picture;
    Rect area = {0, 0, 0, 0};
};

// One random series of events on one game, with the simulated window.
class Series {
  public:
    explicit Series(unsigned seed) : rng(seed) {
        std::uniform_int_distribution<int> side(1, 12);
        columns = side(rng);
        rows = side(rng);
        Fleet fleet;
        fleet.carriers = pick(0, 1);
        fleet.battleships = pick(0, 1);
        fleet.submarines = pick(0, 2);
        fleet.destroyers = pick(1, 3);
        {
            CoutCapture const quiet;
            Human const human;
            Computer const computer(pick(0, 1) == 1);
            game = std::make_unique<Battleships>(Coord(columns, rows), human, computer);
            addFleet(*game, fleet);
            std::srand(seed);
            game->newGame();
        }
        field = game->player0->ownField;
        scale = pick(0, 3) == 0 ? 2 : 1;
        mayStack = pick(0, 1) == 1;
        facts.small = pick(0, 1) == 1;
        facts.showKeepsBack = pick(0, 1) == 1;
        resize(pick(100, 700), pick(80, 500));
    }

    // Plays the series; the first failure, or empty.
    std::string play(int steps) {
        for (int i = 0; i < steps && problem.empty(); ++i) {
            if (!followUp) {
                event();
            }
            frame();
        }
        // Once the events stop, the frames asked for come.
        for (int i = 0; i < 3 && followUp && problem.empty(); ++i) {
            frame();
        }
        if (problem.empty() && followUp) {
            problem = "frames still asked for after the events stopped";
        }
        if (problem.empty() && !settledLast) {
            problem = "the last frame was drawn at another size, and none followed it";
        }
        return problem;
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void resize(int w, int h) {
        width = std::max(w, 1);
        height = std::max(h, 1);
        kept.windowResized();
        log += " resize " + std::to_string(width) + "x" + std::to_string(height);
    }

    // A key of the game: the display lays out again (its buffers may be new).
    void key() { kept.windowResized(); }

    bool viewNow() const { return Frame::viewShows(*game->player0, field, rightButtonDown); }

    Field* active() const {
        Player const& me = *game->player0;
        return me.isReady() ? me.enemyField : me.ownField;
    }

    void event() {
        Player& me = *game->player0;
        int const what = pick(0, 99);
        if (what < 10) {
            int const kind = pick(0, 3);
            if (kind == 0) {
                resize(width, height / 2); // height only
            } else if (kind == 1) {
                resize(pick(1, 60), pick(1, 60)); // tiny
            } else {
                resize(pick(60, 800), pick(40, 600));
            }
        } else if (what < 35) {
            field = active();
            cursor = pick(0, 5) == 0 ? Coord() : Coord(pick(0, columns - 1), pick(0, rows - 1));
            log += " hover";
        } else if (what < 42) {
            // The button's press or release takes the square under it.
            if (pick(0, 1) == 0) {
                field = active();
                cursor = Coord(pick(-1, columns - 1), pick(0, rows - 1));
            }
            rightButtonDown = !rightButtonDown;
            if (!rightButtonDown && !me.isReady()) {
                direction = !direction;
            }
            log += " right";
        } else if (what < 55) {
            if (game->winner == nullptr && error == nullptr) {
                field = active();
                if (me.isReady()) {
                    CoutCapture const quiet;
                    if (!game->play(&me, cursor)) {
                        error = "Error with: Battleships::play(Player *, Coord)";
                    }
                    log += " shot";
                } else if (Ship* next = me.getShipToPlace()) {
                    if (me.setShip(next, cursor, direction)) {
                        cursor = Coord();
                    }
                    log += " set";
                }
            }
        } else if (what < 63) {
            key();
            if (!me.isReady()) {
                CoutCapture const quiet;
                me.loadShips();
            }
            log += " S";
        } else if (what < 67) {
            key();
            CoutCapture const quiet;
            game->newGame();
            field = active();
            cursor = Coord();
            log += " N";
        } else if (what < 69) {
            key();
            error = "Error with: Battleships::play(Player *, Coord)";
            log += " error";
        } else if (what < 71) {
            game->winner = pick(0, 1) == 0 ? game->player0 : game->player1;
            log += " result";
        } else if (what < 73) {
            backLost = true;
            log += " lost";
        } else if (what < 76) {
            key();
            log += " key";
        } else if (what < 78) {
            // The page's zoom: in, out or moved.
            if (mayStack) {
                zoom = pick(0, 2) == 0 ? 1.0f : static_cast<float>(pick(2, 6)) / 2;
                zoomLeft = static_cast<float>(pick(-400, 100));
                zoomTop = static_cast<float>(pick(-400, 100));
                kept.windowResized();
            }
            log += " zoom";
        } else {
            log += " frame";
        }
    }

    // What the frame's recording holds, and the frames' differences.
    int record(Frame const& f) {
        Recorder r;
        Painter(f, r).paint({0, 0, f.width(), f.height()});
        std::vector<std::pair<std::string, Rect>> pieces;
        for (Piece const& p : r.pieces) {
            pieces.push_back({p.key(), p.box(f.layout.scale)});
        }
        std::sort(pieces.begin(), pieces.end(),
                  [](auto const& a, auto const& b) { return a.first < b.first; });
        recordings.push_back(std::move(pieces));
        return static_cast<int>(recordings.size()) - 1;
    }

    // The boxes of the pieces one frame has and the other has not.
    std::vector<Rect> differences(int a, int b) {
        auto const found = diffs.find({a, b});
        if (found != diffs.end()) {
            return found->second;
        }
        std::vector<Rect> out;
        auto const& x = recordings[static_cast<std::size_t>(a)];
        auto const& y = recordings[static_cast<std::size_t>(b)];
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < x.size() || j < y.size()) {
            if (j == y.size() || (i < x.size() && x[i].first < y[j].first)) {
                out.push_back(x[i++].second);
            } else if (i == x.size() || y[j].first < x[i].first) {
                out.push_back(y[j++].second);
            } else {
                ++i;
                ++j;
            }
        }
        diffs[{a, b}] = out;
        return out;
    }

    // Whether the back buffer shows frame `now` all over the window.
    std::string showsInFull(int now, Rect const& window) {
        std::vector<Rect> above;
        for (std::size_t i = back.size(); i-- > 0;) {
            Layer const& l = back[i];
            Rect const r = meet(l.r, window);
            if (!r.empty() && l.frame != now) {
                std::vector<Rect> wrong;
                if (l.frame == UNDEFINED) {
                    wrong.push_back(r);
                } else if (l.frame == CLEAR) {
                    for (auto const& p : recordings[static_cast<std::size_t>(now)]) {
                        wrong.push_back(p.second);
                    }
                } else {
                    wrong = differences(l.frame, now);
                }
                for (Rect const& w : wrong) {
                    Rect const shows = meet(w, r);
                    if (!covered(shows, above)) {
                        return "pixels at " + std::to_string(shows.x0) + "," +
                               std::to_string(shows.y0) + " are of " +
                               (l.frame == UNDEFINED ? std::string("nothing known")
                                : l.frame == CLEAR   ? std::string("the clear colour")
                                                     : "frame " + std::to_string(l.frame)) +
                               ", not of frame " + std::to_string(now);
                    }
                }
            }
            above.push_back(l.r);
        }
        if (!covered(window, above)) {
            return "part of the window was never drawn";
        }
        return "";
    }

    void frame() {
        float widest = 0;
        Layout const page = Frame::layOut(*game, width, height, scale, mayStack, viewNow(), widest);
        Layout const layout = Layout::zoomIn(page, zoom, zoomLeft, zoomTop, viewNow());
        Frame const f = Frame::of(*game, layout, field, cursor, direction, rightButtonDown, error);
        Rect const window = {0, 0, f.width(), f.height()};
        bool const oldBuffers = shownAny && !kept.lastShownAt(width, height);
        facts.settled = kept.lastShownAt(width, height);
        facts.backLost = backLost;
        backLost = false;
        if (facts.backLost) {
            back = {{window, UNDEFINED}};
        }
        KeptFrames::Plan const plan = kept.plan(f, facts);
        int const now = record(f);
        std::string const step = "frame " + std::to_string(now) + " after" + log + ": ";
        log.clear();
        // Nothing is started from or kept of a frame drawn at another size.
        if (!plan.full && plan.slot >= 0) {
            Layout const& from = kept.slot(plan.slot).scene.layout;
            if (from.width != layout.width || from.height != layout.height) {
                problem = step + "started from a picture of another size";
                return;
            }
        }
        if (!facts.settled && (plan.slot >= 0 || plan.keepFrame || plan.keepRegions)) {
            problem = step + "a frame of a new size is kept";
            return;
        }
        if (oldBuffers && !plan.followUp) {
            problem = step + "no frame follows one drawn into the old buffers";
            return;
        }
        KeptFrames::Outcome o;
        if (plan.saveShown >= 0) {
            Texture& t = textures[plan.saveShown];
            o.saved = pick(0, 9) != 0;
            t.area = o.saved ? KeptFrames::within(width, height, plan.saveArea) : Rect{0, 0, 0, 0};
            t.picture = clipped(back, t.area);
        }
        Texture& t = textures[std::max(plan.slot, 0)];
        if (!plan.drawBack.empty()) {
            Rect const part = meet(plan.drawBack, window);
            over(back, {part, CLEAR});
            for (Layer const& l : clipped(t.picture, meet(part, t.area))) {
                over(back, l);
            }
        }
        if (oldBuffers) {
            // Drawn into buffers of the old size: nothing is known of the result.
            back = {{window, UNDEFINED}};
        }
        for (Rect const& r : plan.regions) {
            Recorder none;
            o.drawnOn = o.drawnOn.united(Painter(f, none).paint(r));
            if (!oldBuffers) {
                over(back, {meet(r, window), now});
            }
            if (plan.keepRegions) {
                for (Layer const& l : clipped(back, meet(r, t.area))) {
                    over(t.picture, l);
                }
            }
        }
        Rect const again = plan.keepFrame ? o.drawnOn : kept.keepAgain(plan, o.drawnOn);
        if (plan.keepFrame || !again.empty()) {
            o.kept = pick(0, 9) != 0;
            t.area = o.kept ? KeptFrames::within(width, height, again) : Rect{0, 0, 0, 0};
            t.picture = clipped(back, t.area);
        }
        if (!oldBuffers) {
            std::string const wrong = showsInFull(now, window);
            if (!wrong.empty()) {
                problem = step + wrong;
                return;
            }
        }
        // Now and then the platform swaps although it would keep the back
        // buffer (the window was resized meanwhile).
        o.backHolds = facts.settled && facts.showKeepsBack && pick(0, 19) != 0;
        if (o.backHolds && !plan.keepsBack) {
            problem = step + "the plan does not know that the back buffer keeps the frame";
            return;
        }
        if (!o.backHolds) {
            back = {{window, UNDEFINED}};
        }
        kept.shown(plan, f, o);
        fromKept += plan.full ? 0 : 1;
        followUp = plan.followUp;
        settledLast = !oldBuffers;
        shownAny = true;
    }

  public:
    int fromKept = 0;

  private:
    std::mt19937 rng;
    std::unique_ptr<Battleships> game;
    int columns = 1;
    int rows = 1;
    int width = 1;
    int height = 1;
    int scale = 1;
    bool mayStack = false;
    float zoom = 1;
    float zoomLeft = 0;
    float zoomTop = 0;
    Field* field = nullptr;
    Coord cursor;
    bool direction = false;
    bool rightButtonDown = false;
    char const* error = nullptr;
    bool backLost = false;
    KeptFrames kept;
    KeptFrames::Facts facts;
    Picture back = {{{0, 0, 1 << 20, 1 << 20}, UNDEFINED}};
    Texture textures[2];
    std::vector<std::vector<std::pair<std::string, Rect>>> recordings;
    std::map<std::pair<int, int>, std::vector<Rect>> diffs;
    bool followUp = false;
    bool settledLast = false;
    bool shownAny = false;
    std::string log;
    std::string problem;
};

TEST(KeptFramesPlan, EveryFrameShownIsTheFrameDrawnInFull) {
    int fromKept = 0;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        Series series(seed);
        std::string const problem = series.play(14);
        ASSERT_EQ("", problem) << "series " << seed;
        fromKept += series.fromKept;
    }
    // The series do start from kept frames, often.
    EXPECT_GT(fromKept, 2000);
}

} // namespace
