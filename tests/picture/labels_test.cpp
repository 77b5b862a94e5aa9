// The boards' labels on the page's layouts: on every arrangement the page
// picks (side by side, stacked, beside, zoomed in), each row's number lies in
// its cell of the label column and each column's letter in its cell of the
// label row, clear of the grid's lines, inside the board and the window. Read
// from what the painter hands its target (the grid's lines, the bands, and
// the set bits of each label's glyphs), not from the layout's own reckoning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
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
#include "layout.h"
#include "painter.h"
#include "palette.h"
#include "player.h"
#include "recording.h"

namespace {

using recording::Piece;
using recording::Recorder;

// The page's canvases for the screens named: upright phones and the tablet
// above the bar of buttons (94 CSS pixels under the canvas), landscape phones
// beside it (150 CSS pixels), small windows with a mouse whole; in device
// pixels, with the glyphs' scale.
struct Page {
    char const* what;
    int w, h, scale;
};
Page const PAGES[] = {
    {"375 x 667 at 2", 750, 1146, 2}, {"360 x 640 at 3", 1080, 1638, 3}, {"667 x 375", 517, 375, 1},
    {"740 x 360", 590, 360, 1},       {"640 x 480", 640, 480, 1},        {"800 x 600", 800, 600, 1},
    {"768 x 1024", 768, 930, 1},
};
// Square boards: one square, the default, the last with a letter of its own
// from "A" to "Z", one and two short of a third digit, the biggest.
int const SIDES[] = {1, 14, 26, 99, 100, 1000};

// A box of window pixels, [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
};

// The set bits of a glyph of the small font: columns [x0, x1) from its
// bitmap's left, rows [y0, y1) from its bottom row; x0 == x1 where none.
Box inkOf(int c) {
    static std::vector<unsigned char> const texels = Glyphs::texture(1);
    Glyphs::Glyph const g = Glyphs::glyph(Glyphs::SMALL, c);
    Box ink = {g.width, g.height, 0, 0};
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            std::size_t const at = static_cast<std::size_t>(g.t + y) * Glyphs::TEXTURE_WIDTH +
                                   static_cast<std::size_t>(g.s + x);
            if (texels[at] != 0) {
                ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1),
                       std::max(ink.y1, y + 1)};
            }
        }
    }
    return ink.x0 < ink.x1 ? ink : Box{0, 0, 0, 0};
}

// The window pixels a glyph's quad lights, from its texels: the character
// it draws, and the scale its quad is drawn at.
Box inkPixels(Piece const& p) {
    int const s = static_cast<int>(std::lround(p.st[0] * Glyphs::TEXTURE_WIDTH));
    int const t = static_cast<int>(std::lround(p.st[1] * Glyphs::TEXTURE_HEIGHT));
    int const c = (t / 32) * 16 + s / 32;
    Glyphs::Glyph const g = Glyphs::glyph(Glyphs::SMALL, c);
    int const x0 = static_cast<int>(std::lround(std::min(p.xy[0], p.xy[2])));
    int const x1 = static_cast<int>(std::lround(std::max(p.xy[0], p.xy[2])));
    int const bottom = static_cast<int>(std::lround(std::max(p.xy[1], p.xy[5])));
    int const k = g.width > 0 ? (x1 - x0) / g.width : 1;
    Box const ink = inkOf(c);
    return {x0 + ink.x0 * k, bottom - ink.y1 * k, x0 + ink.x1 * k, bottom - ink.y0 * k};
}

// A grid line's pixels across it, [first, last + 1): those whose middle lies
// within half its width of it, and half a pixel more for the rounding of a
// line that runs along pixels' edges.
void linePixels(float at, int width, int& first, int& end) {
    double const reach = width / 2.0 + 0.5;
    first = static_cast<int>(std::floor(at - reach - 0.5)) + 1;
    end = static_cast<int>(std::ceil(at + reach - 0.5));
}

