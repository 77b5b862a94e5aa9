#ifndef BATTLESHIPS_KEPT_FRAMES_H
#define BATTLESHIPS_KEPT_FRAMES_H

#include <cstdint>
#include <string>
#include <vector>

#include "frame.h"
#include "rect.h"

class Player;

// The policy of frames that start from an earlier one. Two pictures of
// frames are kept (the computer's view held and let go, with nothing else
// changed, takes one each); a frame is drawn in full, or starts from the back
// buffer where it still holds the frame shown last, or from a kept picture,
// and draws again only the regions where it may differ from that frame.
// Which, is decided here from the frame values alone; the window's side (the
// textures, the back buffer, the painter) only carries the plan out and says
// how it went.
//
// A picture is kept in a texture only when it will be wanted: before the back
// buffer is drawn over or left undefined, and never for a small board, whose
// frames are drawn in full faster. A frame drawn before the window's buffers
// are known to have its size (the first at a new size) is drawn in full and
// kept nowhere, and where the window's size changed since the last frame
// shown, another follows it.
class KeptFrames {
  public:
    // What a frame shows apart from what follows the mouse: two frames of the
    // same scene differ only where the outline or the ship under the mouse is
    // drawn in either.
    struct Scene {
        Layout layout;              // where everything goes: the window's size among it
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

        static Scene of(Frame const& frame);
        bool operator==(Scene const& o) const;
    };

    // What the drawing of a frame knows beyond the frame value.
    struct Facts {
        bool keep = true;           // pictures may be kept at all
        bool settled = true;        // a frame of this size has been shown, and the window has it
        bool small = false;         // the board draws faster than a picture is drawn back
        bool showKeepsBack = false; // a settled frame stays in the back buffer once shown
        bool backLost = false;      // the back buffer lost what it held since the last frame
    };

    // How to draw a frame, in this order: keep the picture of the frame shown
    // last (saveShown), draw a part of a kept picture back (drawBack), draw the
    // regions, keep them or the whole frame in the texture of the frame's slot.
    struct Plan {
        int slot = 0;       // the picture this frame becomes; -1 for none
        bool full = true;   // drawn in full; else from the back buffer or the slot's picture
        bool valid = false; // full: the frame may be started from later
        // Before anything: the picture of the slot whose frame the back
        // buffer holds goes into its texture (its drawn-on area), -1 for none.
        int saveShown = -1;
        Rect saveArea = {0, 0, 0, 0};
        // Drawn back from the slot's picture first; empty for none (the back
        // buffer already holds the frame to start from).
        Rect drawBack = {0, 0, 0, 0};
        // Drawn again, in order; full: the window.
        std::vector<Rect> regions;
        bool keepRegions = false; // each region, once drawn, goes into the slot's texture
        bool keepFrame = false;   // full: the frame's drawn-on area goes into the texture
        bool keepsBack = false;   // the back buffer will still hold the frame once shown
        bool followUp = false;    // another frame is wanted once this one is shown
    };

    // How the window's side carried a plan out.
    struct Outcome {
        Rect drawnOn = {0, 0, 0, 0}; // what the regions drawn may have touched
        bool saved = false;          // saveShown's texture could be made
        bool kept = false;           // the texture of keepFrame or keepAgain could be made
        bool backHolds = false;      // the back buffer holds the frame after showing it
    };

    // Past this many regions to draw again, a frame is drawn in full.
    static std::size_t const MOST_REGIONS;

    // The plan for the next frame.
    Plan plan(Frame const& frame, Facts const& facts) const;
    // After the regions of a plan that starts from a kept picture are drawn:
    // the area to keep anew in the slot's texture, where they drew beyond
    // what it keeps; empty when the texture keeps enough.
    Rect keepAgain(Plan const& plan, Rect const& drawnOn) const;
    // Takes note of the frame shown as planned.
    void shown(Plan const& plan, Frame const& frame, Outcome const& outcome);

    // The window's buffers may have been made anew (a new size).
    void windowResized();
    // Everything kept is gone (a new OpenGL context).
    void forget();

    // Where a frame of the scene `now` may differ from the frame of the scene
    // `was` (drawn at the same size), added to out, when they differ only in
    // squares of the person's boards (read from the boards' change records,
    // the boards of `frame`) and in the fleet lists; false when it must be
    // drawn in full.
    static bool changedRegions(Scene const& was, Scene const& now, Frame const& frame,
                               std::vector<Rect>& out);
    // The part of a w x h window that a texture keeps of an area.
    static Rect within(int w, int h, Rect const& area);

    // A kept picture, as far as the policy knows it.
    struct Slot {
        bool valid = false;          // the last frame of scene is known
        bool current = false;        // the texture holds it
        Scene scene;                 // what that frame showed
        Rect overlay = {0, 0, 0, 0}; // and where its overlay was
        Rect drawnOn = {0, 0, 0, 0}; // the pixels it has drawn on: the clear colour elsewhere
        Rect area = {0, 0, 0, 0};    // what the texture keeps
        unsigned long used = 0;      // the frame that last showed it
    };
    Slot const& slot(int i) const { return slots[i]; }
    // Whether the last frame shown was w x h.
    bool lastShownAt(int w, int h) const { return lastWidth == w && lastHeight == h; }

  private:
    // The slot the frame starts from, or -1 to draw it in full; the regions
    // where it differs from that slot's frame go into regions.
    int startFrom(Frame const& frame, Facts const& facts, bool backHolds,
                  std::vector<Rect>& regions) const;
    // The part of the slot's picture drawn back, where the back buffer does
    // not hold it; what else must be drawn again for it goes into regions.
    Rect drawnBack(Frame const& frame, int from, bool backHolds, std::vector<Rect>& regions) const;

    Slot slots[2];
    int shownSlot = -1;          // the slot of the frame shown last, if kept
    bool backHoldsShown = false; // the back buffer still holds the frame shown last
    unsigned long frames = 0;    // frames shown so far
    int lastWidth = -1;          // the size of the last frame shown
    int lastHeight = -1;
};

#endif
