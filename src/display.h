#ifndef BATTLESHIPS_DISPLAY_H
#define BATTLESHIPS_DISPLAY_H

#include <cstdint>
#include <string>
#include <vector>

#include "battleships.h"
#include "coord.h"
#include "field.h"
#include "frame.h"
#include "kept_frames.h"
#include "kept_picture.h"
#include "layout.h"
#include "player.h"
#include "renderer.h"
#include "screen_mode.h"

// The one window and its input. The toolkit's callbacks are static and reach
// the one display through thisObj. Where things go is `layout`; what a frame
// shows is a Frame, drawn by a Painter; which frames start from a kept one is
// KeptFrames' choice; the steps of full screen are ScreenMode's; what the
// platform adds to the toolkit is Platform's.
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
    // laid out again at every resize, key and zoom, and where the page's
    // layout follows the phase or the view (followPhase).
    Layout layout;

    // Frames start from the picture of the last one where only what follows
    // the mouse has changed since (true, where the platform allows), or are
    // always drawn in full (false). Either way the pixels are the same.
    bool keepPictures;
    // Frames that started from the kept picture so far.
    unsigned long framesFromKept;
    // Boards of at most this many squares draw faster than the kept picture
    // is drawn back from its texture: where the back buffer does not still
    // hold it, their frames are drawn in full.
    static constexpr int SMALL_BOARD = 50 * 50;
    // The bytes of texture the kept pictures take now.
    long long keptBytes() const;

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

    // The drawing operations, as the painter of the frame now draws them, at
    // the window's corner.
    void renderField(int w, int h, Field* f);
    // Fills in the painter's colour, outlines in the one given.
    void renderShip(int n, int row, int column, bool vertical, float r, float g, float b, float a);
    void renderSquad(int column, int row, float r, float g, float b, float a);
    void renderCross(int row, int column, float r, float g, float b, float a, float k);
    void renderCross(int row, int column, float r, float g, float b, float a);
    void renderText(float x, float y, char const* text, float r, float g, float b, float a);
    void renderStatus(char const* text, bool warning);

  private:
    // The toolkit's new size of the window, brought within what OpenGL can draw.
    void windowResized(int w, int h);
    void resize(int w, int h);
    // Sets the layout for a w x h window.
    void layOut(int w, int h);
    // Lays the window out again where the layout depends on the phase and the
    // computer's view (the page's arrangements), and they changed.
    void followPhase();
    bool viewShown() const;
    void drawFrame();
    // What the frame now shows, and what its drawing knows beyond it.
    Frame frameNow() const;
    KeptFrames::Facts factsNow(Frame const& frame) const;
    // Draws the frame as planned: the kept pictures, then the regions.
    KeptFrames::Outcome carryOut(KeptFrames::Plan const& plan, Frame const& frame);
    Rect drawRegion(Rect const& r, Frame const& frame);
    void mouse(int button, int state, int x, int y);
    void motion(int x, int y);
    void keyboard(unsigned char key);
    // The platform asks for the windowed size again (the browser's page).
    static void onWindowedAgain();
    // The platform gives the OpenGL context back empty after taking it away.
    static void onContextRestored();
    // Makes again what the context held: the glyph texture, OpenGL's state
    // and projection; the kept pictures are dropped.
    void contextRestored();
    // The board the mouse works on in the current phase.
    Field* activeField() const;

    Renderer renderer; // draws what the painter's canvases record
    ScreenMode screenMode;
    // The biggest window OpenGL says it can draw into, and whether the window
    // is bigger than that: then it is asked back and nothing is drawn until it is.
    int drawableWidth;
    int drawableHeight;
    bool oversize;
    KeptFrames keptFrames;   // which frames start from which
    KeptPicture pictures[2]; // their pictures, by KeptFrames' slot
    bool driverPrepared;     // KeptPicture::prepareDriver was called in this context
    // Once a frame of a board whose pictures are kept is on the screen, and
    // before the first is kept: the driver makes ready for them.
    void prepareDriver(KeptFrames::Facts const& facts);
};

#endif
