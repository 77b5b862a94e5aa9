#ifndef BATTLESHIPS_DISPLAY_H
#define BATTLESHIPS_DISPLAY_H

#include <memory>

#include "battleships.h"
#include "canvas.h"
#include "coord.h"
#include "field.h"
#include "player.h"

// The one window: its layout, the drawing of both boards, the fleet lists and
// message boxes, and the mouse and keyboard. The toolkit's callbacks are
// static and reach the one display through thisObj.
class Display {
  public:
    Battleships* game; // not owned
    Player* player;    // the person, game->player0; not owned
    Field* field;      // the board under the mouse; not owned
    Coord cursor;      // the square under the mouse, or null
    bool rightButtonDown;
    bool fullscreen;
    bool direction; // orientation of the next ship to set: true vertical
    char const* error;

    // Layout, in window pixels (origin top-left, y downwards).
    float width;
    float height;
    float fieldWidth; // one board, its label column included
    float fieldHeight;
    float left;
    float spacing;
    float top;
    float squareWidth;
    float squareHeight;
    float paddingX;
    float paddingY;

    static Display* thisObj;
    // Opens the window and registers the callbacks; the game is already started.
    explicit Display(Battleships* game);
    // There is one display: thisObj points at it.
    Display(Display const&) = delete;
    Display& operator=(Display const&) = delete;

    // Window
    void glInit();
    void start();
    void refresh();
    void reshape();
    Coord getPosition(int x, int y);

    // Toolkit callbacks
    static void onResize(int w, int h);
    static void onDisplay();
    static void onMouse(int button, int state, int x, int y);
    static void onMouseMotion(int x, int y);
    static void onKeyboard(unsigned char key, int x, int y);

    // Drawing primitives, in the current origin's pixels
    void renderField(int w, int h, Field* f);
    void renderShip(int n, int row, int column, bool vertical, float r, float g, float b, float a);
    void renderSquad(int column, int row, float r, float g, float b, float a);
    void renderCross(int row, int column, float r, float g, float b, float a, float k);
    void renderCross(int row, int column, float r, float g, float b, float a);
    void renderText(float x, float y, char const* text, float r, float g, float b, float a);
    void renderStatus(char const* text, bool warning);

  private:
    using Colour = Canvas::Colour;

    void resize(int w, int h);
    void drawFrame();
    void mouse(int button, int state, int x, int y);
    void motion(int x, int y);
    void keyboard(unsigned char key);
    void toggleScreen();
    // The board the mouse works on in the current phase.
    Field* activeField() const;

    // Steps of a board's drawing, in the board's pixels.
    void drawBoardBackground(int w, int h, int columns, int rows);
    void drawMarks(Field const& f, int columns, int rows);
    void drawMouseOverlay(Field const& f);
    // Shapes of a board, at (column, row) of its squares.
    void drawShip(int column, int row, int columns, int rows, Colour const& fill,
                  Colour const& line);
    void drawSquareOutline(int column, int row, Colour const& c);
    void drawCross(int column, int row, Colour const& c, float k);
    void writeText(float x, float y, char const* text, Colour const& c);

    // Gives the drawing operations a canvas: the frame's while a frame is
    // drawn, else one of its own that draws at once when the operation ends.
    class Drawing {
      public:
        explicit Drawing(Display& d);
        ~Drawing();
        Drawing(Drawing const&) = delete;
        Drawing& operator=(Drawing const&) = delete;

      private:
        Display& display;
        std::unique_ptr<Canvas> own;
    };

    Canvas* canvas; // where the drawing goes: set only while drawing
    // Frames still to come before the toolkit has applied the last change of
    // screen mode; 0 when none is under way.
    int screenChangeFrames;
    bool screenToggleWaiting; // an F came while a change was under way
};

#endif
