#ifndef BATTLESHIPS_TESTS_DRIVER_BOARD_VIEW_H
#define BATTLESHIPS_TESTS_DRIVER_BOARD_VIEW_H

#include <set>
#include <utility>

#include "x_screen.h"

namespace driver {

// Colours of the game's frame as read back: the window's clear colour (what
// the corner of every frame shows), and a board's square not fired at.
Rgb const CLEAR = {39, 78, 161};
Rgb const BOARD = {252, 252, 252};

// The two boards of the window: the person's own on the left, the picture of
// the computer's on the right.
enum class Board { Own, Enemy };

// Where the window puts the boards for a client area of w x h pixels and a
// board of C x R squares: each board 10/22 of the width, three equal gaps,
// vertically centred, or, in a low window, 30 pixels above and below; single
// precision, as the game computes it.
struct Layout {
    float width;
    float height;
    float fieldWidth;
    float fieldHeight;
    float left;
    float spacing;
    float top;
    float squareWidth;
    float squareHeight;

    static Layout of(int w, int h, int columns, int rows);
    static Layout of(Rect const& window, int columns, int rows) {
        return of(window.width, window.height, columns, rows);
    }
    // x of the board's outer left edge (its label column included).
    float boardLeft(Board board) const;
    // The pixel in the middle of a square, in window coordinates.
    Point centre(Board board, int column, int row) const;
};

// A screenshot of the window read as the game's boards: what each square shows.
class BoardView {
  public:
    BoardView(Image const& image, Layout const& layout, int columns, int rows)
        : image(image), layout(layout), columns(columns), rows(rows) {}

    Image const& getImage() const { return image; }
    Layout const& getLayout() const { return layout; }

    // The colour in the middle of the square.
    Rgb centre(Board board, int column, int row) const;
    // The empty board's background (near white) in the middle of the square.
    bool isEmpty(Board board, int column, int row) const;
    // A ship afloat (light grey fill) in the middle of the square, no cross on it.
    bool isShip(Board board, int column, int row) const;
    // The green of a ship being set that fits there, in the middle of the square.
    bool isSettablePreview(Board board, int column, int row) const;
    // The window's blue background in the middle of the square: the board is not drawn.
    bool isWindowBackground(Board board, int column, int row) const;
    // A miss (dark grey) or hit (red) cross through the middle of the square.
    bool hasCross(Board board, int column, int row) const;
    // The red 3-pixel outline of the square under the mouse, on the square's top edge.
    bool hasAimOutline(Board board, int column, int row) const;

    // The squares of the board for which the test holds.
    std::set<std::pair<int, int>> squares(Board board,
                                          bool (BoardView::*test)(Board, int, int) const) const;
    int count(Board board, bool (BoardView::*test)(Board, int, int) const) const;
    // Whether the board's pixels (label row and column included) are the same in both views.
    bool sameBoard(BoardView const& other, Board board) const;
    // Whether any pixel of the window rectangle differs from the window's blue background.
    bool hasInk(int x0, int y0, int x1, int y1) const;

  private:
    Image image;
    Layout layout;
    int columns;
    int rows;
};

// The window's background, the clear colour.
bool isWindowBlue(Rgb const& c);
// Whether two colours differ by at most the tolerance in every channel.
bool near(Rgb const& a, Rgb const& b, int tolerance);
// The colour of a translucent fill over an opaque one: alpha * top + (1 - alpha) * under.
Rgb blend(Rgb const& top, float alpha, Rgb const& under);

} // namespace driver

#endif
