#ifndef BATTLESHIPS_PAINTER_H
#define BATTLESHIPS_PAINTER_H

#include <memory>
#include <string>

#include "canvas.h"
#include "frame.h"
#include "layout.h"
#include "rect.h"

class Field;

// Draws a frame value onto canvases that hand their pieces to a target: each
// board's column (its heading, fleet list and the board itself), the key
// help, the placing instructions and the message boxes, in that order. What
// it draws, in which colours and order, is decided here and nowhere else;
// it needs no OpenGL, so that a recording target can check it.
//
// The drawing operations below work at the board being drawn: its corner is
// their origin and its squares their unit. Outside paint they draw at the
// window's corner with the person's own board's squares.
class Painter {
  public:
    using Colour = Canvas::Colour;

    // A painter of the frame for the target; both must outlive it.
    Painter(Frame const& frame, Canvas::Target& target);
    // Draws what is still pending.
    ~Painter();
    Painter(Painter const&) = delete;
    Painter& operator=(Painter const&) = delete;

    // Draws everything of the frame that touches the window rectangle (the
    // whole window: the whole frame), each piece exactly as in a frame drawn
    // in full. Returns the pixels the pieces drawn may touch.
    Rect paint(Rect const& region);

    // One board, w x h pixels, label row and column included: background,
    // label bands, grid, labels, ships and shots, the computer's view, then
    // what follows the mouse.
    void renderField(int w, int h, Field const* f);
    // A ship's rectangle of n squares from (column, row), inset by one
    // padding: filled in the colour set last (setColour), then outlined.
    void renderShip(int n, int row, int column, bool vertical, float r, float g, float b, float a);
    // A 3-pixel outline on the square's border.
    void renderSquad(int column, int row, float r, float g, float b, float a);
    // The two diagonals of a square, inset by k paddings; without k, two.
    void renderCross(int row, int column, float r, float g, float b, float a, float k);
    void renderCross(int row, int column, float r, float g, float b, float a);
    // One line of 12-pixel Helvetica; y is the baseline.
    void renderText(float x, float y, char const* text, float r, float g, float b, float a);
    // A message box centred in the window: a translucent frame, a white
    // panel, black text.
    void renderStatus(char const* text, bool warning);
    // The fill colour of the next renderShip.
    void setColour(Colour const& c);

  private:
    // One board's column: its heading and fleet list, then the board itself.
    void drawBoard(bool right, char const* heading, std::string const& list, Field const* f);
    void drawInstructions();
    void drawMessages();
    void drawBoardBackground(int w, int h, int columns, int rows);
    // A board's label, in the labels' colour, s times the font's size.
    void renderLabel(float x, float y, char const* text, int s);
    void drawMarks(Field const& f, Rect const& squares);
    void drawMouseOverlay(Field const& f);
    // The squares of the board being drawn whose pieces may touch the region.
    Rect squaresTouching(int columns, int rows) const;
    // The canvas being drawn on; outside paint, one at the window's corner.
    Canvas& canvas();
    float scale() const;

    Frame const& frame;
    Canvas::Target& target;
    Canvas* current = nullptr;              // the canvas of the part being drawn
    std::unique_ptr<Canvas> loose;          // the one outside paint
    Colour fill = {1.0f, 1.0f, 1.0f, 1.0f}; // renderShip's
    bool painting = false;                  // within paint
    Rect region = {0, 0, 0, 0};             // the window pixels being drawn
    Rect drawnOn = {0, 0, 0, 0};            // what the pieces so far may touch
    Layout::Board drawn;                    // the board being drawn: its place and squares
};

#endif
