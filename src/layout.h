#ifndef BATTLESHIPS_LAYOUT_H
#define BATTLESHIPS_LAYOUT_H

#include <string>
#include <vector>

#include "coord.h"

// Where the window puts everything, for a client area of some size and a
// board of some columns and rows: the two boards, their squares, the texts
// around them. Window pixels, origin at the top-left corner, y downwards,
// single precision. A plain value: nothing here draws or asks the toolkit.
//
// The desktop's variant, `of`, with the boards side by side, and the page's
// (`forPage` picks one): side by side, `stacked` for narrow or portrait
// screens, with the board played on above the other one, and `beside` for low
// ones, with the board played on beside the rest; any of them `zoomIn`, the
// board played on alone in the window, bigger. All scale their fixed pixel
// sizes (texts, lines, margins) by a whole number, the glyphs' scale on a
// sharp screen (1 on the desktop).
struct Layout {
    int columns = 0; // of the board laid out
    int rows = 0;
    float width = 0; // the client area
    float height = 0;
    // Side by side, both boards; stacked, the person's own board.
    float fieldWidth = 0;  // one board, its label column included
    float fieldHeight = 0; // one board, its label row included
    float left = 0;        // the left board's outer left edge, and the right margin
    float spacing = 0;     // between the boards
    float top = 0;         // both boards' outer top edge
    float squareWidth = 0; // one square, and the label column
    float squareHeight = 0;
    float paddingX = 0; // an eighth of a square: the inset of what is drawn in it
    float paddingY = 0;

    // Derived from the above, the way the frame uses them.
    float rightLeft = 0;     // the right board's outer left edge
    float textIndent = 0;    // the texts' indent from a board's left edge
    float headingY = 0;      // the baseline of the headings above the boards
    float listY = 0;         // of the fleet lists under them
    float helpY = 0;         // of the key help under the left board
    float instructionsX = 0; // where the placing instructions start
    float instructionsY = 0; // the baseline of their first line

    // One board: where it is, its squares, and its heading and fleet list.
    struct Board {
        float left = 0; // outer edges
        float top = 0;
        float fieldWidth = 0; // label column and row included
        float fieldHeight = 0;
        float squareWidth = 0;
        float squareHeight = 0;
        float paddingX = 0;
        float paddingY = 0;
        float textX = 0;     // where its heading and list start
        float textRight = 0; // and where they must end
        float headingY = 0;  // their baselines
        float listY = 0;     // the list's first line
        int listLines = 1;   // lines the list may take, LINE_STEP * scale apart
        // The labels: drawn this many times the font's size (0: none), the
        // label column reaching this far left of the board's edge (0, or
        // less, in whole pixels, where its numbers need more room than a
        // square). The desktop's: the layout's scale, and 0.
        int labelScale = 1;
        float labelsLeft = 0;

        // Every field the same.
        bool operator==(Board const& o) const;
        bool operator!=(Board const& o) const { return !(*this == o); }
    };
    // The person's own board (the left one side by side) and the picture of
    // the computer's (the right one).
    Board own;
    Board enemy;
    // While the computer's view is shown on a page's arrangement (`view`),
    // where the picture of the computer's board is aimed at: where it stands
    // once the view is let go, as the player last saw it. The release of the
    // button, or a shot, lands where it did before the view.
    Board enemyAim;
    // Zoomed in (above 1): the board played on alone in the window, its
    // squares this many times their size (in whole pixels), moved about by
    // the player; the rest outside the window.
    float zoom = 1;

    // What the variant shows and how.
    int scale = 1;          // texts and lines are drawn this many times their size
    bool isStacked = false; // the page's arrangements: the board played on first, one
                            // above the other (stacked) or
    bool isBeside = false;  // the board played on beside a column of the rest (beside)
    bool ready = false;     // the page's: laid out for shooting (else for placing)
    bool view = false;      // stacked, beside or zoomed in, shooting: laid out for the
                            // computer's view
    bool keyHelp = true;    // the key help and the placing instructions are drawn
    float boxFrameX = 0;    // the message box's frame around its text
    float boxFrameTop = 0;  // above the window's middle
    float boxFrameBottom = 0;
    float boxPanelX = 0; // its white panel
    float boxPanelTop = 0;
    float boxPanelBottom = 0;
    float boxBaseline = 0; // the text's baseline below the window's middle

    // Pixels between the placing instructions' baselines.
    static constexpr float INSTRUCTION_STEP = 20.0f;
    // Between the lines of a wrapped fleet list, times the scale.
    static constexpr float LINE_STEP = 16.0f;
    // A line of the small font reaches this far above and below its baseline,
    // times the scale.
    static constexpr float TEXT_ASCENT = 12.0f;
    static constexpr float TEXT_DESCENT = 4.0f;
    // The squares of the board played on are at least this big, times the
    // scale, for the boards to count as fitting the window.
    // Smaller, a shot's cross (inset by two eighths) has no room left.
    static constexpr float LEAST_SQUARE = 4.0f;
    // A board of many squares fits with smaller ones where it is this big.
    static constexpr float LEAST_FIELD = 120.0f;

    // Everything in the same place: every field the same.
    bool operator==(Layout const& o) const;
    bool operator!=(Layout const& o) const { return !(*this == o); }