// The clear pixels between [a0, a1) and [b0, b1), or less than 0 by as many
// as they share.
int gap(int a0, int a1, int b0, int b1) {
    if (a1 <= b0) {
        return b0 - a1;
    }
    if (b1 <= a0) {
        return a0 - b1;
    }
    return -(std::min(a1, b1) - std::max(a0, b0));
}

bool within(Box const& inner, Piece const& quad) {
    float const x0 = std::min(quad.xy[0], quad.xy[4]);
    float const x1 = std::max(quad.xy[0], quad.xy[4]);
    float const y0 = std::min(quad.xy[1], quad.xy[5]);
    float const y1 = std::max(quad.xy[1], quad.xy[5]);
    return inner.x0 >= x0 && inner.x1 <= x1 && inner.y0 >= y0 && inner.y1 <= y1;
}

// What one board's labels came to in a frame.
struct Labels {
    int drawn = 0;                                  // glyphs with set bits
    int leastGap = std::numeric_limits<int>::max(); // between a label and the grid
    int outside = 0; // glyphs not within a band of the board, or the window
};

// The labels the painter drew on the board whose corner is at (left, top):
// each glyph's set bits against the grid's lines (the nearest across it
// either way), the board's bands, and, unless zoomed in (the board then
// runs past the window), the window.
Labels labelsOf(Recorder const& r, Layout const& l, Layout::Board const& b) {
    auto onBoard = [&b](Piece const& p) { return p.originX == b.left && p.originY == b.top; };
    std::vector<Piece> bands;
    for (Piece const& p : r.of(Canvas::FILL, Palette::BAND)) {
        if (onBoard(p)) {
            bands.push_back(p);
        }
    }
    std::vector<int> across[2]; // the vertical lines' pixels, then the horizontal ones'
    for (Piece const& p : r.of(Canvas::LINE, Palette::GRID)) {
        if (onBoard(p)) {
            bool const vertical = p.xy[0] == p.xy[2];
            int first = 0;
            int end = 0;
            linePixels(vertical ? p.xy[0] : p.xy[1], l.scale, first, end);
            across[vertical ? 0 : 1].push_back(first);
            across[vertical ? 0 : 1].push_back(end);
        }
    }
    Labels out;
    for (Piece const& p : r.of(Canvas::GLYPH, Palette::LABEL)) {
        if (!onBoard(p)) {
            continue;
        }
        Box const ink = inkPixels(p);
        if (ink.x0 >= ink.x1) {
            continue;
        }
        ++out.drawn;
        for (int d = 0; d < 2; ++d) {
            int const a0 = d == 0 ? ink.x0 : ink.y0;
            int const a1 = d == 0 ? ink.x1 : ink.y1;
            int nearest = std::numeric_limits<int>::max();
            for (std::size_t i = 0; i + 1 < across[d].size(); i += 2) {
                nearest = std::min(nearest, gap(a0, a1, across[d][i], across[d][i + 1]));
            }
            out.leastGap = std::min(out.leastGap, nearest);
        }
        bool const inBand = std::any_of(bands.begin(), bands.end(),
                                        [&ink](Piece const& band) { return within(ink, band); });
        bool const inWindow =
            l.zoom > 1 || (ink.x0 >= 0 && ink.y0 >= 0 && ink.x1 <= l.width && ink.y1 <= l.height);
        out.outside += inBand && inWindow ? 0 : 1;
    }
    return out;
}

// A game of side x side squares, the default fleet (none on a single
// square), from a fixed seed.
std::unique_ptr<Battleships> newGame(int side) {
    CoutCapture const quiet;
    Human const human;
    Computer const computer(true);
    auto game = std::make_unique<Battleships>(Coord(side, side), human, computer);
    addFleet(*game, side == 1 ? Fleet{0, 0, 0, 0} : Fleet());
    std::srand(7);
    game->newGame();
    return game;
}

