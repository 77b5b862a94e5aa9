#ifndef BATTLESHIPS_KEPT_PICTURE_H
#define BATTLESHIPS_KEPT_PICTURE_H

// A copy of the window's last frame, kept in a texture of the window's size in
// the current OpenGL context, so that a frame that changes only a few places
// can start from it instead of drawing everything again. It is exact: drawn
// back, every pixel is the one copied.
class KeptPicture {
  public:
    // A rectangle of window pixels, origin at the top-left corner, y
    // downwards: [x0, x1) x [y0, y1).
    struct Rect {
        int x0, y0, x1, y1;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    KeptPicture() = default;
    ~KeptPicture();
    KeptPicture(KeptPicture const&) = delete;
    KeptPicture& operator=(KeptPicture const&) = delete;

    // Makes room for a w x h window's picture and forgets what was kept. False
    // where OpenGL cannot keep one of that size (a texture that big, or one
    // whose sides are not powers of two, is beyond it).
    bool resize(int w, int h);
    // Copies the rectangle of the frame being drawn (the back buffer) into
    // the picture. After resize.
    void keep(Rect const& r);
    // Draws the rectangle of the picture over the same pixels of the back
    // buffer, replacing what is there.
    void drawBack(Rect const& r) const;
    // Lets go of the texture without deleting it: the OpenGL context that
    // held it is gone (the browser's lost WebGL context). Resize makes another.
    void forget();

  private:
    unsigned texture = 0;
    int width = 0;
    int height = 0;
};

#endif
