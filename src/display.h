#ifndef BATTLESHIPS_DISPLAY_H
#define BATTLESHIPS_DISPLAY_H

#include <string>

#include "battleships.h"
#include "canvas.h"
#include "coord.h"
#include "field.h"
#include "layout.h"
#include "player.h"
#include "renderer.h"

// The one window: the drawing of both boards, the fleet lists and message
// boxes, and the mouse and keyboard. The toolkit's callbacks are static and
// reach the one display through thisObj. Where things go is `layout`; what
// the platform adds to the toolkit is Platform's.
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

    // Where everything goes for the window's size and the person's board:
    // set by every onResize.
    Layout layout;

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

    // Drawing operations, in the current origin's pixels; only while a frame
    // is drawn.
    void renderField(int w, int h, Field* f);
    // Fills in the colour last set with setColour, outlines in the one given.
    void renderShip(int n, int row, int column, bool vertical, float r, float g, float b, float a);
    void renderSquad(int column, int row, float r, float g, float b, float a);
    void renderCross(int row, int column, float r, float g, float b, float a, float k);
    void renderCross(int row, int column, float r, float g, float b, float a);
    void renderText(float x, float y, char const* text, float r, float g, float b, float a);
    void renderStatus(char const* text, bool warning);

  private:
    using Colour = Canvas::Colour;

    // The toolkit's new size of the window, brought within what OpenGL can draw.
    void windowResized(int w, int h);
    void resize(int w, int h);
    void drawFrame();
    // Takes up a change of screen mode still under way.
    void followScreenChange();
    // One board's column: its heading and fleet list, then the board itself.
    void drawBoard(bool right, char const* heading, std::string const& list, Field* f);
    void drawInstructions();
    void drawMessages();
    void mouse(int button, int state, int x, int y);
    void motion(int x, int y);
    void keyboard(unsigned char key);
    void toggleScreen();
    // The platform asks for the windowed size again (the browser's page).
    static void onWindowedAgain();
    // The board the mouse works on in the current phase.
    Field* activeField() const;

    // Steps of renderField, in the board's pixels.
    void drawBoardBackground(int w, int h, int columns, int rows);
    void drawMarks(Field const& f, int columns, int rows);
    void drawMouseOverlay(Field const& f);
    // The fill colour of the next renderShip.
    void setColour(Colour const& c);

    Renderer renderer; // draws what the frame's canvases record
    Canvas* canvas;    // where the drawing goes: set only while a frame is drawn
    Colour fill;       // renderShip's fill
    // Frames still to come before the toolkit has applied the last change of
    // screen mode; 0 when none is under way.
    int screenChangeFrames;
    bool screenToggleWaiting; // an F came while a change was under way
    bool windowedSizeDue;     // the windowed size to be set again once out of full screen
    // The biggest window OpenGL says it can draw into, and whether the window
    // is bigger than that: then it is asked back and nothing is drawn until it is.
    int drawableWidth;
    int drawableHeight;
    bool oversize;
};

#endif
