#ifndef BATTLESHIPS_PLATFORM_H
#define BATTLESHIPS_PLATFORM_H

// What the window needs from the system it runs on beyond the toolkit. Each
// platform has its own implementation, picked by the build: on the desktop
// platform_desktop.cpp with platform_x11.cpp (Linux) or platform_windows.cpp;
// in the browser platform_web.cpp. The display calls these and they know
// nothing of it: what they must tell it comes back through a callback.
class Platform {
  public:
    // A size in pixels.
    struct Size {
        int width;
        int height;
    };

    // First thing at start: where the system lets a program start with its
    // standard input, output or error closed, each closed one is opened on
    // the null device, so that the next file or connection opened never takes
    // its number and the console lines never reach it.
    static void openStandardStreams();
    // Writes the text on the descriptor (1 standard output, 2 standard error)
    // if that can be done without waiting: when the other end takes nothing
    // now (a full pipe that nobody reads, a stopped terminal), the text is
    // left out. For the last words of a program that must end whatever its
    // console does. Safe in a signal handler.
    static void writeAtOnce(int descriptor, char const* text, unsigned long length);

    // Before the toolkit starts: how it says that it cannot run.
    static void beforeWindow();
    // Once the window exists and is current. `windowedAgain` is called when
    // the window must take its windowed size again without a key of the
    // game's: in the browser when the page changes size or the browser itself
    // leaves full screen. It runs between events, never during one.
    static void afterWindow(void (*windowedAgain)());
    // The size the windowed game is laid out from: the screen's as it is now
    // (it may have changed since the start), or in the browser the page's.
    static Size screen();
    // True where the window system has already told of a size of the window
    // other than w x h that the toolkit has not passed on yet: the driver
    // may have sized its buffers after it. On X, an event still queued,
    // looked for without asking the server anything.
    static bool resizePending(int w, int h);
    // False where the toolkit's full screen has another size than screen():
    // on X the toolkit sizes it after the screen as it was when it started.
    static bool toolkitFullScreenFits();
    // True where the windowed game fills that whole size (the browser's
    // page), false where it is a smaller window centred on the screen.
    static bool windowFillsScreen();
    // Before the window: how the program ends at once when the system takes
    // its display away (on X, the server closes the connection). The platform
    // says so on standard error, then `end` writes the program's closing line
    // and ends the process with the status it is given, without the exit
    // handlers, which would use the lost display.
    static void whenDisplayLost(void (*end)(int status));
    // True once another client has destroyed the window. The game then ends at
    // the toolkit's next turn between events, as when the window is closed
    // (where the platform can learn of it: on X).
    static bool windowLost();
    // True where a copy of the last frame may be kept in a texture between
    // frames: the context and its textures last as long as the window.
    static bool keepsPictures();
    // Shows the frame drawn in the back buffer of a w x h window. True when
    // the back buffer still holds it afterwards, so that the next frame may
    // start from it; false when what it holds is left undefined (a swap).
    // `settled`: a frame of this size has been shown before, so that the
    // driver's buffers have that size too; else always a swap.
    static bool showFrame(int w, int h, bool settled);
    // True where showFrame keeps the back buffer for a settled frame.
    static bool showKeepsBackBuffer();
    // The whole number the game's texts and lines are scaled by: 1, or on a
    // sharp screen whose pixels are finer than the page's (a device pixel
    // ratio of 2 or more), the whole part of the ratio.
    static int pixelScale();
    // True where the boards may be laid out one above the other on a narrow
    // or portrait screen (the browser); the desktop keeps them side by side.
    static bool mayStackBoards();
    // The player's zoom of the board played on, where the platform has one
    // (the browser's page: pinch and buttons): the factor (1: none) and where
    // the board's outer top-left corner is asked to be, in window pixels.
    struct Zoom {
        float factor;
        float left;
        float top;
    };
    static Zoom zoom();
    // Sets it, where the platform has one (the page's controls); elsewhere
    // the factor stays 1.
    static void zoomTo(Zoom const& zoom);
    // Whether the window's layout wants the platform's own help, where it has
    // one (the browser's bar): the board played on beside the rest leaves no
    // room for the key help.
    static void ownHelpWanted(bool wanted);
    // True where the platform shows its own help for the phase of the game
    // (the browser's page on a touch screen or a small page): the key help
    // and the mouse's instructions are then left out of the window.
    static bool showsOwnHelp();
    // Says whether the boards fit the window; where the platform can (in the
    // browser, on the page), it says so when they do not.
    static void boardsFit(bool fit);
    // True when the back buffer has lost what it held since the last frame
    // was shown, other than by a change of the window's size (in the browser:
    // the canvas's buffer reset by the page).
    static bool backBufferLost();
    // Once the window exists: `restored` is called when the system gives the
    // window's OpenGL context back after taking it away, holding nothing of
    // what it held (textures, state, pictures): in the browser, a WebGL
    // context lost and restored. It runs between events.
    static void whenContextRestored(void (*restored)());
    // False while the system has taken the OpenGL context away: nothing drawn
    // then would be seen.
    static bool contextReady();
    // True while a change of screen mode asked of the toolkit is still under
    // way: in the browser, until the page's full screen has begun or ended
    // (or the browser refused it). The desktop's toolkit is done by the
    // second frame after the change.
    static bool screenChanging();
    // Ends the program with the status, as exit() does: the exit handlers run.
    static void exit(int status);
};

#endif
