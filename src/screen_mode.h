#ifndef BATTLESHIPS_SCREEN_MODE_H
#define BATTLESHIPS_SCREEN_MODE_H

#include <functional>

#include "platform.h"

// The steps of a change between full screen and the window. The toolkit
// applies a change only after the events at hand, and two changes that
// overlap would leave it out of step with the display's `fullscreen`: an F
// that comes while a change is under way waits for it, and out of full
// screen the windowed size is set once more, as its own change.
class ScreenMode {
  public:
    // `windowed` gives the window its windowed size and place; `refresh`
    // asks for a frame; `drawable` says the biggest window OpenGL can draw.
    ScreenMode(std::function<void()> windowed, std::function<void()> refresh,
               std::function<Platform::Size()> drawable);

    // F: full screen on or off now, or once the change under way is done
    // (a second F meanwhile cancels the first). `fullscreen` is the game's
    // idea of the mode, which follows.
    void press(bool& fullscreen);
    // At the start of each frame: takes up a change still under way.
    void follow(bool& fullscreen);

  private:
    // Full screen on or off, and back to the windowed size and position.
    void toggle(bool& fullscreen);

    std::function<void()> windowed;
    std::function<void()> refresh;
    std::function<Platform::Size()> drawable;
    // Frames still to come before the toolkit has applied the last change;
    // 0 when none is under way.
    int framesToCome = 0;
    bool toggleWaiting = false;   // an F came while a change was under way
    bool windowedSizeDue = false; // the windowed size is set again once out of full screen
};

#endif
