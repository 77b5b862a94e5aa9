#ifndef BATTLESHIPS_KEPT_PICTURE_H
#define BATTLESHIPS_KEPT_PICTURE_H

#include "rect.h"

// A copy of the window's last frame, kept in a texture in the current OpenGL
// context, so that a frame that changes only a few places can start from it
// instead of drawing everything again. Only the area where the frame has
// drawn something is kept: the rest is the clear colour. It is exact: drawn
// back, every pixel is the one copied.
class KeptPicture {
  public:
    // A rectangle of window pixels, origin at the top-left corner, y downwards.
    using Rect = ::Rect;

    KeptPicture() = default;
    ~KeptPicture();
    KeptPicture(KeptPicture const&) = delete;
    KeptPicture& operator=(KeptPicture const&) = delete;

    // Makes room for the area of a w x h window's picture outside which the
    // frame is all clear colour, and forgets what was kept. False where
    // OpenGL cannot keep one of that size (a texture that big, or one whose
    // sides are not powers of two, is beyond it).
    bool resize(int w, int h, Rect const& area);
    // Copies the part within the area of a rectangle of the frame being drawn
    // (the back buffer) into the picture. After resize.
    void keep(Rect const& r);
    // Draws the rectangle of the picture over the same pixels of the back
    // buffer, replacing what is there: the clear colour outside the area.
    void drawBack(Rect const& r) const;
    // Has the driver make ready, in the current context, what keeping a
    // picture and drawing it back take. A software driver compiles its copy
    // into a texture and its drawing of one at their first use (23 and 34 ms
    // under llvmpipe), which would otherwise fall in the first frame that
    // keeps a picture or draws one back. Changes no pixel: a 1 x 1 texture is
    // copied from the window's corner and drawn as a quad of no area.
    static void prepareDriver();
    // Lets go of the texture without deleting it: the OpenGL context that
    // held it is gone (the browser's lost WebGL context). Resize makes another.
    void forget();
    // The area kept, within the window.
    Rect area() const { return kept; }
    // The bytes of picture kept: the texture's, at four a pixel.
    long long bytes() const;

  private:
    unsigned texture = 0;
    int width = 0; // the window's
    int height = 0;
    Rect kept = {0, 0, 0, 0};
    int textureWidth = 0;
    int textureHeight = 0;
};

#endif