// The zoomed layouts the page may show of `l`: where its board played on has
// squares under 24 CSS pixels, zoomed in twice, to 24 and to 64 CSS pixels
// (the most), its corner at the window's or the far corner of the board at
// the window's.
std::vector<Layout> zoomsOf(Layout const& l) {
    std::vector<Layout> out;
    float const base = l.played().squareWidth;
    float const k = static_cast<float>(l.scale);
    if (!(base > 0) || base >= 24 * k) {
        return out;
    }
    for (float factor : {2.0f, 24 * k / base, 64 * k / base}) {
        for (float at : {0.0f, -1e9f}) {
            out.push_back(Layout::zoomIn(l, factor, at, at, l.view));
        }
    }
    return out;
}

} // namespace

// Every page size, board, phase (placing, shooting, the computer's view) and
// zoom: each label clear of the grid's lines by a pixel at least, inside a
// band of its board and the window. The board played on shows all its labels
// on the default board at the variant's scale, and any board zoomed in to
// squares of 24 CSS pixels; the other board shows its own, smaller, on the
// phones that once clipped them.
TEST(PageLabels, InsideTheirCellsOnEveryLayout) {
    // For the figures: each page's smallest gap, on any board and on the default.
    std::map<std::string, int> leastGap;
    for (int side : SIDES) {
        auto game = newGame(side);
        Player& me = *game->player0;
        for (int phase = 0; phase < 3; ++phase) {
            if (phase == 1) {
                CoutCapture const quiet;
                me.loadShips();
            }
            bool const view = phase == 2;
            for (Page const& p : PAGES) {
                SCOPED_TRACE(testing::Message() << p.what << ", board " << side << " x " << side
                                                << (phase == 0 ? ", placing"
                                                    : view     ? ", the view"
                                                               : ", shooting"));
                float widest = 0;
                Layout const page = Frame::layOut(*game, p.w, p.h, p.scale, true, view, widest);
                std::vector<Layout> layouts = zoomsOf(page);
                layouts.insert(layouts.begin(), page);
                for (Layout const& l : layouts) {
                    SCOPED_TRACE(testing::Message() << "zoom " << l.zoom);
                    Frame const f = Frame::of(*game, l, nullptr, Coord(), false, false, nullptr);
                    Recorder r;
                    Painter(f, r).paint({0, 0, f.width(), f.height()});
                    bool const shown[2] = {true, me.isReady()};
                    for (int right = 0; right < 2; ++right) {
                        if (!shown[right] || (l.zoom > 1 && &l.board(right != 0) != &l.played())) {
                            continue;
                        }
                        Layout::Board const& b = l.board(right != 0);
                        Labels const labels = labelsOf(r, l, b);
                        SCOPED_TRACE(right ? "the picture of the computer's board" : "own board");
                        if (labels.drawn > 0) {
                            EXPECT_GE(labels.leastGap, 1);
                            for (std::string const& key :
                                 {std::string(p.what), p.what + std::string(", 14 x 14")}) {
                                if (key.size() > std::strlen(p.what) && side != 14) {
                                    continue;
                                }
                                auto const was = leastGap.find(key);
                                leastGap[key] = was == leastGap.end()
                                                    ? labels.leastGap
                                                    : std::min(was->second, labels.leastGap);
                            }
                        }
                        EXPECT_EQ(labels.outside, 0);
                        bool const played = &b == &l.played() || !l.isStacked;
                        bool const phone = p.w == 750 || p.w == 1080;
                        if (side == 14 && l.zoom == 1 && (played || phone)) {
                            EXPECT_EQ(labels.drawn, 14 + 9 + 2 * 5);
                        }
                        // Zoomed in to squares a finger can choose, its
                        // corner in the window, the labels are back.
                        if (l.zoom > 1 && b.squareWidth >= 24 * static_cast<float>(l.scale) &&
                            b.left >= 0 && b.top >= 0) {
                            EXPECT_GT(labels.drawn, 0);
                        }
                    }
                }
            }
        }
    }
    for (auto const& least : leastGap) {
        std::cout << "smallest gap between a label and the grid at " << least.first << ": "
                  << least.second << " pixels\n";
    }
}
