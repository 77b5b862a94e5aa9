#ifndef BATTLESHIPS_DISPLAY_H
#define BATTLESHIPS_DISPLAY_H

#include <cstdint>
#include <string>
#include <vector>

#include "battleships.h"
#include "canvas.h"
#include "coord.h"
#include "field.h"
#include "kept_picture.h"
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
    using Rect = KeptPicture::Rect;

    // What a frame shows apart from what follows the mouse: two frames of the
    // same scene differ only where the outline or the ship under the mouse is
    // drawn in either.
    struct Scene {
        int width = -1;
        int height = -1;
        std::uint64_t own = 0;      // change stamps of the person's two boards
        std::uint64_t enemy = 0;    // and of the computer's picture, which the
        std::uint64_t computer = 0; // computer's view is worked out from
        std::uint64_t ownBoard = 0; // which boards those are
        std::uint64_t enemyBoard = 0;
        bool ready = false;
        bool view = false;
        bool computerReady = false;
        Player const* winner = nullptr;
        char const* error = nullptr;
        std::string ownList;
        std::string enemyList;
        bool operator==(Scene const& o) const;
    };

    // The toolkit's new size of the window, brought within what OpenGL can draw.
    void windowResized(int w, int h);
    void resize(int w, int h);
    void drawFrame();
    // Everything of the frame that touches the region, with the scissor on it
    // (the whole window: the whole frame).
    void drawRegion(Rect const& r, Scene const& scene);
    Scene sceneNow() const;
    // Where a frame of the scene `now` may differ from the kept frame of the
    // scene `was`, added to out, when they differ only in squares of the
    // person's boards and in the fleet lists; false when it must be drawn in
    // full.
    bool changedRegions(Scene const& was, Scene const& now, std::vector<Rect>& out) const;
    // The window pixels that what follows the mouse may touch; empty when
    // nothing follows it.
    Rect overlayNow() const;
    // The window pixels of squares [x0, x1) x [y0, y1) of the right (true) or
    // left board, grown by what the lines drawn there reach past them.
    Rect squaresRect(bool right, int x0, int y0, int x1, int y1) const;
    // The squares of a board at (x, y) whose marks may touch the region.
    Rect squaresTouching(float x, float y, int columns, int rows) const;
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
    void drawMarks(Field const& f, Rect const& squares);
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

    // A picture of the last frame shown of a scene. Two are kept: the
    // computer's view held and let go, with nothing else changed, takes a
    // picture each.
    // The frame itself is in the back buffer while it is the one shown last
    // there and the platform keeps the back buffer; else in the texture, when
    // that is current. The texture is filled only when needed: before the
    // back buffer is drawn over or left undefined, and never for a small
    // board, whose frames are drawn in full faster.
    struct Kept {
        KeptPicture picture;
        bool valid = false;     // the last frame of scene is known
        bool current = false;   // picture holds it
        Scene scene;            // what that frame showed
        Rect overlay = {};      // and where its overlay was
        Rect drawn = {};        // the pixels it has drawn on: the clear colour elsewhere
        unsigned long used = 0; // the frame that last showed it
    };
    Kept kept[2];
    Kept* shown;          // the picture of the frame shown last, if kept
    bool backHoldsShown;  // the back buffer still holds the frame shown last
    unsigned long frames; // frames drawn so far
    int lastWidth;        // the size of the last frame shown
    int lastHeight;
    Rect region;      // where the frame being drawn may change pixels
    Rect drawn;       // the pixels the frame being drawn has drawn on so far
    Rect marksRegion; // the squares of the board being drawn to mark
};

#endif