    // The layout of a w x h client area for a board of columns x rows squares.
    // Normally each board is 10/22 of the width with three equal gaps,
    // vertically centred; a low window keeps 30 pixels above and below. The
    // texts' distances from the boards are times the scale.
    static Layout of(int w, int h, int columns, int rows, int scale = 1);
    // The boards one above the other, for a narrow or portrait screen: the
    // board played on (the person's own while placing, the picture of the
    // computer's once `ready`) on top, under its heading and a fleet list of
    // two lines, as wide as the window allows in whole pixels a square; below
    // it the other board, which keeps at least two fifths of that square, with
    // its heading and list beside it where that leaves it bigger squares
    // (`widest`: the widest text that cannot be broken, as drawn), else above
    // it. All within a margin of the window's edges, centred in it. No key
    // help and no instructions: the page says what to do.
    // While the computer's view is shown (`view`, once ready), the own board
    // that it is drawn on takes the place and size of the board played on.
    static Layout stacked(int w, int h, int columns, int rows, int scale, bool ready, float widest,
                          bool view = false);
    // For a landscape phone or a small window: the board played on at the
    // left, as tall as the window allows in whole pixels a square, and beside
    // it a column: that board's heading and fleet list (a kind a line), then,
    // once `ready`, the other board's heading and list and the other board,
    // which keeps at least two fifths of the played square. Centred in the
    // window within a margin; no key help and no instructions.
    // `view` as for stacked.
    static Layout beside(int w, int h, int columns, int rows, int scale, bool ready, float widest,
                         bool view = false);
    // The page's choice among the three: side by side where its squares are
    // big enough (at least 20 pixels times the scale), its headings (most of
    // them) inside the window and the window not upright, and in any window
    // more than 500 pixels high (times the scale) where stacking gives the
    // board played on no bigger squares; else stacked or beside, whichever
    // gives the board played on the bigger squares (at least a pixel),
    // stacked where they are equal; side by side where neither gives any.
    static Layout forPage(int w, int h, int columns, int rows, int scale, bool ready, float widest,
                          bool view = false);
    // The page's layout `l` with the board played on zoomed in by `factor`
    // (its squares whole pixels, at least its own), its outer top-left
    // corner at (left, top), moved as little as it takes to keep the window
    // covered by it where it is bigger than the window, or centred where it
    // is smaller; the other board, the texts and the key help outside the
    // window. While the computer's view is shown (`view`, once ready), the
    // board played on is the own one, which the view is drawn on, side by
    // side too. Where the factor is 1 or less, `l` itself.
    static Layout zoomIn(Layout const& l, float factor, float left, float top, bool view);
    // The board played on: the picture of the computer's while shooting,
    // else (placing, the view shown) the own; `ready` as set by the page's
    // choice (side by side too).
    Board const& played() const;
    // Whether the stacked variant suits a w x h client area better than the
    // desktop's: the area is portrait, or too narrow for side-by-side squares
    // of 20 pixels (times the scale), and the board played on gets bigger
    // squares stacked.
    static bool stackedSuits(int w, int h, int columns, int rows, int scale, float widest);

    // The board on the right (true) side by side, that is the picture of the
    // computer's board, or the person's own.
    Board const& board(bool right) const;
    // x of the outer left edge of the right board (true) or the left board.
    float boardLeft(bool right) const;
    // y of its outer top edge.
    float boardTop(bool right) const;
    // The square under a pixel of the right board (true) or the left one, on
    // a board of columns x rows squares; null over the labels, outside the
    // board, and where the squares have no size.
    Coord squareAt(int x, int y, bool right, int columns, int rows) const;

    // A box of window pixels: [x0, x1) x [y0, y1).
    struct Box {
        float x0, y0, x1, y1;
    };
    // The pixels a line of the small font, `width` pixels wide as drawn,
    // covers with its baseline starting at (x, y).
    Box textBox(float x, float y, float width) const;
    // A fleet list's parts, one a kind, each but the last with the ", " after it.
    static std::vector<std::string> listParts(std::string const& list);
    // The lines a board's fleet list is drawn in. Side by side one, however
    // long. Stacked, it is broken after a kind's comma wherever the next kind
    // would run past the board's textRight, into at most its listLines lines:
    // the last takes what is left.
    std::vector<std::string> listLines(std::string const& list, bool right) const;
    // The pixels a line of the small font covers as drawn.
    Box textBox(float x, float y, char const* text) const;
    // What a board's column covers as drawn: its heading, each line of its
    // fleet list, and the board itself with its grid's outer lines.
    std::vector<Box> columnBoxes(bool right, char const* heading, std::string const& list) const;
    // The label of row j (from 1): one digit, or two characters from "0" on
    // for the tens and the units (a character code past the font's draws
    // nothing).
    static void rowLabel(int j, char (&label)[3]);
    // The widest label drawn, as drawn: of the last column (true), or of the
    // rows; at the layout's scale or at another.
    float labelWidth(bool column) const;
    float labelWidth(bool column, int atScale) const;
    // The page's labels for a board: the biggest scale, up to the layout's,
    // at which every label lies inside its cell a pixel clear of the grid's
    // lines, the label column widened to the left by up to `room` pixels
    // where its numbers need it; no labels where none fits.
    void fitLabels(Board& b, float room) const;

    // Whether the boards fit the window: the squares of the board played on
    // are at least LEAST_SQUARE (times the scale), or the board is at least
    // LEAST_FIELD across and down (a big board's squares are small in any
    // window), and, stacked, a text of
    // `widest` pixels (the widest heading or part of a list that cannot be
    // broken) fits between each board's textX and textRight.
    bool fits(float widest) const;
};

#endif
